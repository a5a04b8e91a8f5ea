// The back office's deals on the stand-in: the list, the detail, creating a
// deal with its picture, changing it, switching it and deleting it. A deal
// lives in the menu's "DealList", the list the counter's menu download
// serves (download_routes.cpp), with each of its items copied from the menu
// as the counter needs them; so a deal made here is the one the counter
// offers and its deal builder orders.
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
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

constexpr char kUpdated[] = "Deal has been updated successfully";
constexpr char kDeleted[] = "Deal has been deleted successfully.";
// Sent with success set to true, like kDeleted, so only the wording tells the caller that the deal
// was kept.
constexpr char kOrdered[] = "This deal has been ordered previously. So you can't delete this deal, but you can "
                            "de-activate this deal.";

// Repairs the seed on the way: a missing or misshapen menu or "DealList" is replaced by an empty
// one, so callers can loop over the result or append to it without checking. The reference is to
// the stored list, not a copy.
json &dealsOf(json &seed)
{
    json &menu = seed["menu"];
    if (!menu.is_object())
        menu = {{"CategoryList", json::array()}, {"DealList", json::array()}};
    json &deals = menu["DealList"];
    if (!deals.is_array())
        deals = json::array();
    return deals;
}

// Compares ids as text, because they come from queries and forms as strings while AddDeals stores
// numbers. The pointer reaches into the stored list, so writing through it changes the menu at
// once; adding or removing deals moves the elements, and the deal must then be looked up again.
json *dealWithId(json &seed, const std::string &id)
{
    if (id.empty())
        return nullptr;
    for (json &deal : dealsOf(seed))
        if (text(deal.value("DealId", json())) == id)
            return &deal;
    return nullptr;
}

// Going through text lets an id count the same whether it is kept as a number or as a string of
// digits. " 12 " gives 12; "12.5", "abc" and "" give nothing, which is kept apart from a real 0.
std::optional<long long> wholeOf(const json &value)
{
    const QString digits = QString::fromStdString(text(value)).trimmed();
    bool ok = false;
    const long long whole = digits.toLongLong(&ok);
    return ok ? std::optional<long long>(whole) : std::nullopt;
}

// The menu's item of this id with its category; none when the menu has none.
struct MenuItem {
    // Filled together with the category, so callers test only this one.
    std::optional<json> item;
    json category;
};

MenuItem menuItem(json &seed, long long itemId)
{
    MenuItem found;
    stubroutes::eachCategory(stubroutes::menuCategories(seed), [&](json &category) {
        if (found.item)
            return;
        // An item whose id is not a whole number yields an empty optional, which never equals
        // itemId, so it is passed over.
        for (const json &item : category.value("ItemListWidget", json::array()))
            if (item.is_object() && wholeOf(item.value("ItemId", json())) == itemId) {
                found.item = item;
                found.category = {{"CategryId", category.value("CategryId", json())},
                                  {"CategryName", category.value("CategryName", json())}};
                return;
            }
    });
    return found;
}

