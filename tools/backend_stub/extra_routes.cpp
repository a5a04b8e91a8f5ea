// The extras master: extra categories with their extras, each sold at one
// price or per size. The master is kept in the seed for the run; after every
// change the menu's copies of its categories (on the items they are assigned
// to) are written anew from it, so the counter's next menu download shows it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Shapes the body for saves, deletes and refusals; the outcome travels in "success", so a refusal
// is told apart by that flag and not by the status code alone.
json answer(bool success, const std::string &message)
{
    return {{"success", success}, {"message", message}};
}

// Takes a JSON integer or a text that is a number to its very end, so 12 and "12" both give 12,
// while "12a", "" and 3.5 give nothing. Query values are text, which is why handlers wrap them in
// json and pass them through here too.
std::optional<long long> wholeOf(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        char *end = nullptr;
        const long long read = std::strtoll(digits.c_str(), &end, 10);
        // strtoll leaves `end` at the first character it could not use, so only a text read to its
        // terminator counts. The check for empty text is needed because there `end` also points at
        // a terminator.
        if (!digits.empty() && end && *end == '\0')
            return read;
    }
    return std::nullopt;
}

// Like wholeOf, but for fractions. Text must be finite and not negative, which keeps out "nan",
// "inf" and "-1"; a JSON number comes back as it stands, sign included.
std::optional<double> priceOf(const json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        char *end = nullptr;
        const double read = std::strtod(digits.c_str(), &end);
        if (!digits.empty() && end && *end == '\0' && std::isfinite(read) && read >= 0)
            return read;
    }
    return std::nullopt;
}

