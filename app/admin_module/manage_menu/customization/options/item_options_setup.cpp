/*
 * Makes the item options available to the rest of the program: the assignment hooks, the options
 * card of the edit form and the item options page. Card and page show the same kind of table, but
 * the card leaves storing to the form, while the page gets a state that reads the item itself.
 */
#include "admin_module/manage_menu/customization/options/item_options_setup.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/options/customization_sequence_editor.h"
#include "admin_module/manage_menu/customization/options/item_options_hooks.h"
#include "admin_module/manage_menu/customization/options/item_options_state.h"
#include "admin_module/manage_menu/customization/options/item_options_view.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "core/di/service_registry.h"
#include "shared/navigation/app_registry.h"

namespace manageitem {

namespace {

// The edit form's options card: what its assignment screens return replaces
// the lists until the form is saved.
class ItemOptionsTableCard final : public ItemOptionsCard {
public:
    ItemOptionsCardParts build(ItemOptionsController &options, qint64 itemId, QString itemName, bool phone,
                               std::function<void()> onManageVariants) override
    {
        ItemOptionsTable::Inputs inputs;
        inputs.isMobile = phone;
        inputs.itemId = itemId;
        // Copied, because the sequence button below still needs the name and takes it by move.
        inputs.itemName = itemName;
        inputs.saveOnAssign = false;
        inputs.onManageVariants = std::move(onManageVariants);
        ItemOptionsCardParts parts;
        parts.table = new ItemOptionsTable(options, getIt().get<ItemOptionsHooks>(), std::move(inputs));
        parts.trailing = newManageSequenceButton(options, itemId, std::move(itemName), phone, nullptr);
        return parts;
    }
};

}   // namespace

void setupItemOptions()
{
    di::ServiceRegistry &services = getIt();
    // Hooks registered earlier are kept, so pickers already set in them survive this call.
    if (!services.isRegistered<ItemOptionsHooks>())
        services.registerInstance<ItemOptionsHooks>(std::make_unique<ItemOptionsHooks>());
    services.registerLazySingleton<ItemOptionsCard>(
        [] { return std::unique_ptr<ItemOptionsCard>(std::make_unique<ItemOptionsTableCard>()); });
    nav::registry().provide<nav::Id::ItemOptions>([](qint64 itemId) -> QWidget * {
        // Services are looked up when a page is opened, so the repository and the sync provider
        // need to be registered by then, not when this setup runs.
        di::ServiceRegistry &registry = getIt();
        auto state = std::make_unique<ItemOptionsState>(itemId, registry.get<ManageItemRepository>(),
                                                        registry.get<menusync::MenuSyncProvider>());
        return new ItemOptionsScreen(std::move(state), registry.get<ItemOptionsHooks>(), [](bool done) {
            // Only Done reloads the item list; leaving by back does not.
            if (!done || !getIt().isRegistered<ManageItemController>())
                return;
            // The reload starts at the call and runs on without being awaited; dropping the task
            // does not stop it.
            auto reloading = getIt().get<ManageItemController>().getItems();
            Q_UNUSED(reloading);
        });
    });
}

}   // namespace manageitem