// The chosen items of one group, by category as the body lists them: each
// a copy of the menu item, its sizes cut down to the chosen ones.
std::optional<json> groupFrom(json &seed, const json &group, int groupNo, const char *categoryKey, const char *itemKey,
                              const char *sizeKey, std::string *problem)
{
    json categories = json::array();
    int chosen = 0;
    for (const json &category : group.value("selectedCategoryList", json::array())) {
        if (!category.is_object())
            continue;
        json items = json::array();
        for (const json &entry : category.value("selectedItemList", json::array())) {
            if (!entry.is_object())
                continue;
            // A missing or unreadable id takes the same way out as an unknown one: the empty
            // MenuItem leads to the refusal below.
            const std::optional<long long> itemId = wholeOf(entry.value(itemKey, json()));
            const MenuItem found = itemId ? menuItem(seed, *itemId) : MenuItem();
            if (!found.item) {
                *problem = "An item of group " + std::to_string(groupNo) + " is not on the menu";
                return std::nullopt;
            }
            const std::string sizeId = text(entry.value(sizeKey, json()));
            // Finds the copy already made for this item in this category. A body repeats an item
            // once for each chosen size, and these entries are to end up as one item with several
            // sizes.
            auto same = std::find_if(items.begin(), items.end(),
                                     [&](const json &kept) { return wholeOf(kept.value("ItemId", json())) == itemId; });
            const json sizes = found.item->value("SizeListWidget", json::array());
            const auto size = std::find_if(sizes.begin(), sizes.end(),
                                           [&](const json &s) { return text(s.value("SizeId", json())) == sizeId; });
            // Say menu item 5 has sizes 1, 2 and 3. The entry (5, 1) makes a copy with size 1
            // only, and (5, 3) then adds size 3 to that copy, giving sizes 1 and 3. A second (5,
            // 1) adds nothing, as the size is already there.
            if (same == items.end()) {
                json copy = *found.item;
                // A size that the menu item doesn't have, or none at all, keeps the full list of
                // sizes instead of leaving the item with none. Items without sizes are copied as
                // they are.
                if (sizes.is_array() && !sizes.empty())
                    copy["SizeListWidget"] = size != sizes.end() ? json::array({*size}) : sizes;
                items.push_back(std::move(copy));
            } else if (size != sizes.end()) {
                json &kept = (*same)["SizeListWidget"];
                if (std::none_of(kept.begin(), kept.end(), [&](const json &s) { return s == *size; }))
                    kept.push_back(*size);
            }
            // Counts entries, not distinct items; only zero or not zero matters below.
            ++chosen;
        }
        if (items.empty())
            continue;
        // The optional can be dereferenced because each item in the list was found by menuItem
        // through its whole-number id. The first item's home on the menu supplies the category's
        // name.
        const MenuItem first = menuItem(seed, *wholeOf(items.front().value("ItemId", json())));
        json entry = first.category;
        // The id the body gives goes before the one found on the menu, which stays only when the
        // body has no readable id.
        if (const std::optional<long long> id = wholeOf(category.value(categoryKey, json())))
            entry["CategryId"] = *id;
        entry["ItemListWidget"] = std::move(items);
        categories.push_back(std::move(entry));
    }
    // Categories without entries were dropped above, so a group made only of those ends here
    // rather than as an empty group in the deal.
    if (chosen == 0) {
        *problem = "Item group " + std::to_string(groupNo) + " has no item";
        return std::nullopt;
    }
    return json{{"GroupNo", groupNo}, {"CategoryList", std::move(categories)}};
}

// The deal's taxes as the menu carries them, from the store taxes chosen.
json taxesFrom(const json &seed, const json &chosen, double price)
{
    json taxes = json::array();
    const json stored = seed.value("taxes", json::object()).value("store_taxes", json::array());
    for (const json &entry : chosen) {
        const std::string id = text(entry.value("tax_id", json()));
        for (const json &tax : stored) {
            if (text(tax.value("food_shop_tax_id", json())) != id)
                continue;
            // Type 1 means the price already contains the tax, so the tax is taken out of it;
            // otherwise it is worked out on top. For a price of 110 at 10 percent, the inclusive
            // amount is 110 - 110 / 1.1 = 10 and the other is 110 * 10 / 100 = 11.
            const double rate = stubroutes::number(tax.value("tax_percentage", json()));
            const bool inclusive = stubroutes::number(tax.value("tax_type", json())) == 1;
            const double amount = inclusive ? price - price / (1 + rate / 100) : price * rate / 100;
            taxes.push_back({{"taxId", tax.value("food_shop_tax_id", json())},
                             {"taxName", tax.value("tax_name", json())},
                             {"taxAmount", std::round(amount * 100) / 100},
                             {"taxpercentage", rate},
                             {"taxType", inclusive ? 1 : 0}});
        }
    }
    return taxes;
}

// Takes what a create or update body says into `deal`; the refusal's words otherwise.
std::optional<std::string> takeBody(json &seed, json &deal, const json &body, bool update)
{
    if (!body.is_object())
        return "The deal is not JSON";
    const std::string name = QString::fromStdString(text(body.value("DealName", json()))).trimmed().toStdString();
    if (name.empty())
        return "Deal name is required";
    const double price = stubroutes::number(body.value("DealPrice", json()));
    // Written as a negation so that a NaN is refused as well; price <= 0 would let it through.
    if (!(price > 0))
        return "Deal price must be above 0";
    const json groups = body.value("selectedGroupList", json::array());
    if (!groups.is_array() || groups.empty())
        return "A deal needs at least one item group";
    json built = json::array();
    for (const json &group : groups) {
        std::string problem;
        // Groups are numbered 1, 2, 3 by their order in the body; a number sent with a group is
        // not read.
        const int groupNo = int(built.size()) + 1;
        const std::optional<json> made =
            update ? groupFrom(seed, group, groupNo, "CategoryID", "ItemId", "SizeId", &problem)
                   : groupFrom(seed, group, groupNo, "CategoryId", "itemId", "sizeId", &problem);
        if (!made)
            return problem;
        built.push_back(*made);
    }
    deal["DealName"] = name;
    deal["DealDesc"] = text(body.value("DealDesc", json()));
    deal["DealPrice"] = price;
    // A list price of 0 or none removes the key, so an update can clear an earlier one; detailOf
    // then sends null.
    const double mrp = stubroutes::number(body.value("DealMRP", json()));
    if (mrp > 0)
        deal["DealMRP"] = mrp;
    else
        deal.erase("DealMRP");
    deal["DealStatus"] = stubroutes::number(body.value("DealStatus", json())) == 1 ? 1 : 0;
    deal["OrderMethod"] = text(body.value("OrderMethod", json()));
    deal["PaymentMethod"] = text(body.value("PaymentMethod", json()));
    // Unlike the fields above, the days are only touched when the body has them, so an update
    // without them keeps the earlier choice.
    if (body.contains("selectedDays"))
        deal["selectedDays"] = text(body.value("selectedDays", json()));
    // Worked out afresh from the price just taken, since the stored amounts depend on it.
    deal["tax_list"] = taxesFrom(seed, body.value("selectedTaxList", json::array()), price);
    deal["ItemGroupList"] = std::move(built);
    return std::nullopt;
}

