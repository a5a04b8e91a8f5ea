#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace deliveryzone {

// A position in degrees, compared by value.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoPoint &, const GeoPoint &) = default;
};

// Where a missing position stands in: reply rows without one, and the
// restaurant before its address is known.
inline constexpr GeoPoint kDefaultCenter{21.1702, 72.8311};

enum class ZoneShapeType { circle, polygon };

// "ZoneShapeType.circle" or "ZoneShapeType.polygon".
QString shapeTypeText(ZoneShapeType shape);

// One delivery zone: a circle (centre and radius) or a polygon (corners in
// drawing order) with its own charges, delivery time and colour.
struct DeliveryZoneModel {
    QString id;   // "" until the back end has it
    QString name;
    QString deliveryTime;   // as shown, "10 Minutes"
    double minOrderAmount = 0;
    double deliveryFee = 0;
    double freeDeliveryMinOrderAmount = 0;
    ZoneShapeType shapeType = ZoneShapeType::circle;
    QString colorHex;   // "#RRGGBB"
    GeoPoint center;
    double radiusKm = 1;   // kept for polygons, not used
    QList<GeoPoint> polygonPoints;

    DeliveryZoneModel() = default;
    // An empty colour becomes a random one of the palette.
    DeliveryZoneModel(QString id, QString name, QString deliveryTime, double minOrderAmount, double deliveryFee,
                      double freeDeliveryMinOrderAmount, ZoneShapeType shapeType, QString colorHex, GeoPoint center,
                      double radiusKm, QList<GeoPoint> polygonPoints);

    // One of sixteen palette colours, each as likely.
    static QString generateRandomColorHex();
    // The colour, opaque; #577DDB when the text is not six hexadecimal digits.
    QColor parsedColor() const;
};

}   // namespace deliveryzone