// Text of blanks alone becomes empty, which the callers take as a missing name. For " ab " the
// first kept index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are copied.
std::string trimmed(std::string value)
{
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// Compares without regard to case or outer blanks, so a kept " Sauces" matches "sauces". Only
// `value` is trimmed here, so `name` must arrive trimmed.
bool sameName(const json &value, const std::string &name)
{
    return stubroutes::lowered(trimmed(text(value))) == stubroutes::lowered(name);
}

// Returns a live reference into the seed, so changes through it last for the run. A missing or
// wrongly typed master or list is replaced by an empty one first, so callers can loop and append
// without checks of their own.
json &categoriesOf(json &seed)
{
    json &master = seed["extra_master"];
    if (!master.is_object())
        master = json::object();
    json &categories = master["categories"];
    if (!categories.is_array())
        categories = json::array();
    return categories;
}

// The pointer leads into the categories array and holds only until that array grows or shrinks.
// Callers pass 0 for an id they could not read; nextId starts at 1, so 0 can match only a record
// that has no id.
json *categoryById(json &seed, long long id)
{
    for (json &category : categoriesOf(seed))
        if (category.value("custom_cat_id", 0LL) == id)
            return &category;
    return nullptr;
}

// The extra with that id and the category holding it.
std::pair<json *, json *> extraById(json &seed, long long id)
{
    // The extra's id alone is enough, since nextId numbers extras across the categories and not
    // within one. A category without the list gains a null member here, over which the inner loop
    // runs zero times.
    for (json &category : categoriesOf(seed))
        for (json &extra : category["extraCategoryOptionList"])
            if (extra.value("ingredient_id", 0LL) == id)
                return {&extra, &category};
    return {nullptr, nullptr};
}

// One above the highest id in use, or 1 for an empty master. With categories 3 and 7 and extras up
// to 12, a new category gets 8 and a new extra 13.
long long nextId(json &seed, bool extras)
{
    long long highest = 0;
    for (json &category : categoriesOf(seed)) {
        // Category ids count for a new extra as well, so its id is above those of the categories
        // too.
        highest = std::max(highest, category.value("custom_cat_id", 0LL));
        if (extras)
            for (json &extra : category["extraCategoryOptionList"])
                highest = std::max(highest, extra.value("ingredient_id", 0LL));
    }
    return highest + 1;
}

// Sizes are the variant masters, the ones the counter menu's sizes carry.
std::string sizeName(json &seed, long long sizeId)
{
    // value() hands back a copy, which the reference keeps alive until the function ends. An empty
    // result means that the size is unknown or has no name, and readSizes refuses both.
    const json &masters = seed.value("menu_masters", json::object());
    for (const json &size : masters.value("variants", json::array()))
        if (size.value("id", 0LL) == sizeId)
            return size.value("size_name", "");
    return {};
}

// The size rows of a posted extra, or the reason they cannot be kept.
std::optional<std::string> readSizes(json &seed, const json &list, const char *idKey, json &rows, long long &nextRow)
{
    // Clearing the rows first makes a missing list mean "no sizes" rather than an error. An empty
    // optional is the good outcome here; a text is the refusal, and `rows` may then be half
    // filled.
    rows = json::array();
    if (list.is_null())
        return std::nullopt;
    if (!list.is_array())
        return "The size list is not a list";
    for (const json &entry : list) {
        // The key of the size id is a parameter because adding and editing post it under different
        // names.
        const std::optional<long long> sizeId = wholeOf(entry.value(idKey, json()));
        const std::optional<double> price = priceOf(entry.value("price", json()));
        if (!sizeId || !price)
            return "Every size needs a size id and a price";
        const std::string name = sizeName(seed, *sizeId);
        if (name.empty())
            return "Unknown size " + std::to_string(*sizeId);
        // A posted row id above 0 is kept, so an edited size stays the same row. Others draw from
        // the caller's counter: with nextRow at 5, two new sizes become rows 5 and 6.
        long long rowId = wholeOf(entry.value("item_ingredient_size_id", json())).value_or(0);
        if (rowId <= 0)
            rowId = nextRow++;
        // The name comes from the variant master and not from the post. The row is built afresh,
        // so it starts active and not sold out whatever the post said about those two fields.
        rows.push_back({{"item_ingredient_size_id", rowId},
                        {"size_id", *sizeId},
                        {"size_name", name},
                        {"price", *price},
                        {"status", 1},
                        {"sold_out_flag", 0}});
    }
    return std::nullopt;
}

// Row ids are unique over the extras of the whole master, so the search goes through each of them.
// The result is only a starting point; readSizes counts on from it for the rows of one post.
long long nextSizeRow(json &seed)
{
    long long highest = 0;
    for (json &category : categoriesOf(seed))
        for (json &extra : category["extraCategoryOptionList"])
            for (json &row : extra["extraCategoryOptionSizeList"])
                highest = std::max(highest, row.value("item_ingredient_size_id", 0LL));
    return highest + 1;
}

// An extra as the counter's menu carries it.
json menuIngredient(const json &extra)
{
    json ingredient = {{"IngredientId", extra.value("ingredient_id", 0LL)},
                       {"IngredientName", extra.value("ingredient_name", "")},
                       {"Price", extra.value("price", 0.0)}};
    const json &rows = extra.value("extraCategoryOptionSizeList", json::array());
    // Both the flag and at least one row are needed, otherwise the extra goes out at its single
    // price.
    if (extra.value("is_size", 0) == 1 && !rows.empty()) {
        // The master keeps 0.0 as the price of an extra sold per size, so the first size's price
        // stands in for it: with sizes at 1.5 and 2.0 the menu shows 1.5.
        ingredient["Price"] = rows.front().value("price", 0.0);
        ingredient["IsSizeAvalilable"] = 1;
        json sizes = json::array();
        for (const json &row : rows)
            sizes.push_back({{"SizeId", row.value("size_id", 0LL)},
                             {"SizeName", row.value("size_name", "")},
                             {"Price", row.value("price", 0.0)}});
        ingredient["FoodSubTypeList"] = std::move(sizes);
    }
    ingredient["status"] = extra.value("status", 1);
    ingredient["sold_out_flag"] = extra.value("sold_out_flag", 0);
    return ingredient;
}

// Walks the menu depth first and calls `visit` on the entries of each customization list it meets,
// however deep the list lies. The visitor may change an entry in place but must not add or remove
// entries of the list being walked.
void visitCustomizations(json &node, const std::function<void(json &)> &visit)
{
    if (node.is_object()) {
        if (auto list = node.find("FoodItemCustomizationwidgetList"); list != node.end() && list->is_array())
            for (json &customization : *list)
                visit(customization);
        // The list just handled is skipped, so its entries are visited once and nothing inside
        // them is searched. Plain values match neither branch and end the recursion.
        for (auto &[key, value] : node.items())
            if (key != "FoodItemCustomizationwidgetList")
                visitCustomizations(value, visit);
    } else if (node.is_array()) {
        for (json &element : node)
            visitCustomizations(element, visit);
    }
}

bool isAssigned(json &seed, long long categoryId)
{
    // The walk has no early stop, so the flag must hold a hit once found; the || keeps later
    // entries from clearing it.
    bool assigned = false;
    visitCustomizations(seed["menu"], [&](json &customization) {
        assigned = assigned || customization.value("CustomCatId", 0LL) == categoryId;
    });
    return assigned;
}

}   // namespace

