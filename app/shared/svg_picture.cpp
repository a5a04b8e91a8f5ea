/*
 * Renders an SVG into a pixmap and keeps it in QPixmapCache, keyed by everything that changes its
 * pixels.
 */
#include "shared/svg_picture.h"

#include "localization/asset_loader.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

QPixmap svgPixmap(const QString &assetPath, QSize size, std::optional<QColor> tint, qreal devicePixelRatio)
{
    // List rows draw the same icons at every paint; reading and parsing the
    // file each time cost a frame several milliseconds.
    const QString path = assets::resolve(assetPath);
    const QString key = QLatin1String("svgPixmap:") + path + QLatin1Char(':') + QString::number(size.width())
                        + QLatin1Char('x') + QString::number(size.height()) + QLatin1Char(':')
                        + (tint ? tint->name(QColor::HexArgb) : QString()) + QLatin1Char(':')
                        + QString::number(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QSvgRenderer renderer(path);
    // A failed or empty render is returned uncached, so the next call tries the file again.
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // An 18 x 18 size at ratio 2 gives 36 x 36 pixels, while the painter below still works in 18 x
    // 18 units.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (tint) {
        // SourceIn keeps the alpha already drawn and replaces its colour, so the shape survives
        // the fill.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), *tint);
    }
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
