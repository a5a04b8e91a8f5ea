#include "admin_module/delivery_zone/model/delivery_zone_model.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace deliveryzone {

QString shapeTypeText(ZoneShapeType shape)
{
    return shape == ZoneShapeType::circle ? QStringLiteral("ZoneShapeType.circle")
                                          : QStringLiteral("ZoneShapeType.polygon");
}

DeliveryZoneModel::DeliveryZoneModel(QString id, QString name, QString deliveryTime, double minOrderAmount,
                                     double deliveryFee, double freeDeliveryMinOrderAmount, ZoneShapeType shapeType,
                                     QString colorHex, GeoPoint center, double radiusKm, QList<GeoPoint> polygonPoints)
    : id(std::move(id)), name(std::move(name)), deliveryTime(std::move(deliveryTime)), minOrderAmount(minOrderAmount),
      deliveryFee(deliveryFee), freeDeliveryMinOrderAmount(freeDeliveryMinOrderAmount), shapeType(shapeType),
      colorHex(colorHex.isEmpty() ? generateRandomColorHex() : std::move(colorHex)), center(center), radiusKm(radiusKm),
      polygonPoints(std::move(polygonPoints))
{
}

QString DeliveryZoneModel::generateRandomColorHex()
{
    static const std::array<const char *, 16> palette{"#577DDB", "#A1C802", "#515EF3", "#4B223C", "#FF5722", "#00BCD4",
                                                      "#9C27B0", "#4CAF50", "#FF9800", "#E91E63", "#3F51B5", "#009688",
                                                      "#8BC34A", "#FFC107", "#E53935", "#673AB7"};
    return QString::fromLatin1(palette[QRandomGenerator::global()->bounded(int(palette.size()))]);
}

QColor DeliveryZoneModel::parsedColor() const
{
    const QString digits = QString(colorHex).remove(QLatin1Char('#'));
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt takes a sign or a "0x"; only six plain digits count.
    const bool plainHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
    if (digits.size() != 6 || !ok || !plainHex)
        return QColor(0x57, 0x7D, 0xDB);
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

}   // namespace deliveryzone
