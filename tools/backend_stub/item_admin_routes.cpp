// The menu administration's item calls: the items list, units, the item
// detail with its stock settings, save, edit, delete, the status and
// sold-out switches and the assignments. The seeded menu is the one list of
// items: the admin list is read off it and every accepted change is written
// into it, so the counter's next menu download shows it. Only what the menu
// has no place for (stock settings, order limits, assigned choice groups and
// extras) is kept per item beside it.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>
#include <limits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using Status = QHttpServerResponse::StatusCode;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// The server's answer to an item that past orders name.
const char *const kAssociatedWithOrders = "You can't delete this item, this item is associated with orders.";

// What the menu holds of an item; the item's kept detail never overrides these.
const char *const kMenuOwnedKeys[] = {"item_id", "cate_id", "cate_name",   "item_name",        "item_image",
                                      "price",   "is_veg",  "barcode",     "sold_out_flag",    "open_price",
                                      "unit",    "status",  "description", "foodItemSizeList", "base64_image"};

// Builds the accepted answer that most handlers wrap in reply(). A call without data sends "data":
// null, so the key is present either way; a few handlers write their own shorter answer instead.
// The data is taken by value and moved in, so a caller that is done with a list can hand it over
// with std::move.
json ok(json data = nullptr, const char *message = "Success")
{
    return {{"success", true}, {"message", message}, {"responseCode", 1}, {"data", std::move(data)}};
}

// The answer for a request that was understood but cannot be carried out, such as an unknown shop
// or item. It has no responseCode and no data key, so a client has to look at "success".
json refusal(const std::string &message)
{
    return {{"success", false}, {"message", message}};
}

// The same body as a refusal but with status 400, used when a value is missing or cannot be read.
// An unknown item or shop goes through refusal() without a status instead.
QHttpServerResponse badRequest(const std::string &message)
{
    return reply(refusal(message), Status::BadRequest);
}

// Reads a number that may arrive as a JSON number or as text, since query values and some bodies
// carry digits in quotes. 12.5 and "12.5" both give 12.5; null, booleans, lists and objects give
// nothing.
std::optional<double> numberIn(const json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        char *end = nullptr;
        const double read = std::strtod(digits.c_str(), &end);
        // The whole text has to be used up: "12 kg" stops at the space and is turned down. The
        // empty check is needed because strtod also ends on the terminator for an empty text and
        // returns 0. isfinite drops "inf" and "nan", which strtod accepts.
        if (!digits.empty() && end && *end == '\0' && std::isfinite(read))
            return read;
    }
    return std::nullopt;
}

// Reads an id, flag or count. 3, 3.0, "3" and "3.0" all give 3, while 3.5 and "abc" give nothing.
// A JSON integer is taken directly and does not pass through double.
std::optional<long long> wholeIn(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    const std::optional<double> read = numberIn(value);
    // The 9e15 limit lies just under 2^53 (about 9.007e15), up to which a double holds every whole
    // number exactly. It also keeps the cast to long long in range.
    if (read && std::floor(*read) == *read && std::abs(*read) < 9e15)
        return static_cast<long long>(*read);
    return std::nullopt;
}

// Wraps the query value as JSON text so that it follows the same rules as a posted value. An empty
// value gives nothing, which the handlers answer with a 400.
std::optional<long long> wholeInQuery(const QHttpServerRequest &request, const char *name)
{
    return wholeIn(json(queryValue(request, name)));
}

// The tolerant reader used across the menu and the kept details: a missing key, an unreadable
// value and a holder that is no object all give the fallback. The object check comes first because
// value() throws on anything else. Callers pick a fallback that cannot be mistaken for a real id
// where that matters.
long long wholeOr(const json &holder, const char *key, long long fallback)
{
    return holder.is_object() ? wholeIn(holder.value(key, json())).value_or(fallback) : fallback;
}

// A flag is on only when it reads as 1, so 1 and "1" are on. A missing key, 0 or 2 is off, and so
// is a JSON true, which wholeIn does not read as a number.
bool flagOf(const json &holder, const char *key)
{
    return wholeOr(holder, key, 0) == 1;
}

// The empty check must stay: a seed without a shop yields "" as its shop id, and an empty shop id
// in the request would then match it.
bool isItemShop(const json &seed, const std::string &shopId)
{
    return !shopId.empty() && shopId == seed.value("shop", json::object()).value("shop_id", "");
}

// The JSON text of an item or size id as the menu spells it.
std::string idText(const json &value)
{
    // Brings an id to one spelling, so that 5, 5.0 and "5" all become "5" and can be compared as
    // text. An id that is not a whole number falls back to its plain text.
    if (const std::optional<long long> whole = wholeIn(value))
        return std::to_string(*whole);
    return text(value);
}

