#include "local_database_source/models/menu/menu_adapters.h"

#include "core/local_db/adapter_registry.h"

namespace menu {

MenuItemTaxModel MenuItemTaxModelAdapter::read(localdb::FieldReader &in) const
{
    MenuItemTaxModel r;
    r.taxname = in.opt<QString>(0);
    r.taxpercentage = in.opt<double>(1);
    r.taxType = in.opt<QString>(2);
    r.subtaxId = in.opt<int>(3);
    r.subtaxAmount = in.opt<double>(4);
    return r;
}

void MenuItemTaxModelAdapter::write(localdb::FieldWriter &out, const MenuItemTaxModel &r) const
{
    out.put(0, r.taxname);
    out.put(1, r.taxpercentage);
    out.put(2, r.taxType);
    out.put(3, r.subtaxId);
    out.put(4, r.subtaxAmount);
}

MenuItemSizeModel MenuItemSizeModelAdapter::read(localdb::FieldReader &in) const
{
    MenuItemSizeModel r;
    r.sizeId = in.opt<QString>(0);
    r.foodItemSize = in.opt<QString>(1);
    r.sizeName = in.opt<QString>(2);
    r.price = in.opt<double>(3);
    r.weight = in.opt<QString>(4);
    r.unit = in.opt<QString>(5);
    r.basePrice = in.opt<double>(6);
    r.itemTaxList = in.opt<QList<MenuItemTaxModel>>(7);
    r.availableStock = in.opt<int>(8);
    r.status = in.opt<int>(9);
    r.soldOutFlag = in.opt<int>(10);
    r.barcode = in.opt<QString>(11);
    return r;
}

void MenuItemSizeModelAdapter::write(localdb::FieldWriter &out, const MenuItemSizeModel &r) const
{
    out.put(0, r.sizeId);
    out.put(1, r.foodItemSize);
    out.put(2, r.sizeName);
    out.put(3, r.price);
    out.put(4, r.weight);
    out.put(5, r.unit);
    out.put(6, r.basePrice);
    out.put(7, r.itemTaxList);
    out.put(8, r.availableStock);
    out.put(9, r.status);
    out.put(10, r.soldOutFlag);
    out.put(11, r.barcode);
}

MenuIngredientSubTypeModel MenuIngredientSubTypeModelAdapter::read(localdb::FieldReader &in) const
{
    MenuIngredientSubTypeModel r;
    r.sizeId = in.opt<int>(0);
    r.foodItemSize = in.opt<int>(1);
    r.sizeName = in.opt<QString>(2);
    r.price = in.opt<double>(3);
    r.weight = in.opt<int>(4);
    r.unit = in.opt<QString>(5);
    r.basePrice = in.opt<double>(6);
    r.itemTaxList = in.opt<QList<MenuItemTaxModel>>(7);
    r.availableStock = in.opt<int>(8);
    r.status = in.opt<int>(9);
    r.soldOutFlag = in.opt<int>(10);
    return r;
}

void MenuIngredientSubTypeModelAdapter::write(localdb::FieldWriter &out, const MenuIngredientSubTypeModel &r) const
{
    out.put(0, r.sizeId);
    out.put(1, r.foodItemSize);
    out.put(2, r.sizeName);
    out.put(3, r.price);
    out.put(4, r.weight);
    out.put(5, r.unit);
    out.put(6, r.basePrice);
    out.put(7, r.itemTaxList);
    out.put(8, r.availableStock);
    out.put(9, r.status);
    out.put(10, r.soldOutFlag);
}

MenuIngredientModel MenuIngredientModelAdapter::read(localdb::FieldReader &in) const
{
    MenuIngredientModel r;
    r.ingredientId = in.opt<int>(0);
    r.ingredientName = in.opt<QString>(1);
    r.isSizeAvalilable = in.opt<int>(2);
    r.price = in.opt<double>(3);
    r.sizeId = in.opt<QString>(4);
    r.status = in.opt<int>(5);
    r.soldOutFlag = in.opt<int>(6);
    r.foodSubTypeList = in.opt<QList<MenuIngredientSubTypeModel>>(7);
    return r;
}

void MenuIngredientModelAdapter::write(localdb::FieldWriter &out, const MenuIngredientModel &r) const
{
    out.put(0, r.ingredientId);
    out.put(1, r.ingredientName);
    out.put(2, r.isSizeAvalilable);
    out.put(3, r.price);
    out.put(4, r.sizeId);
    out.put(5, r.status);
    out.put(6, r.soldOutFlag);
    out.put(7, r.foodSubTypeList);
}

MenuCustomizationModel MenuCustomizationModelAdapter::read(localdb::FieldReader &in) const
{
    MenuCustomizationModel r;
    r.customItemId = in.opt<int>(0);
    r.customCatId = in.opt<int>(1);
    r.customCatName = in.opt<QString>(2);
    r.makeDefaultId = in.opt<int>(3);
    r.selectionType = in.opt<int>(4);
    r.minVal = in.opt<int>(5);
    r.maxVal = in.opt<int>(6);
    r.isMandatory = in.opt<int>(7);
    r.ingredientwidgetList = in.opt<QList<MenuIngredientModel>>(8);
    return r;
}

void MenuCustomizationModelAdapter::write(localdb::FieldWriter &out, const MenuCustomizationModel &r) const
{
    out.put(0, r.customItemId);
    out.put(1, r.customCatId);
    out.put(2, r.customCatName);
    out.put(3, r.makeDefaultId);
    out.put(4, r.selectionType);
    out.put(5, r.minVal);
    out.put(6, r.maxVal);
    out.put(7, r.isMandatory);
    out.put(8, r.ingredientwidgetList);
}

MenuPreferenceOptionModel MenuPreferenceOptionModelAdapter::read(localdb::FieldReader &in) const
{
    MenuPreferenceOptionModel r;
    r.name = in.opt<QString>(0);
    r.optionId = in.opt<int>(1);
    r.status = in.opt<int>(2);
    r.soldOutFlag = in.opt<int>(3);
    r.preferenceOptionId = in.opt<int>(4);
    return r;
}

void MenuPreferenceOptionModelAdapter::write(localdb::FieldWriter &out, const MenuPreferenceOptionModel &r) const
{
    out.put(0, r.name);
    out.put(1, r.optionId);
    out.put(2, r.status);
    out.put(3, r.soldOutFlag);
    out.put(4, r.preferenceOptionId);
}

MenuPreferenceModel MenuPreferenceModelAdapter::read(localdb::FieldReader &in) const
{
    MenuPreferenceModel r;
    r.id = in.opt<QString>(0);
    r.name = in.opt<QString>(1);
    r.isMandatory = in.opt<int>(2);
    r.prefOptionList = in.opt<QList<MenuPreferenceOptionModel>>(3);
    r.maxSelection = in.opt<int>(4);
    r.status = in.opt<int>(5);
    r.soldOutFlag = in.opt<int>(6);
    r.isActive = in.opt<int>(7);
    return r;
}

void MenuPreferenceModelAdapter::write(localdb::FieldWriter &out, const MenuPreferenceModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.name);
    out.put(2, r.isMandatory);
    out.put(3, r.prefOptionList);
    out.put(4, r.maxSelection);
    out.put(5, r.status);
    out.put(6, r.soldOutFlag);
    out.put(7, r.isActive);
}

