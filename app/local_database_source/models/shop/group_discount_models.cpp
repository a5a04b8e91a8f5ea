/*
 * Describes the menu records, from categories down to single choice options, and the group
 * discount's exclusions by one field table each. A row ties a stored field number and a JSON key
 * to a member; the JSON forms and the store's adapters work from the same rows, so an edit to a
 * row can affect them all. Categories hold items, items hold sizes, extras and choices, and the
 * last two hold lists of their own. A separate check tells whether an item is left out of the
 * group discount.
 */
#include "local_database_source/models/shop/group_discount_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_forms.h"

#include "core/local_db/record_type_ids.h"

#include <algorithm>

namespace shop {

using jsonutil::Json;
using recordfields::field;
using recordfields::Of;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// Every stored field is required. The JSON readers are strict about kinds
// (see the header); an item reads the server's key first, a category reads
// the server's keys only.
constexpr auto fieldsOf(Of<GroupDiscountDataModel>)
{
    using R = GroupDiscountDataModel;
    // The key is "cate_id" here but "cate_Id" in an item; JSON keys are matched with their case,
    // so the two cannot be exchanged.
    return table(TypeIds::GroupDiscountDataModel, field(0, "cate_id", &R::categoryId), field(1, "item_id", &R::itemId))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<ShopCategoryModel>)
{
    using R = ShopCategoryModel;
    // readAs changes the key for reading only: the id is read from "CategryId" but written as
    // "id". Rows without it, such as "shop_id", use one key both ways. The server's keys must stay
    // letter for letter as they are, or they would no longer be found.
    return table(TypeIds::ShopCategoryModel, field(0, "id", &R::id).readAs("CategryId"),
                 field(1, "shop_id", &R::shopId), field(2, "cate_name", &R::categoryName).readAs("CategryName"),
                 field(3, "cate_image", &R::categoryImage).readAs("CategryImage"),
                 field(4, "cate_position", &R::categoryPosition).readAs("CategryPosition"),
                 field(5, "description", &R::description).readAs("Description"),
                 field(6, "status", &R::status).readAs("CategryStatus"), field(7, "created_date", &R::createdDate),
                 field(8, "updated_date", &R::updatedDate), field(9, "item_count", &R::itemCount).readAs("ItemCount"),
                 field(10, "item_list", &R::items).readAs("ItemListWidget"))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<ShopItemModel>)
{
    using R = ShopItemModel;
    // readFirst keeps the row's own key as second choice: if "Price" and "price" are both there,
    // "Price" is taken; with "price" alone, that one is. Rows without it, such as "shop_Id" and
    // "curr_stock", know a single key.
    return table(TypeIds::ShopItemModel, field(0, "item_Id", &R::itemId).readFirst("ItemId"),
                 field(1, "cate_Id", &R::categoryId).readFirst("item_category_id"),
                 field(2, "item_Name", &R::itemName).readFirst("ItemName"), field(3, "cate_Name", &R::categoryName),
                 field(4, "description", &R::description).readFirst("Description"),
                 field(5, "item_Image", &R::itemImage).readFirst("ItemImage"),
                 field(6, "is_Veg", &R::isVeg).readFirst("IsVeg"),
                 field(7, "non_Veg_Type", &R::nonVegType).readFirst("NonVegType"),
                 field(8, "is_Alcohol", &R::isAlcohol).readFirst("IsAlcohol"),
                 field(9, "is_Custom", &R::isCustom).readFirst("IsCustom"),
                 field(10, "is_Note", &R::isNoteAvailable).readFirst("IsNoteAvailable"),
                 field(11, "is_Preference", &R::isPreference).readFirst("IsPreference"),
                 field(12, "note", &R::note).readFirst("Note"), field(13, "status", &R::status),
                 field(14, "shop_Id", &R::shopId), field(15, "price", &R::price).readFirst("Price"),
                 field(16, "is_size_available", &R::isSizeAvailable).readFirst("IsSizeAvailable"),
                 field(17, "foodItemSizeList", &R::sizes).readFirst("SizeListWidget"),
                 field(18, "foodItemExtraList", &R::extras).readFirst("FoodItemCustomizationwidgetList"),
                 field(19, "foodItemChoicesList", &R::choices).readFirst("FooditemprefrencewidgetList"),
                 field(20, "is_manage_stock", &R::isManageStock), field(21, "curr_stock", &R::currStock),
                 field(22, "unit", &R::unit).readFirst("Unit"), field(23, "sold_out_flag", &R::soldOutFlag),
                 field(24, "mark_sold_out", &R::markSoldOut), field(25, "open_price", &R::openPrice))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<FoodItemSizeModel>)
{
    using R = FoodItemSizeModel;
    // Field numbers count per record type, so isManageStock can be 5 here and 20 in the item. The
    // price key differs as well: "net_Price" here, "price" in the item.
    return table(TypeIds::FoodItemSizeModel, field(0, "id", &R::id), field(1, "item_Id", &R::itemId),
                 field(2, "size_id", &R::sizeId), field(3, "size_name", &R::sizeName),
                 field(4, "net_Price", &R::netPrice), field(5, "is_manage_stock", &R::isManageStock),
                 field(6, "curr_stock", &R::currStock), field(7, "unit", &R::unit), field(8, "status", &R::status),
                 field(9, "sold_out_flag", &R::soldOutFlag))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<FoodItemExtraModel>)
{
    using R = FoodItemExtraModel;
    // The maximum is number 5 and the minimum number 6; exchanging the numbers would swap the two
    // limits in records already stored.
    return table(TypeIds::FoodItemExtraModel, field(0, "item_id", &R::itemId),
                 field(1, "custom_cat_id", &R::customCategoryId), field(2, "shop_id", &R::shopId),
                 field(3, "custom_cat_name", &R::customCategoryName), field(4, "status", &R::status),
                 field(5, "max_value", &R::maxValue), field(6, "min_value", &R::minValue),
                 field(7, "selection_type", &R::selectionType), field(8, "extra_ingredient_list", &R::extras))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<ExtraIngredientModel>)
{
    using R = ExtraIngredientModel;
    // The item and shop ids are required here too, although the group of extras carries its own:
    // an ingredient does not take them over from its group.
    return table(TypeIds::ExtraIngredientModel, field(0, "item_id", &R::itemId),
                 field(1, "ingredient_id", &R::ingredientId), field(2, "shop_id", &R::shopId),
                 field(3, "ingredient_name", &R::ingredientName),
                 field(4, "ingredient_category_id", &R::ingredientCategoryId),
                 field(5, "is_size_available", &R::isSizeAvailable), field(6, "is_veg", &R::isVeg),
                 field(7, "status", &R::status), field(8, "size_id", &R::sizeId), field(9, "size_name", &R::sizeName),
                 field(10, "price", &R::price), field(11, "sold_out_flag", &R::soldOutFlag))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<FoodItemChoiceModel>)
{
    using R = FoodItemChoiceModel;
    // The keys say preference where the members say choice group: "preference_id" fills
    // choiceGroupId and "preference_max_list" fills maxOptions. A member can be renamed freely,
    // while keys and numbers are bound to existing data.
    return table(TypeIds::FoodItemChoiceModel, field(0, "preference_id", &R::choiceGroupId),
                 field(1, "shop_id", &R::shopId), field(2, "item_id", &R::itemId),
                 field(3, "preference_name", &R::choiceGroupName), field(4, "is_mandatory", &R::isMandatory),
                 field(5, "preference_max_list", &R::maxOptions), field(6, "is_active", &R::isActive),
                 field(7, "sold_out_flag", &R::soldOutFlag), field(8, "choice_options", &R::options))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<ChoiceOptionModel>)
{
    using R = ChoiceOptionModel;
    // The group's id has the same key as in the group, "preference_id", but is stored as number 1
    // here and as number 0 there.
    return table(TypeIds::ChoiceOptionModel, field(0, "preference_option_id", &R::optionId),
                 field(1, "preference_id", &R::choiceGroupId), field(2, "option_name", &R::optionName),
                 field(3, "is_active", &R::isActive), field(4, "sold_out_flag", &R::soldOutFlag))
        .required()
        .strict();
}

// Each JSON form is its record's field table read or written whole.
ChoiceOptionModel ChoiceOptionModel::fromJson(const Json &json)
{
    // The tables have a deduced return type and must be defined before code that calls them, so a
    // new table belongs above these functions.
    return recordfields::fromForm<ChoiceOptionModel>(json);
}
Json ChoiceOptionModel::toJson() const
{
    return recordfields::toForm(*this);
}
FoodItemChoiceModel FoodItemChoiceModel::fromJson(const Json &json)
{
    return recordfields::fromForm<FoodItemChoiceModel>(json);
}
Json FoodItemChoiceModel::toJson() const
{
    return recordfields::toForm(*this);
}
ExtraIngredientModel ExtraIngredientModel::fromJson(const Json &json)
{
    return recordfields::fromForm<ExtraIngredientModel>(json);
}
Json ExtraIngredientModel::toJson() const
{
    return recordfields::toForm(*this);
}
FoodItemExtraModel FoodItemExtraModel::fromJson(const Json &json)
{
    return recordfields::fromForm<FoodItemExtraModel>(json);
}
Json FoodItemExtraModel::toJson() const
{
    return recordfields::toForm(*this);
}
FoodItemSizeModel FoodItemSizeModel::fromJson(const Json &json)
{
    return recordfields::fromForm<FoodItemSizeModel>(json);
}
Json FoodItemSizeModel::toJson() const
{
    return recordfields::toForm(*this);
}
ShopItemModel ShopItemModel::fromJson(const Json &json)
{
    return recordfields::fromForm<ShopItemModel>(json);
}
Json ShopItemModel::toJson() const
{
    // What was read from "ItemId" is written as "item_Id". fromJson() takes that key as its second
    // choice, so a written item can be read again.
    return recordfields::toForm(*this);
}
ShopCategoryModel ShopCategoryModel::fromJson(const Json &json)
{
    return recordfields::fromForm<ShopCategoryModel>(json);
}
Json ShopCategoryModel::toJson() const
{
    // Writes keys such as "id" and "cate_name", for which fromJson() looks under other names;
    // unlike an item's, this output is not meant as its input.
    return recordfields::toForm(*this);
}
Json GroupDiscountDataModel::toJson() const
{
    return recordfields::toForm(*this);
}

bool GroupDiscountDataModel::excludes(qint64 id, const QString &itemCategoryId) const
{
    // The category and the item must both match. A record of category 7 with items 12 and 15
    // excludes item 12 when asked with "7", but not with "8", nor item 20 with "7". The texts are
    // compared, so "07" does not match 7, and a record without items excludes nothing.
    return QString::number(categoryId) == itemCategoryId && itemId.contains(id);
}

bool isExcludedFromGroupDiscount(const QList<GroupDiscountDataModel> &exclusions, qint64 itemId,
                                 const QString &itemCategoryId)
{
    // Stops at the first record that matches, so several records may name the same category and
    // their items add up. An empty list excludes nothing.
    return std::any_of(exclusions.cbegin(), exclusions.cend(), [&](const GroupDiscountDataModel &exclusion) {
        return exclusion.excludes(itemId, itemCategoryId);
    });
}

void registerGroupDiscountAdapters(localdb::AdapterRegistry &adapters)
{
    // The nested record types are listed beside the ones that hold them, since each has its own
    // type id and table. A new record type needs its table above and its name here.
    recordfields::registerAdapters<GroupDiscountDataModel, ShopCategoryModel, ShopItemModel, FoodItemSizeModel,
                                   FoodItemExtraModel, ExtraIngredientModel, FoodItemChoiceModel, ChoiceOptionModel>(
        adapters);
}

}   // namespace shop
