#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <span>

class QAbstractItemModel;
class QColor;
class QFont;
class QPainter;
class QStackedLayout;
class QTableView;
class QWidget;

// Lists whose rows a delegate paints whole, controls included: a table view
// used as a plain list (cards on narrow screens, rows under captions of
// their own on wide ones).
namespace paintedrows {

// No headers, grid, frame, selection, focus or editors; rows of a fixed
// height set by the caller; scrolls by pixel, vertically only.
void setUpView(QTableView *view);
// The card of a narrow list inside its cell, clear of the edges.
QRect cardRect(const QRect &cell);
// A white card with a grey outline and the theme's corners.
void paintCard(QPainter *painter, const QRect &card);
// An on/off switch; a dimmed one is waiting and takes no taps.
void paintSwitch(QPainter *painter, const QRect &rect, bool on, bool dimmed = false);
// A button of `label` in `colour`: filled with white text, or outlined in
// it; the label in `font`, centred.
void paintButton(QPainter *painter, const QRect &rect, const QString &label, const QColor &colour, bool filled,
                 const QFont &font);
// The pencil that opens an entry's form.
void paintPencil(QPainter *painter, const QRect &rect);
// A rectangle of the given size on the middle of `area`.
QRect centredIn(const QRect &area, int width, int height);

// A column caption of the band over a wide list: its share of the width, in
// parts of the whole, and where its text sits (left ones indented as the
// cells' texts are).
struct Caption {
    QString text;
    int parts = 1;
    Qt::Alignment align = Qt::AlignLeft;
};
// The tinted band of captions over a wide list; the columns' proportions
// decide the widths, not the texts.
QWidget *captionBand(const QList<Caption> &captions, QWidget *parent);
// The band's tint, for a band laid out otherwise.
void tintAsCaptionBand(QWidget *band);
// Shown on wide windows only, a twentieth of the window high (32 at least).
void fitCaptionBand(QWidget *band, bool narrow);

// A list of `model` set up as setUpView() does, under a band of columns of
// `parts`; its columns are spread again whenever its width changes, narrow
// or wide as `narrow` then says.
QTableView *listView(QAbstractItemModel *model, std::span<const int> parts, std::function<bool()> narrow,
                     QWidget *parent);

// The pages of a list: a loader, then what stands for no entries (null where
// an empty list is shown as it is), then `list`.
QStackedLayout *listPages(QTableView *list, QWidget *empty, QWidget *parent);
// The loader while loading, the page for no entries (where there is one)
// when there are none, else the list.
void showListPage(QStackedLayout *pages, bool loading, bool empty);
bool isLoaderShown(const QStackedLayout *pages);

// Narrow: the first column alone, whole width, as cards of `cardHeight`;
// wide: every column at its parts of the width, rows of `rowHeight`.
void showNarrow(QTableView *view, std::span<const int> parts, bool narrow, int cardHeight, int rowHeight);
// The column widths for the viewport's width, as showNarrow sets them; the
// last wide column takes what rounding leaves.
void spreadColumns(QTableView *view, std::span<const int> parts, bool narrow);
// Calls `resized` each time the view's viewport changes size, for as long as
// the view lives.
void onViewportResize(QTableView *view, std::function<void()> resized);

}   // namespace paintedrows