MenuItemModel MenuItemModelAdapter::read(localdb::FieldReader &in) const
{
    MenuItemModel r;
    r.itemId = in.opt<int>(0);
    r.menuItemId = in.opt<int>(1);
    r.itemName = in.opt<QString>(2);
    r.itemImage = in.opt<QString>(3);
    r.description = in.opt<QString>(4);
    r.isSizeAvailable = in.opt<int>(5);
    r.price = in.opt<double>(6);
    r.basePrice = in.opt<double>(7);
    r.sizeId = in.opt<QString>(8);
    r.sizeListWidget = in.opt<QList<MenuItemSizeModel>>(9);
    r.isVeg = in.opt<int>(10);
    r.nonVegType = in.opt<int>(11);
    r.isAlcohol = in.opt<int>(12);
    r.isBase = in.opt<int>(13);
    r.isCustom = in.opt<int>(14);
    r.isPreference = in.opt<int>(15);
    r.isUpsell = in.opt<int>(16);
    r.isNoteAvailable = in.opt<int>(17);
    r.note = in.opt<QString>(18);
    r.weight = in.opt<QString>(19);
    r.unit = in.opt<QString>(20);
    r.itemCode = in.opt<QString>(21);
    r.itemPosition = in.opt<int>(22);
    r.itemCategoryId = in.opt<int>(23);
    r.foodItemCustomizationwidgetList = in.opt<QList<MenuCustomizationModel>>(24);
    r.fooditemprefrencewidgetList = in.opt<QList<MenuPreferenceModel>>(25);
    r.itemTaxList = in.opt<QList<MenuItemTaxModel>>(26);
    r.availableStock = in.opt<int>(27);
    r.isManageStock = in.opt<int>(28);
    r.status = in.opt<int>(29);
    r.markSoldOut = in.opt<int>(30);
    r.soldOutFlag = in.opt<int>(31);
    r.barcode = in.opt<QString>(32);
    r.openPrice = in.opt<int>(33);
    return r;
}

