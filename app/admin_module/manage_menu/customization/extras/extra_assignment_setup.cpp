/*
 * Opens the extra assignment of one item and hands back what was chosen. The shorter overload
 * forwards to the longer one, which builds a controller from services in the registry, gives it to
 * a new AssignExtraScreen and suspends until that screen calls its Done. The optional list then
 * travels back unchanged through both coroutines.
 */
#include "admin_module/manage_menu/customization/extras/extra_assignment_setup.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_push.h"
#include "admin_module/manage_menu/customization/extras/assign_extra_controller.h"
#include "admin_module/manage_menu/customization/extras/assign_extra_screen.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "core/di/service_registry.h"

#include <memory>

namespace manageitem {

QCoro::Task<std::optional<QList<AssignedExtraModel>>> openExtraAssignment(QWidget *parent, qint64 itemId,
                                                                          QString itemName,
                                                                          QList<AssignedExtraModel> current,
                                                                          bool saveOnAssign)
{
    // The explicit ExtraCreators argument selects the other overload; with five arguments this
    // function would call itself.
    auto opening =
        openExtraAssignment(parent, itemId, std::move(itemName), std::move(current), saveOnAssign, ExtraCreators{});
    std::optional<QList<AssignedExtraModel>> result = co_await std::move(opening);
    co_return result;
}

QCoro::Task<std::optional<QList<AssignedExtraModel>>> openExtraAssignment(QWidget *parent, qint64 itemId,
                                                                          QString itemName,
                                                                          QList<AssignedExtraModel> current,
                                                                          bool saveOnAssign, ExtraCreators creators)
{
    // The screen goes on the navigation stack, not into the caller's widget.
    Q_UNUSED(parent);
    di::ServiceRegistry &services = getIt();
    auto controller = std::make_unique<AssignExtraController>(
        itemId, current, saveOnAssign, services.get<manageextra::ManageExtraRepository>(),
        services.get<ManageItemRepository>(), services.get<menusync::MenuSyncProvider>());
    // The lambda moves the controller, name and creators out of this coroutine's frame, so it can
    // build one screen and must not run twice. It captures by reference, which holds because the
    // frame stays alive until the await below completes.
    auto opening = assignment::pushAndWait<AssignedExtraModel>([&](AssignExtraScreen::Done done) {
        return new AssignExtraScreen(std::move(controller), std::move(itemName), std::move(creators), std::move(done));
    });
    std::optional<QList<AssignedExtraModel>> result = co_await std::move(opening);
    co_return result;
}

}   // namespace manageitem
