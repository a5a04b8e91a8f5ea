// The back office's additional menus on the stand-in: the catalogue a menu is
// made from, adding and changing a menu with its day timings and prices,
// switching it for the counter or online ordering, and deleting it. The menus
// live in the seed's "additional_menus", the list the counter downloads
// (menu_routes.cpp), so a menu made here is the one the counter is offered.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Hands out a reference into the seed itself, so what a caller adds or erases is changed in place.
// A missing list, or a value that is no array, is replaced by an empty array first, which lets
// callers loop or push without a check of their own.
json &menusOf(json &seed)
{
    json &menus = seed["additional_menus"];
    if (!menus.is_array())
        menus = json::array();
    return menus;
}

// Ids are compared as text because a menu added here holds a number while a query string carries
// characters. The first match wins. The pointer leads into the seed's array, so use it before a
// menu is added to or erased from that array; a null means no such menu.
json *menuWithId(json &seed, const std::string &id)
{
    for (json &menu : menusOf(seed))
        if (text(menu.value("id", json())) == id)
            return &menu;
    return nullptr;
}

// The admin envelope: a response code of "1" and the payload as JSON text.
QHttpServerResponse dataReply(const json &payload)
{
    // The payload is dumped to a string inside the envelope, so a reader parses twice. An empty
    // list travels as the text "[]", not as a JSON array.
    return reply({{"response_code", "1"}, {"message", "Success"}, {"data", payload.dump()}});
}

// Keeps the three keys of a success, with code "0" and an empty data text, and sends them with
// HTTP 400 so that both the status and the body tell of the failure.
QHttpServerResponse adminRefusal(const std::string &message)
{
    return reply({{"response_code", "0"}, {"message", message}, {"data", ""}},
                 QHttpServerResponse::StatusCode::BadRequest);
}

// Every category of a menu at any depth, each without its sub-categories.
json flatCategories(json categories)
{
    // The walk hands out each category by reference. SubCategory is erased from a copy, since
    // erasing it in place could take away the very children the walk has still to visit.
    json flat = json::array();
    stubroutes::eachCategory(categories, [&flat](json &category) {
        json copy = category;
        copy.erase("SubCategory");
        flat.push_back(std::move(copy));
    });
    return flat;
}

// "09:05 AM" gives "09:05:00"; none when the text is no 12-hour time.
std::optional<std::string> twentyFourHour(const std::string &time)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])\\s*$"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(time));
    if (!match.hasMatch())
        return std::nullopt;
    // The remainder turns hour 12 into 0 before PM adds its 12 hours: "12:30 AM" gives "00:30:00",
    // "12:30 PM" gives "12:30:00" and "5:15 PM" gives "17:15:00".
    int hour = match.captured(1).toInt() % 12;
    if (match.captured(3).toUpper() == QLatin1String("PM"))
        hour += 12;
    // The hour is padded to two digits, which gives every result the same width. problemOf relies
    // on this when it compares two times as plain strings.
    return QStringLiteral("%1:%2:00").arg(hour, 2, 10, QLatin1Char('0')).arg(match.captured(2)).toStdString();
}

// Judges the text form, so a price may arrive as a number or as a string. "5", "4.50" and ".5"
// pass; an empty text, "-1", "5." and "1e3" do not.
bool isPrice(const json &value)
{
    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d+)?$|^\\.\\d+$"));
    return decimal.match(QString::fromStdString(text(value)).trimmed()).hasMatch();
}

// What is wrong with an add or update body, or none.
std::optional<std::string> problemOf(const json &body)
{
    // Has to come first: value() throws when it is called on JSON that is not an object, and every
    // later check uses it.
    if (!body.is_object())
        return "The request is not JSON";
    if (QString::fromStdString(text(body.value("menu_name", json()))).trimmed().isEmpty())
        return "Menu name is required";
    // An absent list reads as empty and passes, so a menu may be saved without items or timings. A
    // key that is present but null keeps its null and is refused by the check below.
    const json items = body.value("menuItemList", json::array());
    const json timings = body.value("timingList", json::array());
    if (!items.is_array() || !timings.is_array())
        return "menuItemList and timingList must be lists";
    for (const json &item : items)
        if (!item.is_object() || !isPrice(item.value("Price", json())))
            return "Every price must be a number of 0 or more";
    for (const json &day : timings) {
        if (!day.is_object())
            return "A timing is not an object";
        // A closed or round-the-clock day needs no hours, so its time texts are not looked at and
        // may be blank.
        if (stubroutes::number(day.value("close_day", json())) == 1
            || stubroutes::number(day.value("is_24hours", json())) == 1)
            continue;
        const auto open = twentyFourHour(text(day.value("open_time", json())));
        const auto close = twentyFourHour(text(day.value("close_time", json())));
        if (!open || !close)
            return "A day with hours needs an open and a close time";
        // Both texts have the form HH:MM:00, so string order is time order: "17:00:00" comes after
        // "09:00:00". Equal times are refused, and so is a close past midnight, as "06:00 PM" to
        // "01:00 AM" compares "01:00:00" with "18:00:00".
        if (*close <= *open)
            return "The close time must be after the open time";
    }
    return std::nullopt;
}

