#pragma once

// The menu tree as the counter sells from it: menus, categories, items with
// their sizes, taxes and customisation, and deals. Every field may be
// without a value; JSON keys are the server's own, letter for letter.

#include "core/local_db/managed_object.h"

#include <QList>
#include <QString>

#include "core/utils/json_utils.h"

#include <optional>
#include <vector>

namespace menu {

using Json = jsonutil::Json;

struct MenuItemTaxModel : localdb::ManagedObject<MenuItemTaxModel> {
    std::optional<QString> taxname;
    std::optional<double> taxpercentage;
    std::optional<QString> taxType;
    std::optional<int> subtaxId;
    std::optional<double> subtaxAmount;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuItemTaxModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuItemTaxModel &, const MenuItemTaxModel &) = default;
};

struct MenuItemSizeModel {
    std::optional<QString> sizeId;
    std::optional<QString> foodItemSize;
    std::optional<QString> sizeName;
    std::optional<double> price;
    std::optional<QString> weight;
    std::optional<QString> unit;
    std::optional<double> basePrice;
    std::optional<QList<MenuItemTaxModel>> itemTaxList;
    std::optional<int> availableStock;
    std::optional<int> status;
    std::optional<int> soldOutFlag;
    std::optional<QString> barcode;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuItemSizeModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuItemSizeModel &, const MenuItemSizeModel &) = default;
};

struct MenuIngredientSubTypeModel {
    std::optional<int> sizeId;
    std::optional<int> foodItemSize;
    std::optional<QString> sizeName;
    std::optional<double> price;
    std::optional<int> weight;
    std::optional<QString> unit;
    std::optional<double> basePrice;
    std::optional<QList<MenuItemTaxModel>> itemTaxList;
    std::optional<int> availableStock;
    std::optional<int> status;
    std::optional<int> soldOutFlag;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuIngredientSubTypeModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuIngredientSubTypeModel &, const MenuIngredientSubTypeModel &) = default;
};

struct MenuIngredientModel {
    std::optional<int> ingredientId;
    std::optional<QString> ingredientName;
    std::optional<int> isSizeAvalilable;
    std::optional<double> price;
    std::optional<QString> sizeId;
    std::optional<int> status;
    std::optional<int> soldOutFlag;
    std::optional<QList<MenuIngredientSubTypeModel>> foodSubTypeList;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuIngredientModel fromJson(const Json &json);
    Json toJson() const;

    std::optional<MenuIngredientSubTypeModel> getSubTypeForSize(const QString &sizeName) const;
    double getEffectivePriceForSize(const std::optional<QString> &sizeName) const;
    bool isAvailableForSize(const std::optional<QString> &sizeName) const;

    friend bool operator==(const MenuIngredientModel &, const MenuIngredientModel &) = default;
};

struct MenuCustomizationModel {
    std::optional<int> customItemId;
    std::optional<int> customCatId;
    std::optional<QString> customCatName;
    std::optional<int> makeDefaultId;
    std::optional<int> selectionType;
    std::optional<int> minVal;
    std::optional<int> maxVal;
    std::optional<int> isMandatory;
    std::optional<QList<MenuIngredientModel>> ingredientwidgetList;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuCustomizationModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuCustomizationModel &, const MenuCustomizationModel &) = default;
};

struct MenuPreferenceOptionModel {
    std::optional<QString> name;
    std::optional<int> optionId;
    std::optional<int> status;
    std::optional<int> soldOutFlag;
    std::optional<int> preferenceOptionId;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuPreferenceOptionModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuPreferenceOptionModel &, const MenuPreferenceOptionModel &) = default;
};

struct MenuPreferenceModel {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<int> isMandatory;
    std::optional<QList<MenuPreferenceOptionModel>> prefOptionList;
    std::optional<int> maxSelection;
    std::optional<int> status;
    std::optional<int> soldOutFlag;
    std::optional<int> isActive;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuPreferenceModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuPreferenceModel &, const MenuPreferenceModel &) = default;
};

