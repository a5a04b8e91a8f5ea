#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHash>

#include <cmath>

namespace deliveryzone {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::chrono::seconds kTimeout(15);

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

ApiRequest zoneRequest(QByteArray method, const QString &path)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    request.method = std::move(method);
    request.timeout = kTimeout;
    request.successRule = SuccessRule::AnyBody;
    request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    return request;
}

// A coordinate in its shortest exact text, a whole value with ".0".
QString coordinateText(double value)
{
    return textform::textOf(Json(value)).value_or(QStringLiteral("0.0"));
}

// An amount as the back end keeps it: whole values without decimals, others
// in their shortest exact text, so a typed 199.5 is what is stored.
QString amountText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return textform::textOf(Json(value)).value_or(QStringLiteral("0"));
}

bool accepted(const ApiResult &result)
{
    return result.answered() || (!result.ok() && result.error().status == 201);
}

int statusOf(const ApiResult &result)
{
    return result.ok() ? result.value().status : result.error().status;
}

QString bodyOf(const ApiResult &result)
{
    return QString::fromUtf8(result.ok() ? result.value().raw : result.error().raw);
}

// The rows of a reply: objects as they are, lists flattened, texts decoded.
void extractRows(const Json &value, QList<Json> &rows)
{
    if (value.is_object()) {
        rows.append(value);
    } else if (value.is_array()) {
        for (const Json &element : value)
            extractRows(element, rows);
    } else if (value.is_string()) {
        if (const std::optional<Json> decoded = jsonutil::parse(QString::fromStdString(value.get<std::string>())))
            extractRows(*decoded, rows);
    }
}

// A value's text form; a list or map as its JSON text.
QString textForm(const Json &value)
{
    return textform::textOf(value).value_or(value.is_null() ? QString() : QString::fromStdString(value.dump()));
}

const Json *firstPresent(const Json &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = textform::at(row, key);
        if (!value.is_null())
            return &value;
    }
    return nullptr;
}

double parseDouble(const Json *value, double fallback = 0)
{
    if (!value || value->is_null())
        return fallback;
    if (value->is_number())
        return value->get<double>();
    return textform::realOf(*value).value_or(fallback);
}

QString formatDeliveryTime(const Json *value)
{
    const QString text = value ? textForm(*value).trimmed() : QString();
    if (text.isEmpty())
        return QStringLiteral("10 Minutes");
    if (text.contains(QLatin1String("minute"), Qt::CaseInsensitive))
        return text;
    bool whole = false;
    const qint64 minutes = text.toLongLong(&whole);
    return (whole ? QString::number(minutes) : text) + QStringLiteral(" Minutes");
}

QString groupKeyOf(const Json &row, int groups)
{
    if (const Json *key = firstPresent(row, {"Id", "id", "zone", "zone_no"})) {
        const QString text = textForm(*key);
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("zone_") + QString::number(groups);
}

DeliveryZoneModel parseGroup(const QString &id, const QList<Json> &rows)
{
    const Json &first = rows.first();
    const Json *nameValue = firstPresent(first, {"zone_no", "zoneName", "zone"});
    const QString name = nameValue ? textForm(*nameValue) : QStringLiteral("Zone");
    const Json *colorValue = firstPresent(first, {"color", "col"});
    const QString color = colorValue ? textForm(*colorValue) : QStringLiteral("#577DDB");
    ZoneShapeType shape = ZoneShapeType::circle;
    if (const Json *shapeValue = firstPresent(first, {"shape", "type"}))
        shape =
            textForm(*shapeValue).toUpper() == QLatin1String("CIRCLE") ? ZoneShapeType::circle : ZoneShapeType::polygon;
    double radiusKm = parseDouble(firstPresent(first, {"radius"})) / 1000.0;
    if (!(radiusKm > 0))
        radiusKm = 1;

    const double firstLatitude = parseDouble(firstPresent(first, {"latitude"}), kDefaultCenter.latitude);
    const double firstLongitude = parseDouble(firstPresent(first, {"longitude"}), kDefaultCenter.longitude);
    GeoPoint center{firstLatitude, firstLongitude};
    QList<GeoPoint> corners;
    if (shape == ZoneShapeType::polygon) {
        for (const Json &row : rows) {
            const GeoPoint corner{parseDouble(firstPresent(row, {"latitude"})),
                                  parseDouble(firstPresent(row, {"longitude"}))};
            if (corner.latitude != 0 || corner.longitude != 0)
                corners.append(corner);
        }
        if (!corners.isEmpty()) {
            center = {0, 0};
            for (const GeoPoint &corner : corners) {
                center.latitude += corner.latitude;
                center.longitude += corner.longitude;
            }
            center.latitude /= double(corners.size());
            center.longitude /= double(corners.size());
        } else {
            center = {firstLatitude == 0 ? kDefaultCenter.latitude : firstLatitude,
                      firstLongitude == 0 ? kDefaultCenter.longitude : firstLongitude};
        }
    }
    return DeliveryZoneModel(
        id, name, formatDeliveryTime(firstPresent(first, {"deliveryMinute", "delivery_minute"})),
        parseDouble(firstPresent(first, {"amt", "min_order"})),
        parseDouble(firstPresent(first, {"fees", "delivery_fee"})),
        parseDouble(firstPresent(first, {"freeDelivery", "freedelivery", "min_order_freedelivery"})), shape, color,
        center, radiusKm, corners);
}

}   // namespace

DeliveryZoneRepository::DeliveryZoneRepository(ApiClient &client) : m_client(client) {}

