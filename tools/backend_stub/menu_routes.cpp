// The additional menus of the seeded restaurant: the list of its menus (some
// not for the counter) and each menu by id. The menus travel as JSON text in
// "data", as the back end sends them.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>

namespace {

using json = nlohmann::ordered_json;

json menuReply(json data)
{
    // The back office reads the response code, the counter the success flag.
    return {{"success", true}, {"response_code", "1"}, {"message", "Success"}, {"data", data.dump()}};
}

bool isSeededShopId(const json &seed, const std::string &shopId)
{
    return shopId == seed.value("shop", json::object()).value("shop_id", "");
}

}   // namespace

void BackendStub::registerAdditionalMenuRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShopId(m_seed, stubroutes::queryValue(request, "ShopId")))
                  return stubroutes::reply(menuReply(json::array()));
              json entries = json::array();
              for (const json &menu : m_seed.value("additional_menus", json::array())) {
                  json entry = menu;
                  for (const char *kept : {"menu", "own_catalogue", "items", "timings"})
                      entry.erase(kept);
                  entries.push_back(std::move(entry));
              }
              // The online-order settings read the list only under this word.
              json body = menuReply(std::move(entries));
              body["message"] = "SUCCESS";
              return stubroutes::reply(body);
          });
    route(QStringLiteral("/api/TablorixWD/GetRestaurantMenuForShopMenuWDSoldOutFlag"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string id = stubroutes::queryValue(request, "MenuId");
              for (const json &menu : m_seed.value("additional_menus", json::array())) {
                  if (stubroutes::text(menu.value("id", json())) == id)
                      return stubroutes::reply(menuReply(additionalCounterMenu(menu)));
              }
              return stubroutes::reply({{"success", false}, {"message", "No menu"}, {"data", ""}});
          });
}
