#include "admin_module/manage_menu/customization/options/item_options_setup.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/options/item_options_hooks.h"
#include "admin_module/manage_menu/customization/options/item_options_state.h"
#include "admin_module/manage_menu/customization/options/item_options_view.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "core/di/service_registry.h"
#include "shared/navigation/app_registry.h"

namespace manageitem {

void setupItemOptions()
{
    di::ServiceRegistry &services = getIt();
    if (!services.isRegistered<ItemOptionsHooks>())
        services.registerInstance<ItemOptionsHooks>(std::make_unique<ItemOptionsHooks>());
    nav::registry().provide<nav::Id::ItemOptions>([](qint64 itemId) -> QWidget * {
        di::ServiceRegistry &registry = getIt();
        auto state = std::make_unique<ItemOptionsState>(itemId, registry.get<ManageItemRepository>(),
                                                        registry.get<menusync::MenuSyncProvider>());
        return new ItemOptionsScreen(std::move(state), registry.get<ItemOptionsHooks>(), [](bool done) {
            // Only Done reloads the item list; leaving by back does not.
            if (!done || !getIt().isRegistered<ManageItemController>())
                return;
            auto reloading = getIt().get<ManageItemController>().getItems();
            Q_UNUSED(reloading);
        });
    });
}

}   // namespace manageitem
