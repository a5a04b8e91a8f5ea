/*
 * Draws a pannable, zoomable map from square tiles and turns mouse input into camera moves or
 * taps. The camera is a centre and a zoom; the conversions between places, world pixels and widget
 * pixels all read it, so a change to it is clamped before the repaint and the signal go out.
 * Painting lays the tiles first and then hands the painter to the subclass's overlay. A left press
 * is offered to the overlay first, and that answer decides who gets the moves and the release.
 */
#include "admin_module/delivery_zone/view/map/tile_map_view.h"

#include "core/image/network_image_cache.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deliveryzone {

namespace {

// A press that travels less than this is a tap.
constexpr double kTapSlop = 4;

// Side of the whole square world in pixels, doubling with each zoom level: 2048 at zoom 3, 4096 at
// zoom 4. Fractional zooms fall between.
double worldSize(double zoom)
{
    return TileMapView::kTileSize * std::exp2(zoom);
}

}   // namespace

TileMapView::TileMapView(NetworkImageCache &tiles, QWidget *parent) : QWidget(parent), m_tiles(tiles)
{
    setMouseTracking(false);
    setMinimumHeight(120);
    // This promises Qt that painting covers every pixel, which holds because paintEvent fills the
    // whole rectangle with grey before the tiles.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TileMapView::setTileUrl(TileUrl url)
{
    m_tileUrl = std::move(url);
    update();
}

void TileMapView::setCamera(GeoPoint center, double zoom)
{
    m_center = center;
    m_zoom = zoom;
    clampCamera();
    update();
    emit cameraChanged();
}

// Longitude maps linearly and latitude through the Mercator formula, with y growing southwards.
// Latitude 0, longitude 0 at zoom 3 gives (1024, 1024). The clamp keeps the tangent finite near
// the poles.
QPointF TileMapView::worldPixel(GeoPoint point, double zoom) const
{
    const double size = worldSize(zoom);
    const double latitude = std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (point.longitude + 180) / 360 * size;
    const double y = (1 - std::asinh(std::tan(latitude)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

QPointF TileMapView::toScreen(GeoPoint point) const
{
    return worldPixel(point, m_zoom) - worldPixel(m_center, m_zoom) + QPointF(width() / 2.0, height() / 2.0);
}

GeoPoint TileMapView::toGeo(QPointF screen) const
{
    const QPointF world = screen - QPointF(width() / 2.0, height() / 2.0) + worldPixel(m_center, m_zoom);
    const double size = worldSize(m_zoom);
    const double longitude = world.x() / size * 360 - 180;
    const double latitude =
        std::atan(std::sinh(std::numbers::pi * (1 - 2 * world.y() / size))) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

// Mercator stretches the ground by 1 / cos(latitude), so at 60 degrees a metre takes twice the
// pixels it takes at the equator.
double TileMapView::pixelsPerMetre(double latitude) const
{
    // The equator's length on the sphere the tiles are drawn for.
    constexpr double kEquatorMetres = 40075016.686;
    return worldSize(m_zoom) / (kEquatorMetres * std::cos(latitude * std::numbers::pi / 180));
}

// The new centre is the place that lay opposite the drag: moving 10 pixels right centres what was
// 10 pixels left of the middle.
void TileMapView::panBy(QPointF delta)
{
    m_center = toGeo(QPointF(width() / 2.0, height() / 2.0) - delta);
    clampCamera();
    update();
    emit cameraChanged();
}

void TileMapView::zoomAround(QPointF anchor, double zoom)
{
    // The place must be read before the zoom changes, since toGeo depends on it. The centre then
    // shifts by however far that place drifted from the anchor.
    const GeoPoint under = toGeo(anchor);
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Keep the point under the pointer where it was.
    const QPointF moved = toScreen(under);
    m_center = toGeo(QPointF(width() / 2.0, height() / 2.0) + (moved - anchor));
    clampCamera();
    update();
    emit cameraChanged();
}

void TileMapView::clampCamera()
{
    m_zoom = std::clamp(m_zoom, kMinZoom, kMaxZoom);
    m_center.latitude = std::clamp(m_center.latitude, -kMaxLatitude, kMaxLatitude);
    m_center.longitude = std::clamp(m_center.longitude, -180.0, 180.0);
}

void TileMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE5, 0xE5, 0xE5));
    if (m_tileUrl) {
        // Tiles exist for whole levels, so the level below is stretched: zoom 12.5 uses level 12
        // drawn about 362 pixels wide.
        const int tileZoom = int(std::floor(m_zoom));
        const double scale = std::exp2(m_zoom - tileZoom);
        const double tile = kTileSize * scale;
        const int count = 1 << tileZoom;
        const QPointF origin = worldPixel(m_center, m_zoom) - QPointF(width() / 2.0, height() / 2.0);
        // The ranges stop at the world's edges, so beyond them the grey shows and the map does not
        // repeat.
        const int firstColumn = std::max(0, int(std::floor(origin.x() / tile)));
        const int lastColumn = std::min(count - 1, int(std::floor((origin.x() + width()) / tile)));
        const int firstRow = std::max(0, int(std::floor(origin.y() / tile)));
        const int lastRow = std::min(count - 1, int(std::floor((origin.y() + height()) / tile)));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1.0);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const QRectF target(column * tile - origin.x(), row * tile - origin.y(), tile, tile);
                const QUrl url = m_tileUrl(tileZoom, column, row);
                const QImage image = m_tiles.cached(url);
                if (!image.isNull()) {
                    painter.drawImage(target, image);
                    continue;
                }
                // The picture may arrive after the widget is gone, hence the guarded pointer. A
                // null picture asks for no repaint.
                QPointer<TileMapView> self(this);
                m_tiles.load(url, this, [self](const QImage &loaded) {
                    if (self && !loaded.isNull())
                        self->update();
                });
            }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter);
}

void TileMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = m_lastAt = event->position();
    m_moved = false;
    m_overlayDrag = overlayPress(event->position());
    m_panning = !m_overlayDrag;
}

void TileMapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_overlayDrag) {
        overlayMove(at);
        return;
    }
    if (!m_panning)
        return;
    // Once set, m_moved stays set until the next press, so returning to the start is no tap. It is
    // set with gestures off too.
    if (QLineF(m_pressAt, at).length() >= kTapSlop)
        m_moved = true;
    if (m_moved && m_gestures)
        panBy(at - m_lastAt);
    // Updated below the slop as well, so the map does not jump when panning starts: moves to 2 and
    // then 5 pixels pan by 3.
    m_lastAt = at;
}

void TileMapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_overlayDrag) {
        m_overlayDrag = false;
        overlayRelease(event->position());
        return;
    }
    const bool tap = m_panning && !m_moved;
    m_panning = false;
    if (tap)
        emit tapped(toGeo(event->position()));
}

// Qt sends this instead of the second press, so m_panning stays false and the following release
// emits no second tap.
void TileMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_gestures && event->button() == Qt::LeftButton)
        zoomAround(event->position(), m_zoom + 1);
}

void TileMapView::wheelEvent(QWheelEvent *event)
{
    if (!m_gestures)
        return;
    // An ordinary wheel notch reports 120, which makes a quarter of a zoom level.
    zoomAround(event->position(), m_zoom + event->angleDelta().y() / 480.0);
    event->accept();
}

}   // namespace deliveryzone
