#pragma once

#include <QRect>
#include <QString>

class QColor;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

// The frame that the painted-list screens share around their list.
namespace paintedrows {

// Names `screen`, paints it white and gives it its outer column: edge to
// edge, no spacing, for the app bars above the content.
QVBoxLayout *whiteScreenColumn(QWidget *screen, const QString &objectName);
// The column under the app bars: the top row, the captions and the list.
QVBoxLayout *contentColumn();
// A button of the top row: 40 px high, with an 18 px picture in `tint`.
QPushButton *topRowButton(const QString &objectName, const QString &picture, const QString &variant, const QColor &tint,
                          QWidget *parent);
// Where `column` of `row` is in the viewport of `view`.
QRect cellRect(const QTableView *view, int row, int column);

}   // namespace paintedrows
