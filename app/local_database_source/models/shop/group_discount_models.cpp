#include "local_database_source/models/shop/group_discount_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <algorithm>
#include <string>

namespace shop {

using jsonutil::Json;
using textform::optionalText;

namespace {

std::optional<QString> textFormAt(const Json &json, const char *key) { return textform::textOf(textform::at(json, key)); }

template<typename T>
QList<T> listAt(const Json &json, const char *key, const char *otherKey = nullptr)
{
    const Json &value = textform::at(json, key);
    return textform::listOf<T>(value.is_null() && otherKey ? textform::at(json, otherKey) : value, key, &T::fromJson);
}

template<typename List>
Json listToJson(const List &records)
{
    return textform::listToJson(records, [](const auto &record) { return record.toJson(); });
}

} // namespace

ChoiceOptionModel ChoiceOptionModel::fromJson(const Json &json)
{
    ChoiceOptionModel r;
    r.optionId = textform::strictIntegerAt(json, "preference_option_id");
    r.choiceGroupId = textform::strictIntegerAt(json, "preference_id");
    r.optionName = textform::strictTextAt(json, "option_name");
    r.isActive = textform::strictIntegerAt(json, "is_active");
    r.soldOutFlag = textform::strictIntegerAt(json, "sold_out_flag");
    return r;
}

Json ChoiceOptionModel::toJson() const
{
    Json json = Json::object();
    json["preference_option_id"] = optionId;
    json["preference_id"] = choiceGroupId;
    json["option_name"] = jsonutil::str(optionName);
    json["is_active"] = isActive;
    json["sold_out_flag"] = soldOutFlag;
    return json;
}

FoodItemChoiceModel FoodItemChoiceModel::fromJson(const Json &json)
{
    FoodItemChoiceModel r;
    r.choiceGroupId = textform::strictIntegerAt(json, "preference_id");
    r.shopId = textform::strictIntegerAt(json, "shop_id");
    r.itemId = textform::strictIntegerAt(json, "item_id");
    r.choiceGroupName = textform::strictTextAt(json, "preference_name");
    r.isMandatory = textform::strictIntegerAt(json, "is_mandatory");
    r.maxOptions = textform::strictIntegerAt(json, "preference_max_list");
    r.isActive = textform::strictIntegerAt(json, "is_active");
    r.soldOutFlag = textform::strictIntegerAt(json, "sold_out_flag");
    r.options = listAt<ChoiceOptionModel>(json, "choice_options");
    return r;
}

Json FoodItemChoiceModel::toJson() const
{
    Json json = Json::object();
    json["preference_id"] = choiceGroupId;
    json["shop_id"] = shopId;
    json["item_id"] = itemId;
    json["preference_name"] = jsonutil::str(choiceGroupName);
    json["is_mandatory"] = isMandatory;
    json["preference_max_list"] = maxOptions;
    json["is_active"] = isActive;
    json["sold_out_flag"] = soldOutFlag;
    json["choice_options"] = listToJson(options);
    return json;
}

ExtraIngredientModel ExtraIngredientModel::fromJson(const Json &json)
{
    ExtraIngredientModel r;
    r.itemId = textform::strictIntegerAt(json, "item_id");
    r.ingredientId = textform::strictIntegerAt(json, "ingredient_id");
    r.shopId = textform::strictIntegerAt(json, "shop_id");
    r.ingredientName = textform::strictTextAt(json, "ingredient_name");
    r.ingredientCategoryId = textform::strictIntegerAt(json, "ingredient_category_id");
    r.isSizeAvailable = textform::strictIntegerAt(json, "is_size_available");
    r.isVeg = textform::strictIntegerAt(json, "is_veg");
    r.status = textform::strictIntegerAt(json, "status");
    r.sizeId = textform::strictIntegerAt(json, "size_id");
    r.sizeName = textFormAt(json, "size_name");
    r.price = textform::strictNumberAt(json, "price");
    r.soldOutFlag = textform::strictIntegerAt(json, "sold_out_flag");
    return r;
}

Json ExtraIngredientModel::toJson() const
{
    Json json = Json::object();
    json["item_id"] = itemId;
    json["ingredient_id"] = ingredientId;
    json["shop_id"] = shopId;
    json["ingredient_name"] = jsonutil::str(ingredientName);
    json["ingredient_category_id"] = ingredientCategoryId;
    json["is_size_available"] = isSizeAvailable;
    json["is_veg"] = isVeg;
    json["status"] = status;
    json["size_id"] = sizeId;
    json["size_name"] = optionalText(sizeName);
    json["price"] = price;
    json["sold_out_flag"] = soldOutFlag;
    return json;
}

FoodItemExtraModel FoodItemExtraModel::fromJson(const Json &json)
{
    FoodItemExtraModel r;
    r.itemId = textform::strictIntegerAt(json, "item_id");
    r.customCategoryId = textform::strictIntegerAt(json, "custom_cat_id");
    r.shopId = textform::strictIntegerAt(json, "shop_id");
    r.customCategoryName = textform::strictTextAt(json, "custom_cat_name");
    r.status = textform::strictIntegerAt(json, "status");
    r.maxValue = textform::strictIntegerAt(json, "max_value");
    r.minValue = textform::strictIntegerAt(json, "min_value");
    r.selectionType = textform::strictIntegerAt(json, "selection_type");
    r.extras = listAt<ExtraIngredientModel>(json, "extra_ingredient_list");
    return r;
}

Json FoodItemExtraModel::toJson() const
{
    Json json = Json::object();
    json["item_id"] = itemId;
    json["custom_cat_id"] = customCategoryId;
    json["shop_id"] = shopId;
    json["custom_cat_name"] = jsonutil::str(customCategoryName);
    json["status"] = status;
    json["max_value"] = maxValue;
    json["min_value"] = minValue;
    json["selection_type"] = selectionType;
    json["extra_ingredient_list"] = listToJson(extras);
    return json;
}

FoodItemSizeModel FoodItemSizeModel::fromJson(const Json &json)
{
    FoodItemSizeModel r;
    r.id = textform::strictIntegerAt(json, "id");
    r.itemId = textform::strictIntegerAt(json, "item_Id");
    r.sizeId = textform::strictIntegerAt(json, "size_id");
    r.sizeName = textform::strictTextAt(json, "size_name");
    r.netPrice = textform::strictNumberAt(json, "net_Price");
    r.isManageStock = textform::strictIntegerAt(json, "is_manage_stock");
    r.currStock = textform::strictIntegerAt(json, "curr_stock");
    r.unit = textFormAt(json, "unit");
    r.status = textform::strictIntegerAt(json, "status");
    r.soldOutFlag = textform::strictIntegerAt(json, "sold_out_flag");
    return r;
}

Json FoodItemSizeModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["item_Id"] = itemId;
    json["size_id"] = sizeId;
    json["size_name"] = jsonutil::str(sizeName);
    json["net_Price"] = netPrice;
    json["is_manage_stock"] = isManageStock;
    json["curr_stock"] = currStock;
    json["unit"] = optionalText(unit);
    json["status"] = status;
    json["sold_out_flag"] = soldOutFlag;
    return json;
}