// A deal without a "DealImage" is listed with an empty string, not null.
json listRow(const json &deal)
{
    return {{"deal_id", deal.value("DealId", json())},
            {"deal_name", deal.value("DealName", json())},
            {"deal_price", deal.value("DealPrice", json())},
            {"status", text(deal.value("DealStatus", json()))},
            {"deal_image", deal.value("DealImage", json(""))}};
}

// Turns the stored deal back into ids: of the copied items, only the item and size ids go out,
// under the detail's own key names. An id that can't be read as a whole number is sent as 0.
json detailOf(const json &deal)
{
    json groups = json::array();
    // Declared outside the group loop so that it runs on through all groups of the deal and gives
    // each category row its own id. For deal 901 the rows are 90101, 90102 and so on, even when
    // the second one belongs to another group.
    int categoryRow = 0;
    const long long dealId = wholeOf(deal.value("DealId", json())).value_or(0);
    for (const json &group : deal.value("ItemGroupList", json::array())) {
        json categories = json::array();
        QStringList ids;
        for (const json &category : group.value("CategoryList", json::array())) {
            json items = json::array();
            for (const json &item : category.value("ItemListWidget", json::array())) {
                json sizes = json::array();
                for (const json &size : item.value("SizeListWidget", json::array()))
                    sizes.push_back(
                        {{"SizeId", wholeOf(size.value("SizeId", json())).value_or(0)}, {"ItemSizeId", nullptr}});
                items.push_back({{"ItemId", wholeOf(item.value("ItemId", json())).value_or(0)}, {"SizeList", sizes}});
            }
            const long long categoryId = wholeOf(category.value("CategryId", json())).value_or(0);
            // Collects the group's category ids for "old_catlist"; categories 3 and 7 become
            // "3,7".
            ids.append(QString::number(categoryId));
            categories.push_back({{"CategoryId", categoryId},
                                  {"DealCategoryId", dealId * 100 + ++categoryRow},
                                  {"ItemList", std::move(items)}});
        }
        groups.push_back({{"GroupNo", group.value("GroupNo", json())},
                          {"old_catlist", ids.join(QLatin1Char(',')).toStdString()},
                          {"CategoryList", std::move(categories)}});
    }
    json taxes = json::array();
    for (const json &tax : deal.value("tax_list", json::array()))
        taxes.push_back({{"taxId", tax.value("taxId", json())},
                         {"taxName", tax.value("taxName", json())},
                         {"taxAmount", tax.value("taxpercentage", json())}});
    const json mrp = deal.value("DealMRP", json());
    return {{"DealInfo",
             {{"DealId", dealId},
              {"DealName", deal.value("DealName", json())},
              {"DealDesc", deal.value("DealDesc", json())},
              {"DealImage", deal.value("DealImage", json())},
              {"DealPrice", deal.value("DealPrice", json())},
              {"DealMRP", mrp},
              {"DealStatus", wholeOf(deal.value("DealStatus", json())).value_or(0)},
              {"OrderMethod", deal.value("OrderMethod", json())}}},
            {"ItemGroupList", std::move(groups)},
            {"TaxList", std::move(taxes)}};
}

// Whether an order's record holds the deal.
bool holdsDeal(const json &value, const std::string &dealId)
{
    if (value.is_object()) {
        if (value.contains("order_dealid") && text(value.at("order_dealid")) == dealId)
            return true;
        for (const auto &[key, inner] : value.items())
            if (holdsDeal(inner, dealId))
                return true;
    } else if (value.is_array()) {
        for (const json &inner : value)
            if (holdsDeal(inner, dealId))
                return true;
    }
    return false;
}

