/*
 * Turns plain latitude/longitude pairs into Qt Positioning coordinates and answers distance,
 * bearing, ordering and containment questions with them. Nothing is kept between calls. Callers
 * work in kilometres and Qt in metres, so lengths are multiplied or divided by 1000 on the way.
 */
#include "admin_module/delivery_zone/service/location_service.h"

#include <QGeoCircle>
#include <QGeoCoordinate>
#include <QGeoPolygon>

#include <algorithm>
#include <cmath>

namespace deliveryzone {

namespace {

QGeoCoordinate coordinate(GeoPoint point)
{
    return QGeoCoordinate(point.latitude, point.longitude);
}

}   // namespace

double LocationService::calculateDistanceKm(GeoPoint from, GeoPoint to)
{
    return coordinate(from).distanceTo(coordinate(to)) / 1000.0;
}

GeoPoint LocationService::calculatePerimeterPoint(GeoPoint center, double distanceKm, double bearingDegrees)
{
    // A distance of 1.5 is passed on as 1500 metres.
    const QGeoCoordinate reached = coordinate(center).atDistanceAndAzimuth(distanceKm * 1000.0, bearingDegrees);
    return {reached.latitude(), reached.longitude()};
}

QList<GeoPoint> LocationService::sortPointsClockwise(const QList<GeoPoint> &points)
{
    QList<GeoPoint> sorted = points;
    if (points.size() < 3)
        return sorted;
    double latitude = 0;
    double longitude = 0;
    for (const GeoPoint &point : points) {
        latitude += point.latitude;
        longitude += point.longitude;
    }
    latitude /= double(points.size());
    longitude /= double(points.size());
    // atan2 gives the equivalent of -180 to 180 degrees with 0 at due east, so ascending order
    // visits corners south (-90), east (0), north (90) and then west (180) of the mean.
    const auto key = [&](const GeoPoint &point) {
        return std::atan2(point.latitude - latitude, point.longitude - longitude);
    };
    std::sort(sorted.begin(), sorted.end(), [&](const GeoPoint &a, const GeoPoint &b) { return key(a) < key(b); });
    return sorted;
}

bool LocationService::zoneContains(const DeliveryZoneModel &zone, GeoPoint point)
{
    if (zone.shapeType == ZoneShapeType::circle)
        return QGeoCircle(coordinate(zone.center), zone.radiusKm * 1000.0).contains(coordinate(point));
    // Fewer than three corners enclose no area, so a half-drawn polygon contains nothing.
    if (zone.polygonPoints.size() < 3)
        return false;
    QList<QGeoCoordinate> corners;
    for (const GeoPoint &corner : zone.polygonPoints)
        corners.append(coordinate(corner));
    return QGeoPolygon(corners).contains(coordinate(point));
}

}   // namespace deliveryzone
