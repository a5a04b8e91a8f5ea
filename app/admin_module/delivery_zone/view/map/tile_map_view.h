#pragma once

#include "admin_module/delivery_zone/model/delivery_zone_model.h"

#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>

class NetworkImageCache;

namespace deliveryzone {

// A web map of square tiles numbered the standard way (zoom, column, row in
// spherical Web Mercator, 256 pixels), fetched through a picture cache with
// a bounded disk folder. The mouse pans, the wheel and a double click zoom;
// a press and release without movement is a tap. Subclasses draw their
// overlays over the tiles and may take presses first.
class TileMapView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 18;
    static constexpr double kMaxLatitude = 85.05112878;
    static constexpr int kTileSize = 256;

    // The address of one tile of the current layer.
    using TileUrl = std::function<QUrl(int zoom, int column, int row)>;

    TileMapView(NetworkImageCache &tiles, QWidget *parent = nullptr);

    void setTileUrl(TileUrl url);
    void setCamera(GeoPoint center, double zoom);
    GeoPoint center() const { return m_center; }
    double zoom() const { return m_zoom; }
    // Off: dragging, the wheel and double clicks leave the camera alone.
    void setGesturesEnabled(bool enabled) { m_gestures = enabled; }

    QPointF toScreen(GeoPoint point) const;
    GeoPoint toGeo(QPointF screen) const;
    // Pixels per metre on the ground at `latitude`.
    double pixelsPerMetre(double latitude) const;

    // Moves the camera by a screen offset (the map follows the pointer).
    void panBy(QPointF delta);

signals:
    void tapped(deliveryzone::GeoPoint where);
    void cameraChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Drawn over the tiles.
    virtual void paintOverlay(QPainter &painter) { Q_UNUSED(painter); }
    // A press the overlay takes (a handle, a corner): it then gets the moves
    // and the release, and the map neither pans nor sees a tap.
    virtual bool overlayPress(QPointF at)
    {
        Q_UNUSED(at);
        return false;
    }
    virtual void overlayMove(QPointF at) { Q_UNUSED(at); }
    virtual void overlayRelease(QPointF at) { Q_UNUSED(at); }

private:
    QPointF worldPixel(GeoPoint point, double zoom) const;
    void zoomAround(QPointF anchor, double zoom);
    void clampCamera();

    NetworkImageCache &m_tiles;
    TileUrl m_tileUrl;
    GeoPoint m_center;
    double m_zoom = 12.5;
    bool m_gestures = true;
    bool m_overlayDrag = false;
    bool m_panning = false;
    bool m_moved = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
};

}   // namespace deliveryzone
