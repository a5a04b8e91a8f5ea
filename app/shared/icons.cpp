#include "shared/icons.h"

#include <QGuiApplication>
#include <QPainter>

QIcon searchIcon(const QColor &color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
    return QIcon(pixmap);
}

QPixmap followingDirection(const QPixmap &picture)
{
    if (!QGuiApplication::isRightToLeft() || picture.isNull())
        return picture;
    QPixmap turned = QPixmap::fromImage(picture.toImage().mirrored(true, false));
    turned.setDevicePixelRatio(picture.devicePixelRatio());
    return turned;
}

QString backArrowGlyph()
{
    return QGuiApplication::isRightToLeft() ? QStringLiteral("→") : QStringLiteral("←");
}
