// The tax master of the seeded restaurant: its store taxes, the store's tax
// type, the tax registrations, and which store tax is on which item size and
// deal. Applying or removing a tax changes the menu that the menu download
// serves, as the back end does, so that the counter's cart sees it after its
// next download.
//
// The menu's item taxes ("item_tax_list" of an item or of a size) carry a
// name, a rate and a type, and those added here also the store tax's id; the
// counter reads an item's own list and, only when that is empty, the chosen
// size's. A deal's taxes ("tax_list") carry the id and the amount on the
// deal price.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// `data` is null unless given, and may be a list, an object, a number or text depending on the
// route.
json taxOk(json data = nullptr, const char *message = "Success")
{
    return {{"success", true}, {"message", message}, {"responseCode", 1}, {"data", std::move(data)}};
}

// Refusals here carry only the flag and the message, without the `responseCode` and `data` of a
// success.
json taxRefusal(const std::string &message)
{
    return {{"success", false}, {"message", message}};
}

bool isTaxShop(const json &seed, const std::string &shopId)
{
    return shopId == seed.value("shop", json::object()).value("shop_id", "");
}

// The tax state, made whole where a seed lacks parts of it.
json &taxState(json &seed)
{
    // Indexing adds the key as null when the seed has none, and the checks below turn that into an
    // object with two arrays. Callers can then index both lists without testing them.
    // `store_tax_type` is not filled in, so its reader has to expect none.
    json &state = seed["taxes"];
    if (!state.is_object())
        state = json::object();
    for (const char *list : {"store_taxes", "registrations"}) {
        if (!state[list].is_array())
            state[list] = json::array();
    }
    return state;
}

// A number, or text that is a number from its start to its end: "12.5" gives 12.5, while "12%"
// gives none, so that bad input is not taken for a rate.
std::optional<double> numberIn(const json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        char *end = nullptr;
        const double read = std::strtod(digits.c_str(), &end);
        // strtod leaves `end` at the first character it could not use, so a full read ends at the
        // terminator. Empty text would pass that test too, hence the separate check.
        if (!digits.empty() && end && *end == '\0')
            return read;
    }
    return std::nullopt;
}

// Integers are returned directly, since a detour through double would lose digits of very large
// ones. Otherwise 3.0 and "3" give 3, and 3.5 gives none.
std::optional<long long> wholeIn(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    const std::optional<double> read = numberIn(value);
    if (read && std::floor(*read) == *read)
        return static_cast<long long>(*read);
    return std::nullopt;
}

// Rounds to two decimals, halves away from zero: 13.0434 becomes 13.04.
double cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// Ids are compared as text, because those of a request arrive as query text.
std::string storeTaxIdOf(const json &tax)
{
    return text(tax.value("food_shop_tax_id", json()));
}

double rateOf(const json &tax)
{
    return numberIn(tax.value("tax_percentage", json())).value_or(0);
}

// A tax without a readable type counts as 0, that is exclusive; 1 is inclusive.
int typeOf(const json &tax)
{
    return int(wholeIn(tax.value("tax_type", json())).value_or(0));
}

// Only the text "1" means inclusive; anything else, empty text included, is treated as added on
// top of the price.
bool isInclusive(const std::string &typeText)
{
    return typeText == "1";
}

// The pointer leads into the seed's own list, so edits through it are kept, but it is void once
// that list grows or is rebuilt. Null when the id is empty or unknown.
json *storeTax(json &seed, const std::string &taxId)
{
    if (taxId.empty())
        return nullptr;
    for (json &tax : taxState(seed)["store_taxes"]) {
        if (storeTaxIdOf(tax) == taxId)
            return &tax;
    }
    return nullptr;
}

// Whether a menu entry stands for the store tax `tax`. When the entry has an id, the id alone
// decides: an entry with id 3 does not match tax 4, even if both have the same name and rate.
bool sameTax(const json &id, const json &name, const json &rate, const json &tax)
{
    // Entries of the seeded menu carry no id: their name and rate tell.
    if (!id.is_null())
        return text(id) == storeTaxIdOf(tax);
    // Names are compared without regard to case, and rates with a small tolerance because they are
    // doubles. An entry whose rate cannot be read matches nothing.
    const std::optional<double> entryRate = numberIn(rate);
    return stubroutes::lowered(text(name)) == stubroutes::lowered(text(tax.value("tax_name", json()))) && entryRate
           && std::abs(*entryRate - rateOf(tax)) < 1e-9;
}

