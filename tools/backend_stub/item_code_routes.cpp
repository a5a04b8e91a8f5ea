// The item codes of the seeded restaurant: the code type and the items of
// the main menu with their codes. A saved code changes the menu that the
// menu download serves, as the back end does. The lists travel as JSON text
// in "data".
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>

#include <functional>

namespace {

using json = nlohmann::ordered_json;

// An empty list still leaves as the text "[]", which the caller can parse like any other.
json codeListReply(const json &data)
{
    return {{"message", "SUCCESS"}, {"data", data.dump()}};
}

// A refusal has no flag of its own: the words in "message" stand where "SUCCESS" would, and "data"
// is an empty string rather than "[]", so the message has to be read before the data is parsed.
json codeRefusal(const char *message)
{
    return {{"message", message}, {"data", ""}};
}

// The default "" makes value() read the seed's shop_id as a string, so the seed has to keep it as
// one; a number there would throw.
bool isCodeShop(const json &seed, const QHttpServerRequest &request)
{
    return stubroutes::queryValue(request, "shop_id") == seed.value("shop", json::object()).value("shop_id", "");
}

// Every item of the categories and their sub-categories, in menu order.
void forEachMenuItem(json &categories, const std::function<void(json &item)> &visit)
{
    // Also ends the walk for a menu without categories, where the callers' [] has just put a null
    // under "CategoryList".
    if (!categories.is_array())
        return;
    for (json &category : categories) {
        if (!category.is_object())
            continue;
        // A category's own items come before those of its sub-categories. They are passed by
        // reference, which is how UpdateItemCode writes into the menu itself.
        if (auto items = category.find("ItemListWidget"); items != category.end() && items->is_array()) {
            for (json &item : *items)
                visit(item);
        }
        if (auto below = category.find("SubCategory"); below != category.end())
            forEachMenuItem(*below, visit);
    }
}

// Compares plain ASCII ranges, so the result doesn't hang on the locale and accented letters fail.
// "12" passes under both types, "A12" only with lettersToo, "1-2" and "" under neither.
bool isCodeOfType(const std::string &code, bool lettersToo)
{
    if (code.empty())
        return false;
    for (const char c : code) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!digit && !(lettersToo && letter))
            return false;
    }
    return true;
}

}   // namespace

void BackendStub::registerItemCodeRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetItemCodeTypeSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isCodeShop(m_seed, request))
                  return stubroutes::reply(codeListReply(json::array()));
              // A seed without the setting counts as type 0, digits only; UpdateItemCode falls
              // back the same way.
              const int type = m_seed.value("item_codes", json::object()).value("item_code_type", 0);
              return stubroutes::reply(codeListReply(json::array({{{"item_code_type", type}}})));
          });
    route(QStringLiteral("/api/TablorixRMS/ItemCodeTypeSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string type = stubroutes::queryValue(request, "item_code");
              if (!isCodeShop(m_seed, request) || (type != "0" && type != "1"))
                  return stubroutes::reply(codeRefusal("Invalid request"));
              // The type is kept in two places, and both have to change together. [] creates
              // "item_codes" when the seed has none, while the shop details are only changed if
              // they exist.
              m_seed["item_codes"]["item_code_type"] = type == "1" ? 1 : 0;
              // The ordering screen's code search reads the type from the shop details.
              if (m_seed.contains("shop_details"))
                  m_seed["shop_details"]["item_code_type"] = type == "1" ? 1 : 0;
              return stubroutes::reply(codeListReply(json::array()));
          });
    route(QStringLiteral("/api/TablorixRMS/GetItemName"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json items = json::array();
              if (isCodeShop(m_seed, request)) {
                  json &categories = m_seed["menu"]["CategoryList"];
                  forEachMenuItem(categories, [&items](json &item) {
                      items.push_back({{"item_id", item.value("ItemId", json())},
                                       {"item_code", item.value("item_code", json())},
                                       {"item_name", item.value("ItemName", json())},
                                       {"item_description", item.value("ItemDescription", json())}});
                  });
              }
              return stubroutes::reply(codeListReply(items));
          });
    route(QStringLiteral("/api/TablorixRMS/UpdateItemCode"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string itemId = stubroutes::queryValue(request, "item_id");
              // The new code arrives in the parameter named "quantity".
              const std::string code = stubroutes::queryValue(request, "quantity");
              const bool lettersToo = m_seed.value("item_codes", json::object()).value("item_code_type", 0) == 1;
              if (!isCodeShop(m_seed, request) || !isCodeOfType(code, lettersToo))
                  return stubroutes::reply(codeRefusal("Invalid item code"));
              bool found = false;
              // The walk doesn't stop at the first match, so an item listed under two categories
              // gets the code in both places.
              forEachMenuItem(m_seed["menu"]["CategoryList"], [&](json &item) {
                  if (stubroutes::text(item.value("ItemId", json())) == itemId) {
                      item["item_code"] = code;
                      found = true;
                  }
              });
              return stubroutes::reply(found ? codeListReply(json::array()) : codeRefusal("Item not found"));
          });
}
