/*
 * Ties each menu record to one constexpr table, whose entries join a number, a JSON key and a
 * member pointer. The fieldsOf overloads are picked by record type, and both the store adapters
 * and the JSON functions at the end work from them. fromFields walks a table and lets read choose
 * the converter from the member's type; toFields walks the same table to write. Lists go through
 * each element's own fromJson or toJson, which come back here with that element's table, so a menu
 * is handled level by level down to its taxes.
 */
#pragma once

// The field table of each menu record, and the menu's JSON form read and
// written through it. For the menu records' own sources only.

#include "local_database_source/models/menu/menu_json.h"
#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/record_forms.h"

#include "core/local_db/record_type_ids.h"

namespace menu {

using recordfields::field;
using recordfields::Of;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// Of is a tag that carries only the type, so the table is found without a record at hand. A member
// added to the struct but not to its table is neither read from nor written to JSON.
constexpr auto fieldsOf(Of<MenuItemTaxModel>)
{
    using R = MenuItemTaxModel;
    return table(TypeIds::MenuItemTaxModel, field(0, "taxname", &R::taxname),
                 field(1, "taxpercentage", &R::taxpercentage), field(2, "tax_type", &R::taxType),
                 field(3, "SubtaxId", &R::subtaxId), field(4, "subtaxAmount", &R::subtaxAmount));
}

constexpr auto fieldsOf(Of<MenuItemSizeModel>)
{
    using R = MenuItemSizeModel;
    // "Barcode" is a second spelling for reading. toFields writes under f.key alone, so the output
    // has a single barcode key.
    return table(TypeIds::MenuItemSizeModel, field(0, "SizeId", &R::sizeId),
                 field(1, "food_item_size", &R::foodItemSize), field(2, "SizeName", &R::sizeName),
                 field(3, "Price", &R::price), field(4, "Weight", &R::weight), field(5, "Unit", &R::unit),
                 field(6, "basePrice", &R::basePrice), field(7, "item_tax_list", &R::itemTaxList),
                 field(8, "available_stock", &R::availableStock), field(9, "status", &R::status),
                 field(10, "sold_out_flag", &R::soldOutFlag), field(11, "barcode", &R::barcode).orKey("Barcode"));
}

constexpr auto fieldsOf(Of<MenuIngredientSubTypeModel>)
{
    using R = MenuIngredientSubTypeModel;
    // Nearly the keys of MenuItemSizeModel, but SizeId, food_item_size and Weight are integers
    // here and texts there. A "Weight" of 1.9 is therefore cut to 1 in this record, so the two
    // tables cannot be swapped.
    return table(TypeIds::MenuIngredientSubTypeModel, field(0, "SizeId", &R::sizeId),
                 field(1, "food_item_size", &R::foodItemSize), field(2, "SizeName", &R::sizeName),
                 field(3, "Price", &R::price), field(4, "Weight", &R::weight), field(5, "Unit", &R::unit),
                 field(6, "basePrice", &R::basePrice), field(7, "item_tax_list", &R::itemTaxList),
                 field(8, "available_stock", &R::availableStock), field(9, "status", &R::status),
                 field(10, "sold_out_flag", &R::soldOutFlag));
}

constexpr auto fieldsOf(Of<MenuIngredientModel>)
{
    using R = MenuIngredientModel;
    // "IsSizeAvalilable" has to stay spelled this way, because keys are matched by their exact
    // text. SizeId is a text here, though the sub types below it hold theirs as an integer.
    return table(TypeIds::MenuIngredientModel, field(0, "IngredientId", &R::ingredientId),
                 field(1, "IngredientName", &R::ingredientName), field(2, "IsSizeAvalilable", &R::isSizeAvalilable),
                 field(3, "Price", &R::price), field(4, "SizeId", &R::sizeId), field(5, "status", &R::status),
                 field(6, "sold_out_flag", &R::soldOutFlag), field(7, "FoodSubTypeList", &R::foodSubTypeList));
}

constexpr auto fieldsOf(Of<MenuCustomizationModel>)
{
    using R = MenuCustomizationModel;
    // The member type decides the conversion: every entry here is an integer except the category
    // name, a text, and the ingredient list, whose elements are read through MenuIngredientModel.
    return table(TypeIds::MenuCustomizationModel, field(0, "CustomItemId", &R::customItemId),
                 field(1, "CustomCatId", &R::customCatId), field(2, "CustomCatName", &R::customCatName),
                 field(3, "MakeDefaultId", &R::makeDefaultId), field(4, "SelectionType", &R::selectionType),
                 field(5, "MinVal", &R::minVal), field(6, "MaxVal", &R::maxVal),
                 field(7, "IsMandatory", &R::isMandatory), field(8, "ingredientwidgetList", &R::ingredientwidgetList));
}

constexpr auto fieldsOf(Of<MenuPreferenceOptionModel>)
{
    using R = MenuPreferenceOptionModel;
    // The two ids are independent: {"option_id": 7} sets optionId to 7 and leaves
    // preferenceOptionId without a value.
    return table(TypeIds::MenuPreferenceOptionModel, field(0, "Name", &R::name), field(1, "option_id", &R::optionId),
                 field(2, "status", &R::status), field(3, "sold_out_flag", &R::soldOutFlag),
                 field(4, "preference_option_id", &R::preferenceOptionId));
}

constexpr auto fieldsOf(Of<MenuPreferenceModel>)
{
    using R = MenuPreferenceModel;
    // Id is a text here, while the ids of the options inside PrefOptionList are integers.
    return table(TypeIds::MenuPreferenceModel, field(0, "Id", &R::id), field(1, "Name", &R::name),
                 field(2, "IsMandatory", &R::isMandatory), field(3, "PrefOptionList", &R::prefOptionList),
                 field(4, "max_selection", &R::maxSelection), field(5, "status", &R::status),
                 field(6, "sold_out_flag", &R::soldOutFlag), field(7, "is_active", &R::isActive));
}

constexpr auto fieldsOf(Of<MenuItemModel>)
{
    using R = MenuItemModel;
    // Four entries are lists: sizes, customisations, preferences and taxes. If one of them holds
    // something other than an array of objects, the error leaves the whole item unread, while an
    // unusable number costs only its own field.
    return table(TypeIds::MenuItemModel, field(0, "ItemId", &R::itemId), field(1, "MenuItemId", &R::menuItemId),
                 field(2, "ItemName", &R::itemName), field(3, "ItemImage", &R::itemImage),
                 field(4, "Description", &R::description), field(5, "IsSizeAvailable", &R::isSizeAvailable),
                 field(6, "Price", &R::price), field(7, "basePrice", &R::basePrice), field(8, "SizeId", &R::sizeId),
                 field(9, "SizeListWidget", &R::sizeListWidget), field(10, "IsVeg", &R::isVeg),
                 field(11, "NonVegType", &R::nonVegType), field(12, "IsAlcohol", &R::isAlcohol),
                 field(13, "IsBase", &R::isBase), field(14, "IsCustom", &R::isCustom),
                 field(15, "IsPreference", &R::isPreference), field(16, "IsUpsell", &R::isUpsell),
                 field(17, "IsNoteAvailable", &R::isNoteAvailable), field(18, "Note", &R::note),
                 field(19, "Weight", &R::weight), field(20, "Unit", &R::unit), field(21, "item_code", &R::itemCode),
                 field(22, "item_position", &R::itemPosition), field(23, "item_category_id", &R::itemCategoryId),
                 field(24, "FoodItemCustomizationwidgetList", &R::foodItemCustomizationwidgetList),
                 field(25, "FooditemprefrencewidgetList", &R::fooditemprefrencewidgetList),
                 field(26, "item_tax_list", &R::itemTaxList), field(27, "available_stock", &R::availableStock),
                 field(28, "is_manage_stock", &R::isManageStock), field(29, "status", &R::status),
                 field(30, "mark_sold_out", &R::markSoldOut), field(31, "sold_out_flag", &R::soldOutFlag),
                 field(32, "barcode", &R::barcode), field(33, "open_price", &R::openPrice));
}

constexpr auto fieldsOf(Of<MenuCategoryModel>)
{
    using R = MenuCategoryModel;
    // SubCategory holds records of this same type, so reading and writing recurse as deep as the
    // data nests and stop where the list is null or empty. ItemCount is taken as sent, not counted
    // from ItemListWidget.
    return table(TypeIds::MenuCategoryModel, field(0, "CategryId", &R::categryId),
                 field(1, "CategryName", &R::categryName), field(2, "CategryImage", &R::categryImage),
                 field(3, "CategryPosition", &R::categryPosition), field(4, "CategryStatus", &R::categryStatus),
                 field(5, "ItemCount", &R::itemCount), field(6, "ParentId", &R::parentId),
                 field(7, "Description", &R::description), field(8, "SubCategory", &R::subCategory),
                 field(9, "ItemListWidget", &R::itemListWidget));
}

constexpr auto fieldsOf(Of<MenuDealTaxModel>)
{
    using R = MenuDealTaxModel;
    // taxType is an integer here, unlike the text tax_type of MenuItemTaxModel, and the keys
    // differ in spelling, so an item's tax object does not fit this table.
    return table(TypeIds::MenuDealTaxModel, field(0, "taxId", &R::taxId), field(1, "taxName", &R::taxName),
                 field(2, "taxAmount", &R::taxAmount), field(3, "taxpercentage", &R::taxpercentage),
                 field(4, "taxType", &R::taxType));
}

constexpr auto fieldsOf(Of<MenuDealGroupModel>)
{
    using R = MenuDealGroupModel;
    // A group holds full category records, so a deal can carry items with their own sizes and
    // taxes.
    return table(TypeIds::MenuDealGroupModel, field(0, "GroupNo", &R::groupNo),
                 field(1, "CategoryList", &R::categoryList));
}

constexpr auto fieldsOf(Of<MenuDealModel>)
{
    using R = MenuDealModel;
    // Numbers are given explicitly and need not match positions: DealStatus is the sixth entry but
    // has number 10, and 5 to 9 and 11 are not used.
    return table(TypeIds::MenuDealModel, field(0, "DealId", &R::dealId), field(1, "DealName", &R::dealName),
                 field(2, "DealDesc", &R::dealDesc), field(3, "DealImage", &R::dealImage),
                 field(4, "DealPrice", &R::dealPrice), field(10, "DealStatus", &R::dealStatus),
                 field(12, "applyDiscount", &R::applyDiscount), field(13, "deal_position", &R::dealPosition),
                 field(14, "tax_list", &R::taxList), field(15, "DealMinOrder", &R::dealMinOrder),
                 field(16, "DealTypeId", &R::dealTypeId), field(17, "ShopId", &R::shopId),
                 field(18, "DealMRP", &R::dealMrp), field(19, "ContainFoodItem", &R::containFoodItem),
                 field(20, "PercentDiscountOnCart", &R::percentDiscountOnCart),
                 field(21, "OrderMethod", &R::orderMethod), field(22, "PaymentMethod", &R::paymentMethod),
                 field(23, "ItemGroupList", &R::itemGroupList));
}

constexpr auto fieldsOf(Of<MenuDealCategoryModel>)
{
    using R = MenuDealCategoryModel;
    // The record has toJson but no fromJson, so it cannot be an element type of listOf, which
    // calls T::fromJson.
    return table(TypeIds::MenuDealCategoryModel, field(0, "deal_id", &R::dealId),
                 field(1, "deal_category_name", &R::dealCategoryName), field(2, "deal_category_id", &R::dealCategoryId),
                 field(3, "max_selection", &R::maxSelection), field(4, "min_selection", &R::minSelection),
                 field(5, "sub_item_list", &R::subItemList));
}

constexpr auto fieldsOf(Of<MenuModel>)
{
    using R = MenuModel;
    // The root of the tree: the categories and the deals are separate lists, and either may be
    // absent without affecting the other.
    return table(TypeIds::MenuModel, field(0, "menuId", &R::menuId), field(1, "menuName", &R::menuName),
                 field(2, "CategoryList", &R::categoryList), field(3, "DealList", &R::dealList));
}

}   // namespace menu