ShopItemModel ShopItemModel::fromJson(const Json &json)
{
    ShopItemModel r;
    r.itemId = textform::strictIntegerAt(json, "ItemId", "item_Id");
    r.categoryId = textform::strictIntegerAt(json, "item_category_id", "cate_Id");
    r.itemName = textform::strictTextAt(json, "ItemName", "item_Name");
    r.categoryName = textform::strictTextAt(json, "cate_Name");
    r.description = textform::strictTextAt(json, "Description", "description");
    r.itemImage = textform::strictTextAt(json, "ItemImage", "item_Image");
    r.isVeg = textform::strictIntegerAt(json, "IsVeg", "is_Veg");
    r.nonVegType = textform::strictIntegerAt(json, "NonVegType", "non_Veg_Type");
    r.isAlcohol = textform::strictIntegerAt(json, "IsAlcohol", "is_Alcohol");
    r.isCustom = textform::strictIntegerAt(json, "IsCustom", "is_Custom");
    r.isNoteAvailable = textform::strictIntegerAt(json, "IsNoteAvailable", "is_Note");
    r.isPreference = textform::strictIntegerAt(json, "IsPreference", "is_Preference");
    r.note = textform::strictTextAt(json, "Note", "note");
    r.status = textform::strictIntegerAt(json, "status");
    r.shopId = textform::strictIntegerAt(json, "shop_Id");
    r.price = textform::strictNumberAt(json, "Price", "price");
    r.isSizeAvailable = textform::strictIntegerAt(json, "IsSizeAvailable", "is_size_available");
    r.sizes = listAt<FoodItemSizeModel>(json, "SizeListWidget", "foodItemSizeList");
    r.extras = listAt<FoodItemExtraModel>(json, "FoodItemCustomizationwidgetList", "foodItemExtraList");
    r.choices = listAt<FoodItemChoiceModel>(json, "FooditemprefrencewidgetList", "foodItemChoicesList");
    r.isManageStock = textform::strictIntegerAt(json, "is_manage_stock");
    r.currStock = textform::strictIntegerAt(json, "curr_stock");
    r.unit = textform::strictTextAt(json, "Unit", "unit");
    r.soldOutFlag = textform::strictIntegerAt(json, "sold_out_flag");
    r.markSoldOut = textform::strictIntegerAt(json, "mark_sold_out");
    r.openPrice = textform::strictIntegerAt(json, "open_price");
    return r;
}

