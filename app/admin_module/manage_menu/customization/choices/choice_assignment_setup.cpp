/*
 * Opens the choice assignment screen for one item and waits for its answer. It takes the
 * repositories and the sync provider from the service registry, builds the controller from them,
 * and passes that to a screen which is pushed and awaited. The answer goes back to the caller
 * unchanged, including an empty optional.
 */
#include "admin_module/manage_menu/customization/choices/choice_assignment_setup.h"

#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_push.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_controller.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_screen.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "core/di/service_registry.h"

#include <memory>

namespace manageitem {

QCoro::Task<std::optional<QList<AssignedChoiceModel>>> openChoiceAssignment(QWidget *parent, qint64 itemId,
                                                                            QString itemName,
                                                                            QList<AssignedChoiceModel> current,
                                                                            bool saveOnAssign)
{
    // The screen goes on the navigation stack, not into the caller's widget.
    Q_UNUSED(parent);
    di::ServiceRegistry &services = getIt();
    auto controller = std::make_unique<AssignChoiceController>(
        itemId, current, saveOnAssign, services.get<managechoice::ManageChoiceRepository>(),
        services.get<ManageItemRepository>(), services.get<menusync::MenuSyncProvider>());
    // The registry is asked first, so get runs only for a registered controller. With a null
    // pointer the screen still works but hides its button for new choices.
    managechoice::ManageChoiceController *masters = services.isRegistered<managechoice::ManageChoiceController>()
                                                        ? &services.get<managechoice::ManageChoiceController>()
                                                        : nullptr;
    // The factory moves controller and itemName out of this coroutine, so it can be run only once.
    // Capturing by reference works across the wait because the locals live in the coroutine frame
    // until it ends.
    auto opening = assignment::pushAndWait<AssignedChoiceModel>([&](AssignChoiceScreen::Done done) {
        return new AssignChoiceScreen(std::move(controller), std::move(itemName), masters, std::move(done));
    });
    std::optional<QList<AssignedChoiceModel>> result = co_await std::move(opening);
    co_return result;
}

}   // namespace manageitem
