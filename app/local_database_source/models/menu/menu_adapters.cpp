/*
 * Hands the menu records to the store's adapter registry in one call.
 */
#include "local_database_source/models/menu/menu_adapters.h"

#include "local_database_source/models/menu/menu_fields.h"

namespace menu {

void registerMenuAdapters(localdb::AdapterRegistry &adapters)
{
    // A new menu record needs its type in this list as well as a fieldsOf table, or this call
    // leaves it unregistered.
    recordfields::registerAdapters<MenuItemTaxModel, MenuItemSizeModel, MenuIngredientSubTypeModel, MenuIngredientModel,
                                   MenuCustomizationModel, MenuPreferenceOptionModel, MenuPreferenceModel,
                                   MenuItemModel, MenuCategoryModel, MenuDealTaxModel, MenuDealGroupModel,
                                   MenuDealModel, MenuDealCategoryModel, MenuModel>(adapters);
}

}   // namespace menu
