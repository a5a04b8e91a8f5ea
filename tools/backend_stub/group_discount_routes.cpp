// The categories and items left out of group discounts: one record per
// category, "item_ids" a text of ids separated by commas. The saves change
// the seeded records for the rest of the run.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

void BackendStub::registerGroupDiscountRoutes()
{
    using json = nlohmann::ordered_json;
    // Reads the seeded shop at each call, so it follows the seed as it stands when the request
    // comes in.
    const auto seededShop = [this](const std::string &shopId) {
        return shopId == m_seed.value("shop", json::object()).value("shop_id", "");
    };
    route(QStringLiteral("/api/UserMaster/GetFoodItemDiscountByShopId"), QHttpServerRequest::Method::Get,
          [this, seededShop](const QHttpServerRequest &request) {
              if (!seededShop(stubroutes::queryValue(request, "shop_id")))
                  return stubroutes::reply({{"success", false}, {"message", "Unknown shop"}, {"data", json::array()}});
              // A seed without any records answers with an empty list, not with a refusal.
              return stubroutes::reply({{"success", true},
                                        {"message", "Success"},
                                        {"data", m_seed.value("group_discounts", json::array())}});
          });
    // Both save a category's record, creating it when the shop has none.
    for (const char *operation : {"AddFoodItemDiscount", "UpdateFoodItemDiscount"}) {
        // Both paths get the same handler, so an "add" for a known category replaces its record
        // and an "update" for an unknown one creates it.
        route(QStringLiteral("/api/UserMaster/") + QLatin1String(operation), QHttpServerRequest::Method::Post,
              [this, seededShop](const QHttpServerRequest &request) {
                  const json body = stubroutes::jsonBody(request);
                  // The object test must stand first, because value() throws on other kinds of
                  // JSON.
                  if (!body.is_object() || !seededShop(stubroutes::text(body.value("shop_id", json()))))
                      return stubroutes::reply({{"message", "Unknown shop"}});
                  const std::string category = stubroutes::text(body.value("cate_id", json()));
                  if (category.empty())
                      return stubroutes::reply({{"message", "cate_id is required"}});
                  // A reference into the seed, so the changes below last; a missing or wrongly
                  // typed entry becomes an empty list first.
                  json &records = m_seed["group_discounts"];
                  if (!records.is_array())
                      records = json::array();
                  const std::string items = stubroutes::text(body.value("item_ids", json()));
                  for (json &record : records) {
                      // Ids are compared as text on both sides, and the first match ends the
                      // search, which keeps one record per category.
                      if (stubroutes::text(record.value("cate_id", json())) == category) {
                          // The posted text replaces the old one whole: after "3,5", a save of "5"
                          // leaves only 5, and a save without "item_ids" does not bring the old
                          // ids back.
                          record["item_ids"] = items;
                          return stubroutes::reply({{"message", "Success"}});
                      }
                  }
                  records.push_back({{"cate_id", category}, {"item_ids", items}});
                  return stubroutes::reply({{"message", "Success"}});
              });
    }
}