// Whether an order uploaded from a counter (its record kept as JSON text) holds the deal.
bool ordered(const json &orderState, const std::string &dealId)
{
    const json orders = orderState.value("orders", json::object());
    for (const auto &[id, order] : orders.items()) {
        // The false turns off exceptions, so a record that isn't valid JSON comes back as
        // discarded and counts as not holding the deal, instead of ending the request.
        const json object = json::parse(text(order.value("object", json())), nullptr, false);
        if (!object.is_discarded() && holdsDeal(object, dealId))
            return true;
    }
    return false;
}

// The fields in `extra` are laid over the common ones, so one named "message" or "success" would
// replace it. "response_code" is a string that follows `ok`.
QHttpServerResponse said(bool ok, const std::string &message, json extra = json::object())
{
    json body = {{"success", ok}, {"response_code", ok ? "1" : "0"}, {"message", message}};
    for (auto &[key, value] : extra.items())
        body[key] = value;
    return reply(body);
}

// The picture of a form under the deal's own name: "deal_<id>.<ext>".
std::optional<std::string> keepPicture(json &seed, const QList<stubroutes::FormPart> &parts, long long dealId)
{
    for (const stubroutes::FormPart &part : parts) {
        if (part.name != "file" || part.body.isEmpty())
            continue;
        const bool png = part.body.startsWith("\x89PNG");
        const bool jpeg = part.body.startsWith("\xff\xd8");
        if (!png && !jpeg)
            return std::nullopt;
        json &pictures = seed["deal_pictures"];
        if (!pictures.is_object())
            pictures = json::object();
        // A new name for each picture, so that no copy cached under an old one is shown.
        std::string name;
        for (std::size_t n = pictures.size() + 1; name.empty() || pictures.contains(name); ++n)
            name = "deal_" + std::to_string(dealId) + "_" + std::to_string(n) + (png ? ".png" : ".jpg");
        // Kept as base64 because a JSON string has to be valid UTF-8, which raw image bytes are
        // not; dumping them would throw. uploadedDealPicture decodes it again.
        pictures[name] = part.body.toBase64().toStdString();
        return name;
    }
    return std::nullopt;
}

}   // namespace

// Looks the name up exactly as keepPicture returned it, extension included. An unknown name gives
// an empty optional rather than an empty picture.
std::optional<QByteArray> BackendStub::uploadedDealPicture(const QString &fileName) const
{
    const json pictures = m_seed.value("deal_pictures", json::object());
    const auto found = pictures.find(fileName.toStdString());
    if (found == pictures.end() || !found->is_string())
        return std::nullopt;
    return QByteArray::fromBase64(QByteArray::fromStdString(found->get<std::string>()));
}

