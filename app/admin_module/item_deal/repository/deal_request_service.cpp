/*
 * Builds the JSON bodies that create and update a deal from the editor's input. Both number the
 * groups from 1 by their position, split each group's flat item list by menu category and write an
 * entry per chosen item with its size. The update also looks up each group, category and item in
 * the stored detail, which decides the add flags and fills the old id lists sent beside the new
 * ones. No state is kept between calls, so the input must already hold the stored groups and
 * taxes.
 */
#include "admin_module/item_deal/repository/deal_request_service.h"

#include "admin_module/tax_module/model/tax_models.h"
#include "core/utils/text_form.h"

#include <cmath>

namespace itemdeal {

namespace {

std::string std8(const QString &text)
{
    return text.toStdString();
}

// A group's chosen items by menu category, in the order the categories first appear.
struct CategoryItems {
    int categoryId = 0;
    // Taken from the first item seen in the category; categoryNameOf uses it for items that carry
    // no name of their own.
    QString categoryName;
    QList<selectitem::SelectedItem> items;
};

// Items of the categories 7, 3 and 7 give two entries: 7 with two items, then 3 with one.
QList<CategoryItems> groupItemsByCategory(const QList<selectitem::SelectedItem> &items)
{
    QList<CategoryItems> out;
    for (const selectitem::SelectedItem &chosen : items) {
        const int id = chosen.item.categoryId;
        auto found = std::find_if(out.begin(), out.end(), [id](const CategoryItems &c) { return c.categoryId == id; });
        if (found == out.end()) {
            out.append({id, chosen.item.categoryName, {}});
            // Appending can move the list's storage and invalidate the iterator, so it is taken
            // anew from the end.
            found = std::prev(out.end());
        }
        found->items.append(chosen);
    }
    return out;
}

QString categoryNameOf(const selectitem::SelectedItem &chosen, const CategoryItems &category)
{
    return chosen.item.categoryName.isEmpty() ? category.categoryName : chosen.item.categoryName;
}

Json taxList(const QList<tax::FoodShopTaxModel> &taxes)
{
    // Started as an array so that no taxes go out as an empty list; a default Json would be null.
    Json out = Json::array();
    for (const tax::FoodShopTaxModel &tax : taxes)
        out.push_back({{"tax_id", tax.foodShopTaxId.value_or(0)},
                       {"tax_amount", DealRequestService::number(tax.taxPercentage.value_or(0))}});
    return out;
}

// Entries whose text is empty are skipped and leave no stray comma: the ids 3, none and 5 give
// "3,5".
template<typename List, typename Text>
QString joined(const List &list, Text textOf)
{
    QStringList parts;
    for (const auto &entry : list) {
        const QString part = textOf(entry);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(','));
}

QString optionalIdText(const std::optional<int> &id)
{
    return id ? QString::number(*id) : QString();
}

// The result points into the given list, so it is valid only while that list lives unchanged; null
// means no group has this number.
const ItemGroupList *storedGroupNo(const QList<ItemGroupList> &stored, int groupNo)
{
    for (const ItemGroupList &group : stored)
        if (group.groupNo == groupNo)
            return &group;
    return nullptr;
}

// Accepts a null group, so the result of storedGroupNo can be passed on unchecked. A category
// without an id never matches, since an empty optional is not equal to a number.
const GroupCategoryList *storedCategory(const ItemGroupList *group, int categoryId)
{
    if (!group)
        return nullptr;
    for (const GroupCategoryList &category : group->categoryList)
        if (category.categoryId == categoryId)
            return &category;
    return nullptr;
}

// An item stored without sizes matches whatever size is asked for. Otherwise one of its sizes must
// match: item 12 stored with sizes 1 and 2 is not stored for size 3, and updateGroup then marks it
// as an addition. The search goes on after a miss because the same item may appear in a further
// entry.
bool isStored(const GroupCategoryList *category, int itemId, int sizeId)
{
    if (!category)
        return false;
    for (const GroupItemList &item : category->itemList) {
        if (item.itemId != itemId)
            continue;
        if (item.sizeList.isEmpty())
            return true;
        for (const GroupSizeList &size : item.sizeList)
            if (size.size() == sizeId)
                return true;
    }
    return false;
}

// Writes item and size pairs in the form that updateGroup uses for the new list. Item 12 with
// sizes 3 and 4, then item 15 without sizes, give "12_3,12_4,15_0".
QString storedProducts(const GroupCategoryList &category)
{
    QStringList parts;
    for (const GroupItemList &item : category.itemList) {
        const QString id = QString::number(item.itemId.value_or(0));
        if (item.sizeList.isEmpty())
            parts.append(id + QStringLiteral("_0"));
        for (const GroupSizeList &size : item.sizeList)
            parts.append(id + QLatin1Char('_') + QString::number(size.size().value_or(0)));
    }
    return parts.join(QLatin1Char(','));
}

// Nothing is stored for a new deal, so the row ids are 0 and each item is marked as added, while
// the category's own flags all stay 0. The item keys are spelled categoryId, itemId and sizeId
// here but CategoryId, ItemId and SizeId in updateGroup, so the two builders cannot share an
// entry.
Json addGroup(const ItemGroupModel &group, int groupNo, const QString &shopId)
{
    Json categories = Json::array();
    for (const CategoryItems &category : groupItemsByCategory(group.items)) {
        Json items = Json::array();
        for (const selectitem::SelectedItem &chosen : category.items)
            items.push_back({{"DealItemId", 0},
                             {"DealCategoryId", 0},
                             {"categoryId", category.categoryId},
                             {"categoryName", std8(categoryNameOf(chosen, category))},
                             {"itemId", chosen.item.itemId},
                             {"itemName", std8(chosen.item.itemName)},
                             {"sizeId", DealRequestService::sizeIdOf(chosen)},
                             {"isAdd", 1},
                             {"isDelete", 0}});
        categories.push_back({{"DealCategoryId", 0},
                              {"CategoryId", category.categoryId},
                              {"DealId", 0},
                              {"ShopId", std8(shopId)},
                              {"GroupNo", groupNo},
                              {"selectedItemList", std::move(items)},
                              {"isDeleteCategory", 0},
                              {"isUpdateCategory", 0},
                              {"isAddCategory", 0}});
    }
    return {{"GroupNo", groupNo}, {"selectedCategoryList", std::move(categories)}};
}

// The stored group is found by its number alone, not by the editor's id, so the second group in
// the editor is compared with the stored group numbered 2. Without a match, everything in the
// group counts as new.
Json updateGroup(const ItemGroupModel &group, int groupNo, const UpdateDealInput &input)
{
    const ItemGroupList *stored = storedGroupNo(input.storedGroups, groupNo);
    const QList<CategoryItems> grouping = groupItemsByCategory(group.items);
    // The stored text is preferred as it came; when it is missing or empty, the list is rebuilt
    // from the ids of the stored categories. A group that is not stored leaves it empty.
    QString oldCategories;
    if (stored)
        oldCategories =
            stored->oldCatlist.value_or(QString()).isEmpty()
                ? joined(stored->categoryList, [](const GroupCategoryList &c) { return optionalIdText(c.categoryId); })
                : *stored->oldCatlist;
    Json categories = Json::array();
    for (const CategoryItems &category : grouping) {
        // Null marks a category new to this group: it is sent with isAddCategory 1, DealCategoryId
        // 0 and an empty old_prolist.
        const GroupCategoryList *storedCat = storedCategory(stored, category.categoryId);
        Json items = Json::array();
        QStringList newProducts;
        for (const selectitem::SelectedItem &chosen : category.items) {
            const int sizeId = DealRequestService::sizeIdOf(chosen);
            // Must keep the same item_size form as storedProducts, because the old and new lists
            // are sent side by side.
            newProducts.append(QString::number(chosen.item.itemId) + QLatin1Char('_') + QString::number(sizeId));
            items.push_back({{"DealItemId", 0},
                             {"DealCategoryId", 0},
                             {"CategoryId", category.categoryId},
                             {"categoryName", std8(categoryNameOf(chosen, category))},
                             {"ItemId", chosen.item.itemId},
                             {"itemName", std8(chosen.item.itemName)},
                             {"SizeId", sizeId},
                             {"isAdd", isStored(storedCat, chosen.item.itemId, sizeId) ? 0 : 1},
                             {"isDelete", 0}});
        }
        // A category or item taken out of the group gets no entry and no delete flag here; it
        // shows only by standing in the old list and not in the new one. The category's id is
        // spelled CategoryID at this level and CategoryId in its items.
        categories.push_back({{"DealCategoryId", storedCat ? storedCat->dealCategoryId.value_or(0) : 0},
                              {"CategoryID", category.categoryId},
                              {"DealId", input.dealId},
                              {"ShopId", std8(input.shopId)},
                              {"GroupNo", groupNo},
                              {"selectedItemList", std::move(items)},
                              {"isDeleteCategory", 0},
                              {"isUpdateCategory", 0},
                              {"isAddCategory", storedCat ? 0 : 1},
                              {"old_prolist", std8(storedCat ? storedProducts(*storedCat) : QString())},
                              {"new_prolist", std8(newProducts.join(QLatin1Char(',')))}});
    }
    // totalItems counts the chosen items with their sizes, not the categories: one item chosen in
    // two sizes counts as 2.
    return {
        {"GroupNo", groupNo},
        {"old_catlist", std8(oldCategories)},
        {"new_catlist", std8(joined(grouping, [](const CategoryItems &c) { return QString::number(c.categoryId); }))},
        {"totalItems", group.items.size()},
        {"selectedCategoryList", std::move(categories)}};
}

}   // namespace

Json DealRequestService::number(double value)
{
    // The bound keeps the cast within the range of long long and in the region where a double
    // holds whole numbers exactly. Infinity and NaN stay doubles, which the JSON library writes as
    // null.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
        return static_cast<long long>(value);
    return value;
}

// Both bodies and the isStored lookup rely on this choice, so changing the fallback order also
// changes which items an update marks as added.
int DealRequestService::sizeIdOf(const selectitem::SelectedItem &item)
{
    if (item.variant)
        return item.variant->sizeId;
    if (!item.item.sizeList.isEmpty())
        return item.item.sizeList.first().sizeId;
    return item.item.itemSizeId;
}

// The order comes from this table and not from the input, so Delivery followed by Dine In still
// gives "2,5". Labels outside the table are dropped, and no known label gives an empty text.
QString DealRequestService::buildOrderMethod(const QStringList &orderTypes)
{
    QStringList codes;
    for (const auto &[label, code] : {std::pair{kDineIn, "2"}, std::pair{kTakeAway, "1"}, std::pair{kDelivery, "5"}})
        if (orderTypes.contains(QLatin1String(label)))
            codes.append(QLatin1String(code));
    return codes.join(QLatin1Char(','));
}

Json DealRequestService::buildAddDealBody(const AddDealInput &input)
{
    bool statusOk = false;
    // A status that is empty or not a number is sent as 1, so active is the default; " 0 " is
    // trimmed and stays 0.
    const int status = input.statusText.trimmed().toInt(&statusOk);
    const double price = textform::decimalOfText(input.priceText).value_or(0);
    const double mrp = textform::decimalOfText(input.mrpText).value_or(0);
    Json groups = Json::array();
    // Group numbers start at 1, as in the update, where they are matched against the stored
    // numbers.
    for (int i = 0; i < input.groups.size(); ++i)
        groups.push_back(addGroup(input.groups.at(i), i + 1, input.shopId));
    // Several values differ in kind or content from the update body: DealTypeId is the text "1"
    // here and a number there, applyDiscount is 0 here and "1" there, and a missing list price is
    // 0 here and null there.
    return {{"ShopId", std8(input.shopId)},
            {"DealName", std8(input.name)},
            {"DealTypeId", "1"},
            {"DealImage", ""},
            {"DealDesc", std8(input.description)},
            {"DealPrice", number(price)},
            {"TotalDealPrice", number(input.totalPrice)},
            {"DealStatus", statusOk ? status : 1},
            {"PercentDiscountOnCart", 0},
            {"OrderMethod", std8(buildOrderMethod(input.orderTypes))},
            {"PaymentMethod", "Cash,Online"},
            {"applyDiscount", 0},
            {"DealMinOrder", 1},
            {"selectedDays", "Mon,Tue,Wed,Thu,Fri,Sat,Sun"},
            {"DealMRP", number(mrp > 0 ? mrp : 0)},
            {"selectedGroupList", std::move(groups)},
            {"selectedTaxList", taxList(input.selectedTaxes)},
            {"fooddealslanlist", Json::array()}};
}

Json DealRequestService::buildUpdateDealBody(const UpdateDealInput &input)
{
    Json groups = Json::array();
    QStringList newGroups;
    for (int i = 0; i < input.groups.size(); ++i) {
        groups.push_back(updateGroup(input.groups.at(i), i + 1, input));
        newGroups.append(QString::number(i + 1));
    }
    // A list price that is absent, 0 or negative is sent as null.
    const bool hasMrp = input.mrp && *input.mrp > 0;
    // Old and new lists are sent in pairs for groups and taxes. A deal stored with groups 1, 2 and
    // 3 and edited down to two sends "1,2,3" and "1,2". Ids that are absent are left out of these
    // lists, though taxList still sends such a tax with the id 0.
    return {
        {"DealId", input.dealId},
        {"DealName", std8(input.name)},
        {"DealDesc", std8(input.description)},
        {"DealMinOrder", 1},
        {"DealImage", std8(input.imageName)},
        {"DealTypeId", 1},
        {"ShopId", std8(input.shopId)},
        {"DealPrice", number(input.price)},
        {"DealMRP", hasMrp ? number(*input.mrp) : Json()},
        {"TotalDealPrice", number(input.totalPrice)},
        {"DealStatus", input.active ? 1 : 0},
        {"ContainFoodItem", 1},
        {"PercentDiscountOnCart", 0},
        {"OrderMethod", std8(buildOrderMethod(input.orderTypes))},
        {"PaymentMethod", "Cash,Online"},
        {"selectedGroupList", std::move(groups)},
        {"fooddealslanlist", Json::array({Json{{"locale_name", nullptr}}})},
        {"selectedTaxList", taxList(input.selectedTaxes)},
        {"isItemGroupUpdated", 1},
        {"old_grouplist",
         std8(joined(input.storedGroups, [](const ItemGroupList &g) { return optionalIdText(g.groupNo); }))},
        {"new_grouplist", std8(newGroups.join(QLatin1Char(',')))},
        {"old_taxlist", std8(joined(input.storedTaxes, [](const TaxList &t) { return optionalIdText(t.taxId); }))},
        {"new_taxlist", std8(joined(input.selectedTaxes,
                                    [](const tax::FoodShopTaxModel &t) { return optionalIdText(t.foodShopTaxId); }))},
        {"applyDiscount", "1"}};
}

}   // namespace itemdeal