Json ShopItemModel::toJson() const
{
    Json json = Json::object();
    json["item_Id"] = itemId;
    json["cate_Id"] = categoryId;
    json["item_Name"] = jsonutil::str(itemName);
    json["cate_Name"] = jsonutil::str(categoryName);
    json["description"] = jsonutil::str(description);
    json["item_Image"] = jsonutil::str(itemImage);
    json["is_Veg"] = isVeg;
    json["non_Veg_Type"] = nonVegType;
    json["is_Alcohol"] = isAlcohol;
    json["is_Custom"] = isCustom;
    json["is_Note"] = isNoteAvailable;
    json["is_Preference"] = isPreference;
    json["note"] = jsonutil::str(note);
    json["status"] = status;
    json["shop_Id"] = shopId;
    json["price"] = price;
    json["is_size_available"] = isSizeAvailable;
    json["foodItemSizeList"] = listToJson(sizes);
    json["foodItemExtraList"] = listToJson(extras);
    json["foodItemChoicesList"] = listToJson(choices);
    json["is_manage_stock"] = isManageStock;
    json["curr_stock"] = currStock;
    json["unit"] = jsonutil::str(unit);
    json["sold_out_flag"] = soldOutFlag;
    json["mark_sold_out"] = markSoldOut;
    json["open_price"] = openPrice;
    return json;
}

ShopCategoryModel ShopCategoryModel::fromJson(const Json &json)
{
    ShopCategoryModel r;
    // Anything but a list here leaves the items unknown rather than failing.
    if (const Json &items = textform::at(json, "ItemListWidget"); items.is_array())
        r.items = listAt<ShopItemModel>(json, "ItemListWidget");
    r.id = textform::strictIntegerAt(json, "CategryId");
    r.shopId = textform::strictIntegerAt(json, "shop_id");
    r.categoryName = textform::strictTextAt(json, "CategryName");
    r.categoryImage = textform::strictTextAt(json, "CategryImage");
    r.categoryPosition = textform::strictIntegerAt(json, "CategryPosition");
    r.description = textform::strictTextAt(json, "Description");
    r.status = textform::strictIntegerAt(json, "CategryStatus");
    r.createdDate = textFormAt(json, "created_date");
    r.updatedDate = textFormAt(json, "updated_date");
    r.itemCount = textform::strictIntegerAt(json, "ItemCount");
    return r;
}

Json ShopCategoryModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["shop_id"] = shopId;
    json["cate_name"] = jsonutil::str(categoryName);
    json["cate_image"] = jsonutil::str(categoryImage);
    json["cate_position"] = categoryPosition;
    json["description"] = jsonutil::str(description);
    json["status"] = status;
    json["created_date"] = optionalText(createdDate);
    json["updated_date"] = optionalText(updatedDate);
    json["item_count"] = itemCount;
    json["item_list"] = items ? listToJson(*items) : Json(nullptr);
    return json;
}