void BackendStub::registerItemDealRoutes()
{
    route(QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json rows = json::array();
              // Another shop gets a successful reply with an empty list, not a refusal.
              if (stubroutes::isSeededShop(m_seed, queryValue(request, "shopId")))
                  for (const json &deal : dealsOf(m_seed))
                      rows.push_back(listRow(deal));
              return said(true, "Success", {{"data", rows.dump()}});
          });
    route(QStringLiteral("/api/TablorixRMS/GetDealbyDealIdWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The shop is checked before the lookup, and a wrong shop and an unknown deal end in
              // the same refusal.
              const json *deal = stubroutes::isSeededShop(m_seed, queryValue(request, "shopId"))
                                     ? dealWithId(m_seed, queryValue(request, "dealId"))
                                     : nullptr;
              if (!deal)
                  return said(false, "FAILED", {{"data", ""}});
              return said(true, "SUCCESS", {{"data", detailOf(*deal).dump()}});
          });
    route(QStringLiteral("/api/FoodDeal/AddDeals"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const std::optional<QList<stubroutes::FormPart>> parts = stubroutes::formParts(request);
              if (!parts)
                  return said(false, "The deal is not a multipart form");
              json body;
              for (const stubroutes::FormPart &part : *parts)
                  if (part.name == "dealData")
                      body = json::parse(part.body.toStdString(), nullptr, false);
              if (!stubroutes::isSeededShop(m_seed, text(body.value("ShopId", json()))))
                  return said(false, "Unknown shop");
              // The new id is one above the highest in the list and at least 901: with no deals it
              // is 901, with a highest id of 905 it is 906. Unreadable ids count as 0 and don't
              // affect it.
              long long id = 900;
              for (const json &deal : dealsOf(m_seed))
                  id = std::max(id, wholeOf(deal.value("DealId", json())).value_or(0));
              // Sets what takeBody leaves alone. The position is the next one at the end, so with
              // four deals in the list the new one gets 5.
              json deal = {{"DealId", id + 1},
                           {"DealImage", ""},
                           {"applyDiscount", 0},
                           {"deal_position", int(dealsOf(m_seed).size()) + 1},
                           {"DealMinOrder", 1}};
              // Comes before the picture is kept, so a refused deal leaves no picture behind in
              // the seed.
              if (const std::optional<std::string> problem = takeBody(m_seed, deal, body, false))
                  return said(false, *problem);
              if (const std::optional<std::string> picture = keepPicture(m_seed, *parts, id + 1))
                  deal["DealImage"] = *picture;
              // Added last, when the fields and the picture name are complete, since the list
              // stores a copy and later changes to `deal` would not reach it.
              dealsOf(m_seed).push_back(deal);
              return said(true, "Deal added successfully", {{"data", id + 1}});
          });
    route(QStringLiteral("/api/FoodDeal/UploadFoodDealImageAPI"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const std::optional<QList<stubroutes::FormPart>> parts = stubroutes::formParts(request);
              std::string dealId;
              std::string oldPhoto;
              for (const stubroutes::FormPart &part : parts.value_or(QList<stubroutes::FormPart>())) {
                  if (part.name == "dealId")
                      dealId = part.body.toStdString();
                  if (part.name == "oldPhoto")
                      oldPhoto = part.body.toStdString();
              }
              json *deal = dealWithId(m_seed, dealId);
              if (!parts || !deal)
                  return said(false, "No such deal", {{"filename", ""}});
              // The new picture is stored while the old one is still in the map. keepPicture skips
              // names in use, so the new one can't get the old name and be erased with it just
              // below.
              const std::optional<std::string> picture = keepPicture(m_seed, *parts, *wholeOf(dealId));
              if (!picture)
                  return said(false, "The picture is not a PNG or JPEG image", {{"filename", ""}});
              // Erasing a name that isn't there does nothing, so an empty or unknown "oldPhoto"
              // does no harm to the upload.
              if (m_seed["deal_pictures"].is_object())
                  m_seed["deal_pictures"].erase(oldPhoto);
              (*deal)["DealImage"] = *picture;
              return said(true, "Success", {{"filename", *picture}});
          });
    route(QStringLiteral("/api/TablorixRMS/UpdateDealWD"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              json *deal = body.is_object() ? dealWithId(m_seed, text(body.value("DealId", json()))) : nullptr;
              if (!deal || !stubroutes::isSeededShop(m_seed, text(body.value("ShopId", json()))))
                  return said(false, "No such deal");
              // Works on a copy that replaces the stored deal only once the whole body has been
              // taken. Starting from the stored deal also carries over the fields the body doesn't
              // set, such as its id and position.
              json changed = *deal;
              if (const std::optional<std::string> problem = takeBody(m_seed, changed, body, true))
                  return said(false, *problem);
              // The body's picture name replaces the stored one, so an update that is to keep the
              // picture has to send its current name.
              const std::string picture = text(body.value("DealImage", json()));
              changed["DealImage"] = picture;
              *deal = std::move(changed);
              return said(true, kUpdated);
          });
    route(QStringLiteral("/api/TablorixRMS/UpdateDealStatusWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *deal = dealWithId(m_seed, queryValue(request, "dealId"));
              // Accepts just "0" and "1" and stores them as numbers, the form takeBody gives the
              // status too.
              const std::string status = queryValue(request, "status");
              if (!deal || (status != "0" && status != "1"))
                  return said(false, "No such deal");
              (*deal)["DealStatus"] = status == "1" ? 1 : 0;
              return said(true, "Success");
          });
    route(QStringLiteral("/api/TablorixRMS/DeleteDealWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string id = queryValue(request, "dealId");
              // Asked before the orders are searched, so an unknown id is refused even if an old
              // order still names it.
              if (!dealWithId(m_seed, id))
                  return said(false, "No such deal");
              // A deal that orders name stays, so that their history keeps it.
              if (ordered(m_orderState, id))
                  return said(true, kOrdered);
              json &deals = dealsOf(m_seed);
              // remove_if moves the deals to keep to the front and erase cuts off the rest, so the
              // order of the others stays as it was.
              deals.erase(std::remove_if(deals.begin(), deals.end(),
                                         [&id](const json &deal) { return text(deal.value("DealId", json())) == id; }),
                          deals.end());
              return said(true, kDeleted);
          });
}
