#pragma once

#include "admin_module/delivery_zone/model/delivery_zone_model.h"

#include <QList>

namespace deliveryzone {

// The sphere geometry of the zone editor, over Qt Positioning.
class LocationService {
public:
    // Great-circle distance in kilometres.
    static double calculateDistanceKm(GeoPoint from, GeoPoint to);
    // The point `distanceKm` from `center` at `bearingDegrees` clockwise from north.
    static GeoPoint calculatePerimeterPoint(GeoPoint center, double distanceKm, double bearingDegrees);
    // A copy ordered by the angle around the points' mean, from due east
    // (atan2 of the latitude and longitude offsets), ascending; fewer than
    // three points keep their order.
    static QList<GeoPoint> sortPointsClockwise(const QList<GeoPoint> &points);
    // Whether `point` lies inside the zone's circle, or inside its polygon of
    // three or more corners.
    static bool zoneContains(const DeliveryZoneModel &zone, GeoPoint point);
};

}   // namespace deliveryzone
