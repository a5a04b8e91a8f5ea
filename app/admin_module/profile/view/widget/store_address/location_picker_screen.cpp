/*
 * Draws a tile map with a pin and wraps it in a screen for choosing a position. A tap updates
 * m_picked and the map's marker together, so the pin shows what the select button will hand over.
 * The result leaves through the callback given to the constructor, after the screen has been
 * popped.
 */
#include "admin_module/profile/view/widget/store_address/location_picker_screen.h"

#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

deliveryzone::TileMapView::TileUrl standardTiles()
{
    // The servers are read from the settings once and captured by value, since the returned
    // function outlives this call.
    const deliveryzone::ZoneTileServers servers = deliveryzone::ZoneTileServers::fromSettings();
    return [servers](int zoom, int column, int row) { return servers.tile(false, zoom, column, row); };
}

ProfileLocationMap::ProfileLocationMap(NetworkImageCache &tiles, QWidget *parent) : TileMapView(tiles, parent)
{
    setObjectName(QStringLiteral("ProfileLocationMap"));
    setTileUrl(standardTiles());
}

void ProfileLocationMap::setMarker(std::optional<ProfileLatLng> marker)
{
    m_marker = marker;
    update();
}

void ProfileLocationMap::paintOverlay(QPainter &painter)
{
    if (!m_marker) {
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, l10n::tr("restaurant_profile_location_not_set"));
        return;
    }
    // Worked out on each paint, so the pin stays on its place when the camera moves.
    const QPointF at = toScreen({m_marker->latitude, m_marker->longitude});
    // At a position of 100,100 the 40 by 40 picture is drawn from 80,62: centred across, with its
    // point 2 pixels above the lower edge.
    const QPixmap pin =
        svgPixmap(QStringLiteral("assets/profile/location_pin.svg"), QSize(40, 40), std::nullopt, devicePixelRatioF());
    // The pin's point stands on the position.
    painter.drawPixmap(QPointF(at.x() - 20, at.y() - 38), pin);
}

LocationPickerScreen::LocationPickerScreen(NetworkImageCache &tiles, std::optional<ProfileLatLng> initial,
                                           std::function<void(ProfileLatLng)> picked, QWidget *parent)
    : QWidget(parent), m_picked(initial.value_or(kDefaultLocation)), m_onPicked(std::move(picked))
{
    setObjectName(QStringLiteral("LocationPickerScreen"));
    const ProfileScreenTop top = addProfileScreenTop(this, l10n::tr("restaurant_profile_pick_location"));
    QVBoxLayout *column = top.column;
    m_adminBar = top.adminBar;
    m_mobileBar = top.mobileBar;
    m_map = new ProfileLocationMap(tiles, this);
    // m_picked already holds a position, the initial one or kDefaultLocation, so the select button
    // has something to hand back even without a tap.
    m_map->setCamera({m_picked.latitude, m_picked.longitude}, 15);
    m_map->setMarker(m_picked);
    column->addWidget(m_map, 1);
    // A tap only moves the pin; nothing is asked before the select button.
    connect(m_map, &deliveryzone::TileMapView::tapped, this, [this](deliveryzone::GeoPoint where) {
        m_picked = {where.latitude, where.longitude};
        m_map->setMarker(m_picked);
    });
    m_select = new QPushButton(l10n::tr("restaurant_profile_select_location"), this);
    m_select->setObjectName(QStringLiteral("selectLocationButton"));
    m_select->setProperty("variant", "primary");
    m_select->setFixedHeight(48);
    connect(m_select, &QPushButton::clicked, this, [this] {
        // Both are copied to locals because pop() may destroy this screen and its members before
        // the callback runs.
        const ProfileLatLng picked = m_picked;
        auto done = m_onPicked;
        navigatorKey().pop();
        if (done)
            done(picked);
    });
    m_select->raise();
}

void LocationPickerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = isNarrow(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    // The button is not in the layout but floats over the map, so it is placed by hand: at 400 by
    // 800 it gets x 16, y 736 and a width of 368.
    m_select->setGeometry(16, height() - 16 - 48, width() - 32, 48);
    m_select->raise();
}

}   // namespace profile
