// What a login downloads from the stand-in: the dining area, the main menu,
// the shop details, the POS payment methods, the void reasons and the address fields of the
// seeded restaurant.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::reply;

// The seed holds one restaurant; another shop id gets empty lists.
bool isSeededShop(const json &seed, const QHttpServerRequest &request, const char *name)
{
    // A parameter that is absent from the query reads as empty text, so it does not match a seeded
    // id that has text. The seed has to hold shop_id as a string: value() with a string default
    // throws on a number.
    const std::string shopId = request.query().queryItemValue(QString::fromLatin1(name)).toStdString();
    return shopId == seed.value("shop", json::object()).value("shop_id", "");
}

// Wraps a payload in the success envelope. The payload keeps its JSON type, so a caller that must
// send JSON text passes a dumped string, and the others pass the array or object itself.
json ok(json data)
{
    return {{"success", true}, {"message", "Success"}, {"responseCode", 1}, {"data", std::move(data)}};
}

}   // namespace

// Both handlers work on copies taken from the seed for each request, so nothing a reply adds is
// written back.
void BackendStub::registerDiningAreaRoutes()
{
    // The login asks with "shopId", the QR code screen with "shopid". Each
    // floor carries its name, as the floors list holds it.
    route(QStringLiteral("/api/TableMaster/GetAllSeviceChildList"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const json area = m_seed.value("dining_area", json::object());
              // One matching spelling is enough. The spelling that the caller did not send reads
              // as empty and fails its own test without spoiling the other.
              if (!isSeededShop(m_seed, request, "shopId") && !isSeededShop(m_seed, request, "shopid"))
                  return reply(ok(json::array()));
              // This is a copy that the loops below may change: the added floor names go into the
              // reply and the seed stays as loaded.
              json services = area.value("services", json::array());
              for (json &service : services) {
                  // The contains test must come first, because the [] operator on a changeable
                  // object would insert a null "floor_list" into a service that has none. Such a
                  // service is sent on unchanged.
                  if (!service.contains("floor_list") || !service["floor_list"].is_array())
                      continue;
                  // A floor that already has a name keeps it. Otherwise the name comes from the
                  // entry in "floors" with an equal floor_id: a floor with id 3 takes the name of
                  // the entry with id 3. The ids are compared as JSON values, so the number 3 does
                  // not match the text "3". With no match the floor goes out without a name.
                  for (json &floor : service["floor_list"])
                      if (!floor.contains("floor_name"))
                          for (const json &named : area.value("floors", json::array()))
                              if (named.value("floor_id", json()) == floor.value("floor_id", json()))
                                  floor["floor_name"] = named.value("floor_name", json());
              }
              return reply(ok(services));
          });
    // Sends the plain floors list, the same one the handler above takes its names from. Here the
    // shop id is read under "shop_id" only.
    route(QStringLiteral("/api/TableMaster/GetFloorForService"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const json area = m_seed.value("dining_area", json::object());
              return reply(
                  ok(isSeededShop(m_seed, request, "shop_id") ? area.value("floors", json::array()) : json::array()));
          });
}

void BackendStub::registerMenuRoutes()
{
    route(QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Three answers are possible, tried in this order: the seeded shop gets
              // counterMenu(), a shop that signedUpCounterMenu() knows gets its own menu, and any
              // other id gets a failure with null data.
              if (!isSeededShop(m_seed, request, "shop_id")) {
                  if (auto own = signedUpCounterMenu(stubroutes::queryValue(request, "shop_id")))
                      return reply(ok(std::move(*own)));
                  return reply({{"success", false}, {"message", "No menu"}, {"data", json()}});
              }
              return reply(ok(counterMenu()));
          });
    // Removing the sample menu empties the seeded menu for the rest of the run.
    route(QStringLiteral("/api/Onboarding/DeleteDemoMenuData"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              // The shop is checked before the seed is touched, so a request for another shop
              // leaves the menu alone.
              if (!isSeededShop(m_seed, request, "shop_id"))
                  return reply({{"success", false}, {"message", "Unknown shop"}});
              // The whole "menu" value is replaced, so other keys under it go too. Both lists stay
              // present as empty arrays, which lets code that walks them find nothing instead of a
              // missing key.
              m_seed["menu"] = {{"CategoryList", json::array()}, {"DealList", json::array()}};
              return reply({{"success", true}, {"message", "Demo menu deleted"}});
          });
    // Only acknowledges the call: it reads nothing from the request and changes no state.
    route(QStringLiteral("/api/TablorixWD/ToggleShopRealOrDummy"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &) {
              return reply({{"success", true}, {"message", "Success"}});
          });
}

