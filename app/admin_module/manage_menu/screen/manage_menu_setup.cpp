/*
 * Registers a factory for the manage-menu page with the navigation registry. Running the factory
 * builds a list that pairs each master tab with a function making that tab's widget, then hands
 * the list to a new shell screen. State objects come from the service locator at two moments: the
 * sync provider when the page is made, a tab's own controller only when that tab's content is
 * built.
 */
#include "admin_module/manage_menu/screen/manage_menu_setup.h"

#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/tab/categories_tab.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/manage_choice_screen.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/extras/view/manage_extra_screen.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/items/view/manage_item_screen.h"
#include "admin_module/manage_menu/screen/manage_menu_screen.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_menu/variants/view/manage_variant_screen.h"
#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/navigation/app_registry.h"

namespace managemenu {

// Run this before anything asks the registry for the page; the call itself creates no widget and
// looks up no service.
void setupManageMenuScreen()
{
    // Neither this lambda nor the ones inside it capture anything, so they can be kept and called
    // long after this function has returned.
    nav::registry().provide<nav::Id::ManageMenu>([]() -> QWidget * {
        // The masters built so far, in the strip's order.
        QList<ManageMenuScreen::Tab> tabs{
            {ManageMenuTab::items,
             [](QWidget *parent) -> QWidget * {
                 // The image provider is fetched with find, while the controller beside it is
                 // fetched with get.
                 return new manageitem::ManageItemScreen(getIt().get<manageitem::ManageItemController>(),
                                                         getIt().find<AppImageProvider>(), parent);
             }},
            {ManageMenuTab::categories,
             [](QWidget *parent) -> QWidget * {
                 return new managecategory::CategoriesTab(getIt().get<managecategory::ManageCategoryProvider>(),
                                                          parent);
             }},
            {ManageMenuTab::variants,
             [](QWidget *parent) -> QWidget * {
                 return new managevariant::ManageVariantScreen(getIt().get<managevariant::ManageVariantProvider>(),
                                                               parent);
             }},
            {ManageMenuTab::choices,
             [](QWidget *parent) -> QWidget * {
                 return new managechoice::ManageChoiceScreen(getIt().get<managechoice::ManageChoiceController>(),
                                                             parent);
             }},
            {ManageMenuTab::extras,
             [](QWidget *parent) -> QWidget * {
                 // This tab obtains its controller through create, where the other four use get.
                 return new manageextra::ManageExtraScreen(getIt().create<manageextra::ManageExtraController>(),
                                                           parent);
             }},
        };
        // The screen is made without a parent, so whoever receives it must place or delete it. It
        // holds the sync provider by reference, so the provider has to outlive it.
        return new ManageMenuScreen(getIt().get<menusync::MenuSyncProvider>(), std::move(tabs));
    });
}

}   // namespace managemenu