// The item entries with the menu's id; the timings as kept.
void takeBody(json &menu, const json &body)
{
    // Expects a body that problemOf has passed and a menu that already has its id, because both
    // loops below copy that id into the entries.
    menu["menu_name"] = text(body.value("menu_name", json()));
    json items = body.value("menuItemList", json::array());
    // Items carry the menu's id as text, while the timings below carry it in whatever type the
    // menu holds.
    for (json &item : items)
        item["menu_id"] = text(menu["id"]);
    // The list is replaced, not merged. An update that leaves out menuItemList therefore empties
    // the menu's items, and the same goes for its timings.
    menu["items"] = std::move(items);
    // The times stay in the 12-hour text they came in; GetShopCustomMenuTimings converts them each
    // time it is asked.
    json timings = body.value("timingList", json::array());
    for (json &day : timings)
        day["menu_id"] = menu["id"];
    menu["timings"] = std::move(timings);
}

// A catalogue category in the admin form: items with their prices as text.
json adminCategory(const json &category, const std::function<bool(const json &item)> &keep)
{
    // Builds new objects with just the keys named here, so other keys of a catalogue item do not
    // reach the form. An item without sizes gets an empty SizeListWidget.
    json items = json::array();
    for (const json &item : category.value("ItemListWidget", json::array())) {
        if (!keep(item))
            continue;
        json sizes = json::array();
        for (const json &size : item.value("SizeListWidget", json::array()))
            sizes.push_back({{"SizeId", size.value("SizeId", json())},
                             {"SizeName", size.value("SizeName", json())},
                             {"Price", text(size.value("Price", json()))}});
        // The entries of a braced list are evaluated from left to right, so IsSizeAvailable reads
        // the sizes before the last entry moves them away. Keep SizeListWidget after it.
        items.push_back({{"ItemId", item.value("ItemId", json())},
                         {"ItemName", item.value("ItemName", json())},
                         {"IsSizeAvailable", sizes.empty() ? 0 : 1},
                         {"Price", text(item.value("Price", json()))},
                         {"SizeId", text(item.value("SizeId", json()))},
                         {"SizeListWidget", std::move(sizes)}});
    }
    return {{"CategryId", category.value("CategryId", json())},
            {"CategryName", category.value("CategryName", json())},
            {"ItemListWidget", std::move(items)}};
}

}   // namespace

// The counter menu's categories come first, then those of the menu's own categories whose id the
// counter menu lacks. With counter categories 1 and 2 and own categories 2 and 9, the result is 1,
// 2 and 9, and category 2 is the counter's.
json BackendStub::additionalMenuCatalogue(const json &menu) const
{
    json catalogue = flatCategories(counterMenu().value("CategoryList", json::array()));
    // A seeded menu's own dishes stay offered when it is edited.
    const json own = menu.value("own_catalogue", menu.value("menu", json::object()));
    // Holds the counter menu's ids as text, so that 2 and "2" count as the same category.
    QSet<QString> ids;
    for (const json &category : catalogue)
        ids.insert(QString::fromStdString(text(category.value("CategryId", json()))));
    for (const json &category : flatCategories(own.value("CategoryList", json::array())))
        if (!ids.contains(QString::fromStdString(text(category.value("CategryId", json())))))
            catalogue.push_back(category);
    return catalogue;
}

