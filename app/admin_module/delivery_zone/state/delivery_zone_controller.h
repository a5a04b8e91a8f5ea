/*
 * Exposes a draft zone and the loaded list through getters and a single signal without arguments,
 * so a listener has to re-read whatever it shows. A screen fills the draft with startAddZone() or
 * startEditZone(), shapes it with the setters and sends it with saveZone(). Apart from the radius
 * limit and the corner index checks, the draft isn't validated here; names and amounts are taken
 * as given.
 */
#pragma once

#include "admin_module/delivery_zone/model/delivery_zone_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <optional>

namespace profile {
class ProfileRepository;
}

namespace deliveryzone {

class DeliveryZoneRepository;

// The zone list of the delivery-zone screens, the restaurant's position, and
// the one working zone the wizard and the map shape step by step. Every
// change is announced by changed().
class DeliveryZoneController : public QObject {
    Q_OBJECT

public:
    DeliveryZoneController(profile::ProfileRepository &profile, DeliveryZoneRepository &repository,
                           QObject *parent = nullptr);

    const QList<DeliveryZoneModel> &zones() const { return m_zones; }
    bool isLoading() const { return m_isLoading; }
    // Goes up by one on startAddZone() alone; opening a zone for editing leaves it unchanged.
    int formVersion() const { return m_formVersion; }
    const std::optional<QString> &editingZoneId() const { return m_editingZoneId; }
    const QString &zoneName() const { return m_zoneName; }
    const QString &deliveryTime() const { return m_deliveryTime; }
    double minOrderAmount() const { return m_minOrderAmount; }
    double deliveryFee() const { return m_deliveryFee; }
    double freeDeliveryMinOrderAmount() const { return m_freeDeliveryMinOrderAmount; }
    ZoneShapeType shapeType() const { return m_shapeType; }
    const QString &colorHex() const { return m_colorHex; }
    GeoPoint restaurantLocation() const { return m_restaurantLocation; }
    GeoPoint center() const { return m_center; }
    double radiusKm() const { return m_radiusKm; }
    const QList<GeoPoint> &polygonPoints() const { return m_polygonPoints; }
    std::optional<int> selectedPointIndex() const { return m_selectedPointIndex; }
    bool useSatelliteTiles() const { return m_useSatelliteTiles; }
    bool isDraggingHandle() const { return m_isDraggingHandle; }
    const QStringList &deliveryTimeOptions() const { return m_deliveryTimeOptions; }

    QCoro::Task<> loadZones();
    QCoro::Task<> fetchRestaurantLocation();
    // True when the back end accepted the zone.
    QCoro::Task<bool> saveZone(bool addAnother);
    QCoro::Task<> deleteZone(QString id);

    void startAddZone();
    void startEditZone(const QString &id);

    void setZoneName(const QString &name);
    void setDeliveryTime(const QString &time);
    void setMinOrderAmount(double amount);
    void setDeliveryFee(double fee);
    void setFreeDeliveryMinOrderAmount(double amount);
    void setShapeType(ZoneShapeType shape);
    void setCenter(GeoPoint center);
    void setUseSatelliteTiles(bool satellite);
    void setDraggingHandle(bool dragging);
    void addCustomDeliveryTime(QString time);
    void updateRadiusKm(double km);

    void addPolygonPoint(GeoPoint point);
    void updatePolygonPoint(int index, GeoPoint point);
    void selectPolygonPoint(int index);
    void deselectPolygonPoint();
    void removePolygonPointAt(int index);
    void removeLastPolygonPoint();
    void clearPolygonPoints();
    void sortPolygonPoints();

signals:
    void changed();

private:
    // Guards corner access: with three corners, 0 to 2 pass, and -1 or 3 fail.
    bool validIndex(int index) const { return index >= 0 && index < m_polygonPoints.size(); }

    // Held by reference, so both repositories have to outlive the controller and its running
    // coroutines.
    profile::ProfileRepository &m_profile;
    DeliveryZoneRepository &m_repository;
    QList<DeliveryZoneModel> m_zones;
    bool m_isLoading = false;
    int m_formVersion = 0;
    // Empty while a new zone is being drawn; a set id makes saveZone() update that zone.
    std::optional<QString> m_editingZoneId;
    QString m_zoneName;
    QString m_deliveryTime = QStringLiteral("10 Minutes");
    double m_minOrderAmount = 0;
    double m_deliveryFee = 0;
    double m_freeDeliveryMinOrderAmount = 0;
    ZoneShapeType m_shapeType = ZoneShapeType::circle;
    // Drawn at random here and again on each startAddZone(), so the first draft has a colour
    // before any reset.
    QString m_colorHex = DeliveryZoneModel::generateRandomColorHex();
    // Stays at the default until an address with usable coordinates is read; new zones start from
    // it.
    GeoPoint m_restaurantLocation = kDefaultCenter;
    // Equality with kDefaultCenter is what marks the centre as not yet chosen.
    GeoPoint m_center = kDefaultCenter;
    double m_radiusKm = 1;
    QList<GeoPoint> m_polygonPoints;
    // Index into m_polygonPoints, cleared when corners are removed or the draft is refilled.
    std::optional<int> m_selectedPointIndex;
    bool m_useSatelliteTiles = false;
    bool m_isDraggingHandle = false;
    // Custom times are appended here and last as long as the controller; it doesn't store the
    // list.
    QStringList m_deliveryTimeOptions{QStringLiteral("10 Minutes"), QStringLiteral("20 Minutes"),
                                      QStringLiteral("25 Minutes"), QStringLiteral("30 Minutes"),
                                      QStringLiteral("40 Minutes"), QStringLiteral("50 Minutes"),
                                      QStringLiteral("60 Minutes")};
};

}   // namespace deliveryzone
