/*
 * Opens the variant assignment screen as an awaitable call and registers it as the item form's
 * variant picker. Both the entry for a stored item and the picker only fill the options and pass
 * them to openVariantAssignment, which builds the controller from registry services, pushes the
 * screen and waits for its result. The picker must be registered before an item form asks the
 * registry for it.
 */
#include "admin_module/manage_menu/customization/variants/variant_assignment_setup.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_push.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "core/di/service_registry.h"

#include <memory>

namespace manageitem {

QCoro::Task<std::optional<QList<AssignedVariantModel>>> openVariantAssignment(AssignVariantOptions options)
{
    di::ServiceRegistry &services = getIt();
    auto controller = std::make_unique<AssignVariantController>(
        std::move(options), services.get<managevariant::ManageVariantRepository>(),
        services.get<ManageItemRepository>(), services.get<menusync::MenuSyncProvider>());
    // The builder takes the controller by reference, which holds because this coroutine's frame
    // lives until the wait below ends. It moves the controller into the screen, so it can serve
    // for one call only.
    auto opening = assignment::pushAndWait<AssignedVariantModel>([&](AssignVariantScreen::Done done) {
        return new AssignVariantScreen(std::move(controller), std::move(done));
    });
    std::optional<QList<AssignedVariantModel>> result = co_await std::move(opening);
    co_return result;
}

QCoro::Task<std::optional<QList<AssignedVariantModel>>> assignVariantsToStoredItem(qint64 itemId, QString itemName,
                                                                                   QList<AssignedVariantModel> current)
{
    // Original price, deduct quantity and its unit are not set here and stay at the defaults of
    // the options.
    AssignVariantOptions options;
    options.itemId = itemId;
    options.itemName = std::move(itemName);
    options.initialVariants = std::move(current);
    options.saveOnAssign = true;
    auto opening = openVariantAssignment(std::move(options));
    std::optional<QList<AssignedVariantModel>> result = co_await std::move(opening);
    co_return result;
}

namespace {

// The item form's variants are chosen on the variant assignment screen.
class VariantAssignmentPicker final : public ItemVariantPicker {
public:
    // The widget argument is unused, as the screen goes onto the navigation stack and needs no
    // parent from the form.
    QCoro::Task<std::optional<QList<AssignedVariantModel>>> pick(QWidget *, VariantPickRequest request) override
    {
        AssignVariantOptions options;
        options.itemId = request.itemId;
        options.itemName = std::move(request.itemName);
        options.initialVariants = std::move(request.variants);
        options.showOriginalPrice = request.askOriginalPrice;
        options.requireDeductQty = request.askDeductQty;
        options.deductUnit = std::move(request.deductUnit);
        auto opening = openVariantAssignment(std::move(options));
        std::optional<QList<AssignedVariantModel>> result = co_await std::move(opening);
        co_return result;
    }
};

}   // namespace

void setupVariantAssignment()
{
    // The picker is created at the first request. It has no fields, so one instance can serve
    // several forms.
    getIt().registerLazySingleton<ItemVariantPicker>(
        [] { return std::unique_ptr<ItemVariantPicker>(std::make_unique<VariantAssignmentPicker>()); });
}

}   // namespace manageitem