bool GroupDiscountDataModel::excludes(qint64 id, const QString &itemCategoryId) const
{
    return QString::number(categoryId) == itemCategoryId && itemId.contains(id);
}

Json GroupDiscountDataModel::toJson() const
{
    Json ids = Json::array();
    for (int id : itemId)
        ids.push_back(id);
    Json json = Json::object();
    json["cate_id"] = categoryId;
    json["item_id"] = std::move(ids);
    return json;
}

bool isExcludedFromGroupDiscount(const QList<GroupDiscountDataModel> &exclusions, qint64 itemId,
                                 const QString &itemCategoryId)
{
    return std::any_of(exclusions.cbegin(), exclusions.cend(), [&](const GroupDiscountDataModel &exclusion) {
        return exclusion.excludes(itemId, itemCategoryId);
    });
}

GroupDiscountDataModelAdapter::GroupDiscountDataModelAdapter() : RecordAdapter(localdb::TypeIds::GroupDiscountDataModel)
{
}

GroupDiscountDataModel GroupDiscountDataModelAdapter::read(localdb::FieldReader &in) const
{
    GroupDiscountDataModel r;
    r.categoryId = in.req<int>(0);
    r.itemId = in.req<QList<int>>(1);
    return r;
}

void GroupDiscountDataModelAdapter::write(localdb::FieldWriter &out, const GroupDiscountDataModel &r) const
{
    out.put(0, r.categoryId);
    out.put(1, r.itemId);
}

ShopCategoryModelAdapter::ShopCategoryModelAdapter() : RecordAdapter(localdb::TypeIds::ShopCategoryModel) {}

ShopCategoryModel ShopCategoryModelAdapter::read(localdb::FieldReader &in) const
{
    ShopCategoryModel r;
    r.id = in.req<int>(0);
    r.shopId = in.req<int>(1);
    r.categoryName = in.req<QString>(2);
    r.categoryImage = in.req<QString>(3);
    r.categoryPosition = in.req<int>(4);
    r.description = in.req<QString>(5);
    r.status = in.req<int>(6);
    r.createdDate = in.opt<QString>(7);
    r.updatedDate = in.opt<QString>(8);
    r.itemCount = in.req<int>(9);
    r.items = in.opt<QList<ShopItemModel>>(10);
    return r;
}

void ShopCategoryModelAdapter::write(localdb::FieldWriter &out, const ShopCategoryModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.shopId);
    out.put(2, r.categoryName);
    out.put(3, r.categoryImage);
    out.put(4, r.categoryPosition);
    out.put(5, r.description);
    out.put(6, r.status);
    out.put(7, r.createdDate);
    out.put(8, r.updatedDate);
    out.put(9, r.itemCount);
    out.put(10, r.items);
}

ShopItemModelAdapter::ShopItemModelAdapter() : RecordAdapter(localdb::TypeIds::ShopItemModel) {}

ShopItemModel ShopItemModelAdapter::read(localdb::FieldReader &in) const
{
    ShopItemModel r;
    r.itemId = in.req<int>(0);
    r.categoryId = in.req<int>(1);
    r.itemName = in.req<QString>(2);
    r.categoryName = in.req<QString>(3);
    r.description = in.req<QString>(4);
    r.itemImage = in.req<QString>(5);
    r.isVeg = in.req<int>(6);
    r.nonVegType = in.req<int>(7);
    r.isAlcohol = in.req<int>(8);
    r.isCustom = in.req<int>(9);
    r.isNoteAvailable = in.req<int>(10);
    r.isPreference = in.req<int>(11);
    r.note = in.req<QString>(12);
    r.status = in.req<int>(13);
    r.shopId = in.req<int>(14);
    r.price = in.req<double>(15);
    r.isSizeAvailable = in.req<int>(16);
    r.sizes = in.req<QList<FoodItemSizeModel>>(17);
    r.extras = in.req<QList<FoodItemExtraModel>>(18);
    r.choices = in.req<QList<FoodItemChoiceModel>>(19);
    r.isManageStock = in.req<int>(20);
    r.currStock = in.req<int>(21);
    r.unit = in.req<QString>(22);
    r.soldOutFlag = in.req<int>(23);
    r.markSoldOut = in.req<int>(24);
    r.openPrice = in.req<int>(25);
    return r;
}