// Items and deals spell the same facts with different keys (`tax_id` and `taxname` against `taxId`
// and `taxName`), so each has its own test. Both have one signature, which lets addOnce() and
// eraseTax() take either. The object check comes first since value() throws on other types.
bool isItemEntryOf(const json &entry, const json &tax)
{
    return entry.is_object()
           && sameTax(entry.value("tax_id", json()), entry.value("taxname", json()),
                      entry.value("taxpercentage", json()), tax);
}

bool isDealEntryOf(const json &entry, const json &tax)
{
    return entry.is_object()
           && sameTax(entry.value("taxId", json()), entry.value("taxName", json()),
                      entry.value("taxpercentage", json()), tax);
}

// The tax in a deal's price, or on top of it. An inclusive 15% on 115 is 115 - 115 / 1.15 = 15; an
// exclusive 15% on 100 is 15 as well, but paid in addition.
double dealTaxAmount(double price, double rate, bool inclusive)
{
    return cents(inclusive ? price - price / (1.0 + rate / 100.0) : price * rate / 100.0);
}

// The id written here makes sameTax() recognise the entry by id from then on. The type is stored
// as text in item entries, whereas dealEntryOf() stores a number.
json itemEntryOf(const json &tax)
{
    return {{"taxname", tax.value("tax_name", json())},
            {"taxpercentage", rateOf(tax)},
            {"tax_type", std::to_string(typeOf(tax))},
            {"tax_id", wholeIn(tax.value("food_shop_tax_id", json())).value_or(0)}};
}

// The amount is worked out from the deal price given now and then stored, so it is only renewed
// when the entry is built again, as renameInMenu() does.
json dealEntryOf(const json &tax, double dealPrice)
{
    return {{"taxId", wholeIn(tax.value("food_shop_tax_id", json())).value_or(0)},
            {"taxName", tax.value("tax_name", json())},
            {"taxAmount", dealTaxAmount(dealPrice, rateOf(tax), typeOf(tax) == 1)},
            {"taxpercentage", rateOf(tax)},
            {"taxType", typeOf(tax)}};
}

// A list of the seeded menu; none when the seed has no such list.
json *menuList(json &seed, const char *key)
{
    // Uses find() instead of [], so that looking for a list does not add empty keys to the seed.
    const auto menu = seed.find("menu");
    if (menu == seed.end() || !menu->is_object())
        return nullptr;
    const auto list = menu->find(key);
    return list != menu->end() && list->is_array() ? &*list : nullptr;
}

// Every item of the categories and their sub-categories, in menu order.
void visitCategoryItems(json &categories, const std::function<void(json &item)> &visit)
{
    // The array check sits here because the recursion below passes on whatever `SubCategory`
    // holds. A category's own items come before those of its sub-categories. The visitor may
    // change an item but must not add or remove items in the list being walked.
    if (!categories.is_array())
        return;
    for (json &category : categories) {
        if (!category.is_object())
            continue;
        if (auto items = category.find("ItemListWidget"); items != category.end() && items->is_array()) {
            for (json &item : *items) {
                if (item.is_object())
                    visit(item);
            }
        }
        if (auto below = category.find("SubCategory"); below != category.end())
            visitCategoryItems(*below, visit);
    }
}

void visitTaxItems(json &seed, const std::function<void(json &item)> &visit)
{
    if (json *categories = menuList(seed, "CategoryList"))
        visitCategoryItems(*categories, visit);
}

void visitTaxDeals(json &seed, const std::function<void(json &deal)> &visit)
{
    json *deals = menuList(seed, "DealList");
    if (!deals)
        return;
    for (json &deal : *deals) {
        if (deal.is_object())
            visit(deal);
    }
}

// Null also for an empty size list, so such an item is handled like one without sizes, with its
// taxes in its own list.
json *sizesOf(json &item)
{
    auto sizes = item.find("SizeListWidget");
    return sizes != item.end() && sizes->is_array() && !sizes->empty() ? &*sizes : nullptr;
}

// The writing counterpart of listIn(): creates the list, or replaces a value that is no array, so
// that the caller can append at once.
json &listAt(json &holder, const char *key)
{
    json &list = holder[key];
    if (!list.is_array())
        list = json::array();
    return list;
}

// A sized item's own taxes go onto each size, so that one size can differ.
void spreadOverSizes(json &item)
{
    json *sizes = sizesOf(item);
    json &own = listAt(item, "item_tax_list");
    if (!sizes || own.empty())
        return;
    // The item's list replaces each size's list and is not merged with it. As the counter ignores
    // the size lists while the item's own is filled, the replacement keeps what each size is
    // charged.
    for (json &size : *sizes) {
        if (size.is_object())
            size["item_tax_list"] = own;
    }
    // Emptied because a filled list on the item would still win over the sizes. It also makes a
    // second call do nothing.
    own = json::array();
}

