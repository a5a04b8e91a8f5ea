#pragma once

#include "admin_module/delivery_zone/view/map/tile_map_view.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace deliveryzone {

class DeliveryZoneController;

// "0.62 miles (1.00 km)" for 1 km.
QString formatDistanceKmMiles(double km);

// Where the two tile layers come from: the settings' "street_tiles" and
// "satellite_tiles" services, else the stand-in's own drawings on the main
// endpoint.
struct ZoneTileServers {
    QUrl street;
    QUrl satellite;
    static ZoneTileServers fromSettings();
    QUrl tile(bool satellite, int zoom, int column, int row) const;
};

// The map under the zone panel: tiles, every saved zone with its label, the
// restaurant's pin and, in edit mode, the working zone of the editor with
// its radius handles or corners.
class ZoneMapArea : public TileMapView {
    Q_OBJECT

public:
    ZoneMapArea(DeliveryZoneController &zones, NetworkImageCache &tiles, bool editMode, QWidget *parent = nullptr);

    // The four handles' centres (east, north, south, west) on the screen.
    QList<QPointF> handlePositions() const;

protected:
    void paintOverlay(QPainter &painter) override;
    bool overlayPress(QPointF at) override;
    void overlayMove(QPointF at) override;
    void overlayRelease(QPointF at) override;

private:
    void onTap(GeoPoint where);

    DeliveryZoneController &m_zones;
    bool m_editMode;
    bool m_handleDrag = false;
    std::optional<int> m_corner;   // the pressed corner
    std::optional<QPointF> m_pointerDownPosition;
    bool m_pointWasSelected = false;
    bool m_pointerMoved = false;
};

// The map panel of the zone screens: a header, then the map with its map
// type switch and, in edit mode, the drawing tools.
class ZoneMapCanvas : public QWidget {
    Q_OBJECT

public:
    ZoneMapCanvas(DeliveryZoneController &zones, NetworkImageCache &tiles, bool editMode, bool fillHeight,
                  QWidget *parent = nullptr);

    ZoneMapArea *map() const { return m_map; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeOverlays();
    bool narrow() const;

    DeliveryZoneController &m_zones;
    bool m_editMode;
    bool m_cameraSet = false;
    ZoneTileServers m_servers;
    ZoneMapArea *m_map = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_shapeButton = nullptr;
    QPushButton *m_circleButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QWidget *m_typeSwitch = nullptr;
    QPushButton *m_standard = nullptr;
    QPushButton *m_satellite = nullptr;
    QWidget *m_toolbar = nullptr;
    QLabel *m_pointCount = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_clean = nullptr;
    QPushButton *m_deletePoint = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_radiusBadge = nullptr;
    QWidget *m_roundButtons = nullptr;
    QToolButton *m_roundCircle = nullptr;
    QToolButton *m_roundPencil = nullptr;
};

}   // namespace deliveryzone
