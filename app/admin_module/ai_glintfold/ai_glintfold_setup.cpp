/*
 * Wires up the photo tool: a repository over the API client, a state holder over that repository,
 * and a screen that receives the holder together with the shared MenuSyncProvider.
 */
#include "admin_module/ai_glintfold/ai_glintfold_setup.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_screen.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace aiglintfold {

void setupAiGlintfold()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AiGlintfoldRepository>(
        [] { return std::make_unique<AiGlintfoldRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<AiGlintfoldProvider>(
        [] { return std::make_unique<AiGlintfoldProvider>(getIt().get<AiGlintfoldRepository>()); });
    // Each call makes a new screen over the same holder, so state kept there outlasts a closed
    // screen.
    nav::registry().provide<nav::Id::AiGlintfold>([]() -> QWidget * {
        return new AiGlintfoldScreen({&getIt().get<AiGlintfoldProvider>(), &getIt().get<menusync::MenuSyncProvider>()});
    });
}

}   // namespace aiglintfold