// The list under `key`, an empty one when there is none; reads change nothing.
const json &listIn(const json &holder, const char *key)
{
    // Static, since a reference to it is returned and has to outlive the call.
    static const json none = json::array();
    const auto list = holder.find(key);
    return list != holder.end() && list->is_array() ? *list : none;
}

// The taxes the counter puts on a line of this item size.
const json &countedTaxes(const json &item, const json *size)
{
    const json &own = listIn(item, "item_tax_list");
    // Without a size the item's own list is the answer even when it is empty.
    if (!own.empty() || !size)
        return own;
    return listIn(*size, "item_tax_list");
}

// An empty list has no other type, so an untaxed record accepts an inclusive tax as well as an
// exclusive one. `typeKey` is `tax_type` for items and `taxType` for deals.
bool hasOtherType(const json &entries, const std::string &typeText, const char *typeKey)
{
    for (const json &entry : entries) {
        if (entry.is_object() && text(entry.value(typeKey, json())) != typeText)
            return true;
    }
    return false;
}

// Applying the same tax twice leaves one entry, and the one already present stays as it is, even
// if `entry` differs from it.
void addOnce(json &list, const json &tax, json entry, bool (*isEntryOf)(const json &, const json &))
{
    for (const json &present : list) {
        if (isEntryOf(present, tax))
            return;
    }
    list.push_back(std::move(entry));
}

// Removes each match, not just the first, by building a new list. An entry is tested before it is
// moved, as a moved-from value could no longer be recognised. Finding no match is not an error.
void eraseTax(json &list, const json &tax, bool (*isEntryOf)(const json &, const json &))
{
    json kept = json::array();
    for (json &entry : list) {
        if (!isEntryOf(entry, tax))
            kept.push_back(std::move(entry));
    }
    list = std::move(kept);
}

json *findItem(json &seed, const std::string &itemId)
{
    json *found = nullptr;
    // The visitor cannot end the walk early, so `!found` makes the first match win when an id
    // occurs more than once on the menu.
    visitTaxItems(seed, [&](json &item) {
        if (!found && text(item.value("ItemId", json())) == itemId)
            found = &item;
    });
    return found;
}

json *findSize(json &item, const std::string &sizeId)
{
    json *sizes = sizesOf(item);
    if (!sizes)
        return nullptr;
    for (json &size : *sizes) {
        if (size.is_object() && text(size.value("SizeId", json())) == sizeId)
            return &size;
    }
    return nullptr;
}

json *findDeal(json &seed, const std::string &dealId)
{
    json *found = nullptr;
    visitTaxDeals(seed, [&](json &deal) {
        if (!found && text(deal.value("DealId", json())) == dealId)
            found = &deal;
    });
    return found;
}

// Requests name the whole item by leaving the size empty or sending "0".
bool noSize(const std::string &sizeId)
{
    return sizeId.empty() || sizeId == "0";
}

// Puts `tax` on one size of an item, or on the whole item; false when the
// size is not the item's.
bool addToItem(json &item, const std::string &sizeId, const json &tax)
{
    // For an item without sizes only a request for the whole item fits; naming a size is refused.
    if (!sizesOf(item)) {
        if (!noSize(sizeId))
            return false;
        addOnce(listAt(item, "item_tax_list"), tax, itemEntryOf(tax), isItemEntryOf);
        return true;
    }
    // The size is looked up before anything is changed, so an unknown size leaves the item
    // untouched.
    json *size = noSize(sizeId) ? nullptr : findSize(item, sizeId);
    if (!noSize(sizeId) && !size)
        return false;
    // Say an item has its own 5% tax and the sizes S and L, and 10% is added to L. Spreading first
    // gives S and L the 5% each and empties the item's list; L then gets the 10%. Without it the
    // item's list would still win and the new entry would not count.
    spreadOverSizes(item);
    if (size) {
        addOnce(listAt(*size, "item_tax_list"), tax, itemEntryOf(tax), isItemEntryOf);
        return true;
    }
    for (json &each : *sizesOf(item))
        addOnce(listAt(each, "item_tax_list"), tax, itemEntryOf(tax), isItemEntryOf);
    return true;
}

