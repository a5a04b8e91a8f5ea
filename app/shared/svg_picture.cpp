#include "shared/svg_picture.h"

#include "localization/asset_loader.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap svgPixmap(const QString &assetPath, QSize size, std::optional<QColor> tint, qreal devicePixelRatio)
{
    QSvgRenderer renderer(assets::resolve(assetPath));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), *tint);
    }
    return pixmap;
}
