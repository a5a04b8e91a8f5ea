/*
 * Keeps the delivery-zone list and one working zone in memory and passes them between the screens
 * and the back end. Setters change the working zone and emit changed(); saveZone() packs its
 * fields into a model, sends it and reloads the list, so the list comes from the repository and is
 * never edited here. startAddZone() or startEditZone() fills the working zone, and whether an id
 * was set there decides between add and update on save. The coroutines catch exceptions and write
 * them to the debug log, so a caller learns of a failed save from the returned bool.
 */
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"

#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/service/location_service.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "core/utils/failure_text.h"

#include <QDebug>

#include <algorithm>

namespace deliveryzone {

DeliveryZoneController::DeliveryZoneController(profile::ProfileRepository &profile, DeliveryZoneRepository &repository,
                                               QObject *parent)
    : QObject(parent), m_profile(profile), m_repository(repository)
{
}

// The position is fetched first and handles its own failures, so a missing address still lets the
// zones load. If the zone read throws, m_zones keeps its earlier content.
QCoro::Task<> DeliveryZoneController::loadZones()
{
    m_isLoading = true;
    emit changed();
    try {
        co_await fetchRestaurantLocation();
        m_zones = co_await m_repository.fetchDeliveryZones();
    } catch (...) {
        qDebug().noquote() << "Error loading delivery zones: " + failureText(std::current_exception());
    }
    m_isLoading = false;
    emit changed();
}

QCoro::Task<> DeliveryZoneController::fetchRestaurantLocation()
{
    try {
        const profile::ProfileRepository::Read<profile::ProfileAddressModel> read =
            co_await m_profile.getRestaurantAddress();
        if (read.failure == profile::ProfileRepository::Failure::Timeout)
            qDebug().noquote() << "Error fetching restaurant location: Error fetching restaurant address";
        else if (read.failure != profile::ProfileRepository::Failure::None)
            qDebug().noquote() << "Error fetching restaurant location: the address could not be read";
        // The record decides here, not the failure code logged above; without both coordinates the
        // earlier position stays.
        if (!read.record || !read.record->latitude || !read.record->longitude)
            co_return;
        const GeoPoint position{*read.record->latitude, *read.record->longitude};
        // An address at exactly 0, 0 counts as having no position.
        if (position.latitude == 0 && position.longitude == 0)
            co_return;
        m_restaurantLocation = position;
        // The working zone follows only while its centre is still the default, so a centre already
        // picked or loaded from a zone isn't moved.
        if (m_center == kDefaultCenter)
            m_center = position;
        emit changed();
    } catch (...) {
        qDebug().noquote() << "Error fetching restaurant location: " + failureText(std::current_exception());
    }
}

QCoro::Task<bool> DeliveryZoneController::saveZone(bool addAnother)
{
    m_isLoading = true;
    emit changed();
    bool saved = false;
    try {
        // With two zones in the list, an unnamed one is saved as "Zone 3".
        const QString name =
            m_zoneName.isEmpty() ? QStringLiteral("Zone ") + QString::number(m_zones.size() + 1) : m_zoneName;
        DeliveryZoneModel zone(m_editingZoneId.value_or(QString()), name, m_deliveryTime, m_minOrderAmount,
                               m_deliveryFee, m_freeDeliveryMinOrderAmount, m_shapeType, m_colorHex, m_center,
                               m_radiusKm, m_polygonPoints);
        // An editing id selects the update; without one the zone goes out with an empty id as an
        // add.
        saved = m_editingZoneId ? co_await m_repository.updateDeliveryZone(std::move(zone))
                                : co_await m_repository.addDeliveryZone(std::move(zone));
        co_await loadZones();
        // Only an accepted save clears the form; a refused one keeps the input for another try.
        // Coming after the reload, the new draft starts from the newest restaurant position.
        if (addAnother && saved)
            startAddZone();
    } catch (...) {
        qDebug().noquote() << "Error saving zone: " + failureText(std::current_exception());
        saved = false;
    }
    // loadZones() has already cleared the flag on the normal path; this covers a save that threw
    // before reaching it.
    m_isLoading = false;
    emit changed();
    co_return saved;
}

QCoro::Task<> DeliveryZoneController::deleteZone(QString id)
{
    m_isLoading = true;
    emit changed();
    try {
        // The result isn't read; the reload that follows shows whether the zone is gone.
        co_await m_repository.deleteDeliveryZone(id);
        co_await loadZones();
    } catch (...) {
        qDebug().noquote() << "Error deleting zone: " + failureText(std::current_exception());
    }
    m_isLoading = false;
    emit changed();
}

void DeliveryZoneController::startAddZone()
{
    m_editingZoneId.reset();
    m_zoneName.clear();
    m_deliveryTime = QStringLiteral("10 Minutes");
    m_minOrderAmount = 0;
    m_deliveryFee = 0;
    m_freeDeliveryMinOrderAmount = 0;
    m_shapeType = ZoneShapeType::circle;
    m_colorHex = DeliveryZoneModel::generateRandomColorHex();
    m_center = m_restaurantLocation;
    m_radiusKm = 1;
    m_polygonPoints = {};
    m_selectedPointIndex.reset();
    // Raised before changed() goes out, because the add/edit screen compares this number on that
    // signal and rebuilds its fields when it differs.
    ++m_formVersion;
    emit changed();
}

void DeliveryZoneController::startEditZone(const QString &id)
{
    if (m_zones.isEmpty())
        return;
    const auto found =
        std::find_if(m_zones.cbegin(), m_zones.cend(), [&](const DeliveryZoneModel &zone) { return zone.id == id; });
    // An id that isn't in the list falls back to the first zone; the list was checked above to be
    // non-empty.
    const DeliveryZoneModel &zone = found != m_zones.cend() ? *found : m_zones.first();
    m_editingZoneId = zone.id;
    m_zoneName = zone.name;
    m_deliveryTime = zone.deliveryTime;
    m_minOrderAmount = zone.minOrderAmount;
    m_deliveryFee = zone.deliveryFee;
    m_freeDeliveryMinOrderAmount = zone.freeDeliveryMinOrderAmount;
    m_shapeType = zone.shapeType;
    m_colorHex = zone.colorHex;
    m_center = zone.center;
    m_radiusKm = zone.radiusKm;
    m_polygonPoints = QList<GeoPoint>(zone.polygonPoints.cbegin(), zone.polygonPoints.cend());
    m_selectedPointIndex.reset();
    emit changed();
}

void DeliveryZoneController::setZoneName(const QString &name)
{
    m_zoneName = name;
    emit changed();
}

void DeliveryZoneController::setDeliveryTime(const QString &time)
{
    m_deliveryTime = time;
    emit changed();
}

void DeliveryZoneController::setMinOrderAmount(double amount)
{
    m_minOrderAmount = amount;
    emit changed();
}

void DeliveryZoneController::setDeliveryFee(double fee)
{
    m_deliveryFee = fee;
    emit changed();
}

void DeliveryZoneController::setFreeDeliveryMinOrderAmount(double amount)
{
    m_freeDeliveryMinOrderAmount = amount;
    emit changed();
}

void DeliveryZoneController::setShapeType(ZoneShapeType shape)
{
    m_shapeType = shape;
    emit changed();
}

void DeliveryZoneController::setCenter(GeoPoint center)
{
    m_center = center;
    emit changed();
}

void DeliveryZoneController::setUseSatelliteTiles(bool satellite)
{
    m_useSatelliteTiles = satellite;
    emit changed();
}

void DeliveryZoneController::setDraggingHandle(bool dragging)
{
    if (dragging == m_isDraggingHandle)
        return;
    m_isDraggingHandle = dragging;
    emit changed();
}

void DeliveryZoneController::addCustomDeliveryTime(QString time)
{
    // "45" becomes "45 Minutes", while "45 minutes" is left as typed. The duplicate check below is
    // case-sensitive.
    if (!time.toLower().contains(QLatin1String("minute")))
        time += QStringLiteral(" Minutes");
    if (!m_deliveryTimeOptions.contains(time))
        m_deliveryTimeOptions.append(time);
    m_deliveryTime = time;
    emit changed();
}

void DeliveryZoneController::updateRadiusKm(double km)
{
    // A request for 0 gives 0.1 and one for 72 gives 50.
    m_radiusKm = std::clamp(km, 0.1, 50.0);
    emit changed();
}

void DeliveryZoneController::addPolygonPoint(GeoPoint point)
{
    // With a corner selected, a new point moves that corner instead of adding one, and the
    // selection stays.
    if (m_selectedPointIndex && validIndex(*m_selectedPointIndex)) {
        updatePolygonPoint(*m_selectedPointIndex, point);
        return;
    }
    m_polygonPoints.append(point);
    emit changed();
}

void DeliveryZoneController::updatePolygonPoint(int index, GeoPoint point)
{
    if (!validIndex(index))
        return;
    m_polygonPoints[index] = point;
    emit changed();
}

void DeliveryZoneController::selectPolygonPoint(int index)
{
    m_selectedPointIndex = validIndex(index) ? std::optional<int>(index) : std::nullopt;
    emit changed();
}

void DeliveryZoneController::deselectPolygonPoint()
{
    m_selectedPointIndex.reset();
    emit changed();
}

void DeliveryZoneController::removePolygonPointAt(int index)
{
    if (!validIndex(index))
        return;
    m_polygonPoints.removeAt(index);
    // Removing a corner shifts the later indexes down, so a kept selection could point at another
    // corner.
    m_selectedPointIndex.reset();
    emit changed();
}

void DeliveryZoneController::removeLastPolygonPoint()
{
    if (m_polygonPoints.isEmpty())
        return;
    m_polygonPoints.removeLast();
    m_selectedPointIndex.reset();
    emit changed();
}

void DeliveryZoneController::clearPolygonPoints()
{
    m_polygonPoints.clear();
    m_selectedPointIndex.reset();
    emit changed();
}

void DeliveryZoneController::sortPolygonPoints()
{
    if (m_polygonPoints.size() < 3)
        return;
    m_polygonPoints = LocationService::sortPointsClockwise(m_polygonPoints);
    emit changed();
}

}   // namespace deliveryzone