// Mirrors addToItem(), including its rules on sizes. True means that the size fits the item, not
// that the tax was there before.
bool removeFromItem(json &item, const std::string &sizeId, const json &tax)
{
    if (!sizesOf(item)) {
        if (!noSize(sizeId))
            return false;
        eraseTax(listAt(item, "item_tax_list"), tax, isItemEntryOf);
        return true;
    }
    json *size = noSize(sizeId) ? nullptr : findSize(item, sizeId);
    if (!noSize(sizeId) && !size)
        return false;
    // Spreading first allows a tax that sat on the whole item to be taken off one size: with 5% on
    // the item, removing it from L leaves it on S.
    spreadOverSizes(item);
    if (size) {
        eraseTax(listAt(*size, "item_tax_list"), tax, isItemEntryOf);
        return true;
    }
    eraseTax(listAt(item, "item_tax_list"), tax, isItemEntryOf);
    for (json &each : *sizesOf(item))
        eraseTax(listAt(each, "item_tax_list"), tax, isItemEntryOf);
    return true;
}

double dealPriceOf(const json &deal)
{
    return numberIn(deal.value("DealPrice", json())).value_or(0);
}

// One record's prices under its taxes: inclusive ones are inside the price,
// exclusive ones come on top of it.
struct Priced {
    // The price without its inclusive taxes; exclusive ones do not change it.
    double net = 0;
    // What the customer pays: the price plus the exclusive taxes.
    double final = 0;
    json taxes = json::array();
};

Priced priced(double price, const json &entries, const char *nameKey, const char *typeKey)
{
    // Two passes are needed, because each tax is reckoned on the net price, which is known only
    // after the inclusive rates are summed. For a price of 115 with 15% inclusive and 5%
    // exclusive, net is 115 / 1.15 = 100, the taxes are 15 and 5, and the final price is 115 + 5 =
    // 120.
    double inclusiveRate = 0;
    for (const json &entry : entries) {
        if (entry.is_object() && isInclusive(text(entry.value(typeKey, json()))))
            inclusiveRate += numberIn(entry.value("taxpercentage", json())).value_or(0);
    }
    Priced out;
    out.net = price / (1.0 + inclusiveRate / 100.0);
    out.final = price;
    for (const json &entry : entries) {
        if (!entry.is_object())
            continue;
        const double rate = numberIn(entry.value("taxpercentage", json())).value_or(0);
        const std::string type = text(entry.value(typeKey, json()));
        // Each amount is rounded before it is added, so the final price agrees with the amounts
        // listed. The net price stays unrounded until after the loop, so that its rounding does
        // not carry over into them.
        const double amount = cents(out.net * rate / 100.0);
        if (!isInclusive(type))
            out.final += amount;
        out.taxes.push_back({{"tax_name", text(entry.value(nameKey, json()))},
                             {"tax_perc", rate},
                             {"tax_type", isInclusive(type) ? 1 : 0},
                             {"tax_amount", amount}});
    }
    out.net = cents(out.net);
    out.final = cents(out.final);
    return out;
}

// One row of the item list: what the counter would charge for this size, or for the whole item
// when `size` is null, and how `tax` relates to it. It only reads the menu, so listing leaves the
// taxes where they are.
json itemRecord(const json &item, const json *size, const json &tax, const std::string &currentType)
{
    const json &taxes = countedTaxes(item, size);
    // A size brings its own price; the item's price counts only when there is no size.
    const double price = numberIn((size ? *size : item).value("Price", json())).value_or(0);
    bool isTax = false;
    for (const json &entry : taxes)
        isTax = isTax || isItemEntryOf(entry, tax);
    const Priced prices = priced(price, taxes, "taxname", "tax_type");
    json record = json::object();
    // The id is left out when it is no whole number, instead of being sent as 0; the same goes for
    // the size id.
    if (const std::optional<long long> id = wholeIn(item.value("ItemId", json())))
        record["item_id"] = *id;
    record["item_name"] = text(item.value("ItemName", json()));
    record["item_price"] = price;
    if (size) {
        if (const std::optional<long long> sizeId = wholeIn(size->value("SizeId", json())))
            record["item_size_id"] = *sizeId;
    }
    record["size_name"] = size ? text(size->value("SizeName", json())) : std::string();
    record["net_price"] = prices.net;
    record["final_amount"] = prices.final;
    record["is_tax"] = isTax;
    // Measured against the type the request gave, which need not be the type of `tax`.
    record["is_diffrent_tax"] = hasOtherType(taxes, currentType, "tax_type");
    // The first entry stands for the whole record. An untaxed record gets no `tax_type` key, which
    // tells it from an exclusive one with 0.
    if (!taxes.empty())
        record["tax_type"] = isInclusive(text(taxes.front().value("tax_type", json()))) ? 1 : 0;
    record["tax_list"] = prices.taxes;
    return record;
}