void ShopItemModelAdapter::write(localdb::FieldWriter &out, const ShopItemModel &r) const
{
    out.put(0, r.itemId);
    out.put(1, r.categoryId);
    out.put(2, r.itemName);
    out.put(3, r.categoryName);
    out.put(4, r.description);
    out.put(5, r.itemImage);
    out.put(6, r.isVeg);
    out.put(7, r.nonVegType);
    out.put(8, r.isAlcohol);
    out.put(9, r.isCustom);
    out.put(10, r.isNoteAvailable);
    out.put(11, r.isPreference);
    out.put(12, r.note);
    out.put(13, r.status);
    out.put(14, r.shopId);
    out.put(15, r.price);
    out.put(16, r.isSizeAvailable);
    out.put(17, r.sizes);
    out.put(18, r.extras);
    out.put(19, r.choices);
    out.put(20, r.isManageStock);
    out.put(21, r.currStock);
    out.put(22, r.unit);
    out.put(23, r.soldOutFlag);
    out.put(24, r.markSoldOut);
    out.put(25, r.openPrice);
}

FoodItemSizeModelAdapter::FoodItemSizeModelAdapter() : RecordAdapter(localdb::TypeIds::FoodItemSizeModel) {}

FoodItemSizeModel FoodItemSizeModelAdapter::read(localdb::FieldReader &in) const
{
    FoodItemSizeModel r;
    r.id = in.req<int>(0);
    r.itemId = in.req<int>(1);
    r.sizeId = in.req<int>(2);
    r.sizeName = in.req<QString>(3);
    r.netPrice = in.req<double>(4);
    r.isManageStock = in.req<int>(5);
    r.currStock = in.req<int>(6);
    r.unit = in.opt<QString>(7);
    r.status = in.req<int>(8);
    r.soldOutFlag = in.req<int>(9);
    return r;
}

void FoodItemSizeModelAdapter::write(localdb::FieldWriter &out, const FoodItemSizeModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.itemId);
    out.put(2, r.sizeId);
    out.put(3, r.sizeName);
    out.put(4, r.netPrice);
    out.put(5, r.isManageStock);
    out.put(6, r.currStock);
    out.put(7, r.unit);
    out.put(8, r.status);
    out.put(9, r.soldOutFlag);
}

FoodItemExtraModelAdapter::FoodItemExtraModelAdapter() : RecordAdapter(localdb::TypeIds::FoodItemExtraModel) {}

FoodItemExtraModel FoodItemExtraModelAdapter::read(localdb::FieldReader &in) const
{
    FoodItemExtraModel r;
    r.itemId = in.req<int>(0);
    r.customCategoryId = in.req<int>(1);
    r.shopId = in.req<int>(2);
    r.customCategoryName = in.req<QString>(3);
    r.status = in.req<int>(4);
    r.maxValue = in.req<int>(5);
    r.minValue = in.req<int>(6);
    r.selectionType = in.req<int>(7);
    r.extras = in.req<QList<ExtraIngredientModel>>(8);
    return r;
}

void FoodItemExtraModelAdapter::write(localdb::FieldWriter &out, const FoodItemExtraModel &r) const
{
    out.put(0, r.itemId);
    out.put(1, r.customCategoryId);
    out.put(2, r.shopId);
    out.put(3, r.customCategoryName);
    out.put(4, r.status);
    out.put(5, r.maxValue);
    out.put(6, r.minValue);
    out.put(7, r.selectionType);
    out.put(8, r.extras);
}

ExtraIngredientModelAdapter::ExtraIngredientModelAdapter() : RecordAdapter(localdb::TypeIds::ExtraIngredientModel) {}

