// The shop's delivery zones on the stand-in: the list, adding, changing and
// deleting a zone. A zone is kept once under "delivery_zones" with its
// corners; the list answers one row per corner (one row for a circle), as
// the back end does. The closing corner the program sends is not kept, so a
// polygon saved again does not grow a corner.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

json &zonesOf(json &seed)
{
    // Makes the list on first use, so callers can loop, search or push without checking for it.
    // They get the kept list itself, not a copy.
    json &kept = seed["delivery_zones"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

std::optional<double> decimalOf(const json &value)
{
    // Only a JSON text is taken: "12.5" passes, the bare number 12.5 does not.
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The kept zone of an add or update body, or why it is refused.
std::optional<std::string> keptZone(const json &body, const std::string &id, json &zone)
{
    const json &latitudes = body.value("latArray", json());
    const json &longitudes = body.value("longArray", json());
    // Latitude and longitude are paired by index, so unequal lists cannot be matched. An empty
    // list is refused too, since the zone list answers one row per corner and such a zone would
    // never appear.
    if (!latitudes.is_array() || !longitudes.is_array() || latitudes.empty() || latitudes.size() != longitudes.size())
        return "latArray and longArray must be lists of the same length";
    json corners = json::array();
    for (size_t i = 0; i < latitudes.size(); ++i) {
        const std::optional<double> latitude = decimalOf(latitudes[i]);
        const std::optional<double> longitude = decimalOf(longitudes[i]);
        // The limits themselves are allowed: latitude 90 and longitude 180 pass. A single bad
        // corner refuses the whole zone.
        if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
            return "every coordinate must be a decimal text within range";
        corners.push_back({{"latitude", *latitude}, {"longitude", *longitude}});
    }
    const std::string shape = text(body.value("shape", json()));
    if (shape != "CIRCLE" && shape != "SHAPE")
        return "shape must be CIRCLE or SHAPE";
    // The corners A, B, C, A are kept as A, B, C. The last is dropped only when it equals the
    // first exactly, and a circle's list is left alone.
    if (shape == "SHAPE" && corners.size() > 1 && corners.front() == corners.back())
        corners.erase(corners.end() - 1);
    // Counted after the closing corner is gone, so A, B, A is left with two corners and is
    // refused.
    if (shape == "SHAPE" && corners.size() < 3)
        return "a shape needs three corners";
    const std::string name = QString::fromStdString(text(body.value("zone", json()))).trimmed().toStdString();
    if (name.empty())
        return "zone is required";
    json amounts = json::object();
    for (const char *key : {"amt", "fees", "freeDelivery"}) {
        const std::optional<double> amount = decimalOf(body.value(key, json()));
        // Zero is allowed, but a missing amount is not: it reads as null, which decimalOf refuses.
        // The message names the key at fault.
        if (!amount || *amount < 0)
            return std::string(key) + " must be a decimal text of 0 or more";
        amounts[key] = *amount;
    }
    bool whole = false;
    const long long minutes = QString::fromStdString(text(body.value("deliveryMinute", json()))).toLongLong(&whole);
    const long long radius = QString::fromStdString(text(body.value("radius", json()))).toLongLong(&whole);
    if (!whole || minutes < 0 || radius < 0)
        return "deliveryMinute and radius must be whole numbers";
    // zone is written only here, after all the checks, so a refused body leaves the caller's value
    // untouched. A polygon keeps radius 0 whatever was sent.
    zone = {{"Id", id},
            {"zone_no", name},
            {"shape", shape},
            {"amt", amounts["amt"]},
            {"fees", amounts["fees"]},
            {"freeDelivery", amounts["freeDelivery"]},
            {"col", text(body.value("col", json()))},
            {"deliveryMinute", minutes},
            {"radius", shape == "CIRCLE" ? radius : 0},
            {"corners", corners}};
    return std::nullopt;
}

}   // namespace

void BackendStub::registerDeliveryZoneRoutes()
{
    route(QStringLiteral("/api/zone/get"), QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shopId")))
            return refusal("unknown shop");
        json rows = json::array();
        for (const json &zone : zonesOf(m_seed))
            for (const json &corner : zone.value("corners", json::array())) {
                // Works on a copy, since the corner list must go from the answer but stay in the
                // kept zone. A triangle gives three rows that differ only in latitude and
                // longitude and share one Id.
                json row = zone;
                row.erase("corners");
                row["latitude"] = corner.value("latitude", 0.0);
                row["longitude"] = corner.value("longitude", 0.0);
                rows.push_back(row);
            }
        return reply({{"success", true}, {"data", rows}});
    });
    route(QStringLiteral("/api/zone/select-zone"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // is_object comes first because value throws on a body that is not an object. The
              // shop comes from the body here, while the list and the deletion take it from the
              // query.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shopId", json()))))
                  return refusal("unknown shop");
              // One more than the highest id: zones "1" and "4" give 5, and an empty list gives 1.
              // It is worked out again for each request, so a refused zone uses up no id.
              long long next = 1;
              for (const json &zone : zonesOf(m_seed))
                  next = std::max(next, QString::fromStdString(text(zone.value("Id", json()))).toLongLong() + 1);
              json zone;
              if (const std::optional<std::string> problem = keptZone(body, std::to_string(next), zone))
                  return refusal(*problem);
              // Reached only after keptZone has accepted the body, so the list holds no
              // half-checked zone from here.
              zonesOf(m_seed).push_back(zone);
              return reply({{"success", true}, {"message", "Zone added"}, {"id", std::to_string(next)}},
                           QHttpServerResponse::StatusCode::Created);
          });
    route(QStringLiteral("/api/zone/update-zone"), QHttpServerRequest::Method::Put,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shopId", json()))))
                  return refusal("unknown shop");
              const std::string id = text(body.value("id", json()));
              json &zones = zonesOf(m_seed);
              const auto kept = std::find_if(zones.begin(), zones.end(), [&](const json &zone) {
                  // An update without an id must match nothing, even if a kept zone had no Id of
                  // its own.
                  return !id.empty() && text(zone.value("Id", json())) == id;
              });
              if (kept == zones.end())
                  return refusal("no such zone");
              // The new zone is built apart from the old one, so a refused update leaves the kept
              // zone as it was. An accepted one replaces it whole: fields are not merged, and the
              // body must be as complete as for adding. The id and the place in the list stay.
              json zone;
              if (const std::optional<std::string> problem = keptZone(body, id, zone))
                  return refusal(*problem);
              *kept = zone;
              return stubroutes::accepted();
          });
    route(QStringLiteral("/api/zone/delete/<arg>"), QHttpServerRequest::Method::Delete,
          [this](const QString &, const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shopId")))
                  return refusal("unknown shop");
              // The zone to delete is named by the query value; the last part of the path is
              // matched but not used.
              const std::string id = queryValue(request, "zone");
              json &zones = zonesOf(m_seed);
              // The size before and after tells whether anything matched, so deleting the same
              // zone a second time is refused rather than accepted.
              const size_t before = zones.size();
              zones.erase(std::remove_if(zones.begin(), zones.end(),
                                         [&](const json &zone) { return text(zone.value("Id", json())) == id; }),
                          zones.end());
              if (zones.size() == before)
                  return refusal("no such zone");
              return stubroutes::accepted();
          });
}