// The deal counterpart of itemRecord(). A deal has a single tax list and no sizes, and its id
// falls back to 0 when it cannot be read.
json dealRecord(const json &deal, const json &tax, const std::string &currentType)
{
    const json &taxes = listIn(deal, "tax_list");
    const double price = dealPriceOf(deal);
    bool isTax = false;
    for (const json &entry : taxes)
        isTax = isTax || isDealEntryOf(entry, tax);
    const Priced prices = priced(price, taxes, "taxName", "taxType");
    json record = json::object();
    record["deal_id"] = wholeIn(deal.value("DealId", json())).value_or(0);
    record["deal_name"] = text(deal.value("DealName", json()));
    record["deal_price"] = price;
    record["is_tax"] = isTax;
    record["is_diffrent_tax"] = hasOtherType(taxes, currentType, "taxType");
    if (!taxes.empty())
        record["tax_type"] = isInclusive(text(taxes.front().value("taxType", json()))) ? 1 : 0;
    record["net_price"] = prices.net;
    record["final_amount"] = prices.final;
    record["tax_list"] = prices.taxes;
    return record;
}

// Looks at the item's own list and at the size lists alike, also where the counter would not use
// the latter, so a tax counts as applied wherever an entry of it remains.
bool isApplied(json &seed, const json &tax)
{
    bool applied = false;
    const auto check = [&](const json &entries, bool (*isEntryOf)(const json &, const json &)) {
        if (!entries.is_array())
            return;
        for (const json &entry : entries)
            applied = applied || isEntryOf(entry, tax);
    };
    visitTaxItems(seed, [&](json &item) {
        // value() returns null for an absent list, which `check` skips; the menu is not changed by
        // asking.
        check(item.value("item_tax_list", json()), isItemEntryOf);
        if (json *sizes = sizesOf(item)) {
            for (const json &size : *sizes) {
                if (size.is_object())
                    check(size.value("item_tax_list", json()), isItemEntryOf);
            }
        }
    });
    visitTaxDeals(seed, [&](json &deal) { check(deal.value("tax_list", json()), isDealEntryOf); });
    return applied;
}

// An edited store tax: the menu's entries of it take its new name, rate and type.
void renameInMenu(json &seed, const json &before, const json &after)
{
    // Matching uses the tax as it was before the edit, since entries without an id are known only
    // by the old name and rate. The rewritten entry carries the id, so later edits find it by
    // that.
    const auto rewriteItems = [&](json &entries) {
        if (!entries.is_array())
            return;
        for (json &entry : entries) {
            if (isItemEntryOf(entry, before))
                entry = itemEntryOf(after);
        }
    };
    visitTaxItems(seed, [&](json &item) {
        if (item.contains("item_tax_list"))
            rewriteItems(item["item_tax_list"]);
        if (json *sizes = sizesOf(item)) {
            for (json &size : *sizes) {
                if (size.is_object() && size.contains("item_tax_list"))
                    rewriteItems(size["item_tax_list"]);
            }
        }
    });
    visitTaxDeals(seed, [&](json &deal) {
        if (!deal.contains("tax_list") || !deal["tax_list"].is_array())
            return;
        for (json &entry : deal["tax_list"]) {
            // Rebuilding the entry also renews its amount: on a deal price of 100, a change from
            // 5% to 10% exclusive turns 5 into 10.
            if (isDealEntryOf(entry, before))
                entry = dealEntryOf(after, dealPriceOf(deal));
        }
    });
}

std::string taxTrimmed(const std::string &value)
{
    // Text of nothing but blanks gives an empty result, which the callers refuse. For "  VAT " the
    // first kept position is 2 and the last is 4, so 4 - 2 + 1 = 3 characters are taken.
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// Finds the store tax a request names, after its shop when `checkShop`; the
// refusal text when either is unknown, nullptr when `tax` is set.
const char *refusalForTax(json &seed, const QHttpServerRequest &request, bool checkShop, json *&tax)
{
    // When the shop is refused, `tax` is left as the caller set it, so it must be used only after
    // a null return.
    if (checkShop && !isTaxShop(seed, queryValue(request, "shop_id")))
        return "Unknown shop";
    tax = storeTax(seed, queryValue(request, "tax_id"));
    return tax ? nullptr : "Tax not found";
}

}   // namespace

