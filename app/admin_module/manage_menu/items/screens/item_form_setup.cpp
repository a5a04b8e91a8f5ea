/*
 * Makes the add and edit item screens available to the rest of the program. Factories in the
 * service registry build the form controllers, and entries in the navigation registry open the
 * screens, asking the factory for a new form at each opening. The services that a form needs are
 * looked up when it is created, not when setupItemForm() runs, so they may be registered after it
 * but before a screen is opened.
 */
#include "admin_module/manage_menu/items/screens/item_form_setup.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/add_item_screen.h"
#include "admin_module/manage_menu/items/screens/edit_item_screen.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace manageitem {

namespace {

// Every form has a menu-change notice of its own, which it owns.
template<typename Form>
std::unique_ptr<Form> newForm()
{
    // The form's constructor takes the notice by reference, so the notice is built first; the
    // unique_ptr frees it if building the form throws.
    auto sync = std::make_unique<menusync::MenuSyncProvider>(getIt().get<menusync::MenuSyncRepository>());
    auto form = std::make_unique<Form>(getIt().get<ManageItemRepository>(), *sync, getIt().get<AppImageProvider>());
    // As a child the notice is deleted by the form's QObject base, after the form's own members
    // are gone. release() keeps it from being deleted twice.
    sync.release()->setParent(form.get());
    return form;
}

}   // namespace

void setupItemForm()
{
    di::ServiceRegistry &services = getIt();
    services.registerFactory<AddItemFormController>([] { return newForm<AddItemFormController>(); });
    services.registerFactory<EditItemFormController>([] { return newForm<EditItemFormController>(); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::AddMenuItem>([](std::function<void(bool saved)> closed) -> QWidget * {
        return new AddItemScreen(getIt().create<AddItemFormController>(), getIt().get<AppImageProvider>(),
                                 std::move(closed));
    });
    registry.provide<nav::Id::EditMenuItem>([](qint64 itemId, std::function<void(bool saved)> closed) -> QWidget * {
        return new EditItemScreen(getIt().create<EditItemFormController>(), getIt().get<AppImageProvider>(), itemId,
                                  std::move(closed));
    });
}

}   // namespace manageitem