// Rebuilds the lists whole instead of patching them, so running it twice gives the same menu. It
// has to follow each change of a name, price, status or sold-out flag in the master, or the menu
// goes on showing the old one.
void BackendStub::syncMenuExtras()
{
    visitCustomizations(m_seed["menu"], [this](json &customization) {
        json *category = categoryById(m_seed, customization.value("CustomCatId", 0LL));
        // A customization whose category is not in the master keeps the extras it came with.
        if (!category)
            return;
        customization["CustomCatName"] = category->value("custom_cat_name", "");
        // An item given only some extras of the category keeps to those.
        std::set<long long> chosen;
        if (const auto ids = customization.find("ingredient_ids_assign");
            ids != customization.end() && ids->is_string()) {
            // Parts that are no positive number are dropped, since toLongLong gives 0 for them:
            // "4, 7,,x" leaves 4 and 7.
            for (const QString &id : QString::fromStdString(ids->get<std::string>()).split(QLatin1Char(',')))
                if (const long long value = id.trimmed().toLongLong(); value > 0)
                    chosen.insert(value);
        }
        json ingredients = json::array();
        // A switched-off category leaves an empty list on the item. The assignment itself stays,
        // so switching it on again brings the extras back. A missing status counts as on.
        if (category->value("status", 1) == 1)
            for (const json &extra : (*category)["extraCategoryOptionList"])
                if (extra.value("status", 1) == 1
                    && (chosen.empty() || chosen.count(extra.value("ingredient_id", 0LL))))
                    ingredients.push_back(menuIngredient(extra));
        customization["ingredientwidgetList"] = std::move(ingredients);
    });
}

