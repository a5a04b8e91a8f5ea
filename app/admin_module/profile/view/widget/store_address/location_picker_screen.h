#pragma once

#include "admin_module/delivery_zone/view/map/tile_map_view.h"
#include "admin_module/profile/controller/profile_provider.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace profile {

// A map of the standard tiles with the red pin at `marker` (none: a dark
// veil with "Location not set").
class ProfileLocationMap : public deliveryzone::TileMapView {
    Q_OBJECT

public:
    ProfileLocationMap(NetworkImageCache &tiles, QWidget *parent = nullptr);
    void setMarker(std::optional<ProfileLatLng> marker);
    const std::optional<ProfileLatLng> &marker() const { return m_marker; }

protected:
    void paintOverlay(QPainter &painter) override;

private:
    std::optional<ProfileLatLng> m_marker;
};

// The full-screen map on which the owner taps the restaurant's position;
// "Select Location" closes it handing back the position.
class LocationPickerScreen : public QWidget {
    Q_OBJECT

public:
    LocationPickerScreen(NetworkImageCache &tiles, std::optional<ProfileLatLng> initial,
                         std::function<void(ProfileLatLng)> picked, QWidget *parent = nullptr);

    ProfileLatLng pickedLocation() const { return m_picked; }
    ProfileLocationMap *map() const { return m_map; }
    QPushButton *selectButton() const { return m_select; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ProfileLatLng m_picked;
    std::function<void(ProfileLatLng)> m_onPicked;
    ProfileLocationMap *m_map;
    QPushButton *m_select;
    QWidget *m_adminBar;
    QWidget *m_mobileBar;
};

// The tile address of the standard layer, from the delivery-zone settings.
deliveryzone::TileMapView::TileUrl standardTiles();

}   // namespace profile