// A menu without an "items" list has not been through takeBody, and its ready-made "menu" is
// served as it stands. Otherwise the menu is built by walking the catalogue, keeping just the
// dishes the items list names and putting that list's prices on them.
json BackendStub::additionalCounterMenu(const json &menu) const
{
    if (!menu.contains("items"))
        return menu.value("menu", json::object());
    const json items = menu.value("items", json::array());
    // The price this menu gives an item, or one size of it.
    const auto priceOf = [&items](const json &itemId, const json &sizeId) -> std::optional<double> {
        // The first matching entry decides. A null size id matches on the item alone, whatever
        // size the entry names.
        for (const json &entry : items) {
            if (text(entry.value("item_id", json())) != text(itemId))
                continue;
            if (!sizeId.is_null() && text(entry.value("size_id", json())) != text(sizeId))
                continue;
            return stubroutes::number(entry.value("Price", json()));
        }
        // No value means the menu does not offer the dish, which differs from a price of 0: the
        // callers test for presence, so a free dish stays in.
        return std::nullopt;
    };
    json categories = json::array();
    for (json category : additionalMenuCatalogue(menu)) {
        json kept = json::array();
        for (json item : category.value("ItemListWidget", json::array())) {
            // The lookup inserts a null under this key when the item has none, which is why the
            // branch for an item without sizes erases the key again.
            json &sizes = item["SizeListWidget"];
            if (sizes.is_array() && !sizes.empty()) {
                json chosen = json::array();
                for (json size : sizes) {
                    if (const auto price = priceOf(item["ItemId"], size.value("SizeId", json()))) {
                        size["Price"] = *price;
                        chosen.push_back(std::move(size));
                    }
                }
                if (chosen.empty())
                    continue;
                // A sized item takes the price of its first kept size, read before the list is
                // moved into the item. If an item comes in S and L and the menu prices just L at
                // 7.5, it keeps one size and shows 7.5.
                item["Price"] = chosen.front()["Price"];
                sizes = std::move(chosen);
            } else {
                item.erase("SizeListWidget");
                const auto price = priceOf(item["ItemId"], json());
                if (!price)
                    continue;
                item["Price"] = *price;
            }
            kept.push_back(std::move(item));
        }
        // A category with no dish left is dropped, so the counter gets no empty page for it.
        if (kept.empty())
            continue;
        category["ItemListWidget"] = std::move(kept);
        categories.push_back(std::move(category));
    }
    return {{"CategoryList", std::move(categories)}, {"DealList", json::array()}};
}

