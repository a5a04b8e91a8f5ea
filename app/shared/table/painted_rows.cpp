/*
 * Gives table views the look and behaviour of plain lists, with drawing helpers for the rows, a
 * caption band and a stack of pages. listView() sets a view up once and hangs spreadColumns() on
 * its viewport's resizes; showNarrow() switches between cards and columns and spreads the widths
 * at once, as a change of layout need not bring a resize. Both need the same proportions, and so
 * do the captions, or the columns drift from their headings. listPages() fixes the page order that
 * showListPage() and isLoaderShown() count on.
 */
#include "shared/table/painted_rows.h"

#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>

#include <vector>

namespace paintedrows {

namespace {

constexpr int kCardGap = 8;

class ViewportResizeWatcher : public QObject {
public:
    ViewportResizeWatcher(std::function<void()> resized, QObject *parent)
        : QObject(parent), m_resized(std::move(resized))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The viewport has its new size by the time this event arrives, so the callback can read
        // width() from it.
        if (event->type() == QEvent::Resize)
            m_resized();
        // The event goes on to the viewport, so the view still does its own work on a resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};

}   // namespace

void setUpView(QTableView *view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalScrollBar()->setProperty("variant", "slimAccent");
}

QRect cardRect(const QRect &cell)
{
    // Neighbouring cards each give half the gap: a 320 by 100 cell holds a card of 304 by 92, with
    // 8 between two cards and 4 above the first.
    return cell.adjusted(kCardGap, kCardGap / 2, -kCardGap, -kCardGap / 2);
}

void paintCard(QPainter *painter, const QRect &card)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(theme::color(theme::kGrey300));
    painter->setBrush(Qt::white);
    // The half pixel puts the middle of the 1px outline on pixel centres, so it stays sharp under
    // antialiasing.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius, theme::kCornerRadius);
    painter->restore();
}

void paintSwitch(QPainter *painter, const QRect &rect, bool on, bool dimmed)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (dimmed)
        painter->setOpacity(0.45);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300));
    painter->drawRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    const double knob = rect.height() - 6;
    // "On" puts the knob at the trailing end: the left when the screens read right to left.
    const bool atRight = on != QGuiApplication::isRightToLeft();
    // right() is the last pixel inside, so both ends leave 3 pixels: in a 40 by 20 switch at 0 the
    // knob is 14 wide and starts at 3 or at 23.
    const double x = atRight ? rect.right() - 2 - knob : rect.left() + 3;
    painter->setBrush(Qt::white);
    painter->drawEllipse(QRectF(x, rect.top() + 3, knob, knob));
    painter->restore();
}

void paintButton(QPainter *painter, const QRect &rect, const QString &label, const QColor &colour, bool filled,
                 const QFont &font)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(filled ? QPen(Qt::NoPen) : QPen(colour, 1));
    painter->setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius, theme::kCornerRadius);
    painter->setFont(font);
    painter->setPen(filled ? QColor(Qt::white) : colour);
    const QRect text = rect.adjusted(6, 0, -6, 0);
    painter->drawText(text, Qt::AlignCenter, QFontMetrics(font).elidedText(label, Qt::ElideRight, text.width()));
    painter->restore();
}

void paintPencil(QPainter *painter, const QRect &rect)
{
    painter->drawPixmap(rect, svgPixmap(QStringLiteral("assets/table/images/edit.svg"), rect.size(), std::nullopt,
                                        painter->device()->devicePixelRatioF()));
}

QRect centredIn(const QRect &area, int width, int height)
{
    return QRect(area.center().x() - width / 2, area.center().y() - height / 2, width, height);
}

void tintAsCaptionBand(QWidget *band)
{
    band->setAutoFillBackground(true);
    QPalette tinted = band->palette();
    tinted.setColor(QPalette::Window, CustomColors::liteFrom(theme::color(theme::kBrandTeal)));
    band->setPalette(tinted);
}

QWidget *captionBand(const QList<Caption> &captions, QWidget *parent)
{
    auto *band = new QWidget(parent);
    tintAsCaptionBand(band);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Caption &caption : captions) {
        auto *label = new QLabel(caption.text, band);
        label->setAlignment(caption.align | Qt::AlignVCenter);
        if (caption.align & Qt::AlignLeft)
            label->setIndent(16);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        AppTextStyles::semiBold(14).applyTo(label);
        row->addWidget(label, caption.parts);
    }
    return band;
}

void fitCaptionBand(QWidget *band, bool narrow)
{
    band->setVisible(!narrow);
    band->setFixedHeight(std::max(32, band->window()->height() / 20));
}

QTableView *listView(QAbstractItemModel *model, std::span<const int> parts, std::function<bool()> narrow,
                     QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    setUpView(view);
    // The parts are copied, as a span doesn't own what it points to and the callback outlives this
    // call. The bare view pointer holds, since the callback belongs to a watcher that dies with
    // the viewport.
    onViewportResize(view, [view, parts = std::vector<int>(parts.begin(), parts.end()), narrow = std::move(narrow)] {
        spreadColumns(view, parts, narrow());
    });
    return view;
}

QStackedLayout *listPages(QTableView *list, QWidget *empty, QWidget *parent)
{
    // Made without a parent: the caller has to set it on a widget or nest it in a layout.
    auto *pages = new QStackedLayout;
    pages->addWidget(commonLoader(parent));
    if (empty)
        pages->addWidget(empty);
    pages->addWidget(list);
    return pages;
}

void showListPage(QStackedLayout *pages, bool loading, bool empty)
{
    const int list = pages->count() - 1;
    // The list is the last page, 1 or 2. Without a page for no entries it is 1, and an empty list
    // then shows itself.
    pages->setCurrentIndex(loading ? 0 : empty && list > 1 ? 1 : list);
}

bool isLoaderShown(const QStackedLayout *pages)
{
    return pages->currentIndex() == 0;
}

void showNarrow(QTableView *view, std::span<const int> parts, bool narrow, int cardHeight, int rowHeight)
{
    for (int column = 1; column < int(parts.size()); ++column)
        view->setColumnHidden(column, narrow);
    view->verticalHeader()->setDefaultSectionSize(narrow ? cardHeight : rowHeight);
    spreadColumns(view, parts, narrow);
    view->viewport()->update();
}

void spreadColumns(QTableView *view, std::span<const int> parts, bool narrow)
{
    const int width = view->viewport()->width();
    if (narrow || parts.size() < 2) {
        view->setColumnWidth(0, width);
        return;
    }
    int all = 0;
    for (const int part : parts)
        all += part;
    int used = 0;
    for (int column = 0; column + 1 < int(parts.size()); ++column) {
        // Rounded down: 100 wide in three equal parts gives 33, 33 and, below, 34. The parts must
        // not add up to 0.
        const int share = width * parts[column] / all;
        view->setColumnWidth(column, share);
        used += share;
    }
    view->setColumnWidth(int(parts.size()) - 1, width - used);
}

void onViewportResize(QTableView *view, std::function<void()> resized)
{
    // The viewport owns the watcher and deletes it with itself; each call adds one more, so a
    // callback should be handed in once.
    view->viewport()->installEventFilter(new ViewportResizeWatcher(std::move(resized), view->viewport()));
}

}   // namespace paintedrows