struct MenuItemModel {
    std::optional<int> itemId;
    std::optional<int> menuItemId;
    std::optional<QString> itemName;
    std::optional<QString> itemImage;
    std::optional<QString> description;
    std::optional<int> isSizeAvailable;
    std::optional<double> price;
    std::optional<double> basePrice;
    std::optional<QString> sizeId;
    std::optional<QList<MenuItemSizeModel>> sizeListWidget;
    std::optional<int> isVeg;
    std::optional<int> nonVegType;
    std::optional<int> isAlcohol;
    std::optional<int> isBase;
    std::optional<int> isCustom;
    std::optional<int> isPreference;
    std::optional<int> isUpsell;
    std::optional<int> isNoteAvailable;
    std::optional<QString> note;
    std::optional<QString> weight;
    std::optional<QString> unit;
    std::optional<QString> itemCode;
    std::optional<int> itemPosition;
    std::optional<int> itemCategoryId;
    std::optional<QList<MenuCustomizationModel>> foodItemCustomizationwidgetList;
    std::optional<QList<MenuPreferenceModel>> fooditemprefrencewidgetList;
    std::optional<QList<MenuItemTaxModel>> itemTaxList;
    std::optional<int> availableStock;
    std::optional<int> isManageStock;
    std::optional<int> status;
    std::optional<int> markSoldOut;
    std::optional<int> soldOutFlag;
    std::optional<QString> barcode;
    std::optional<int> openPrice;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuItemModel fromJson(const Json &json);
    Json toJson() const;

    // The rules the ordering screens ask of an item.
    bool isVariantAvailable() const;
    bool isCustomizationAvailable() const;
    bool isChoicesAvailable() const;
    bool itemWithoutAnyCustomization() const;
    bool isSoldOut() const;
    std::optional<QString> getFirstAvailableSizeId() const;
    double getEffectivePrice() const;
    bool isItemContainWeight() const;
    MenuItemModel copyWith(double price, double basePrice, const std::optional<QString> &weight = std::nullopt) const;

    friend bool operator==(const MenuItemModel &, const MenuItemModel &) = default;
};

struct MenuCategoryModel {
    std::optional<int> categryId;
    std::optional<QString> categryName;
    std::optional<QString> categryImage;
    std::optional<int> categryPosition;
    std::optional<int> categryStatus;
    std::optional<int> itemCount;
    std::optional<int> parentId;
    std::optional<QString> description;
    std::optional<std::vector<MenuCategoryModel>> subCategory;
    std::optional<QList<MenuItemModel>> itemListWidget;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuCategoryModel fromJson(const Json &json);
    Json toJson() const;

    // The member name the ordering screens use for the items.
    const std::optional<QList<MenuItemModel>> &itemList() const { return itemListWidget; }

    friend bool operator==(const MenuCategoryModel &, const MenuCategoryModel &) = default;
};

struct MenuDealTaxModel : localdb::ManagedObject<MenuDealTaxModel> {
    std::optional<int> taxId;
    std::optional<QString> taxName;
    std::optional<double> taxAmount;
    std::optional<double> taxpercentage;
    std::optional<int> taxType;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuDealTaxModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuDealTaxModel &, const MenuDealTaxModel &) = default;
};

struct MenuDealGroupModel {
    std::optional<int> groupNo;
    std::optional<QList<MenuCategoryModel>> categoryList;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuDealGroupModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuDealGroupModel &, const MenuDealGroupModel &) = default;
};

struct MenuDealModel {
    std::optional<int> dealId;
    std::optional<QString> dealName;
    std::optional<QString> dealDesc;
    std::optional<QString> dealImage;
    std::optional<double> dealPrice;
    std::optional<int> dealStatus;
    std::optional<int> applyDiscount;
    std::optional<int> dealPosition;
    std::optional<QList<MenuDealTaxModel>> taxList;
    std::optional<int> dealMinOrder;
    std::optional<int> dealTypeId;
    std::optional<int> shopId;
    std::optional<double> dealMrp;
    std::optional<int> containFoodItem;
    std::optional<double> percentDiscountOnCart;
    std::optional<QString> orderMethod;
    std::optional<QString> paymentMethod;
    std::optional<QList<MenuDealGroupModel>> itemGroupList;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuDealModel fromJson(const Json &json);
    Json toJson() const;

    // Whether the deal may be ordered with the order method of this id: one
    // of the comma-separated ids, compared whole ("12" does not admit 1 or 2).
    bool isAvailableForOrderMethod(const QString &orderMethodId) const;

    friend bool operator==(const MenuDealModel &, const MenuDealModel &) = default;
};

struct MenuDealCategoryModel {
    std::optional<int> dealId;
    std::optional<QString> dealCategoryName;
    std::optional<int> dealCategoryId;
    std::optional<int> maxSelection;
    std::optional<int> minSelection;
    std::optional<QList<MenuItemModel>> subItemList;

    Json toJson() const;

    friend bool operator==(const MenuDealCategoryModel &, const MenuDealCategoryModel &) = default;
};

struct MenuModel {
    std::optional<QString> menuId;
    std::optional<QString> menuName;
    std::optional<QList<MenuCategoryModel>> categoryList;
    std::optional<QList<MenuDealModel>> dealList;

    // Throws textform::MapFormError when a list key holds anything but a list of maps.
    static MenuModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const MenuModel &, const MenuModel &) = default;
};

}   // namespace menu
