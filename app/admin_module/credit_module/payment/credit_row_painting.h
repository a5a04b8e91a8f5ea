#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// Drawing of the credit lists' rows and cards (receive payment, customers):
// their texts, buttons and status badges, painted whole by their delegates.
namespace credit::rows {

// One line of text, elided to fit `rect`.
void paintText(QPainter *painter, const QRect &rect, const QString &text, QColor colour, int pixelSize, bool bold,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A button with rounded corners: filled teal with white text, or outlined teal.
void paintButton(QPainter *painter, const QRect &rect, const QString &label, bool filled);
// A pill with a dot and the status: green while active, red otherwise.
// Gives the width it took.
int paintStatusBadge(QPainter *painter, const QRect &area, const QString &status, bool active,
                     Qt::Alignment align = Qt::AlignCenter);
// A filled circle `size` across, with `icon` (an SVG asset) white on its
// middle half when given: the credit screens' avatars and status dots.
QPixmap roundPicture(int size, QColor colour, qreal ratio, const QString &icon = {});
// A thin grey line down the right edge of a wide cell.
void paintCellEdges(QPainter *painter, const QRect &cell, bool lastColumn);

}   // namespace credit::rows
