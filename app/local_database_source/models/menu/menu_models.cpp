#include "local_database_source/models/menu/menu_models.h"

#include "local_database_source/models/menu/menu_json.h"

namespace menu {

using menujson::intAt;
using menujson::realAt;
using menujson::textAt;
using menujson::toJsonValue;

MenuItemTaxModel MenuItemTaxModel::fromJson(const Json &json)
{
    MenuItemTaxModel r;
    r.taxname = textAt(json, "taxname");
    r.taxpercentage = realAt(json, "taxpercentage");
    r.taxType = textAt(json, "tax_type");
    r.subtaxId = intAt(json, "SubtaxId");
    r.subtaxAmount = realAt(json, "subtaxAmount");
    return r;
}

Json MenuItemTaxModel::toJson() const
{
    Json json = Json::object();
    json["taxname"] = toJsonValue(taxname);
    json["taxpercentage"] = toJsonValue(taxpercentage);
    json["tax_type"] = toJsonValue(taxType);
    json["SubtaxId"] = toJsonValue(subtaxId);
    json["subtaxAmount"] = toJsonValue(subtaxAmount);
    return json;
}

MenuItemSizeModel MenuItemSizeModel::fromJson(const Json &json)
{
    MenuItemSizeModel r;
    r.sizeId = textAt(json, "SizeId");
    r.foodItemSize = textAt(json, "food_item_size");
    r.sizeName = textAt(json, "SizeName");
    r.price = realAt(json, "Price");
    r.weight = textAt(json, "Weight");
    r.unit = textAt(json, "Unit");
    r.basePrice = realAt(json, "basePrice");
    r.itemTaxList = menujson::listAt<QList<MenuItemTaxModel>>(json, "item_tax_list");
    r.availableStock = intAt(json, "available_stock");
    r.status = intAt(json, "status");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    // Some replies spell it "Barcode"; it is written back as "barcode".
    r.barcode = menujson::field(json, "barcode").is_null() ? textAt(json, "Barcode") : textAt(json, "barcode");
    return r;
}

Json MenuItemSizeModel::toJson() const
{
    Json json = Json::object();
    json["SizeId"] = toJsonValue(sizeId);
    json["food_item_size"] = toJsonValue(foodItemSize);
    json["SizeName"] = toJsonValue(sizeName);
    json["Price"] = toJsonValue(price);
    json["Weight"] = toJsonValue(weight);
    json["Unit"] = toJsonValue(unit);
    json["basePrice"] = toJsonValue(basePrice);
    json["item_tax_list"] = toJsonValue(itemTaxList);
    json["available_stock"] = toJsonValue(availableStock);
    json["status"] = toJsonValue(status);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    json["barcode"] = toJsonValue(barcode);
    return json;
}

MenuIngredientSubTypeModel MenuIngredientSubTypeModel::fromJson(const Json &json)
{
    MenuIngredientSubTypeModel r;
    r.sizeId = intAt(json, "SizeId");
    r.foodItemSize = intAt(json, "food_item_size");
    r.sizeName = textAt(json, "SizeName");
    r.price = realAt(json, "Price");
    r.weight = intAt(json, "Weight");
    r.unit = textAt(json, "Unit");
    r.basePrice = realAt(json, "basePrice");
    r.itemTaxList = menujson::listAt<QList<MenuItemTaxModel>>(json, "item_tax_list");
    r.availableStock = intAt(json, "available_stock");
    r.status = intAt(json, "status");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    return r;
}

Json MenuIngredientSubTypeModel::toJson() const
{
    Json json = Json::object();
    json["SizeId"] = toJsonValue(sizeId);
    json["food_item_size"] = toJsonValue(foodItemSize);
    json["SizeName"] = toJsonValue(sizeName);
    json["Price"] = toJsonValue(price);
    json["Weight"] = toJsonValue(weight);
    json["Unit"] = toJsonValue(unit);
    json["basePrice"] = toJsonValue(basePrice);
    json["item_tax_list"] = toJsonValue(itemTaxList);
    json["available_stock"] = toJsonValue(availableStock);
    json["status"] = toJsonValue(status);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    return json;
}

MenuIngredientModel MenuIngredientModel::fromJson(const Json &json)
{
    MenuIngredientModel r;
    r.ingredientId = intAt(json, "IngredientId");
    r.ingredientName = textAt(json, "IngredientName");
    r.isSizeAvalilable = intAt(json, "IsSizeAvalilable");
    r.price = realAt(json, "Price");
    r.sizeId = textAt(json, "SizeId");
    r.status = intAt(json, "status");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    r.foodSubTypeList = menujson::listAt<QList<MenuIngredientSubTypeModel>>(json, "FoodSubTypeList");
    return r;
}

Json MenuIngredientModel::toJson() const
{
    Json json = Json::object();
    json["IngredientId"] = toJsonValue(ingredientId);
    json["IngredientName"] = toJsonValue(ingredientName);
    json["IsSizeAvalilable"] = toJsonValue(isSizeAvalilable);
    json["Price"] = toJsonValue(price);
    json["SizeId"] = toJsonValue(sizeId);
    json["status"] = toJsonValue(status);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    json["FoodSubTypeList"] = toJsonValue(foodSubTypeList);
    return json;
}

MenuCustomizationModel MenuCustomizationModel::fromJson(const Json &json)
{
    MenuCustomizationModel r;
    r.customItemId = intAt(json, "CustomItemId");
    r.customCatId = intAt(json, "CustomCatId");
    r.customCatName = textAt(json, "CustomCatName");
    r.makeDefaultId = intAt(json, "MakeDefaultId");
    r.selectionType = intAt(json, "SelectionType");
    r.minVal = intAt(json, "MinVal");
    r.maxVal = intAt(json, "MaxVal");
    r.isMandatory = intAt(json, "IsMandatory");
    r.ingredientwidgetList = menujson::listAt<QList<MenuIngredientModel>>(json, "ingredientwidgetList");
    return r;
}

Json MenuCustomizationModel::toJson() const
{
    Json json = Json::object();
    json["CustomItemId"] = toJsonValue(customItemId);
    json["CustomCatId"] = toJsonValue(customCatId);
    json["CustomCatName"] = toJsonValue(customCatName);
    json["MakeDefaultId"] = toJsonValue(makeDefaultId);
    json["SelectionType"] = toJsonValue(selectionType);
    json["MinVal"] = toJsonValue(minVal);
    json["MaxVal"] = toJsonValue(maxVal);
    json["IsMandatory"] = toJsonValue(isMandatory);
    json["ingredientwidgetList"] = toJsonValue(ingredientwidgetList);
    return json;
}

MenuPreferenceOptionModel MenuPreferenceOptionModel::fromJson(const Json &json)
{
    MenuPreferenceOptionModel r;
    r.name = textAt(json, "Name");
    r.optionId = intAt(json, "option_id");
    r.status = intAt(json, "status");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    r.preferenceOptionId = intAt(json, "preference_option_id");
    return r;
}

Json MenuPreferenceOptionModel::toJson() const
{
    Json json = Json::object();
    json["Name"] = toJsonValue(name);
    json["option_id"] = toJsonValue(optionId);
    json["status"] = toJsonValue(status);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    json["preference_option_id"] = toJsonValue(preferenceOptionId);
    return json;
}

MenuPreferenceModel MenuPreferenceModel::fromJson(const Json &json)
{
    MenuPreferenceModel r;
    r.id = textAt(json, "Id");
    r.name = textAt(json, "Name");
    r.isMandatory = intAt(json, "IsMandatory");
    r.prefOptionList = menujson::listAt<QList<MenuPreferenceOptionModel>>(json, "PrefOptionList");
    r.maxSelection = intAt(json, "max_selection");
    r.status = intAt(json, "status");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    r.isActive = intAt(json, "is_active");
    return r;
}

Json MenuPreferenceModel::toJson() const
{
    Json json = Json::object();
    json["Id"] = toJsonValue(id);
    json["Name"] = toJsonValue(name);
    json["IsMandatory"] = toJsonValue(isMandatory);
    json["PrefOptionList"] = toJsonValue(prefOptionList);
    json["max_selection"] = toJsonValue(maxSelection);
    json["status"] = toJsonValue(status);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    json["is_active"] = toJsonValue(isActive);
    return json;
}

MenuItemModel MenuItemModel::fromJson(const Json &json)
{
    MenuItemModel r;
    r.itemId = intAt(json, "ItemId");
    r.menuItemId = intAt(json, "MenuItemId");
    r.itemName = textAt(json, "ItemName");
    r.itemImage = textAt(json, "ItemImage");
    r.description = textAt(json, "Description");
    r.isSizeAvailable = intAt(json, "IsSizeAvailable");
    r.price = realAt(json, "Price");
    r.basePrice = realAt(json, "basePrice");
    r.sizeId = textAt(json, "SizeId");
    r.sizeListWidget = menujson::listAt<QList<MenuItemSizeModel>>(json, "SizeListWidget");
    r.isVeg = intAt(json, "IsVeg");
    r.nonVegType = intAt(json, "NonVegType");
    r.isAlcohol = intAt(json, "IsAlcohol");
    r.isBase = intAt(json, "IsBase");
    r.isCustom = intAt(json, "IsCustom");
    r.isPreference = intAt(json, "IsPreference");
    r.isUpsell = intAt(json, "IsUpsell");
    r.isNoteAvailable = intAt(json, "IsNoteAvailable");
    r.note = textAt(json, "Note");
    r.weight = textAt(json, "Weight");
    r.unit = textAt(json, "Unit");
    r.itemCode = textAt(json, "item_code");
    r.itemPosition = intAt(json, "item_position");
    r.itemCategoryId = intAt(json, "item_category_id");
    r.foodItemCustomizationwidgetList = menujson::listAt<QList<MenuCustomizationModel>>(json, "FoodItemCustomizationwidgetList");
    r.fooditemprefrencewidgetList = menujson::listAt<QList<MenuPreferenceModel>>(json, "FooditemprefrencewidgetList");
    r.itemTaxList = menujson::listAt<QList<MenuItemTaxModel>>(json, "item_tax_list");
    r.availableStock = intAt(json, "available_stock");
    r.isManageStock = intAt(json, "is_manage_stock");
    r.status = intAt(json, "status");
    r.markSoldOut = intAt(json, "mark_sold_out");
    r.soldOutFlag = intAt(json, "sold_out_flag");
    r.barcode = textAt(json, "barcode");
    r.openPrice = intAt(json, "open_price");
    return r;
}

Json MenuItemModel::toJson() const
{
    Json json = Json::object();
    json["ItemId"] = toJsonValue(itemId);
    json["MenuItemId"] = toJsonValue(menuItemId);
    json["ItemName"] = toJsonValue(itemName);
    json["ItemImage"] = toJsonValue(itemImage);
    json["Description"] = toJsonValue(description);
    json["IsSizeAvailable"] = toJsonValue(isSizeAvailable);
    json["Price"] = toJsonValue(price);
    json["basePrice"] = toJsonValue(basePrice);
    json["SizeId"] = toJsonValue(sizeId);
    json["SizeListWidget"] = toJsonValue(sizeListWidget);
    json["IsVeg"] = toJsonValue(isVeg);
    json["NonVegType"] = toJsonValue(nonVegType);
    json["IsAlcohol"] = toJsonValue(isAlcohol);
    json["IsBase"] = toJsonValue(isBase);
    json["IsCustom"] = toJsonValue(isCustom);
    json["IsPreference"] = toJsonValue(isPreference);
    json["IsUpsell"] = toJsonValue(isUpsell);
    json["IsNoteAvailable"] = toJsonValue(isNoteAvailable);
    json["Note"] = toJsonValue(note);
    json["Weight"] = toJsonValue(weight);
    json["Unit"] = toJsonValue(unit);
    json["item_code"] = toJsonValue(itemCode);
    json["item_position"] = toJsonValue(itemPosition);
    json["item_category_id"] = toJsonValue(itemCategoryId);
    json["FoodItemCustomizationwidgetList"] = toJsonValue(foodItemCustomizationwidgetList);
    json["FooditemprefrencewidgetList"] = toJsonValue(fooditemprefrencewidgetList);
    json["item_tax_list"] = toJsonValue(itemTaxList);
    json["available_stock"] = toJsonValue(availableStock);
    json["is_manage_stock"] = toJsonValue(isManageStock);
    json["status"] = toJsonValue(status);
    json["mark_sold_out"] = toJsonValue(markSoldOut);
    json["sold_out_flag"] = toJsonValue(soldOutFlag);
    json["barcode"] = toJsonValue(barcode);
    json["open_price"] = toJsonValue(openPrice);
    return json;
}

MenuCategoryModel MenuCategoryModel::fromJson(const Json &json)
{
    MenuCategoryModel r;
    r.categryId = intAt(json, "CategryId");
    r.categryName = textAt(json, "CategryName");
    r.categryImage = textAt(json, "CategryImage");
    r.categryPosition = intAt(json, "CategryPosition");
    r.categryStatus = intAt(json, "CategryStatus");
    r.itemCount = intAt(json, "ItemCount");
    r.parentId = intAt(json, "ParentId");
    r.description = textAt(json, "Description");
    r.subCategory = menujson::listAt<std::vector<MenuCategoryModel>>(json, "SubCategory");
    r.itemListWidget = menujson::listAt<QList<MenuItemModel>>(json, "ItemListWidget");
    return r;
}

Json MenuCategoryModel::toJson() const
{
    Json json = Json::object();
    json["CategryId"] = toJsonValue(categryId);
    json["CategryName"] = toJsonValue(categryName);
    json["CategryImage"] = toJsonValue(categryImage);
    json["CategryPosition"] = toJsonValue(categryPosition);
    json["CategryStatus"] = toJsonValue(categryStatus);
    json["ItemCount"] = toJsonValue(itemCount);
    json["ParentId"] = toJsonValue(parentId);
    json["Description"] = toJsonValue(description);
    json["SubCategory"] = toJsonValue(subCategory);
    json["ItemListWidget"] = toJsonValue(itemListWidget);
    return json;
}

MenuDealTaxModel MenuDealTaxModel::fromJson(const Json &json)
{
    MenuDealTaxModel r;
    r.taxId = intAt(json, "taxId");
    r.taxName = textAt(json, "taxName");
    r.taxAmount = realAt(json, "taxAmount");
    r.taxpercentage = realAt(json, "taxpercentage");
    r.taxType = intAt(json, "taxType");
    return r;
}

Json MenuDealTaxModel::toJson() const
{
    Json json = Json::object();
    json["taxId"] = toJsonValue(taxId);
    json["taxName"] = toJsonValue(taxName);
    json["taxAmount"] = toJsonValue(taxAmount);
    json["taxpercentage"] = toJsonValue(taxpercentage);
    json["taxType"] = toJsonValue(taxType);
    return json;
}

MenuDealGroupModel MenuDealGroupModel::fromJson(const Json &json)
{
    MenuDealGroupModel r;
    r.groupNo = intAt(json, "GroupNo");
    r.categoryList = menujson::listAt<QList<MenuCategoryModel>>(json, "CategoryList");
    return r;
}

Json MenuDealGroupModel::toJson() const
{
    Json json = Json::object();
    json["GroupNo"] = toJsonValue(groupNo);
    json["CategoryList"] = toJsonValue(categoryList);
    return json;
}

MenuDealModel MenuDealModel::fromJson(const Json &json)
{
    MenuDealModel r;
    r.dealId = intAt(json, "DealId");
    r.dealName = textAt(json, "DealName");
    r.dealDesc = textAt(json, "DealDesc");
    r.dealImage = textAt(json, "DealImage");
    r.dealPrice = realAt(json, "DealPrice");
    r.dealStatus = intAt(json, "DealStatus");
    r.applyDiscount = intAt(json, "applyDiscount");
    r.dealPosition = intAt(json, "deal_position");
    r.taxList = menujson::listAt<QList<MenuDealTaxModel>>(json, "tax_list");
    r.dealMinOrder = intAt(json, "DealMinOrder");
    r.dealTypeId = intAt(json, "DealTypeId");
    r.shopId = intAt(json, "ShopId");
    r.dealMrp = realAt(json, "DealMRP");
    r.containFoodItem = intAt(json, "ContainFoodItem");
    r.percentDiscountOnCart = realAt(json, "PercentDiscountOnCart");
    r.orderMethod = textAt(json, "OrderMethod");
    r.paymentMethod = textAt(json, "PaymentMethod");
    r.itemGroupList = menujson::listAt<QList<MenuDealGroupModel>>(json, "ItemGroupList");
    return r;
}

Json MenuDealModel::toJson() const
{
    Json json = Json::object();
    json["DealId"] = toJsonValue(dealId);
    json["DealName"] = toJsonValue(dealName);
    json["DealDesc"] = toJsonValue(dealDesc);
    json["DealImage"] = toJsonValue(dealImage);
    json["DealPrice"] = toJsonValue(dealPrice);
    json["DealStatus"] = toJsonValue(dealStatus);
    json["applyDiscount"] = toJsonValue(applyDiscount);
    json["deal_position"] = toJsonValue(dealPosition);
    json["tax_list"] = toJsonValue(taxList);
    json["DealMinOrder"] = toJsonValue(dealMinOrder);
    json["DealTypeId"] = toJsonValue(dealTypeId);
    json["ShopId"] = toJsonValue(shopId);
    json["DealMRP"] = toJsonValue(dealMrp);
    json["ContainFoodItem"] = toJsonValue(containFoodItem);
    json["PercentDiscountOnCart"] = toJsonValue(percentDiscountOnCart);
    json["OrderMethod"] = toJsonValue(orderMethod);
    json["PaymentMethod"] = toJsonValue(paymentMethod);
    json["ItemGroupList"] = toJsonValue(itemGroupList);
    return json;
}

Json MenuDealCategoryModel::toJson() const
{
    Json json = Json::object();
    json["deal_id"] = toJsonValue(dealId);
    json["deal_category_name"] = toJsonValue(dealCategoryName);
    json["deal_category_id"] = toJsonValue(dealCategoryId);
    json["max_selection"] = toJsonValue(maxSelection);
    json["min_selection"] = toJsonValue(minSelection);
    json["sub_item_list"] = toJsonValue(subItemList);
    return json;
}

MenuModel MenuModel::fromJson(const Json &json)
{
    MenuModel r;
    r.menuId = textAt(json, "menuId");
    r.menuName = textAt(json, "menuName");
    r.categoryList = menujson::listAt<QList<MenuCategoryModel>>(json, "CategoryList");
    r.dealList = menujson::listAt<QList<MenuDealModel>>(json, "DealList");
    return r;
}

Json MenuModel::toJson() const
{
    Json json = Json::object();
    json["menuId"] = toJsonValue(menuId);
    json["menuName"] = toJsonValue(menuName);
    json["CategoryList"] = toJsonValue(categoryList);
    json["DealList"] = toJsonValue(dealList);
    return json;
}

} // namespace menu