void BackendStub::registerTaxRoutes()
{
    const QString main = QStringLiteral("/api/TaxMaster/");
    const QString admin = QStringLiteral("/api/TablorixWD/");
    using Method = QHttpServerRequest::Method;
    // Two paths served by one handler that a flag tells apart, true first.
    const auto routePair = [this, &main](const char *onPath, const char *offPath, auto handler) {
        // Each route keeps its own copy of the handler, because the local lambdas are gone once
        // this function returns. The handlers still refer to the stub by `this`, so it has to
        // outlive them.
        route(main + QLatin1String(onPath), Method::Get,
              [handler](const QHttpServerRequest &request) { return handler(request, true); });
        route(main + QLatin1String(offPath), Method::Get,
              [handler](const QHttpServerRequest &request) { return handler(request, false); });
    };

    route(main + QStringLiteral("GetAllStoreTax"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isTaxShop(m_seed, queryValue(request, "shop_id")))
            return reply(taxRefusal("Unknown shop"));
        return reply(taxOk(taxState(m_seed)["store_taxes"]));
    });
    // Adding (id 0) and editing are one request; a name that another tax
    // has is refused with a message the add dialog recognises.
    route(main + QStringLiteral("SaveStoreTax"), Method::Post, [this](const QHttpServerRequest &request) {
        // The request spells its keys differently from the stored tax (`tax_Name` against
        // `tax_name`, `food_Shop_Tax_Id` against `food_shop_tax_id`), so the fields are mapped one
        // by one.
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object())
            return reply(taxRefusal("Invalid request"));
        if (!isTaxShop(m_seed, text(body.value("shop_Id", json()))))
            return reply(taxRefusal("Unknown shop"));
        const std::string name = taxTrimmed(text(body.value("tax_Name", json())));
        const std::optional<double> rate = numberIn(body.value("tax_Percentage", json()));
        const std::optional<long long> type = wholeIn(body.value("tax_type", json()));
        // Rates run from 0 up to but not including 100, and the type must be 0 or 1. The `!rate`
        // and `!type` tests have to stand before the values are read.
        if (name.empty() || !rate || *rate < 0 || *rate >= 100 || !type || (*type != 0 && *type != 1))
            return reply(taxRefusal("Invalid tax"));
        // An absent or unreadable id becomes 0, so such a request adds a tax.
        const long long id = wholeIn(body.value("food_Shop_Tax_Id", json())).value_or(0);
        json &taxes = taxState(m_seed)["store_taxes"];
        // The tax being edited is passed over, so it may keep its name or change only the case of
        // it. For a new tax the id is 0, and the ids given out below start at 1.
        for (const json &tax : taxes) {
            if (storeTaxIdOf(tax) != std::to_string(id)
                && stubroutes::lowered(text(tax.value("tax_name", json()))) == stubroutes::lowered(name))
                return reply(taxRefusal("Tax already exist"));
        }
        // Active unless the request says false as a JSON boolean; other types are taken as true.
        const bool active =
            !body.contains("is_Active") || !body["is_Active"].is_boolean() || body["is_Active"].get<bool>();
        if (id == 0) {
            // One above the highest id, so never 0, which is reserved for adding.
            long long next = 1;
            for (const json &tax : taxes)
                next = std::max(next, wholeIn(tax.value("food_shop_tax_id", json())).value_or(0) + 1);
            taxes.push_back({{"food_shop_tax_id", next},
                             {"food_country_tax_id", text(body.value("food_Country_Tax_Id", json()))},
                             {"shop_id", wholeIn(body.value("shop_Id", json())).value_or(0)},
                             {"tax_name", name},
                             {"tax_percentage", *rate},
                             {"is_active", active},
                             {"tax_type", *type}});
            return reply(taxOk(nullptr, "Tax saved successfully"));
        }
        json *tax = storeTax(m_seed, std::to_string(id));
        if (!tax)
            return reply(taxRefusal("Tax not found"));
        // A copy, as the stored tax is overwritten in place next and renameInMenu() needs the old
        // name and rate.
        const json before = *tax;
        (*tax)["tax_name"] = name;
        (*tax)["tax_percentage"] = *rate;
        (*tax)["is_active"] = active;
        (*tax)["tax_type"] = *type;
        renameInMenu(m_seed, before, *tax);
        return reply(taxOk(nullptr, "Tax updated successfully"));
    });
    route(main + QStringLiteral("DeleteStoreTax"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::string taxId = queryValue(request, "tax_id");
        json *tax = storeTax(m_seed, taxId);
        if (!tax)
            return reply(taxRefusal("Tax not found"));
        // The back office asks first; a tax still on the menu stays.
        if (isApplied(m_seed, *tax))
            return reply(taxRefusal("Tax is applied to items and cannot be deleted"));
        // The list is rebuilt without the tax, after which `tax` no longer points at it and must
        // not be used.
        json &taxes = taxState(m_seed)["store_taxes"];
        json kept = json::array();
        for (json &each : taxes) {
            if (storeTaxIdOf(each) != taxId)
                kept.push_back(std::move(each));
        }
        taxes = std::move(kept);
        return reply(taxOk(nullptr, "Tax deleted successfully"));
    });
    route(admin + QStringLiteral("checktaxisapply"), Method::Get, [this](const QHttpServerRequest &request) {
        json *tax = nullptr;
        if (const char *refusal = refusalForTax(m_seed, request, false, tax))
            return reply(taxRefusal(refusal));
        // The answer is the text "TRUE" or "FALSE", not a JSON boolean.
        return reply(taxOk(isApplied(m_seed, *tax) ? "TRUE" : "FALSE"));
    });
    // The type travels as the JSON text of a list, as the admin API sends it.
    route(admin + QStringLiteral("getTaxType"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isTaxShop(m_seed, queryValue(request, "shop_id")))
            return reply(taxRefusal("Unknown shop"));
        const std::optional<long long> type = wholeIn(taxState(m_seed).value("store_tax_type", json()));
        // With no type set, `data` is empty text and not an empty list, so it remains text in both
        // cases.
        if (!type)
            return reply(taxOk(""));
        return reply(taxOk(json::array({{{"tax_type", *type}}}).dump()));
    });

    const auto listRoute = [this](const QHttpServerRequest &request, bool items) {
        json *tax = nullptr;
        if (const char *refusal = refusalForTax(m_seed, request, true, tax))
            return reply(taxRefusal(refusal));
        // The caller may state which type it is working with; otherwise the tax's own type is used
        // to mark records that have a different one.
        std::string currentType = queryValue(request, "current_tax_type");
        if (currentType.empty())
            currentType = std::to_string(typeOf(*tax));
        json records = json::array();
        if (!items) {
            visitTaxDeals(m_seed, [&](json &deal) { records.push_back(dealRecord(deal, *tax, currentType)); });
            return reply(taxOk({{"deal_list", records}}));
        }
        // One record per size, so an item with three sizes gives three rows and an item without
        // sizes gives one.
        visitTaxItems(m_seed, [&](json &item) {
            if (json *sizes = sizesOf(item)) {
                for (json &size : *sizes) {
                    if (size.is_object())
                        records.push_back(itemRecord(item, &size, *tax, currentType));
                }
            } else {
                records.push_back(itemRecord(item, nullptr, *tax, currentType));
            }
        });
        return reply(taxOk({{"item_list", records}}));
    };
    routePair("GetItemListForTax", "GetDealListForTax", listRoute);

    // One item size (or a whole item without sizes).
    const auto itemRoute = [this](const QHttpServerRequest &request, bool apply) {
        json *tax = nullptr;
        // `apply` also decides whether the shop is checked: applying needs the seeded shop,
        // removing goes by the tax id alone.
        if (const char *refusal = refusalForTax(m_seed, request, apply, tax))
            return reply(taxRefusal(refusal));
        json *item = findItem(m_seed, queryValue(request, "item_id"));
        if (!item)
            return reply(taxRefusal("Item not found"));
        // The two paths name the size parameter differently.
        const std::string sizeId = queryValue(request, apply ? "item_size_id" : "size_id");
        const bool done = apply ? addToItem(*item, sizeId, *tax) : removeFromItem(*item, sizeId, *tax);
        if (!done)
            return reply(taxRefusal("Size not found"));
        return reply(taxOk(nullptr, apply ? "Tax applied successfully" : "Tax removed successfully"));
    };
    routePair("AddTaxWithTaxID", "DeleteTaxDetailsWithSize", itemRoute);

    const auto dealRoute = [this](const QHttpServerRequest &request, bool apply) {
        json *tax = nullptr;
        if (const char *refusal = refusalForTax(m_seed, request, apply, tax))
            return reply(taxRefusal(refusal));
        json *deal = findDeal(m_seed, queryValue(request, "deal_id"));
        if (!deal)
            return reply(taxRefusal("Deal not found"));
        // The list is created when the deal has none, since addOnce() and eraseTax() work on an
        // existing array. Removing a tax that is not there still succeeds.
        json &entries = listAt(*deal, "tax_list");
        if (apply)
            addOnce(entries, *tax, dealEntryOf(*tax, dealPriceOf(*deal)), isDealEntryOf);
        else
            eraseTax(entries, *tax, isDealEntryOf);
        return reply(taxOk(nullptr, apply ? "Tax applied successfully" : "Tax removed successfully"));
    };
    routePair("AddTaxWithDealID", "DeleteTaxDetailsWithDeal", dealRoute);

    // Everything at once; a record that carries a tax of the other type is
    // left as it is, as the back office leaves it on single records.
    const auto allItemsRoute = [this](const QHttpServerRequest &request, bool apply) {
        json *tax = nullptr;
        if (const char *refusal = refusalForTax(m_seed, request, true, tax))
            return reply(taxRefusal(refusal));
        const std::string type = std::to_string(typeOf(*tax));
        int changed = 0;
        visitTaxItems(m_seed, [&](json &item) {
            // Taxes move from the item to its sizes first, so each size is judged and changed by
            // itself: one size may take the tax while another is passed over.
            spreadOverSizes(item);
            const auto change = [&](json &holder) {
                json &entries = listAt(holder, "item_tax_list");
                // Removal ignores the type test, as it takes away only entries of this very tax.
                // Applying skips a holder with a tax of the other type, so inclusive and exclusive
                // taxes are not mixed here.
                if (!apply) {
                    eraseTax(entries, *tax, isItemEntryOf);
                } else if (!hasOtherType(entries, type, "tax_type")) {
                    addOnce(entries, *tax, itemEntryOf(*tax), isItemEntryOf);
                    // Counts the records that admit this tax, those that already had it included,
                    // since addOnce() does not report whether it added anything.
                    ++changed;
                }
            };
            if (json *sizes = sizesOf(item)) {
                for (json &size : *sizes) {
                    if (size.is_object())
                        change(size);
                }
            } else {
                change(item);
            }
        });
        return reply(taxOk(changed, apply ? "Tax applied on all items" : "Tax removed from all items"));
    };
    routePair("ApplyTaxOnAllItems", "RemoveTaxOnAllItems", allItemsRoute);

    const auto allDealsRoute = [this](const QHttpServerRequest &request, bool apply) {
        json *tax = nullptr;
        if (const char *refusal = refusalForTax(m_seed, request, true, tax))
            return reply(taxRefusal(refusal));
        const std::string type = std::to_string(typeOf(*tax));
        int changed = 0;
        visitTaxDeals(m_seed, [&](json &deal) {
            json &entries = listAt(deal, "tax_list");
            if (!apply) {
                // As with items, the type test guards only the adding. A deal has one list, so
                // nothing needs to be spread first.
                eraseTax(entries, *tax, isDealEntryOf);
            } else if (!hasOtherType(entries, type, "taxType")) {
                addOnce(entries, *tax, dealEntryOf(*tax, dealPriceOf(deal)), isDealEntryOf);
                ++changed;
            }
        });
        return reply(taxOk(changed, apply ? "Tax applied on all deals" : "Tax removed from all deals"));
    };
    routePair("ApplyTaxOnAllDeals", "RemoveTaxOnAllDeals", allDealsRoute);

    route(main + QStringLiteral("GetTaxRegistrationNo"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isTaxShop(m_seed, queryValue(request, "shop_id")))
            return reply(taxRefusal("Unknown shop"));
        return reply(taxOk(taxState(m_seed)["registrations"]));
    });
    // One number per label: saving a label again replaces its number.
    route(
        main + QStringLiteral("SaveTaxRegistrationNoWithName"), Method::Get, [this](const QHttpServerRequest &request) {
            if (!isTaxShop(m_seed, queryValue(request, "shop_id")))
                return reply(taxRefusal("Unknown shop"));
            // Both values are trimmed before the check, so blanks alone are refused and a label
            // with stray spaces still finds its entry.
            const std::string label = taxTrimmed(queryValue(request, "tax_label"));
            const std::string number = taxTrimmed(queryValue(request, "tax_no"));
            if (label.empty() || number.empty())
                return reply(taxRefusal("Enter the tax label and number"));
            json &registrations = taxState(m_seed)["registrations"];
            bool replaced = false;
            for (json &registration : registrations) {
                // Labels match without regard to case: saving "vat" renews the number of "VAT",
                // and the stored spelling of the label stays.
                if (stubroutes::lowered(text(registration.value("tax_label", json()))) == stubroutes::lowered(label)) {
                    registration["tax_reg_no"] = number;
                    replaced = true;
                }
            }
            if (!replaced)
                registrations.push_back({{"tax_label", label}, {"tax_reg_no", number}});
            // The shop details carry the number printed on bills.
            if (auto details = m_seed.find("shop_details");
                details != m_seed.end() && details->is_object()
                && stubroutes::lowered(text(details->value("tax_label", json()))) == stubroutes::lowered(label))
                (*details)["tax_no"] = number;
            return reply(taxOk(nullptr, "Tax registration number saved successfully"));
        });
}
