/*
 * Draws the pieces that the credit lists' rows and cards are built from. The button and the badge
 * first paint their shape, put the painter back as they found it, and then hand their label to
 * paintText, which elides it to the space left. The painting functions save and restore the
 * caller's painter, while roundPicture works on a pixmap of its own.
 */
#include "admin_module/credit_module/payment/credit_row_painting.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace credit::rows {

void paintText(QPainter *painter, const QRect &rect, const QString &text, QColor colour, int pixelSize, bool bold,
               Qt::Alignment align)
{
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(rect, align, QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    painter->restore();
}

void paintButton(QPainter *painter, const QRect &rect, const QString &label, bool filled)
{
    const QColor teal = theme::color(theme::kBrandTeal);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(filled ? QPen(Qt::NoPen) : QPen(teal, 1));
    painter->setBrush(filled ? QBrush(teal) : QBrush(Qt::NoBrush));
    // The half-pixel inset puts the 1-pixel outline on pixel centres: a button 100 wide is
    // outlined from 0.5 to 99.5, inside its rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->restore();
    paintText(painter, rect.adjusted(6, 0, -6, 0), label, filled ? QColor(Qt::white) : teal, 13, true, Qt::AlignCenter);
}

int paintStatusBadge(QPainter *painter, const QRect &area, const QString &status, bool active, Qt::Alignment align)
{
    const QColor colour = theme::color(active ? 0xFF4CAF50 : theme::kFailureRed);
    // Must match the size and weight given to paintText below, or the pill would be measured for
    // another font than the one drawn.
    QFont font = painter->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    const int textWidth = QFontMetrics(font).horizontalAdvance(status);
    // The text loses 20 on the left for the dot and 6 on the right, so 30 leaves 4 to spare. In a
    // narrower area the pill is capped and the status elided.
    const int width = std::min(area.width(), textWidth + 30);
    const int height = 24;
    int left = area.left() + (area.width() - width) / 2;
    // QRect::right() is the last pixel inside, hence the + 1: in an area 0 to 99, a pill 70 wide
    // starts at 30.
    if (align & Qt::AlignRight)
        left = area.right() + 1 - width;
    else if (align & Qt::AlignLeft)
        left = area.left();
    const QRect pill(left, area.center().y() - height / 2, width, height);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QColor tint = colour;
    tint.setAlpha(30);
    painter->setBrush(tint);
    painter->drawRoundedRect(QRectF(pill), height / 2.0, height / 2.0);
    painter->setBrush(colour);
    painter->drawEllipse(QPointF(pill.left() + 12, pill.center().y() + 0.5), 3.5, 3.5);
    painter->restore();
    paintText(painter, pill.adjusted(20, 0, -6, 0), status, colour, 12, true, Qt::AlignLeft | Qt::AlignVCenter);
    return width;
}

QPixmap roundPicture(int size, QColor colour, qreal ratio, const QString &icon)
{
    // The pixmap is sized in device pixels but painted in logical ones: size 36 at ratio 1.5 gives
    // 54 pixels, still drawn as 36.
    QPixmap round(int(size * ratio), int(size * ratio));
    round.setDevicePixelRatio(ratio);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, size, size));
    if (!icon.isEmpty()) {
        const int inner = size / 2;
        painter.drawPixmap(QPointF((size - inner) / 2.0, (size - inner) / 2.0),
                           svgPixmap(icon, QSize(inner, inner), QColor(Qt::white), ratio));
    }
    return round;
}

// The bottom line is drawn for each cell; the right one is left out in the last column.
void paintCellEdges(QPainter *painter, const QRect &cell, bool lastColumn)
{
    painter->save();
    painter->setPen(theme::color(theme::kGrey300));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (!lastColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->restore();
}

}   // namespace credit::rows
