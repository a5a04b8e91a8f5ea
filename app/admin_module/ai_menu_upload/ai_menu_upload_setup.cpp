/*
 * Wires the menu import into the service registry and the app's page registry. The repository is
 * built from the API client, the state holder from the repository, and the scan review is bound to
 * a push of the items list. Both page factories look the state holder up only when a page is
 * built, so the upload screen and the sign-up step work on the same picked files and the same
 * scan.
 */
#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"
#include "admin_module/ai_menu_upload/view/image_upload_screen.h"
#include "admin_module/ai_menu_upload/view/menu_upload_step.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace aimenu {

namespace {

// A successful scan goes on to the review of the shared holder's scan, on
// the root navigator.
class ItemsListReview final : public MenuScanReview {
public:
    void open(AiMenuEntryPoint entryPoint) override { navigatorKey().push(new AiItemsListScreen(entryPoint)); }
};

}   // namespace

void setupAiMenuUpload()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AiMenuRepository>(
        [] { return std::make_unique<AiMenuRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<AIMenuProvider>(
        [] { return std::make_unique<AIMenuProvider>(getIt().get<AiMenuRepository>()); });
    // The scan dialog hands a successful scan over to its review.
    services.registerLazySingleton<MenuScanReview>(
        [] { return std::unique_ptr<MenuScanReview>(std::make_unique<ItemsListReview>()); });
    nav::registry().provide<nav::Id::AiMenuUpload>([](bool replacesSampleMenu, bool hasExistingMenu) -> QWidget * {
        // A page opened through this id is either the sample menu's replacement or a plain admin
        // upload; the sign-up entry point is not chosen here.
        const AiMenuEntryPoint entryPoint =
            replacesSampleMenu ? AiMenuEntryPoint::dummyMenuReplace : AiMenuEntryPoint::admin;
        return new ImageUploadScreen(getIt().get<AIMenuProvider>(), entryPoint, hasExistingMenu);
    });
    nav::registry().provide<nav::Id::OnboardingMenuUploadStep>(
        [](std::function<void()> onFinish, std::function<void()> onBack) -> QWidget * {
            return new MenuUploadStep(getIt().get<AIMenuProvider>(), std::move(onFinish), std::move(onBack));
        });
}

}   // namespace aimenu
