/*
 * Gives the menu records their JSON functions, each a single call into the templates of
 * menu_fields.h. Those templates call back into the functions here for list elements, so
 * MenuModel::fromJson reaches categories, items, sizes and taxes in turn, and toJson takes the
 * same path outward. The record type passed to the template selects the field table.
 */
#include "local_database_source/models/menu/menu_models.h"

#include "local_database_source/models/menu/menu_fields.h"

namespace menu {

// Each form is its record's field table read or written whole.
MenuItemTaxModel MenuItemTaxModel::fromJson(const Json &json)
{
    // This record has no list member, so nothing below it is read; a value that does not convert
    // just leaves its field without one.
    return menujson::fromFields<MenuItemTaxModel>(json);
}
Json MenuItemTaxModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuItemSizeModel MenuItemSizeModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuItemSizeModel>(json);
}
Json MenuItemSizeModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuIngredientSubTypeModel MenuIngredientSubTypeModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuIngredientSubTypeModel>(json);
}
Json MenuIngredientSubTypeModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuIngredientModel MenuIngredientModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuIngredientModel>(json);
}
Json MenuIngredientModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuCustomizationModel MenuCustomizationModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuCustomizationModel>(json);
}
Json MenuCustomizationModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuPreferenceOptionModel MenuPreferenceOptionModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuPreferenceOptionModel>(json);
}
Json MenuPreferenceOptionModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuPreferenceModel MenuPreferenceModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuPreferenceModel>(json);
}
Json MenuPreferenceModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuItemModel MenuItemModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuItemModel>(json);
}
Json MenuItemModel::toJson() const
{
    // Writes the converted values, not the received ones: a price that came as the text "99" goes
    // out as the number 99.0.
    return menujson::toFields(*this);
}
MenuCategoryModel MenuCategoryModel::fromJson(const Json &json)
{
    // Calls itself through listOf for each entry of SubCategory, so nesting depth is set by the
    // data.
    return menujson::fromFields<MenuCategoryModel>(json);
}
Json MenuCategoryModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuDealTaxModel MenuDealTaxModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuDealTaxModel>(json);
}
Json MenuDealTaxModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuDealGroupModel MenuDealGroupModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuDealGroupModel>(json);
}
Json MenuDealGroupModel::toJson() const
{
    return menujson::toFields(*this);
}
MenuDealModel MenuDealModel::fromJson(const Json &json)
{
    return menujson::fromFields<MenuDealModel>(json);
}
Json MenuDealModel::toJson() const
{
    return menujson::toFields(*this);
}
Json MenuDealCategoryModel::toJson() const
{
    // Its sub items are written through MenuItemModel::toJson.
    return menujson::toFields(*this);
}
MenuModel MenuModel::fromJson(const Json &json)
{
    // An error from a list at any depth, such as one size's taxes, passes up through here and no
    // menu is returned.
    return menujson::fromFields<MenuModel>(json);
}
Json MenuModel::toJson() const
{
    return menujson::toFields(*this);
}

}   // namespace menu