// An image name kept by the stand-in: a plain file name, nothing that could
// reach another folder of the picture routes.
bool isPlainFileName(const std::string &name)
{
    // A leading dot is turned down, which rules out "." and ".." as well as hidden files. A slash
    // or backslash fails the character test below, so the name stays a single path segment.
    if (name.empty() || name.size() > 120 || name.front() == '.')
        return false;
    // The cast to unsigned char is required: isalnum has undefined behaviour for a negative char,
    // which a non-ASCII byte can be.
    for (const char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

// Gives the list under a key, creating it when it is missing and replacing any other kind of value
// with an empty list. The reference points into the holder. An ordered_json object keeps its
// members in a vector, so adding another key to the holder can move them and leave the reference
// dangling.
json &arrayAt(json &holder, const char *key)
{
    json &list = holder[key];
    if (!list.is_array())
        list = json::array();
    return list;
}

// One item of the menu with the category that lists it.
struct MenuPlace {
    // Both pointers lead into the seeded menu itself, so writing through them changes the menu.
    // They are both null when nothing was found. Adding to or erasing from the item list moves its
    // entries, so look the item up again after such a change.
    json *item = nullptr;
    json *category = nullptr;
};

// Visitors receive references to the stored categories, not copies: findCategory and findItem keep
// the addresses they are given, and the handlers write through them.
void visitMenu(json &seed, const std::function<void(json &category)> &visit)
{
    stubroutes::eachCategory(stubroutes::menuCategories(seed), visit);
}

// Walks the items of every visited category, passing over a category without an item list and
// entries that are not objects. A visitor may change an item but must not add or remove items,
// because the loop is running over that very list.
void visitItems(json &seed, const std::function<void(json &item, json &category)> &visit)
{
    visitMenu(seed, [&visit](json &category) {
        if (auto items = category.find("ItemListWidget"); items != category.end() && items->is_array()) {
            for (json &item : *items) {
                if (item.is_object())
                    visit(item, category);
            }
        }
    });
}

MenuPlace findItem(json &seed, long long itemId)
{
    MenuPlace place;
    visitItems(seed, [&](json &item, json &category) {
        if (!place.item && wholeOr(item, "ItemId", 0) == itemId) {
            place.item = &item;
            place.category = &category;
        }
    });
    return place;
}

// The fallback of -1 keeps a category without a readable id from matching a request for category
// 0. As in findItem, the first match is kept.
json *findCategory(json &seed, long long categoryId)
{
    json *found = nullptr;
    visitMenu(seed, [&](json &category) {
        if (!found && wholeOr(category, "CategryId", -1) == categoryId)
            found = &category;
    });
    return found;
}

// One more than the highest id in the menu: items 3 and 7 give 8, an empty menu gives 1. Once the
// item with the highest id is deleted, its number is given out again.
long long nextItemId(json &seed)
{
    long long highest = 0;
    visitItems(seed, [&highest](json &item, json &) { highest = std::max(highest, wholeOr(item, "ItemId", 0)); });
    return highest + 1;
}

// Finds a size within one item by its id text. The menu side goes through idText, so a SizeId of 3
// or "3" matches "3"; the caller has to pass the id in that same spelling. The pointer leads into
// the item's own size list and is null when there is no such list or size.
json *findSize(json &item, const std::string &sizeId)
{
    auto sizes = item.find("SizeListWidget");
    if (sizes == item.end() || !sizes->is_array())
        return nullptr;
    for (json &size : *sizes) {
        if (size.is_object() && idText(size.value("SizeId", json())) == sizeId)
            return &size;
    }
    return nullptr;
}

// A size name known anywhere in the menu for this size id.
std::string sizeNameOf(json &seed, const std::string &sizeId)
{
    // Takes the first name that is not blank, so an item carrying the size without a name does not
    // end the search. When no item names it, size 7 becomes "Variant 7".
    std::string name;
    visitItems(seed, [&](json &item, json &) {
        if (const json *size = name.empty() ? findSize(item, sizeId) : nullptr)
            name = text(size->value("SizeName", json()));
    });
    return name.empty() ? "Variant " + sizeId : name;
}

// An item without a status counts as active. Only the value 0 takes it off the counter's menu, in
// prunedCounterMenu.
int statusOf(const json &item)
{
    return int(wholeOr(item, "status", 1));
}

// Either key is enough to count as sold out. Whoever clears the state of an item must therefore
// reset both keys, as applyBody and the sold-out switch do; sizes are written here with
// sold_out_flag alone.
int soldOutOf(const json &holder)
{
    return flagOf(holder, "mark_sold_out") || flagOf(holder, "sold_out_flag") ? 1 : 0;
}

// One row of the admin list. Its keys ("item_Id", "cate_Id") are spelled differently from those of
// the item detail, and clients depend on the exact spelling. Prices that cannot be read become 0
// and unreadable texts go through text(), so a patchy seed entry still gives a complete row.
json listRow(const json &item, const json &category)
{
    json sizes = json::array();
    for (const json &size : item.value("SizeListWidget", json::array())) {
        if (!size.is_object())
            continue;
        sizes.push_back({{"size_id", wholeIn(size.value("SizeId", json())).value_or(0)},
                         {"size_name", size.value("SizeName", json(""))},
                         {"net_price", numberIn(size.value("Price", json())).value_or(0)},
                         {"sold_out_flag", soldOutOf(size)},
                         {"barcode", text(size.value("barcode", json()))}});
    }
    // The list sends null for an item without a picture, while the item detail sends an empty
    // text.
    const std::string image = text(item.value("ItemImage", json()));
    return {{"item_Id", wholeOr(item, "ItemId", 0)},
            {"item_Name", text(item.value("ItemName", json()))},
            {"item_Image", image.empty() ? json() : json(image)},
            {"cate_Id", wholeOr(category, "CategryId", 0)},
            {"cate_Name", text(category.value("CategryName", json()))},
            {"price", numberIn(item.value("Price", json())).value_or(0)},
            {"mark_sold_out", soldOutOf(item)},
            {"status", statusOf(item)},
            {"barcode", text(item.value("barcode", json()))},
            {"foodItemSizeList", std::move(sizes)}};
}

// The detail of an item as the menu entry tells it.
json detailFromMenu(const json &item, const json &category)
{
    // The unit is sent back as the menu spells it. The lowered copy serves only to set sold_by
    // further down: "KG" becomes "kg" and gives 1, "pcs" gives 0.
    const std::string unit = text(item.value("Unit", json()));
    const std::string lowerUnit = stubroutes::lowered(unit);
    json sizes = json::array();
    // This list stays empty, because the menu has no stock records of sizes. It is what "variants"
    // holds until itemDetail lays the kept detail over it.
    json stock = json::array();
    for (const json &size : item.value("SizeListWidget", json::array())) {
        if (!size.is_object())
            continue;
        const long long sizeId = wholeIn(size.value("SizeId", json())).value_or(0);
        // original_price and deduct_qty have no place in the menu and start as null. itemDetail
        // fills them in from the variants of the last save.
        sizes.push_back({{"size_id", sizeId},
                         {"size_name", size.value("SizeName", json(""))},
                         {"net_price", numberIn(size.value("Price", json())).value_or(0)},
                         {"sold_out_flag", soldOutOf(size)},
                         {"barcode", text(size.value("barcode", json()))},
                         {"original_price", nullptr},
                         {"deduct_qty", nullptr}});
    }
    json choices = json::array();
    // One counter runs through the choice groups and then the extra categories, so both kinds
    // share a single order. With two choice groups and one extra category, the groups get 1 and 2
    // and the category gets 3.
    int sequence = 0;
    for (const json &group : item.value("FooditemprefrencewidgetList", json::array())) {
        if (!group.is_object())
            continue;
        choices.push_back({{"preference_id", wholeOr(group, "Id", 0)},
                           {"preference_name", text(group.value("Name", json()))},
                           {"is_mandatory", wholeOr(group, "IsMandatory", 0)},
                           {"preference_max_list", wholeOr(group, "max_selection", 1)},
                           {"sequence_id", ++sequence}});
    }
    json extras = json::array();
    for (const json &extra : item.value("FoodItemCustomizationwidgetList", json::array())) {
        if (!extra.is_object())
            continue;
        // The extras of a category are flattened into one comma-separated text, so ingredients 4
        // and 9 become "4,9". An ingredient without a readable id counts as 0 and is left out.
        std::string ids;
        for (const json &ingredient : extra.value("ingredientwidgetList", json::array())) {
            if (const long long id = wholeOr(ingredient, "IngredientId", 0); id != 0)
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
        }
        extras.push_back({{"custom_cat_id", wholeOr(extra, "CustomCatId", 0)},
                          {"custom_cat_name", text(extra.value("CustomCatName", json()))},
                          {"ingredient_ids_assign", ids},
                          {"is_mandatory", wholeOr(extra, "IsMandatory", 0)},
                          {"selection_type", wholeOr(extra, "SelectionType", 0)},
                          {"min_value", wholeOr(extra, "MinVal", 0)},
                          {"max_value", wholeOr(extra, "MaxVal", 0)},
                          {"sequence_id", ++sequence}});
    }
    // The order limits, stock settings and batches here are plain defaults for an item that was
    // never saved through these calls. itemDetail replaces them with what was kept, but leaves the
    // keys listed in kMenuOwnedKeys as the menu has them.
    return {{"item_id", wholeOr(item, "ItemId", 0)},
            {"cate_id", wholeOr(category, "CategryId", 0)},
            {"cate_name", text(category.value("CategryName", json()))},
            {"item_name", text(item.value("ItemName", json()))},
            {"description", text(item.value("Description", json()))},
            {"item_image", text(item.value("ItemImage", json()))},
            {"is_veg", wholeOr(item, "IsVeg", 1)},
            {"unit", unit},
            {"price", numberIn(item.value("Price", json())).value_or(0)},
            {"original_price", nullptr},
            {"open_price", wholeOr(item, "open_price", 0)},
            {"barcode", text(item.value("barcode", json()))},
            {"sold_by", lowerUnit == "kg" || lowerUnit == "gm" || lowerUnit == "g" ? 1 : 0},
            {"item_type", 1},
            {"sold_out_flag", soldOutOf(item)},
            {"status", statusOf(item)},
            {"is_min_order_qty", 0},
            {"min_order_qty", 0},
            {"is_max_order_qty", 0},
            {"max_order_qty", 0},
            {"track_inventory", 0},
            {"inventory_level", 1},
            {"is_batch_expiry_enabled", 0},
            {"track_expiry_date", 0},
            {"item_inventory", nullptr},
            {"item_batches", nullptr},
            {"foodItemSizeList", std::move(sizes)},
            {"variants", std::move(stock)},
            {"foodItemChoicesList", std::move(choices)},
            {"foodItemExtraList", std::move(extras)}};
}

// A size of the menu entry as a posted variant sets it; what the counter
// keeps on a size beyond these (its taxes) stays.
void applyVariant(json &size, const json &variant, const std::string &sizeId)
{
    // Works on a size that may already hold other keys and sets just these five. The id is stored
    // as text, the spelling findSize compares with.
    size["SizeId"] = sizeId;
    size["SizeName"] = text(variant.value("size_name", json()));
    size["Price"] = numberIn(variant.value("price", json())).value_or(0);
    size["barcode"] = text(variant.value("barcode", json()));
    // A variant that says nothing about being sold out resets the size to available. A caller that
    // wants to keep the current state has to put it into the variant first, as the variant
    // assignment does.
    size["sold_out_flag"] = flagOf(variant, "sold_out_flag") ? 1 : 0;
}

// Brings IsSizeAvailable into line with the size list and has to run after each change to that
// list. An item without sizes loses the key altogether instead of keeping an empty list.
void markSizesAvailable(json &item)
{
    // contains() comes first because operator[] on a missing key would add it with a null value.
    const bool sized = item.contains("SizeListWidget") && !item["SizeListWidget"].empty();
    item["IsSizeAvailable"] = sized ? 1 : 0;
    if (!sized)
        item.erase("SizeListWidget");
}

// The menu entry's fields that a save or edit body sets.
void applyBody(json &item, const json &body)
{
    // Each field is written whether or not the body has it, so the body must describe the whole
    // item: a missing barcode becomes empty and a missing unit is cleared. The picture, the
    // category id and the status are not touched here; the save and edit handlers look after the
    // first two.
    item["ItemName"] = text(body.value("item_name", json()));
    item["Description"] = text(body.value("description", json()));
    item["Price"] = numberIn(body.value("price", json())).value_or(0);
    // A body without is_veg counts as vegetarian, and any number other than 1 does not. IsVeg and
    // NonVegType are written together so that they stay opposites.
    const bool veg = wholeOr(body, "is_veg", 1) == 1;
    item["IsVeg"] = veg ? 1 : 0;
    item["NonVegType"] = veg ? 0 : 1;
    item["barcode"] = text(body.value("barcode", json()));
    item["open_price"] = flagOf(body, "open_price") ? 1 : 0;
    item["Unit"] = text(body.value("unit", json()));
    // Both keys get the same value because soldOutOf reports sold out as soon as one of them is 1.
    const int soldOut = flagOf(body, "sold_out_flag") ? 1 : 0;
    item["mark_sold_out"] = soldOut;
    item["sold_out_flag"] = soldOut;
    // The size list is built anew in the posted order, so a size that is not posted disappears,
    // and a body without variants leaves the item with none. If the item has sizes 1 and 2 and the
    // body posts 2 and 5, then 2 is carried over, 5 is added and 1 is gone.
    json sizes = json::array();
    const json &variants = body.value("variants", json());
    if (variants.is_array()) {
        for (const json &variant : variants) {
            const std::string sizeId = idText(variant.value("size_id", json()));
            json size = json::object();
            // Starts from a copy of the stored size so that keys applyVariant does not know
            // survive. This needs the old list, so the new one may be put in place only after the
            // loop.
            if (json *existing = findSize(item, sizeId))
                size = *existing;
            applyVariant(size, variant, sizeId);
            sizes.push_back(std::move(size));
        }
    }
    item["SizeListWidget"] = std::move(sizes);
    markSizesAvailable(item);
}

// Why a save or edit body cannot be taken; empty when it can.
std::string bodyFault(const json &body)
{
    // Runs before a save or edit changes anything. Later code leans on it: the handlers
    // dereference wholeIn(body["cate_id"]) without a test, and applyBody calls value() on each
    // variant, which would throw if a variant were not an object.
    if (!body.is_object())
        return "The item is not a JSON object";
    if (!wholeIn(body.value("cate_id", json())))
        return "cate_id is missing or not a number";
    // The second half reads body["item_name"] on a const value, which needs the key to exist. The
    // is_string test before it makes sure of that, so the order of the two matters.
    if (!body.value("item_name", json()).is_string() || text(body["item_name"]).empty())
        return "item_name is missing";
    // Text is accepted as well, so "12.50" passes and "12,50" does not.
    if (!numberIn(body.value("price", json())))
        return "price is missing or not a number";
    for (const char *key : {"item_image", "base64_image"}) {
        const json &value = body.value(key, json());
        if (!value.is_null() && !value.is_string())
            return std::string(key) + " is not text";
    }
    // null and a missing key both mean an item without variants; any other value that is not a
    // list is refused.
    const json &variants = body.value("variants", json());
    if (!variants.is_null() && !variants.is_array())
        return "variants is not a list";
    if (variants.is_array()) {
        for (const json &variant : variants) {
            if (!variant.is_object() || !wholeIn(variant.value("size_id", json())))
                return "a variant has no size_id";
            if (!numberIn(variant.value("price", json())))
                return "a variant's price is not a number";
        }
    }
    return {};
}

// Does any order uploaded or seeded name this item, by its id or, where the
// order line carries no id, by its name?
bool namedByOrders(const json &orders, long long itemId, const std::string &itemName)
{
    // Goes through the orders and their lines until one names the item. Entries that are not
    // objects are passed over, so one odd order does not stop the search.
    if (!orders.is_object())
        return false;
    for (const auto &[id, order] : orders.items()) {
        if (!order.is_object())
            continue;
        const json &object = order.value("object", json());
        // An order's "object" can be JSON text or a ready object. Parsing is told not to throw;
        // broken text then gives a discarded value, which is no object and is skipped by the next
        // test.
        const json parsed = object.is_string() ? json::parse(object.get<std::string>(), nullptr, false) : object;
        if (!parsed.is_object())
            continue;
        for (const json &line : parsed.value("items", json::array())) {
            if (!line.is_object())
                continue;
            const long long lineId = wholeOr(line, "order_itemid", 0);
            // The name counts only when the line has no id. For item 12 "Tea", a line with id 12
            // matches and so does a line without id named "Tea", but a line with id 9 named "Tea"
            // belongs to another item and does not.
            if (lineId == itemId || (lineId == 0 && text(line.value("order_itemname", json())) == itemName))
                return true;
        }
    }
    return false;
}

// The single source for both unit calls: one sends the entries as they are, the other renames
// unit_code to unit_symbol. The list is built on first use and shared, so callers get a const
// reference.
const json &itemUnits()
{
    static const json units = json::array({{{"unit_id", 1}, {"unit_name", "Piece"}, {"unit_code", "pcs"}},
                                           {{"unit_id", 2}, {"unit_name", "Kilogram"}, {"unit_code", "kg"}},
                                           {{"unit_id", 3}, {"unit_name", "Gram"}, {"unit_code", "g"}},
                                           {{"unit_id", 4}, {"unit_name", "Litre"}, {"unit_code", "l"}},
                                           {{"unit_id", 5}, {"unit_name", "Millilitre"}, {"unit_code", "ml"}},
                                           {{"unit_id", 6}, {"unit_name", "Plate"}, {"unit_code", "plate"}}});
    return units;
}

// Replaces or adds the entry of `list` whose `key` equals `entry`'s.
void upsert(json &list, const char *key, json entry)
{
    // The id is read by value and not by spelling, so a new entry with "Id" as text replaces an
    // old one with a number. The old entry is replaced whole: apart from sequence_id, nothing it
    // held is carried over.
    const long long id = wholeOr(entry, key, 0);
    for (json &existing : list) {
        if (existing.is_object() && wholeOr(existing, key, 0) == id) {
            // An assignment usually comes without a place in the order. Taking over the old one
            // means that assigning a group at place 2 again leaves it at 2, while a sequence_id in
            // the new entry wins.
            if (existing.contains("sequence_id") && !entry.contains("sequence_id"))
                entry["sequence_id"] = existing["sequence_id"];
            existing = std::move(entry);
            return;
        }
    }
    list.push_back(std::move(entry));
}

// A name for a choice group or extra category taken from any menu entry that has it.
std::string menuNameOf(json &seed, const char *listKey, const char *idKey, const char *nameKey, long long id)
{
    // As in sizeNameOf, the first name that is not blank is taken; the result is empty when no
    // item has the entry or none names it.
    std::string name;
    visitItems(seed, [&](json &item, json &) {
        for (const json &entry : item.value(listKey, json::array())) {
            if (name.empty() && entry.is_object() && wholeOr(entry, idKey, 0) == id)
                name = text(entry.value(nameKey, json()));
        }
    });
    return name;
}

// The name of a choice group: the master's, else any menu item's.
std::string choiceGroupName(json &seed, long long groupId)
{
    // The first master entry with the id decides, even when its name is blank; the menu is
    // searched only when the master does not have the group at all.
    for (const json &group : seed.value("menu_masters", json::object()).value("choice_groups", json::array()))
        if (wholeOr(group, "preference_id", 0) == groupId)
            return text(group.value("preference_name", json()));
    return menuNameOf(seed, "FooditemprefrencewidgetList", "Id", "Name", groupId);
}

// The name of an extra category: the extras master's, else any menu item's.
// A category made in the master is on no item until it is assigned.
std::string extraCategoryName(json &seed, long long categoryId)
{
    // Works like choiceGroupName but on the extras master, and can also return an empty text.
    // completeAssignments then falls back to the name kept earlier, and itemDetail leaves the name
    // it already has.
    for (const json &category : seed.value("extra_master", json::object()).value("categories", json::array()))
        if (wholeOr(category, "custom_cat_id", 0) == categoryId)
            return text(category.value("custom_cat_name", json()));
    return menuNameOf(seed, "FoodItemCustomizationwidgetList", "CustomCatId", "CustomCatName", categoryId);
}

// The counter's menu offers the group from the master, with its active options.
void offerChoiceGroup(json &seed, json &item, long long groupId, bool mandatory, long long maxSelections)
{
    // A group the master does not have changes nothing, so neither the list nor IsPreference is
    // touched. The options are copied as they stand at the time of the call.
    for (const json &group : seed.value("menu_masters", json::object()).value("choice_groups", json::array())) {
        if (wholeOr(group, "preference_id", 0) != groupId)
            continue;
        json options = json::array();
        // An option without is_active counts as active; any other number than 1 leaves it out.
        for (const json &option : group.value("choice_options_list", json::array()))
            if (wholeOr(option, "is_active", 1) == 1)
                options.push_back({{"Name", option.value("option_name", "")},
                                   {"option_id", wholeOr(option, "preference_option_id", 0)}});
        item["IsPreference"] = 1;
        // Going through upsert means assigning the same group twice updates its entry instead of
        // listing it a second time.
        upsert(arrayAt(item, "FooditemprefrencewidgetList"), "Id",
               {{"Id", std::to_string(groupId)},
                {"Name", group.value("preference_name", "")},
                {"IsMandatory", mandatory ? 1 : 0},
                {"max_selection", maxSelections},
                {"PrefOptionList", std::move(options)}});
    }
}

// The counter's menu offers the category; its extras are named and priced
// from the extras master afterwards.
void offerExtraCategory(json &item, long long categoryId, const json &extraIds, bool mandatory, bool multiple,
                        long long minimum, long long maximum)
{
    // Leaves the name blank and the list of extras empty, also when the category was on the item
    // before. Each caller therefore has to run syncMenuExtras() afterwards; without it the entry
    // would stand there without a name and without extras.
    item["IsCustom"] = 1;
    upsert(arrayAt(item, "FoodItemCustomizationwidgetList"), "CustomCatId",
           {{"CustomCatId", categoryId},
            {"CustomCatName", ""},
            {"SelectionType", multiple ? 1 : 0},
            {"MinVal", minimum},
            {"MaxVal", maximum},
            {"IsMandatory", mandatory ? 1 : 0},
            {"ingredient_ids_assign", extraIds},
            {"ingredientwidgetList", json::array()}});
}

// What an item save or edit assigns replaces what the counter offers, in
// the stored order; a body without a list leaves the counter's as it is.
void offerAssignments(json &seed, json &item, const json &kept, const json &body)
{
    // Sorts a copy by sequence_id. Entries without a number count as the largest possible one and
    // go last, and the stable sort keeps them in posted order: 3, none, 1 becomes 1, 3, none.
    const auto inOrder = [](json list) {
        std::stable_sort(list.begin(), list.end(), [](const json &a, const json &b) {
            const auto place = [](const json &entry) {
                return entry.is_object() ? wholeOr(entry, "sequence_id", std::numeric_limits<long long>::max())
                                         : std::numeric_limits<long long>::max();
            };
            return place(a) < place(b);
        });
        return list;
    };
    // The body only tells whether a list was posted. The entries come from the kept detail, where
    // completeAssignments has already filled in the places, so that function has to run first.
    if (body.contains("foodItemChoicesList")) {
        const json choices = inOrder(kept.value("foodItemChoicesList", json::array()));
        // The counter's list is emptied before it is filled, which is how a group missing from the
        // posted list leaves the menu. Because upsert appends new entries, calling it in sorted
        // order gives the stored order. An empty posted list clears the groups and sets
        // IsPreference to 0.
        item["FooditemprefrencewidgetList"] = json::array();
        item["IsPreference"] = choices.empty() ? 0 : 1;
        for (const json &choice : choices)
            if (choice.is_object())
                offerChoiceGroup(seed, item, wholeOr(choice, "preference_id", 0), flagOf(choice, "is_mandatory"),
                                 wholeOr(choice, "preference_max_list", 1));
    }
    if (body.contains("foodItemExtraList")) {
        const json extras = inOrder(kept.value("foodItemExtraList", json::array()));
        // Same procedure for the extras. The entries come out of offerExtraCategory unnamed, and
        // the save and edit handlers call syncMenuExtras() right after this function.
        item["FoodItemCustomizationwidgetList"] = json::array();
        item["IsCustom"] = extras.empty() ? 0 : 1;
        for (const json &extra : extras)
            if (extra.is_object())
                offerExtraCategory(item, wholeOr(extra, "custom_cat_id", 0),
                                   extra.value("ingredient_ids_assign", json("")), flagOf(extra, "is_mandatory"),
                                   flagOf(extra, "selection_type"), wholeOr(extra, "min_value", 0),
                                   wholeOr(extra, "max_value", 0));
    }
}

// The assigned choice groups and extra categories of a posted body carry
// ids only: their names come from the masters, and their place in the
// customisation order from what was kept before.
void completeAssignments(json &seed, json &kept, const json &previous)
{
    // Names the list, the id key and the name key of one kind of assignment, so that choice groups
    // and extra categories can go through the same loop.
    struct Kind {
        const char *list, *key, *name;
    };
    for (const Kind kind : {Kind{"foodItemChoicesList", "preference_id", "preference_name"},
                            Kind{"foodItemExtraList", "custom_cat_id", "custom_cat_name"}}) {
        auto list = kept.find(kind.list);
        if (list == kept.end() || !list->is_array())
            continue;
        // A new item has no earlier detail and passes null here; its entries then find no earlier
        // match and stay without a place unless one was posted.
        const json earlier = previous.is_object() ? previous.value(kind.list, json::array()) : json::array();
        for (json &entry : *list) {
            if (!entry.is_object())
                continue;
            const long long id = wholeOr(entry, kind.key, 0);
            const json *before = nullptr;
            for (const json &old : earlier) {
                if (old.is_object() && wholeOr(old, kind.key, 0) == id)
                    before = &old;
            }
            // A posted place wins over the kept one. Without this step, an edit that posts ids
            // alone would lose the order set by the sequence call.
            if (before && !entry.contains("sequence_id") && before->contains("sequence_id"))
                entry["sequence_id"] = (*before)["sequence_id"];
            // A posted name is left alone. Otherwise the name is looked up in the master, then in
            // the menu, and last in what was kept before, for a group that neither of them names
            // any longer.
            if (text(entry.value(kind.name, json())).empty()) {
                // One side is made a std::string so that the texts are compared; comparing two
                // char pointers would compare addresses.
                std::string name = kind.list == std::string("foodItemChoicesList") ? choiceGroupName(seed, id)
                                                                                   : extraCategoryName(seed, id);
                if (name.empty() && before)
                    name = text(before->value(kind.name, json()));
                entry[kind.name] = name;
            }
        }
    }
}

}   // namespace

// value() hands over a copy of the menu, so the pruning below works on that copy and the seeded
// menu keeps its switched-off entries for the admin calls.
json BackendStub::counterMenu() const
{
    return prunedCounterMenu(m_seed.value("menu", json::object()));
}

// The same pruning for a shop found under the seed's sign-ups. An unknown shop gives nothing, so
// the caller can tell it from a shop whose menu is still empty; the latter gets both lists as
// empty arrays.
std::optional<json> BackendStub::signedUpCounterMenu(const std::string &shopId) const
{
    const json &shops = m_seed.value("signup", json::object()).value("shops", json::object());
    const auto found = shops.find(shopId);
    if (found == shops.end() || !found->is_object())
        return std::nullopt;
    return prunedCounterMenu(found->value("menu", json{{"CategoryList", json::array()}, {"DealList", json::array()}}));
}

// Takes the menu by value and thins out that copy, level by level. Only the status decides: a
// sold-out item stays in, with its flag. A value that is not an object is returned as it came.
json BackendStub::prunedCounterMenu(json menu)
{
    if (!menu.is_object())
        return menu;
    // An item or a category switched off stays in the admin lists but leaves
    // the counter's menu, a category with its items and sub-categories.
    std::function<void(json &)> prune = [&prune](json &categories) {
        if (!categories.is_array())
            return;
        // The entries to show are moved into a new list that then replaces the old one. A category
        // without CategryStatus counts as switched on, and entries that are not objects pass
        // through unchanged.
        json shown = json::array();
        for (json &category : categories) {
            if (!category.is_object() || wholeOr(category, "CategryStatus", 1) != 0)
                shown.push_back(std::move(category));
        }
        categories = std::move(shown);
        // Runs over the filtered list, so a category that was taken out is not searched any
        // further; its items and sub-categories left with it.
        for (json &category : categories) {
            if (!category.is_object())
                continue;
            if (auto items = category.find("ItemListWidget"); items != category.end() && items->is_array()) {
                json kept = json::array();
                for (json &item : *items) {
                    if (!item.is_object() || statusOf(item) != 0)
                        kept.push_back(std::move(item));
                }
                *items = std::move(kept);
            }
            // Sub-categories have the same shape, so the function calls itself on them. A
            // SubCategory that is not a list is left alone by the test at the top.
            if (auto below = category.find("SubCategory"); below != category.end())
                prune(*below);
        }
    };
    if (auto categories = menu.find("CategoryList"); categories != menu.end())
        prune(*categories);
    return menu;
}

// Looks the picture up under the exact name keepPostedPicture stored it under. Nothing is returned
// when no picture was posted under that name.
std::optional<QByteArray> BackendStub::uploadedItemPicture(const QString &fileName) const
{
    const auto found = m_itemPictures.find(fileName.toStdString());
    if (found == m_itemPictures.end())
        return std::nullopt;
    return found->second;
}

// Builds the detail in layers: first the menu entry with default settings, then the kept values,
// then the current names of extra categories and the kept prices of sizes. It gives null for an
// item that is not in the menu, even if a detail was kept for it, and the detail call tests for
// that.
nlohmann::ordered_json BackendStub::itemDetail(long long itemId)
{
    const MenuPlace place = findItem(m_seed, itemId);
    if (!place.item)
        return nullptr;
    json detail = detailFromMenu(*place.item, *place.category);
    const json &kept = m_itemDetails.value(std::to_string(itemId), json::object());
    // Kept values of menu-owned keys can be out of date and are skipped. If an item was saved with
    // sold_out_flag 0 and then switched to sold out, the kept detail still says 0 while the menu
    // says 1, and the answer is 1. The kept assignment lists, by contrast, replace those read from
    // the menu as a whole.
    for (const auto &[key, value] : kept.items()) {
        if (std::find_if(std::begin(kMenuOwnedKeys), std::end(kMenuOwnedKeys),
                         [&key = key](const char *owned) { return key == owned; })
            == std::end(kMenuOwnedKeys))
            detail[key] = value;
    }
    // An extra category is named as the master names it now, also after a rename there.
    for (json &extra : detail["foodItemExtraList"]) {
        if (!extra.is_object())
            continue;
        // When no name can be found, the entry keeps the one it has.
        if (std::string name = extraCategoryName(m_seed, wholeOr(extra, "custom_cat_id", 0)); !name.empty())
            extra["custom_cat_name"] = std::move(name);
    }
    // What the last save said of a size that the menu does not hold.
    for (json &size : detail["foodItemSizeList"]) {
        // Sizes and kept variants are matched by size_id. The fallbacks 0 and -1 differ so that
        // two entries without an id are not taken for the same size.
        for (const json &variant : kept.value("variants", json::array())) {
            if (variant.is_object() && wholeOr(variant, "size_id", 0) == wholeOr(size, "size_id", -1)) {
                size["original_price"] = variant.value("original_price", json());
                size["deduct_qty"] = variant.value("deduct_qty", json());
            }
        }
    }
    return detail;
}

// The kept detail of an item, started from its menu entry when nothing was kept yet.
nlohmann::ordered_json &BackendStub::keptItemDetail(long long itemId)
{
    // Callers must have found the item in the menu first, since an unknown id would store null
    // here. The reference points into m_itemDetails and should not be held while the detail of
    // another item is added, as that can move the stored entries.
    const std::string key = std::to_string(itemId);
    // Starting from the menu's view matters for items never saved here. The kept assignment lists
    // replace the menu's in itemDetail, so starting from an empty detail and adding one choice
    // group would hide the groups the item already had.
    if (!m_itemDetails.contains(key) || !m_itemDetails[key].is_object())
        m_itemDetails[key] = itemDetail(itemId);
    return m_itemDetails[key];
}

// Takes the posted picture, if any, under its posted name. An empty text
// when there was none, none when the body's picture is unusable.
std::optional<std::string> BackendStub::keepPostedPicture(const nlohmann::ordered_json &body)
{
    // The callers rely on three outcomes: an empty text means leave the picture to the other
    // fields, a name means this picture was stored, and nothing means the request must be refused.
    const std::string base64 = text(body.value("base64_image", json()));
    if (base64.empty())
        return std::string();
    const std::string name = text(body.value("item_image", json()));
    // The name is checked only when picture data came along. An edit that just repeats the current
    // image name without data has already left above.
    if (!isPlainFileName(name))
        return std::nullopt;
    // Without the abort option, fromBase64Encoding skips characters that are not base64 and would
    // return a damaged picture instead of an error.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    // A picture posted under a known name replaces the earlier one. Both callers do this as their
    // last check, so a request refused for another reason has stored nothing.
    m_itemPictures[name] = decoded.decoded;
    return name;
}

// As the back end does: a stock record saved before keeps its stock and
// batches (they change with purchases and sales from then on); a new record
// and a new variant get their ids.
void BackendStub::keepStockRecords(nlohmann::ordered_json &kept, const nlohmann::ordered_json &previous)
{
    // Settles one stock record together with its batches. It is used for the item itself and for
    // each variant, and does nothing when the record is not an object, as for an item without
    // stock settings.
    const auto keep = [this](json &stock, json &batches, const json &before, const json &beforeBatches) {
        if (!stock.is_object())
            return;
        // An id of 0 or none marks a new record. It gets the next number, and the posted opening
        // stock and batches stand.
        if (wholeOr(stock, "id", 0) == 0) {
            stock["id"] = ++m_nextStockId;
            return;
        }
        // For a record known from before, the posted stock figures are overruled. If record 12 was
        // kept with an opening stock of 40 and the edit posts 12 with 5, it stays at 40 and the
        // old batches come back. Other settings in the record are taken as posted, and a record
        // whose id does not match is left alone.
        if (before.is_object() && wholeOr(before, "id", -1) == wholeOr(stock, "id", 0)) {
            stock["opening_stock"] = before.value("opening_stock", json(0));
            batches = beforeBatches;
        }
    };
    keep(kept["item_inventory"], kept["item_batches"], previous.value("item_inventory", json()),
         previous.value("item_batches", json()));
    json &variants = kept["variants"];
    if (!variants.is_array())
        return;
    for (json &variant : variants) {
        if (!variant.is_object())
            continue;
        // The variant has an id of its own besides that of its stock record. Both come from the
        // same counter, so the two differ when they are handed out here.
        if (wholeOr(variant, "id", 0) == 0)
            variant["id"] = ++m_nextStockId;
        json before;
        // The earlier variant is matched by size_id and not by its own id, which may have been
        // given out just above. A size that is new to the item finds none, and null is used in its
        // place.
        for (const json &old : previous.value("variants", json::array())) {
            if (old.is_object() && wholeOr(old, "size_id", -1) == wholeOr(variant, "size_id", 0))
                before = old;
        }
        keep(variant["variant_inventory"], variant["batches"],
             before.is_object() ? before.value("variant_inventory", json()) : json(),
             before.is_object() ? before.value("batches", json()) : json());
    }
}

// Registers the handlers, which capture this and so need the stub to outlive the routes. Those
// that change something work in one order: read and check the request, look up the item, refuse if
// need be, and only then write to the menu and the kept detail. Keep new checks ahead of the first
// write, since nothing here undoes a change.
void BackendStub::registerItemAdminRoutes()
{
    const QString menuBase = QStringLiteral("/api/MenuMaster/");
    const QString inventoryBase = QStringLiteral("/api/ItemInventory/");
    const QString admin = QStringLiteral("/api/TablorixWD/");
    using Method = QHttpServerRequest::Method;

    route(menuBase + QStringLiteral("GetItemDetailsByShopIdMasterWithSoldOUtNew"), Method::Get,
          [this](const QHttpServerRequest &request) {
              // This refusal carries an empty data list, unlike refusal(), so a client reading the
              // list finds none instead of a missing key.
              if (!isItemShop(m_seed, queryValue(request, "ShopId")))
                  return reply({{"success", false}, {"message", "Unknown shop"}, {"data", json::array()}});
              json groups = json::array();
              // Every visited category gives a group, also one without items. Nothing is filtered
              // by status, so switched-off items and categories stay within reach of the
              // administration.
              visitMenu(m_seed, [&groups](json &category) {
                  json rows = json::array();
                  for (const json &item : category.value("ItemListWidget", json::array())) {
                      if (item.is_object())
                          rows.push_back(listRow(item, category));
                  }
                  // The photo tool's category filter reads "id" and "cate_name".
                  const long long id = wholeOr(category, "CategryId", 0);
                  const std::string name = text(category.value("CategryName", json()));
                  groups.push_back({{"cate_Id", id},
                                    {"cate_Name", name},
                                    {"id", id},
                                    {"cate_name", name},
                                    {"item_list", std::move(rows)}});
              });
              return reply(ok(std::move(groups)));
          });

    // Gives the units under the names unit_name and unit_symbol and without ids; the inventory
    // call below sends the same list with unit_id and unit_code.
    route(admin + QStringLiteral("GetAllUnitsOfItem"), Method::Get, [] {
        json units = json::array();
        for (const json &unit : itemUnits())
            units.push_back({{"unit_name", unit["unit_name"]}, {"unit_symbol", unit["unit_code"]}});
        return reply(ok(std::move(units)));
    });
    route(inventoryBase + QStringLiteral("GetInventoryUnitsList"), Method::Get, [] { return reply(ok(itemUnits())); });

    route(inventoryBase + QStringLiteral("GetStoreItemWithInventoryDetails"), Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isItemShop(m_seed, queryValue(request, "shop_id")))
                  return reply(refusal("Unknown shop"));
              const std::optional<long long> itemId = wholeInQuery(request, "item_id");
              if (!itemId)
                  return badRequest("item_id is missing or not a number");
              // itemDetail returns a fresh value, so it can be moved into the answer. null is its
              // sign for an item that is not in the menu.
              json detail = itemDetail(*itemId);
              if (detail.is_null())
                  return reply(refusal("Item not found"));
              return reply(ok(std::move(detail)));
          });

    route(inventoryBase + QStringLiteral("SaveStoreItemWithInventory"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (const std::string fault = bodyFault(body); !fault.empty())
                  return badRequest(fault);
              // idText lets the shop id arrive as a number or as text; a missing one becomes a
              // text that isItemShop has to match against the seed.
              if (!isItemShop(m_seed, idText(body.value("shop_id", json()))))
                  return reply(refusal("Unknown shop"));
              json *category = findCategory(m_seed, *wholeIn(body["cate_id"]));
              if (!category)
                  return reply(refusal("Category not found"));
              // The last check before anything is written, because it also stores the picture.
              // Nothing after it refuses the request.
              const std::optional<std::string> picture = keepPostedPicture(body);
              if (!picture)
                  return badRequest("The item image is not a plain file name with base64 data");
              // The id has to be fixed before the item is added, as the menu entry, the kept
              // detail and the answer all use it.
              const long long itemId = nextItemId(m_seed);
              // The counter's discounts match an item's category by "item_category_id".
              json item = {{"ItemId", itemId},
                           {"MenuItemId", itemId},
                           {"item_category_id", wholeOr(*category, "CategryId", 0)},
                           {"ItemName", ""},
                           {"ItemImage", *picture},
                           {"item_code", ""},
                           {"SizeId", ""},
                           {"item_tax_list", json::array()},
                           {"status", 1}};
              // Fills the skeleton above from the body. Keys the body does not cover, such as the
              // empty tax list and the active status, keep their starting values.
              applyBody(item, body);
              arrayAt(*category, "ItemListWidget").push_back(std::move(item));
              // What is kept is the whole body, including fields these calls do not know. Only the
              // picture data is dropped, since keepPostedPicture has stored it, and a posted
              // item_id is overwritten with the new one.
              json kept = body;
              kept.erase("base64_image");
              kept["item_id"] = itemId;
              // An empty object and not null, because keepStockRecords calls value() on the
              // earlier detail and that throws on null. completeAssignments tests for an object
              // itself and accepts null.
              keepStockRecords(kept, json::object());
              completeAssignments(m_seed, kept, json());
              // The item was moved into the category's list, so it is looked up there again. The
              // order counts: the assignments need the places and names completed above, and
              // syncMenuExtras() needs the extra categories already on the item.
              offerAssignments(m_seed, *findItem(m_seed, itemId).item, kept, body);
              syncMenuExtras();
              m_itemDetails[std::to_string(itemId)] = std::move(kept);
              return reply(ok({{"item_id", itemId}}, "Item added successfully"));
          });

    route(inventoryBase + QStringLiteral("EditStoreItemWithInventory"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (const std::string fault = bodyFault(body); !fault.empty())
                  return badRequest(fault);
              const std::optional<long long> itemId = wholeIn(body.value("item_id", json()));
              if (!itemId)
                  return badRequest("item_id is missing or not a number");
              if (!isItemShop(m_seed, idText(body.value("shop_id", json()))))
                  return reply(refusal("Unknown shop"));
              // Item and category are both looked up before the first change, so a refusal leaves
              // the menu as it was. The new category may be the one the item is already in.
              MenuPlace place = findItem(m_seed, *itemId);
              if (!place.item)
                  return reply(refusal("Item not found"));
              json *category = findCategory(m_seed, *wholeIn(body["cate_id"]));
              if (!category)
                  return reply(refusal("Category not found"));
              const std::optional<std::string> picture = keepPostedPicture(body);
              if (!picture)
                  return badRequest("The item image is not a plain file name with base64 data");
              // Works on a copy that still has the stored sizes, from which applyBody carries over
              // keys the body does not know, and puts it into the menu once it is complete.
              json item = *place.item;
              applyBody(item, body);
              item["item_category_id"] = wholeOr(*category, "CategryId", 0);
              // A new picture replaces the old; an empty name removes it; otherwise it stays.
              if (!picture->empty())
                  item["ItemImage"] = *picture;
              else if (text(body.value("item_image", json())).empty())
                  item["ItemImage"] = "";
              // Within the same category the entry is overwritten where it stands and keeps its
              // place in the list. Moving to another category takes it out of the old list and
              // appends it at the end of the new one.
              if (category == place.category) {
                  *place.item = std::move(item);
              } else {
                  json &from = (*place.category)["ItemListWidget"];
                  for (auto it = from.begin(); it != from.end(); ++it) {
                      // Compares addresses to find the very entry that was looked up, not another
                      // one with equal content. The loop must end after erase(), which invalidates
                      // the iterator; place.item is not to be used after this either.
                      if (&*it == place.item) {
                          from.erase(it);
                          break;
                      }
                  }
                  arrayAt(*category, "ItemListWidget").push_back(std::move(item));
              }
              json &kept = keptItemDetail(*itemId);
              // The copy has to be taken before the body is merged in. keepStockRecords and
              // completeAssignments compare the posted values with the old ones, which are
              // overwritten in the next step.
              const json previous = kept;
              // Merges key by key, so settings the body does not mention stay as they were kept. A
              // list that is posted replaces the kept one as a whole.
              for (const auto &[key, value] : body.items()) {
                  if (key != "base64_image")
                      kept[key] = value;
              }
              keepStockRecords(kept, previous);
              completeAssignments(m_seed, kept, previous);
              // Looked up afresh because the entry may have moved to another category. The body is
              // passed along so that lists it does not contain are left unchanged on the counter.
              offerAssignments(m_seed, *findItem(m_seed, *itemId).item, kept, body);
              syncMenuExtras();
              return reply(ok(nullptr, "Item updated successfully"));
          });

    route(menuBase + QStringLiteral("DeleteStoreItem"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isItemShop(m_seed, queryValue(request, "shop_id")))
            return reply(refusal("Unknown shop"));
        const std::optional<long long> itemId = wholeInQuery(request, "ItemId");
        if (!itemId)
            return badRequest("ItemId is missing or not a number");
        const MenuPlace place = findItem(m_seed, *itemId);
        if (!place.item)
            return reply(refusal("Item not found"));
        // Checked before anything is removed. The item's present name is passed along for order
        // lines that carry no id, so after a rename such a line with the old name no longer
        // matches.
        if (namedByOrders(m_orderState.value("orders", json::object()), *itemId,
                          text(place.item->value("ItemName", json()))))
            return reply(refusal(kAssociatedWithOrders));
        json &items = (*place.category)["ItemListWidget"];
        // Finds the entry by its address and leaves the loop right after erase(), since the
        // iterator is no longer valid then.
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (&*it == place.item) {
                items.erase(it);
                break;
            }
        }
        // The kept detail goes with the item; nextItemId can give the same number to a later item.
        m_itemDetails.erase(std::to_string(*itemId));
        return reply({{"success", true}, {"message", "Item deleted successfully"}});
    });

    // The switches refuse an unknown item in the body of a 200, as the back
    // end does; only a request they cannot read is a 400.
    route(menuBase + QStringLiteral("ChangeStoreItemStatus"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<long long> itemId = wholeInQuery(request, "ItemId");
        const std::optional<long long> status = wholeInQuery(request, "status");
        // Turns down anything but 0 and 1, because the value is written into the menu as it is.
        // With 0 the item drops out of the counter's next menu but stays in the admin list.
        if (!itemId || !status || (*status != 0 && *status != 1))
            return badRequest("ItemId and a status of 0 or 1 are needed");
        const MenuPlace place = findItem(m_seed, *itemId);
        if (!place.item)
            return reply(refusal("Item not found"));
        (*place.item)["status"] = int(*status);
        return reply(ok(nullptr, "Status updated"));
    });

    // Writes mark_sold_out and sold_out_flag together: soldOutOf counts an item as sold out if
    // either is 1, so clearing just one would have no effect. The sizes keep their own flags.
    route(admin + QStringLiteral("updateSoldOutItemOnly"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<long long> flag = wholeInQuery(request, "flag");
        const std::optional<long long> itemId = wholeInQuery(request, "item_id");
        if (!flag || !itemId || (*flag != 0 && *flag != 1))
            return badRequest("item_id and a flag of 0 or 1 are needed");
        if (!isItemShop(m_seed, queryValue(request, "shop_id")))
            return reply(refusal("Unknown shop"));
        const MenuPlace place = findItem(m_seed, *itemId);
        if (!place.item)
            return reply(refusal("Item not found"));
        (*place.item)["mark_sold_out"] = int(*flag);
        (*place.item)["sold_out_flag"] = int(*flag);
        return reply(ok(nullptr, "Sold-out status updated"));
    });

    route(admin + QStringLiteral("updateSoldOutFlagItemSize"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<long long> flag = wholeInQuery(request, "flag");
        const std::optional<long long> itemId = wholeInQuery(request, "item_id");
        const std::optional<long long> sizeId = wholeInQuery(request, "size_id");
        if (!flag || !itemId || !sizeId || (*flag != 0 && *flag != 1))
            return badRequest("item_id, size_id and a flag of 0 or 1 are needed");
        const MenuPlace place = findItem(m_seed, *itemId);
        // to_string gives the spelling findSize compares with. An unknown item and an unknown size
        // both end in null and share one refusal.
        json *size = place.item ? findSize(*place.item, std::to_string(*sizeId)) : nullptr;
        if (!size)
            return reply(refusal("Item or variant not found"));
        (*size)["sold_out_flag"] = int(*flag);
        return reply(ok(nullptr, "Sold-out status updated"));
    });

    // Puts a size on an item, or changes the price and barcode of one it already has. The change
    // goes into the menu first and is then noted in the kept detail.
    route(menuBase + QStringLiteral("AssignVariantToItemWithBarcode"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return badRequest("The assignment is not a JSON object");
              const std::optional<long long> itemId = wholeIn(body.value("Item_Id", json()));
              const std::optional<long long> sizeId = wholeIn(body.value("Size_ID", json()));
              const std::optional<double> price = numberIn(body.value("price", json()));
              if (!itemId || !sizeId || !price)
                  return badRequest("Item_Id, Size_ID and price are needed as numbers");
              const MenuPlace place = findItem(m_seed, *itemId);
              if (!place.item)
                  return reply(refusal("Item not found"));
              const std::string sizeText = std::to_string(*sizeId);
              // Uses the key names of a posted variant, so the same value can be fed to
              // applyVariant and stored in the kept detail.
              json variant = {{"size_id", *sizeId},
                              {"size_name", sizeNameOf(m_seed, sizeText)},
                              {"price", *price},
                              {"barcode", text(body.value("barcode", json()))}};
              json *size = findSize(*place.item, sizeText);
              if (size) {
                  // applyVariant overwrites the name and the sold-out flag, so the size's present
                  // values are put into the variant first. A size marked sold out thus stays sold
                  // out when only its price changes.
                  variant["size_name"] = size->value("SizeName", variant["size_name"]);
                  variant["sold_out_flag"] = soldOutOf(*size);
                  applyVariant(*size, variant, sizeText);
              } else {
                  json added = json::object();
                  // The variant has no sold_out_flag here, so a newly added size starts as
                  // available.
                  applyVariant(added, variant, sizeText);
                  arrayAt(*place.item, "SizeListWidget").push_back(std::move(added));
              }
              // Needed after adding the first size, which turns IsSizeAvailable from 0 to 1.
              markSizesAvailable(*place.item);
              json &kept = keptItemDetail(*itemId);
              upsert(arrayAt(kept, "variants"), "size_id", variant);
              return reply({{"success", true}, {"message", "Variant assigned successfully"}});
          });

    route(menuBase + QStringLiteral("AssignChoicesToItem"), Method::Post, [this](const QHttpServerRequest &request) {
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object())
            return badRequest("The assignment is not a JSON object");
        const std::optional<long long> itemId = wholeIn(body.value("item_id", json()));
        const std::optional<long long> groupId = wholeIn(body.value("preference_id", json()));
        if (!itemId || !groupId || *groupId <= 0)
            return badRequest("item_id and preference_id are needed as numbers");
        // Has to come before keptItemDetail, which would otherwise store a null detail for an item
        // that does not exist.
        if (!findItem(m_seed, *itemId).item)
            return reply(refusal("Item not found"));
        json &kept = keptItemDetail(*itemId);
        // The entry has no sequence_id, so upsert keeps the place of a group assigned before. The
        // limit is posted as "Preference_max_list" with a capital P but kept in lower case, and is
        // 1 when it is missing.
        upsert(arrayAt(kept, "foodItemChoicesList"), "preference_id",
               {{"preference_id", *groupId},
                {"preference_name", choiceGroupName(m_seed, *groupId)},
                {"is_mandatory", flagOf(body, "is_mandatory") ? 1 : 0},
                {"preference_max_list", wholeOr(body, "Preference_max_list", 1)}});
        // The kept detail serves the administration and the menu entry serves the counter, so the
        // assignment is written to both with the same values.
        offerChoiceGroup(m_seed, *findItem(m_seed, *itemId).item, *groupId, flagOf(body, "is_mandatory"),
                         wholeOr(body, "Preference_max_list", 1));
        return reply({{"success", true}, {"message", "Choice assigned successfully"}});
    });

    route(menuBase + QStringLiteral("AssignExtraToItem"), Method::Post, [this](const QHttpServerRequest &request) {
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object())
            return badRequest("The assignment is not a JSON object");
        const std::optional<long long> itemId = wholeIn(body.value("item_id", json()));
        const std::optional<long long> categoryId = wholeIn(body.value("ingredient_category_id", json()));
        if (!itemId || !categoryId || *categoryId <= 0)
            return badRequest("item_id and ingredient_category_id are needed as numbers");
        // The chosen extras come as one text of ids, the form detailFromMenu also produces. The
        // check makes sure the key exists for the two direct reads below.
        if (!body.value("ingredient_ids_assign", json()).is_string())
            return badRequest("ingredient_ids_assign is needed as text");
        if (!findItem(m_seed, *itemId).item)
            return reply(refusal("Item not found"));
        json &kept = keptItemDetail(*itemId);
        upsert(arrayAt(kept, "foodItemExtraList"), "custom_cat_id",
               {{"custom_cat_id", *categoryId},
                {"custom_cat_name", extraCategoryName(m_seed, *categoryId)},
                {"ingredient_ids_assign", body["ingredient_ids_assign"]},
                {"is_mandatory", flagOf(body, "is_mandatory") ? 1 : 0},
                {"selection_type", flagOf(body, "selection_type") ? 1 : 0},
                {"min_value", wholeOr(body, "min_value", 0)},
                {"max_value", wholeOr(body, "max_value", 0)}});
        // The counter's menu offers the category with the chosen extras, named
        // and priced from the extras master.
        offerExtraCategory(*findItem(m_seed, *itemId).item, *categoryId, body["ingredient_ids_assign"],
                           flagOf(body, "is_mandatory"), flagOf(body, "selection_type"), wholeOr(body, "min_value", 0),
                           wholeOr(body, "max_value", 0));
        // Must follow offerExtraCategory, which leaves the category on the item without a name and
        // without extras.
        syncMenuExtras();
        return reply({{"success", true}, {"message", "Extras assigned successfully"}});
    });

    // The order of an item's choice groups and extra categories. The wire's
    // kinds are crossed: "Extra" names a choice group, "Choice" an extra category.
    route(QStringLiteral("/api/FoodItem/UpdateCustomizationSequence"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_array() || body.empty())
                  return badRequest("The order is not a list of entries");
              // The first pass checks the whole list and changes nothing, so one bad entry refuses
              // the request before any place is set. It also makes sure that all entries belong to
              // one item. As the list is not empty, itemId is set once the loop has ended.
              std::optional<long long> itemId;
              for (const json &entry : body) {
                  const std::string type = entry.is_object() ? text(entry.value("Type", json())) : std::string();
                  const std::optional<long long> id =
                      entry.is_object() ? wholeIn(entry.value("ItemId", json())) : std::nullopt;
                  // An entry that is no object has an empty type and fails at the first test, so
                  // entry.value() further on is not reached for it; it would throw there.
                  if ((type != "Extra" && type != "Choice") || !id || !wholeIn(entry.value("Id", json()))
                      || !wholeIn(entry.value("SequenceId", json())) || (itemId && *itemId != *id))
                      return badRequest("Each entry needs Type, Id, ItemId and SequenceId of one item");
                  itemId = id;
              }
              if (!findItem(m_seed, *itemId).item)
                  return reply(refusal("Item not found"));
              json &kept = keptItemDetail(*itemId);
              for (const json &entry : body) {
                  // This is where the crossed names are resolved: "Extra" leads to the choice
                  // groups and their preference_id, "Choice" to the extra categories and their
                  // custom_cat_id.
                  const bool choice = entry["Type"] == "Extra";
                  json &list = arrayAt(kept, choice ? "foodItemChoicesList" : "foodItemExtraList");
                  const char *key = choice ? "preference_id" : "custom_cat_id";
                  const long long id = *wholeIn(entry["Id"]);
                  // An id that is not assigned to the item matches nothing and is passed over
                  // without an error.
                  for (json &assigned : list) {
                      if (assigned.is_object() && wholeOr(assigned, key, 0) == id)
                          assigned["sequence_id"] = *wholeIn(entry["SequenceId"]);
                  }
              }
              // The counter offers each kind's groups in the stored order.
              json &item = *findItem(m_seed, *itemId).item;
              // Gives the posted place of a group on the counter's menu. A group the body does not
              // mention, or one without a readable id, gets the largest number and so sorts behind
              // those that were named.
              const auto placeOf = [&body](const char *type, const json &group, const char *idKey) {
                  const std::optional<long long> id = wholeIn(group.value(idKey, json()));
                  long long place = std::numeric_limits<long long>::max();
                  for (const json &entry : body) {
                      if (id && entry["Type"] == type && wholeIn(entry["Id"]) == id)
                          place = std::min(place, *wholeIn(entry["SequenceId"]));
                  }
                  return place;
              };
              // Sorts one of the item's menu lists by the posted places. If the groups are 4, 7
              // and 9 and the body puts 9 at 1 and 4 at 2, the result is 9, 4, 7. The stable sort
              // leaves groups that were not mentioned in their present order.
              const auto reorder = [&](const char *list, const char *type, const char *idKey) {
                  json &groups = arrayAt(item, list);
                  std::stable_sort(groups.begin(), groups.end(), [&](const json &a, const json &b) {
                      return placeOf(type, a, idKey) < placeOf(type, b, idKey);
                  });
              };
              // The types are crossed here as well and have to agree with the choice made in the
              // loop above. Each list is sorted on its own, so numbers running across both kinds
              // matter only for the order within each.
              reorder("FooditemprefrencewidgetList", "Extra", "Id");
              reorder("FoodItemCustomizationwidgetList", "Choice", "CustomCatId");
              return reply({{"success", true}, {"message", "Sequence updated successfully"}});
          });
}