void BackendStub::registerExtraRoutes()
{
    using Method = QHttpServerRequest::Method;
    const QString menuBase = QStringLiteral("/api/MenuMaster/");
    // Brings the seeded menu into line with the master before the first download, so the seed must
    // be loaded before this is called.
    syncMenuExtras();

    route(QStringLiteral("/api/BulkEdit/GetExtraWithOptionWithSoldOut"), Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shop = queryValue(request, "ShopId");
              // A wrong or missing shop gets an empty list with "success" true, not a refusal.
              if (shop.empty() || shop != m_seed.value("shop", json::object()).value("shop_id", ""))
                  return reply({{"success", true}, {"message", "No extras"}, {"data", json::array()}});
              // "data" is an array of one object, whose "extraCategoryList" holds the whole
              // master, switched-off categories and extras included.
              return reply({{"success", true},
                            {"message", "Success"},
                            {"data", json::array({{{"extraCategoryList", categoriesOf(m_seed)}}})}});
          });

    route(menuBase + QStringLiteral("AddExtraCategory"), Method::Post, [this](const QHttpServerRequest &request) {
        const json body = stubroutes::jsonBody(request);
        // This must come first, because value() throws on JSON that is not an object. Of the
        // refusals here, only this one is given the status 400.
        if (!body.is_object())
            return reply(answer(false, "The category is not a JSON object"),
                         QHttpServerResponse::StatusCode::BadRequest);
        const std::string name = trimmed(text(body.value("custom_cat_name", json())));
        if (name.empty())
            return reply(answer(false, "The category name is empty"));
        const std::optional<long long> id = wholeOf(body.value("custom_cat_id", json()));
        // The category's own id is passed over, so it can be saved under its present name or with
        // other capitals. A new category has no id and is compared with the others as id 0.
        for (const json &category : categoriesOf(m_seed))
            if (category.value("custom_cat_id", 0LL) != id.value_or(0)
                && sameName(category.value("custom_cat_name", json()), name))
                return reply(answer(false, "Extra category already available"));
        // An id other than 0 means renaming; a missing, unreadable or zero id falls through to
        // adding.
        if (id && *id != 0) {
            json *category = categoryById(m_seed, *id);
            if (!category)
                return reply(answer(false, "Extra category not found"));
            (*category)["custom_cat_name"] = name;
            // The items carry a copy of the category's name, which this refreshes.
            syncMenuExtras();
            return reply(answer(true, "Extra category updated successfully"));
        }
        categoriesOf(m_seed).push_back({{"custom_cat_id", nextId(m_seed, false)},
                                        {"custom_cat_name", name},
                                        {"status", 1},
                                        {"extraCategoryOptionList", json::array()}});
        return reply(answer(true, "Extra category added successfully"));
    });

    route(menuBase + QStringLiteral("DeleteExtraCategory"), Method::Get, [this](const QHttpServerRequest &request) {
        const long long id = wholeOf(json(queryValue(request, "cat_Id"))).value_or(0);
        json *category = categoryById(m_seed, id);
        if (!category)
            return reply(answer(false, "Extra category not found"));
        // The two refusals keep extras from vanishing with their category and items from pointing
        // at a category that is gone. As no item can hold the category after them, the menu needs
        // no sync below.
        if (!(*category)["extraCategoryOptionList"].empty())
            return reply(answer(false, "Please remove the extras of this category first"));
        if (isAssigned(m_seed, id))
            return reply(answer(false, "This extra category is assigned to items"));
        json &categories = categoriesOf(m_seed);
        // The array lies in one block, so the distance from its first element is the index: the
        // third category gives 2. After the erase `category` no longer points at the deleted
        // record and must not be used.
        categories.erase(categories.begin() + (category - &categories[0]));
        return reply(answer(true, "Extra category deleted successfully"));
    });

    route(menuBase + QStringLiteral("DeleteExtraCategoryItem"), Method::Get, [this](const QHttpServerRequest &request) {
        const long long id = wholeOf(json(queryValue(request, "ing_Id"))).value_or(0);
        auto [extra, category] = extraById(m_seed, id);
        if (!extra)
            return reply(answer(false, "Extra not found"));
        json &extras = (*category)["extraCategoryOptionList"];
        // The index comes from the distance to the first extra, which exists because one was
        // found. `extra` is spent after this.
        extras.erase(extras.begin() + (extra - &extras[0]));
        syncMenuExtras();
        return reply(answer(true, "Extra deleted successfully"));
    });

    // Adding and editing an extra share the checks of its fields.
    const auto keep = [this](const json &body, json *existing, json *category) -> QHttpServerResponse {
        const std::string name = trimmed(text(body.value("ingredient_name", json())));
        if (name.empty())
            return reply(answer(false, "The extra name is empty"));
        // The extra being edited is told apart by its address, so it does not clash with itself;
        // when adding, `existing` is null and each extra is compared. The same name may stand in
        // another category.
        for (const json &other : (*category)["extraCategoryOptionList"])
            if (&other != existing && sameName(other.value("ingredient_name", json()), name))
                return reply(answer(false, "Extra already available in this category"));
        // Adding and editing post different field names: "is_size_available" and "ItemSizeList"
        // with "Size_ID" when adding, "is_size" and "extraCategoryOptionSizeList" with "size_id"
        // when editing.
        const bool sized = wholeOf(body.value(existing ? "is_size" : "is_size_available", json())).value_or(0) == 1;
        const std::optional<double> price = body.value("price", json()).is_number()
                                                ? std::optional<double>(body["price"].get<double>())
                                                : priceOf(body.value("price", json()));
        // priceOf lets a negative JSON number through, so the sign is tested here for both forms.
        // A price is required even for an extra sold per size, where it is not kept.
        if (!price || *price < 0)
            return reply(answer(false, "The price is not a number"));
        json rows;
        long long nextRow = nextSizeRow(m_seed);
        // The size list is checked even when the extra has one price, so a bad list refuses the
        // save in either case.
        if (const auto problem =
                readSizes(m_seed, body.value(existing ? "extraCategoryOptionSizeList" : "ItemSizeList", json()),
                          existing ? "size_id" : "Size_ID", rows, nextRow))
            return reply(answer(false, *problem));
        if (sized && rows.empty())
            return reply(answer(false, "An extra priced per size needs a size"));
        // Editing starts from a copy, so fields not set below, such as "ingredient_id" and
        // "sold_out_flag", survive. The master itself is first changed when the finished extra is
        // put in.
        json extra = existing ? *existing : json::object();
        if (!existing)
            extra["ingredient_id"] = nextId(m_seed, true);
        extra["ingredient_name"] = name;
        extra["is_size"] = sized ? 1 : 0;
        // A missing value counts as 1 and anything other than 1 as 0: no field gives 1, "0" gives
        // 0 and 2 gives 0. The status below works the same way.
        extra["is_veg"] = wholeOf(body.value("is_veg", json())).value_or(1) == 1 ? 1 : 0;
        extra["status"] = wholeOf(body.value("status", json())).value_or(1) == 1 ? 1 : 0;
        // Only one of the two ways of pricing is kept: a sized extra stores 0.0 and its rows,
        // another its price and no rows. Switching an extra to one price therefore drops its
        // sizes.
        extra["price"] = sized ? 0.0 : *price;
        if (!existing)
            extra["sold_out_flag"] = 0;
        extra["extraCategoryOptionSizeList"] = sized ? rows : json::array();
        if (existing)
            *existing = std::move(extra);
        else
            (*category)["extraCategoryOptionList"].push_back(std::move(extra));
        // Comes after the push, which may move the extras in memory; the sync looks them up
        // afresh, so old pointers do no harm.
        syncMenuExtras();
        return reply(answer(true, existing ? "Extra updated successfully" : "Extra added successfully"));
    };

    // The handler holds its own copy of `keep`, because the local one is gone by the time a
    // request arrives.
    route(menuBase + QStringLiteral("AddExtraCategoryItem"), Method::Post,
          [this, keep](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return reply(answer(false, "The extra is not a JSON object"),
                               QHttpServerResponse::StatusCode::BadRequest);
              json *category = categoryById(m_seed, wholeOf(body.value("ingredient_category_id", json())).value_or(0));
              if (!category)
                  return reply(answer(false, "Extra category not found"));
              // The null pointer is what tells `keep` to add rather than edit.
              return keep(body, nullptr, category);
          });

    route(menuBase + QStringLiteral("UpdateExtraOption"), Method::Post,
          [this, keep](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return reply(answer(false, "The extra is not a JSON object"),
                               QHttpServerResponse::StatusCode::BadRequest);
              // The category is the one the extra is found in, so a category id in the post is
              // ignored and an edit cannot move the extra.
              auto [extra, category] = extraById(m_seed, wholeOf(body.value("ingredient_id", json())).value_or(0));
              if (!extra)
                  return reply(answer(false, "Extra not found"));
              return keep(body, extra, category);
          });

    route(menuBase + QStringLiteral("ChangeStoreItemExtraCategoryStatus"), Method::Get,
          [this](const QHttpServerRequest &request) {
              json *category =
                  categoryById(m_seed, wholeOf(json(queryValue(request, "extra_category_id"))).value_or(0));
              const std::optional<long long> status = wholeOf(json(queryValue(request, "status")));
              // A status other than 0 or 1 is refused with the same message as an unknown
              // category, and nothing is changed.
              if (!category || !status || (*status != 0 && *status != 1))
                  return reply(answer(false, "Extra category not found"));
              (*category)["status"] = *status;
              syncMenuExtras();
              return reply(answer(true, "Status updated"));
          });

    route(menuBase + QStringLiteral("ChangeStoreItemExtraCategoryOptionStatus"), Method::Get,
          [this](const QHttpServerRequest &request) {
              auto [extra, category] =
                  extraById(m_seed, wholeOf(json(queryValue(request, "extra_option_id"))).value_or(0));
              const std::optional<long long> status = wholeOf(json(queryValue(request, "status")));
              if (!extra || !status || (*status != 0 && *status != 1))
                  return reply(answer(false, "Extra not found"));
              (*extra)["status"] = *status;
              // With status 0 the extra leaves the items' lists, while its record stays in the
              // master and can be switched on again.
              syncMenuExtras();
              return reply(answer(true, "Status updated"));
          });

    route(QStringLiteral("/api/tablorixwd/updateSoldOutIngredient"), Method::Get,
          [this](const QHttpServerRequest &request) {
              auto [extra, category] =
                  extraById(m_seed, wholeOf(json(queryValue(request, "ingredient_id"))).value_or(0));
              const std::optional<long long> flag = wholeOf(json(queryValue(request, "flag")));
              const std::string shop = queryValue(request, "shop_id");
              // Unlike the two status routes, this one also requires the seeded shop's id.
              if (!extra || !flag || (*flag != 0 && *flag != 1)
                  || shop != m_seed.value("shop", json::object()).value("shop_id", ""))
                  return reply(answer(false, "Extra not found"));
              (*extra)["sold_out_flag"] = *flag;
              // The extra stays on the menu with its new flag, since only the status takes it off.
              syncMenuExtras();
              return reply(answer(true, "Sold out status updated"));
          });
}