void MenuItemModelAdapter::write(localdb::FieldWriter &out, const MenuItemModel &r) const
{
    out.put(0, r.itemId);
    out.put(1, r.menuItemId);
    out.put(2, r.itemName);
    out.put(3, r.itemImage);
    out.put(4, r.description);
    out.put(5, r.isSizeAvailable);
    out.put(6, r.price);
    out.put(7, r.basePrice);
    out.put(8, r.sizeId);
    out.put(9, r.sizeListWidget);
    out.put(10, r.isVeg);
    out.put(11, r.nonVegType);
    out.put(12, r.isAlcohol);
    out.put(13, r.isBase);
    out.put(14, r.isCustom);
    out.put(15, r.isPreference);
    out.put(16, r.isUpsell);
    out.put(17, r.isNoteAvailable);
    out.put(18, r.note);
    out.put(19, r.weight);
    out.put(20, r.unit);
    out.put(21, r.itemCode);
    out.put(22, r.itemPosition);
    out.put(23, r.itemCategoryId);
    out.put(24, r.foodItemCustomizationwidgetList);
    out.put(25, r.fooditemprefrencewidgetList);
    out.put(26, r.itemTaxList);
    out.put(27, r.availableStock);
    out.put(28, r.isManageStock);
    out.put(29, r.status);
    out.put(30, r.markSoldOut);
    out.put(31, r.soldOutFlag);
    out.put(32, r.barcode);
    out.put(33, r.openPrice);
}

MenuCategoryModel MenuCategoryModelAdapter::read(localdb::FieldReader &in) const
{
    MenuCategoryModel r;
    r.categryId = in.opt<int>(0);
    r.categryName = in.opt<QString>(1);
    r.categryImage = in.opt<QString>(2);
    r.categryPosition = in.opt<int>(3);
    r.categryStatus = in.opt<int>(4);
    r.itemCount = in.opt<int>(5);
    r.parentId = in.opt<int>(6);
    r.description = in.opt<QString>(7);
    r.subCategory = in.opt<std::vector<MenuCategoryModel>>(8);
    r.itemListWidget = in.opt<QList<MenuItemModel>>(9);
    return r;
}

void MenuCategoryModelAdapter::write(localdb::FieldWriter &out, const MenuCategoryModel &r) const
{
    out.put(0, r.categryId);
    out.put(1, r.categryName);
    out.put(2, r.categryImage);
    out.put(3, r.categryPosition);
    out.put(4, r.categryStatus);
    out.put(5, r.itemCount);
    out.put(6, r.parentId);
    out.put(7, r.description);
    out.put(8, r.subCategory);
    out.put(9, r.itemListWidget);
}

MenuDealTaxModel MenuDealTaxModelAdapter::read(localdb::FieldReader &in) const
{
    MenuDealTaxModel r;
    r.taxId = in.opt<int>(0);
    r.taxName = in.opt<QString>(1);
    r.taxAmount = in.opt<double>(2);
    r.taxpercentage = in.opt<double>(3);
    r.taxType = in.opt<int>(4);
    return r;
}

void MenuDealTaxModelAdapter::write(localdb::FieldWriter &out, const MenuDealTaxModel &r) const
{
    out.put(0, r.taxId);
    out.put(1, r.taxName);
    out.put(2, r.taxAmount);
    out.put(3, r.taxpercentage);
    out.put(4, r.taxType);
}

MenuDealGroupModel MenuDealGroupModelAdapter::read(localdb::FieldReader &in) const
{
    MenuDealGroupModel r;
    r.groupNo = in.opt<int>(0);
    r.categoryList = in.opt<QList<MenuCategoryModel>>(1);
    return r;
}

void MenuDealGroupModelAdapter::write(localdb::FieldWriter &out, const MenuDealGroupModel &r) const
{
    out.put(0, r.groupNo);
    out.put(1, r.categoryList);
}

