#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"

namespace aimenu {

void setupAiMenuUpload()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AiMenuRepository>(
        [] { return std::make_unique<AiMenuRepository>(ApiClient::shared()); });
    services.registerLazySingleton<AIMenuProvider>(
        [] { return std::make_unique<AIMenuProvider>(getIt().get<AiMenuRepository>()); });
}

}   // namespace aimenu