// The reading routes answer with JSON text in the admin envelope, and the writing routes change
// m_seed in place. A menu that was added, edited or switched therefore shows up in the next read
// without any further step.
void BackendStub::registerAdditionalMenuAdminRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetItemsForMenuTypeWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!stubroutes::isSeededShop(m_seed, queryValue(request, "ShopId")))
                  return dataReply(json::object());
              // An empty MenuId asks for the catalogue alone, as for a menu still to be made. An
              // id that matches nothing is treated the same way, and neither answer has a
              // SelectedCategoryList.
              const std::string menuId = queryValue(request, "MenuId");
              const json *menu = menuId.empty() ? nullptr : menuWithId(m_seed, menuId);
              const json none = json::object();
              json catalogue = json::array();
              for (const json &category : additionalMenuCatalogue(menu ? *menu : none))
                  catalogue.push_back(adminCategory(category, [](const json &) { return true; }));
              json payload = {{"CategoryList", catalogue}};
              if (menu) {
                  // The categories of the menu with its items and sizes at its prices.
                  json selected = json::array();
                  for (const json &category : additionalCounterMenu(*menu).value("CategoryList", json::array())) {
                      json entry = adminCategory(category, [](const json &) { return true; });
                      // The same items stand under both keys: ItemListWidget as in the catalogue
                      // list, and SelectedItemList to mark them as chosen.
                      entry["SelectedItemList"] = entry["ItemListWidget"];
                      selected.push_back(std::move(entry));
                  }
                  payload["SelectedCategoryList"] = std::move(selected);
              }
              return dataReply(payload);
          });
    route(QStringLiteral("/api/TablorixWD/GetShopMenuHeaderDetailsWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const json *menu = menuWithId(m_seed, queryValue(request, "menuId"));
              if (!menu)
                  return dataReply(json::array());
              return dataReply(
                  json::array({{{"id", menu->value("id", json())}, {"menu_name", menu->value("menu_name", json())}}}));
          });
    route(QStringLiteral("/api/TablorixWD/GetShopCustomMenuTimings"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const json *menu = menuWithId(m_seed, queryValue(request, "menuId"));
              json timings = json::array();
              for (const json &day : menu ? menu->value("timings", json::array()) : json::array()) {
                  // Texts such as "09:00 AM" leave as "09:00:00". A text that is no 12-hour time,
                  // like the blank one of a closed day, leaves as null.
                  const auto open = twentyFourHour(text(day.value("open_time", json())));
                  const auto close = twentyFourHour(text(day.value("close_time", json())));
                  timings.push_back({{"days_name", day.value("days_name", json())},
                                     {"open_time", open ? json(*open) : json()},
                                     {"close_time", close ? json(*close) : json()},
                                     {"full_day", day.value("is_24hours", 0)},
                                     {"close_day", day.value("close_day", 0)}});
              }
              return dataReply(timings);
          });
    route(QStringLiteral("/api/TablorixWD/AddShopMenuTypeWD"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // Every refusal comes before the first write, so a refused body leaves the seed as
              // it was.
              if (const auto problem = problemOf(body))
                  return adminRefusal(*problem);
              if (!stubroutes::isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return adminRefusal("Unknown shop");
              // The new id is one above the highest in the list: 3 and 7 give 8, an empty list
              // gives 1. If menu 7 is deleted first, the next one is 4.
              long long next = 1;
              for (const json &menu : menusOf(m_seed))
                  next = std::max(next, static_cast<long long>(stubroutes::number(menu.value("id", json()))) + 1);
              // The id is set before takeBody, which copies it into the entries. Both switches
              // start at 0, so the menu is off until EnableMenuForPosOrOnline turns it on.
              json menu = {{"id", next},
                           {"shop_id", m_seed["shop"].value("shop_id", json())},
                           {"menu_name", ""},
                           {"for_pos", 0},
                           {"for_online", 0}};
              takeBody(menu, body);
              menusOf(m_seed).push_back(std::move(menu));
              return reply({{"response_code", "1"}, {"message", "Success"}, {"data", std::to_string(next)}});
          });
    route(QStringLiteral("/api/TablorixWD/UpdateShopMenuTypeWD"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (const auto problem = problemOf(body))
                  return adminRefusal(*problem);
              json *menu = menuWithId(m_seed, text(body.value("id", json())));
              if (!menu)
                  return adminRefusal("No such menu");
              // The first edit of a seeded menu sets its dishes aside as own_catalogue, where
              // additionalMenuCatalogue finds them. Later edits no longer find a "menu" key and
              // leave that copy alone.
              if (menu->contains("menu") && !menu->contains("own_catalogue"))
                  (*menu)["own_catalogue"] = (*menu)["menu"];
              menu->erase("menu");
              takeBody(*menu, body);
              return reply({{"response_code", "1"}, {"message", "Success"}, {"data", ""}});
          });
    route(QStringLiteral("/api/TablorixWD/EnableMenuForPosOrOnline"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string type = queryValue(request, "menu_type");
              const std::string status = queryValue(request, "status");
              // Besides refusing unknown values, this makes sure that std::stoi below is given
              // nothing but "0" or "1" and cannot throw.
              if ((type != "pos" && type != "oo") || (status != "0" && status != "1"))
                  return adminRefusal("menu_type must be pos or oo and status 0 or 1");
              if (!stubroutes::isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return adminRefusal("Unknown shop");
              const char *flag = type == "pos" ? "for_pos" : "for_online";
              const std::string id = queryValue(request, "menu_id");
              // Id 0 stands for the default menu, which is kept under its own key in the seed and
              // not in the list of additional menus.
              if (id == "0") {
                  m_seed["default_menu"][flag] = std::stoi(status);
                  return stubroutes::accepted();
              }
              // The check below lets a seeded menu without an "items" list pass, and switching off
              // is allowed even when the list is empty.
              json *menu = menuWithId(m_seed, id);
              if (!menu)
                  return adminRefusal("No such menu");
              // A menu without a dish would show the counter an empty page.
              if (status == "1" && menu->contains("items") && (*menu)["items"].empty())
                  return adminRefusal("A menu without items cannot be switched on");
              (*menu)[flag] = std::stoi(status);
              return stubroutes::accepted();
          });
    route(QStringLiteral("/api/TablorixWD/DeleteShopMenuTypeWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &menus = menusOf(m_seed);
              const std::string id = queryValue(request, "MenuId");
              const auto before = menus.size();
              // Removes every entry with this id and keeps the order of the rest. The list's size
              // before and after tells whether there was anything to delete.
              menus.erase(std::remove_if(menus.begin(), menus.end(),
                                         [&id](const json &menu) { return text(menu.value("id", json())) == id; }),
                          menus.end());
              if (menus.size() == before)
                  return adminRefusal("No such menu");
              return stubroutes::accepted();
          });
}