Json DeliveryZoneRepository::zoneToRequestBody(const DeliveryZoneModel &zone)
{
    Json latitudes = Json::array();
    Json longitudes = Json::array();
    QList<GeoPoint> ring = zone.shapeType == ZoneShapeType::polygon ? zone.polygonPoints : QList<GeoPoint>{};
    if (ring.isEmpty())
        ring = {zone.center};
    else
        ring.append(ring.first());   // the ring closed
    for (const GeoPoint &point : ring) {
        latitudes.push_back(coordinateText(point.latitude).toStdString());
        longitudes.push_back(coordinateText(point.longitude).toStdString());
    }
    QString minutes;
    for (QChar c : zone.deliveryTime)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            minutes.append(c);
    if (minutes.isEmpty())
        minutes = QStringLiteral("10");
    const QString radius = zone.shapeType == ZoneShapeType::circle
                               ? QString::number(std::llround(zone.radiusKm * 1000.0))
                               : QStringLiteral("0");
    return Json{{"shopId", shopId().toStdString()},
                {"latArray", latitudes},
                {"longArray", longitudes},
                {"zone", zone.name.toStdString()},
                {"shape", zone.shapeType == ZoneShapeType::circle ? "CIRCLE" : "SHAPE"},
                {"amt", amountText(zone.minOrderAmount).toStdString()},
                {"fees", amountText(zone.deliveryFee).toStdString()},
                {"col", zone.colorHex.toStdString()},
                {"deliveryHours", "00"},
                {"deliveryMinute", minutes.toStdString()},
                {"freeDelivery", amountText(zone.freeDeliveryMinOrderAmount).toStdString()},
                {"radius", radius.toStdString()}};
}

QList<DeliveryZoneModel> DeliveryZoneRepository::parseZones(const Json &reply)
{
    const Json &data = textform::at(reply, "data");
    QList<Json> rows;
    extractRows(reply.is_object() && !data.is_null() ? data : reply, rows);
    QList<QString> order;
    QHash<QString, QList<Json>> groups;
    for (const Json &row : rows) {
        const QString key = groupKeyOf(row, int(order.size()));
        if (!groups.contains(key))
            order.append(key);
        groups[key].append(row);
    }
    QList<DeliveryZoneModel> zones;
    for (const QString &key : order)
        zones.append(parseGroup(key, groups.value(key)));
    return zones;
}

QCoro::Task<QList<DeliveryZoneModel>> DeliveryZoneRepository::fetchDeliveryZones()
{
    ApiRequest request = zoneRequest("GET", QStringLiteral("/api/zone/get"));
    request.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(shopId()));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result) {
        // An answered read is the back end's list, an empty one included.
        m_zones = parseZones(result.value().body);
    } else if (result.error().kind != ApiErrorKind::ServerError) {
        qDebug().noquote() << "Error fetching zones from API: " + result.error().message;
    }
    // A copy: the task's promise may move from what it is given.
    QList<DeliveryZoneModel> zones = m_zones;
    co_return zones;
}

QCoro::Task<bool> DeliveryZoneRepository::addDeliveryZone(DeliveryZoneModel zone)
{
    ApiRequest request = zoneRequest("POST", QStringLiteral("/api/zone/select-zone"));
    request.body = zoneToRequestBody(zone);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered() && statusOf(result) == 0) {
        qDebug().noquote() << "Error adding zone via API: " + result.error().message;
        co_return false;
    }
    qDebug().noquote() << QStringLiteral("SelectZone POST Response: %1 - %2").arg(statusOf(result)).arg(bodyOf(result));
    if (!accepted(result))
        co_return false;
    m_zones.removeIf([&](const DeliveryZoneModel &kept) { return kept.id == zone.id; });
    m_zones.append(std::move(zone));
    co_return true;
}

QCoro::Task<bool> DeliveryZoneRepository::updateDeliveryZone(DeliveryZoneModel zone)
{
    ApiRequest request = zoneRequest("PUT", QStringLiteral("/api/zone/update-zone"));
    Json body = zoneToRequestBody(zone);
    body["id"] = zone.id.toStdString();
    request.body = std::move(body);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered() && statusOf(result) == 0) {
        qDebug().noquote() << "Error updating zone via API: " + result.error().message;
        co_return false;
    }
    qDebug().noquote() << QStringLiteral("UpdateZone PUT Response: %1 - %2").arg(statusOf(result)).arg(bodyOf(result));
    if (!accepted(result))
        co_return false;
    for (DeliveryZoneModel &kept : m_zones)
        if (kept.id == zone.id) {
            kept = std::move(zone);
            co_return true;
        }
    m_zones.append(std::move(zone));
    co_return true;
}

QCoro::Task<bool> DeliveryZoneRepository::deleteDeliveryZone(QString id)
{
    QString name = QStringLiteral("Zone");
    for (const DeliveryZoneModel &kept : m_zones)
        if (kept.id == id) {
            name = kept.name;
            break;
        }
    // One path component: a slash or ".." in a name cannot reach another route.
    ApiRequest request =
        zoneRequest("DELETE", QStringLiteral("/api/zone/delete/") + QString::fromLatin1(QUrl::toPercentEncoding(name)));
    request.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(shopId()));
    request.query.addQueryItem(QStringLiteral("zone"), queryLiteral(id));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered() && statusOf(result) == 0) {
        qDebug().noquote() << "Error deleting zone via API: " + result.error().message;
        co_return false;
    }
    qDebug().noquote() << QStringLiteral("DeleteZone Response: %1 - %2").arg(statusOf(result)).arg(bodyOf(result));
    if (!accepted(result))
        co_return false;
    m_zones.removeIf([&](const DeliveryZoneModel &kept) { return kept.id == id; });
    co_return true;
}

}   // namespace deliveryzone
