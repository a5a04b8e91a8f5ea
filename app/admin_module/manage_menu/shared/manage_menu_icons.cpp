/*
 * Draws the menu screens' icons at run time, each on a transparent pixmap made for that call, so
 * nothing is kept between calls. The two QIcon makers use black strokes at fixed pixel
 * coordinates, while lineIcon takes colour and size from the caller and scales its strokes to
 * them.
 */
#include "admin_module/manage_menu/shared/manage_menu_icons.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>

namespace managemenu {

QIcon plusIcon()
{
    QPixmap plus(36, 36);
    // A new pixmap has undefined pixels, so it is cleared before the painter opens on it.
    plus.fill(Qt::transparent);
    QPainter painter(&plus);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(18, 6, 18, 30);
    painter.drawLine(6, 18, 30, 18);
    // Painting ends here so that the icon takes a pixmap no painter still holds.
    painter.end();
    return QIcon(plus);
}

QIcon swapVerticalIcon()
{
    QPixmap arrows(36, 36);
    arrows.fill(Qt::transparent);
    QPainter painter(&arrows);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Up on the left, down on the right.
    painter.drawLine(12, 30, 12, 7);
    painter.drawPolyline(QPolygonF({QPointF(6, 13), QPointF(12, 7), QPointF(18, 13)}));
    painter.drawLine(24, 6, 24, 29);
    painter.drawPolyline(QPolygonF({QPointF(18, 23), QPointF(24, 29), QPointF(30, 23)}));
    painter.end();
    return QIcon(arrows);
}

QPixmap lineIcon(LineIcon kind, const QColor &color, int size)
{
    const qreal ratio = 2.0;
    QPixmap pixmap(int(size * ratio), int(size * ratio));
    // Set before the painter opens: a size of 24 gives 48 x 48 pixels, yet the painter then works
    // in units of 24 x 24.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The stroke is a twelfth of the size but at least 1.5: 24 gives 2, while 16 would give 1.33
    // and is raised.
    p.setPen(QPen(color, qMax(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case LineIcon::bin:
        p.drawLine(QPointF(s * 0.2, s * 0.28), QPointF(s * 0.8, s * 0.28));
        p.drawLine(QPointF(s * 0.4, s * 0.18), QPointF(s * 0.6, s * 0.18));
        p.drawRoundedRect(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.56), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.43, s * 0.42), QPointF(s * 0.43, s * 0.72));
        p.drawLine(QPointF(s * 0.57, s * 0.42), QPointF(s * 0.57, s * 0.72));
        break;
    case LineIcon::picture:
        p.drawRoundedRect(QRectF(s * 0.14, s * 0.2, s * 0.72, s * 0.6), s * 0.08, s * 0.08);
        p.drawEllipse(QPointF(s * 0.36, s * 0.38), s * 0.06, s * 0.06);
        p.drawPolyline(QPolygonF({QPointF(s * 0.18, s * 0.74), QPointF(s * 0.42, s * 0.52), QPointF(s * 0.56, s * 0.64),
                                  QPointF(s * 0.66, s * 0.56), QPointF(s * 0.84, s * 0.72)}));
        break;
    }
    return pixmap;
}

}   // namespace managemenu