namespace menujson {

// M is the member's optional type and T what it holds. The key serves only to name the list in an
// error message.
template<typename M>
M read(const Json &value, const char *key)
{
    using T = typename M::value_type;
    // Types must match exactly. A member holding bool or qint64 would fall through to the list
    // branch and fail to compile, so a new kind of member needs its own branch here.
    if constexpr (std::is_same_v<T, int>)
        return lenientInt(value);
    else if constexpr (std::is_same_v<T, double>)
        return lenientReal(value);
    else if constexpr (std::is_same_v<T, QString>)
        return textForm(value);
    else
        return listOf<T>(value, key);
}

// Starts from an empty record and assigns each keyed member. A list error is not caught, so the
// caller gets either a complete record or the exception, never a half-filled one.
template<typename R>
R fromFields(const Json &json)
{
    R r;
    recordfields::forEach<R>([&](const auto &f) {
        using M = typename std::remove_cvref_t<decltype(f)>::Member;
        // Entries without a key are passed over here and in toFields, so such a member keeps its
        // default after reading. A null value gives a member without a value.
        if (f.keyed())
            r.*f.member = read<M>(recordfields::valueOf(json, f), f.key);
    });
    return r;
}

// Every key in table order, absent values as null.
template<typename R>
Json toFields(const R &r)
{
    // Begins as an object, not as null, so a record with no values still comes out as a map: an
    // empty MenuItemTaxModel gives five keys, each null.
    Json json = Json::object();
    recordfields::forEach<R>([&](const auto &f) {
        // The overload follows the member: lists of records call each element's toJson, other
        // values are written directly. An absent list becomes null and an empty one [], so the two
        // stay distinct when read back.
        if (f.keyed())
            json[f.key] = toJsonValue(r.*f.member);
    });
    return json;
}

}   // namespace menujson