ExtraIngredientModel ExtraIngredientModelAdapter::read(localdb::FieldReader &in) const
{
    ExtraIngredientModel r;
    r.itemId = in.req<int>(0);
    r.ingredientId = in.req<int>(1);
    r.shopId = in.req<int>(2);
    r.ingredientName = in.req<QString>(3);
    r.ingredientCategoryId = in.req<int>(4);
    r.isSizeAvailable = in.req<int>(5);
    r.isVeg = in.req<int>(6);
    r.status = in.req<int>(7);
    r.sizeId = in.req<int>(8);
    r.sizeName = in.opt<QString>(9);
    r.price = in.req<double>(10);
    r.soldOutFlag = in.req<int>(11);
    return r;
}

void ExtraIngredientModelAdapter::write(localdb::FieldWriter &out, const ExtraIngredientModel &r) const
{
    out.put(0, r.itemId);
    out.put(1, r.ingredientId);
    out.put(2, r.shopId);
    out.put(3, r.ingredientName);
    out.put(4, r.ingredientCategoryId);
    out.put(5, r.isSizeAvailable);
    out.put(6, r.isVeg);
    out.put(7, r.status);
    out.put(8, r.sizeId);
    out.put(9, r.sizeName);
    out.put(10, r.price);
    out.put(11, r.soldOutFlag);
}

FoodItemChoiceModelAdapter::FoodItemChoiceModelAdapter() : RecordAdapter(localdb::TypeIds::FoodItemChoiceModel) {}

FoodItemChoiceModel FoodItemChoiceModelAdapter::read(localdb::FieldReader &in) const
{
    FoodItemChoiceModel r;
    r.choiceGroupId = in.req<int>(0);
    r.shopId = in.req<int>(1);
    r.itemId = in.req<int>(2);
    r.choiceGroupName = in.req<QString>(3);
    r.isMandatory = in.req<int>(4);
    r.maxOptions = in.req<int>(5);
    r.isActive = in.req<int>(6);
    r.soldOutFlag = in.req<int>(7);
    r.options = in.req<QList<ChoiceOptionModel>>(8);
    return r;
}

void FoodItemChoiceModelAdapter::write(localdb::FieldWriter &out, const FoodItemChoiceModel &r) const
{
    out.put(0, r.choiceGroupId);
    out.put(1, r.shopId);
    out.put(2, r.itemId);
    out.put(3, r.choiceGroupName);
    out.put(4, r.isMandatory);
    out.put(5, r.maxOptions);
    out.put(6, r.isActive);
    out.put(7, r.soldOutFlag);
    out.put(8, r.options);
}

ChoiceOptionModelAdapter::ChoiceOptionModelAdapter() : RecordAdapter(localdb::TypeIds::ChoiceOptionModel) {}

ChoiceOptionModel ChoiceOptionModelAdapter::read(localdb::FieldReader &in) const
{
    ChoiceOptionModel r;
    r.optionId = in.req<int>(0);
    r.choiceGroupId = in.req<int>(1);
    r.optionName = in.req<QString>(2);
    r.isActive = in.req<int>(3);
    r.soldOutFlag = in.req<int>(4);
    return r;
}

void ChoiceOptionModelAdapter::write(localdb::FieldWriter &out, const ChoiceOptionModel &r) const
{
    out.put(0, r.optionId);
    out.put(1, r.choiceGroupId);
    out.put(2, r.optionName);
    out.put(3, r.isActive);
    out.put(4, r.soldOutFlag);
}

void registerGroupDiscountAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<GroupDiscountDataModelAdapter>();
    adapters.registerAdapter<ShopCategoryModelAdapter>();
    adapters.registerAdapter<ShopItemModelAdapter>();
    adapters.registerAdapter<FoodItemSizeModelAdapter>();
    adapters.registerAdapter<FoodItemExtraModelAdapter>();
    adapters.registerAdapter<ExtraIngredientModelAdapter>();
    adapters.registerAdapter<FoodItemChoiceModelAdapter>();
    adapters.registerAdapter<ChoiceOptionModelAdapter>();
}

} // namespace shop