// The shop details and the round-off rule travel as JSON texts in "data".
void BackendStub::registerShopDetailRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetShopDetailsWDRMS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The details are dumped to text before they are wrapped, so a client parses twice:
              // first the reply, then the string in "data". The refusal keeps "data" a string as
              // well, an empty one.
              if (!isSeededShop(m_seed, request, "shopId")) {
                  if (const json *details = signedUpShopDetails(stubroutes::queryValue(request, "shopId")))
                      return reply(ok(details->dump()));
                  return reply({{"success", false}, {"message", "Unknown shop"}, {"data", ""}});
              }
              return reply(ok(m_seed.value("shop_details", json::object()).dump()));
          });
    route(QStringLiteral("/api/DashboardMaster/GetDecimalPoint"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, request, "shop_id"))
                  return reply(ok(json::array()));
              // The reply is a list with one row, such as [{"decimal_point": 2}], where 2 is also
              // the fallback when the seed names no value. Unlike its two neighbours this route
              // sends the list as JSON, not as text.
              return reply(ok(json::array({{{"decimal_point", m_seed.value("decimal_point", 2)}}})));
          });
    route(QStringLiteral("/api/tablorixwd/getRoundoffType"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Another shop, or a seed without the rule, ends up as the text "[]", so "data"
              // still parses as a list.
              const json rule =
                  isSeededShop(m_seed, request, "shop_id") ? m_seed.value("round_off", json::array()) : json::array();
              return reply(ok(rule.dump()));
          });
}

void BackendStub::registerPaymentMethodRoutes()
{
    route(QStringLiteral("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The lookup goes by shop id through shopPaymentMethods() instead of comparing with
              // the seeded shop here. A null result means no methods for that id and becomes an
              // empty list. The pointed-to list is copied into the reply, not changed.
              const json *methods = shopPaymentMethods(stubroutes::queryValue(request, "shop_id"));
              return reply(ok(methods ? *methods : json::array()));
          });
}

// The void reasons and the address fields travel as JSON texts in "data".
void BackendStub::registerStoreSettingRoutes()
{
    // The master list does not depend on a shop, so the handler takes no request. It goes out as a
    // JSON array, while the shop's own reasons below are dumped to text.
    route(QStringLiteral("/api/MasterReason/MasterReason"), QHttpServerRequest::Method::Get,
          [this] { return reply(ok(m_seed.value("void_reasons", json::object()).value("master", json::array()))); });
    route(QStringLiteral("/api/TablorixWD/GetAllVoidReasonForShop"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Same "void_reasons" object as the master list, but its "shop" part. value() with a
              // default at both levels turns a missing key into an empty list instead of an
              // exception.
              const json reasons = isSeededShop(m_seed, request, "shop_id")
                                       ? m_seed.value("void_reasons", json::object()).value("shop", json::array())
                                       : json::array();
              return reply(ok(reasons.dump()));
          });
    route(QStringLiteral("/api/TablorixWD/GetAddressConfigurationForShop"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Follows the same pattern as the shop's void reasons: another shop id is answered
              // with success and the text "[]", not with a failure.
              const json fields = isSeededShop(m_seed, request, "shop_id")
                                      ? m_seed.value("address_fields", json::array())
                                      : json::array();
              return reply(ok(fields.dump()));
          });
}
