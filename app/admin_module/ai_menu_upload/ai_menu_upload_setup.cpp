#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"
#include "admin_module/ai_menu_upload/view/image_upload_screen.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace aimenu {

void setupAiMenuUpload()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AiMenuRepository>(
        [] { return std::make_unique<AiMenuRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<AIMenuProvider>(
        [] { return std::make_unique<AIMenuProvider>(getIt().get<AiMenuRepository>()); });
    // The scan dialog hands a successful scan over to its review.
    UploadProcessDialog::setReviewOpener(&AiItemsListScreen::open);
    nav::registry().provide<nav::Id::AiMenuUpload>([](bool replacesSampleMenu, bool hasExistingMenu) -> QWidget * {
        const AiMenuEntryPoint entryPoint =
            replacesSampleMenu ? AiMenuEntryPoint::dummyMenuReplace : AiMenuEntryPoint::admin;
        return new ImageUploadScreen(getIt().get<AIMenuProvider>(), entryPoint, hasExistingMenu);
    });
}

}   // namespace aimenu
