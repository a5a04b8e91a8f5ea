#pragma once

// Group discounts: the categories and items that the owner excluded from
// them, and the menu catalogue the exclusion settings are picked from.

#include "core/local_db/managed_object.h"
#include "core/utils/json_utils.h"

#include <QList>
#include <algorithm>
#include <QString>

#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace shop {

inline constexpr char kGroupDiscountBox[] = "GroupDiscountData";
inline constexpr char kShopCategoryBox[] = "ShopCategoryData";

// The catalogue readers below are strict about kinds: an integer key must
// hold an integer (a real number fails), a text key a text, a number key an
// integer or a real, a list key a list of maps; missing or null gives 0, an
// empty text or an empty list. They throw textform::MapFormError otherwise.

struct ChoiceOptionModel : localdb::ManagedObject<ChoiceOptionModel> {
    int optionId = 0;
    int choiceGroupId = 0;
    QString optionName;
    int isActive = 0;
    int soldOutFlag = 0;

    static ChoiceOptionModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ChoiceOptionModel &, const ChoiceOptionModel &) = default;
};

struct FoodItemChoiceModel : localdb::ManagedObject<FoodItemChoiceModel> {
    int choiceGroupId = 0;
    int shopId = 0;
    int itemId = 0;
    QString choiceGroupName;
    int isMandatory = 0;
    int maxOptions = 0;
    int isActive = 0;
    int soldOutFlag = 0;
    QList<ChoiceOptionModel> options;

    static FoodItemChoiceModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const FoodItemChoiceModel &, const FoodItemChoiceModel &) = default;
};

struct ExtraIngredientModel : localdb::ManagedObject<ExtraIngredientModel> {
    int itemId = 0;
    int ingredientId = 0;
    int shopId = 0;
    QString ingredientName;
    int ingredientCategoryId = 0;
    int isSizeAvailable = 0;
    int isVeg = 0;
    int status = 0;
    int sizeId = 0;
    std::optional<QString> sizeName;
    double price = 0;
    int soldOutFlag = 0;

    static ExtraIngredientModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ExtraIngredientModel &, const ExtraIngredientModel &) = default;
};

struct FoodItemExtraModel : localdb::ManagedObject<FoodItemExtraModel> {
    int itemId = 0;
    int customCategoryId = 0;
    int shopId = 0;
    QString customCategoryName;
    int status = 0;
    int maxValue = 0;
    int minValue = 0;
    int selectionType = 0;
    QList<ExtraIngredientModel> extras;

    static FoodItemExtraModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const FoodItemExtraModel &, const FoodItemExtraModel &) = default;
};

struct FoodItemSizeModel : localdb::ManagedObject<FoodItemSizeModel> {
    int id = 0;
    int itemId = 0;
    int sizeId = 0;
    QString sizeName;
    double netPrice = 0;
    int isManageStock = 0;
    int currStock = 0;
    std::optional<QString> unit;
    int status = 0;
    int soldOutFlag = 0;

    static FoodItemSizeModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const FoodItemSizeModel &, const FoodItemSizeModel &) = default;
};

// Each field is read from the server's key when that holds a value, else
// from the key it is written under, so an item read back from its own JSON
// comes back unchanged.
struct ShopItemModel : localdb::ManagedObject<ShopItemModel> {
    int itemId = 0;
    int categoryId = 0;
    QString itemName;
    QString categoryName;
    QString description;
    QString itemImage;
    int isVeg = 0;
    int nonVegType = 0;
    int isAlcohol = 0;
    int isCustom = 0;
    int isNoteAvailable = 0;
    int isPreference = 0;
    QString note;
    int status = 0;
    int shopId = 0;
    double price = 0;
    int isSizeAvailable = 0;
    QList<FoodItemSizeModel> sizes;
    QList<FoodItemExtraModel> extras;
    QList<FoodItemChoiceModel> choices;
    int isManageStock = 0;
    int currStock = 0;
    QString unit;
    int soldOutFlag = 0;
    int markSoldOut = 0;
    int openPrice = 0;

    static ShopItemModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ShopItemModel &, const ShopItemModel &) = default;
};

// The server's keys are read and other keys written, so a category does not
// survive its own JSON: only the shop id and the two dates come back.
struct ShopCategoryModel : localdb::ManagedObject<ShopCategoryModel> {
    int id = 0;
    int shopId = 0;
    QString categoryName;
    QString categoryImage;
    int categoryPosition = 0;
    QString description;
    int status = 0;
    std::optional<QString> createdDate;
    std::optional<QString> updatedDate;
    int itemCount = 0;
    // No value when the reply's item list was missing or not a list.
    std::optional<QList<ShopItemModel>> items;

    static ShopCategoryModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ShopCategoryModel &, const ShopCategoryModel &) = default;
};

// One category's items that group discounts leave out. Built by the
// group-discount settings; there is no JSON reader.
struct GroupDiscountDataModel : localdb::ManagedObject<GroupDiscountDataModel> {
    int categoryId = 0;
    QList<int> itemId;

    // Whether this record leaves out the item; category ids compare as texts.
    bool excludes(qint64 itemId, const QString &itemCategoryId) const;
    jsonutil::Json toJson() const;

    // Not defaulted: Qt 6.4 compares lists of numbers with memcmp, which is
    // handed a null pointer when one side is an empty list that once held rows.
    friend bool operator==(const GroupDiscountDataModel &a, const GroupDiscountDataModel &b)
    {
        return a.categoryId == b.categoryId && std::ranges::equal(a.itemId, b.itemId);
    }
};

// Whether an order item stays out of the base of a group discount.
bool isExcludedFromGroupDiscount(const QList<GroupDiscountDataModel> &exclusions, qint64 itemId,
                                 const QString &itemCategoryId);

// Each record is stored through its field table (group_discount_models.cpp).

void registerGroupDiscountAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