MenuDealModel MenuDealModelAdapter::read(localdb::FieldReader &in) const
{
    MenuDealModel r;
    r.dealId = in.opt<int>(0);
    r.dealName = in.opt<QString>(1);
    r.dealDesc = in.opt<QString>(2);
    r.dealImage = in.opt<QString>(3);
    r.dealPrice = in.opt<double>(4);
    r.dealStatus = in.opt<int>(10);
    r.applyDiscount = in.opt<int>(12);
    r.dealPosition = in.opt<int>(13);
    r.taxList = in.opt<QList<MenuDealTaxModel>>(14);
    r.dealMinOrder = in.opt<int>(15);
    r.dealTypeId = in.opt<int>(16);
    r.shopId = in.opt<int>(17);
    r.dealMrp = in.opt<double>(18);
    r.containFoodItem = in.opt<int>(19);
    r.percentDiscountOnCart = in.opt<double>(20);
    r.orderMethod = in.opt<QString>(21);
    r.paymentMethod = in.opt<QString>(22);
    r.itemGroupList = in.opt<QList<MenuDealGroupModel>>(23);
    return r;
}

void MenuDealModelAdapter::write(localdb::FieldWriter &out, const MenuDealModel &r) const
{
    out.put(0, r.dealId);
    out.put(1, r.dealName);
    out.put(2, r.dealDesc);
    out.put(3, r.dealImage);
    out.put(4, r.dealPrice);
    out.put(10, r.dealStatus);
    out.put(12, r.applyDiscount);
    out.put(13, r.dealPosition);
    out.put(14, r.taxList);
    out.put(15, r.dealMinOrder);
    out.put(16, r.dealTypeId);
    out.put(17, r.shopId);
    out.put(18, r.dealMrp);
    out.put(19, r.containFoodItem);
    out.put(20, r.percentDiscountOnCart);
    out.put(21, r.orderMethod);
    out.put(22, r.paymentMethod);
    out.put(23, r.itemGroupList);
}

MenuDealCategoryModel MenuDealCategoryModelAdapter::read(localdb::FieldReader &in) const
{
    MenuDealCategoryModel r;
    r.dealId = in.opt<int>(0);
    r.dealCategoryName = in.opt<QString>(1);
    r.dealCategoryId = in.opt<int>(2);
    r.maxSelection = in.opt<int>(3);
    r.minSelection = in.opt<int>(4);
    r.subItemList = in.opt<QList<MenuItemModel>>(5);
    return r;
}

void MenuDealCategoryModelAdapter::write(localdb::FieldWriter &out, const MenuDealCategoryModel &r) const
{
    out.put(0, r.dealId);
    out.put(1, r.dealCategoryName);
    out.put(2, r.dealCategoryId);
    out.put(3, r.maxSelection);
    out.put(4, r.minSelection);
    out.put(5, r.subItemList);
}

MenuModel MenuModelAdapter::read(localdb::FieldReader &in) const
{
    MenuModel r;
    r.menuId = in.opt<QString>(0);
    r.menuName = in.opt<QString>(1);
    r.categoryList = in.opt<QList<MenuCategoryModel>>(2);
    r.dealList = in.opt<QList<MenuDealModel>>(3);
    return r;
}

void MenuModelAdapter::write(localdb::FieldWriter &out, const MenuModel &r) const
{
    out.put(0, r.menuId);
    out.put(1, r.menuName);
    out.put(2, r.categoryList);
    out.put(3, r.dealList);
}

void registerMenuAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<MenuItemTaxModelAdapter>();
    adapters.registerAdapter<MenuItemSizeModelAdapter>();
    adapters.registerAdapter<MenuIngredientSubTypeModelAdapter>();
    adapters.registerAdapter<MenuIngredientModelAdapter>();
    adapters.registerAdapter<MenuCustomizationModelAdapter>();
    adapters.registerAdapter<MenuPreferenceOptionModelAdapter>();
    adapters.registerAdapter<MenuPreferenceModelAdapter>();
    adapters.registerAdapter<MenuItemModelAdapter>();
    adapters.registerAdapter<MenuCategoryModelAdapter>();
    adapters.registerAdapter<MenuDealTaxModelAdapter>();
    adapters.registerAdapter<MenuDealGroupModelAdapter>();
    adapters.registerAdapter<MenuDealModelAdapter>();
    adapters.registerAdapter<MenuDealCategoryModelAdapter>();
    adapters.registerAdapter<MenuModelAdapter>();
}

} // namespace menu
