#include "admin_module/ai_glintfold/ai_glintfold_setup.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"

namespace aiglintfold {

void setupAiGlintfold()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AiGlintfoldRepository>(
        [] { return std::make_unique<AiGlintfoldRepository>(ApiClient::shared()); });
    services.registerLazySingleton<AiGlintfoldProvider>(
        [] { return std::make_unique<AiGlintfoldProvider>(getIt().get<AiGlintfoldRepository>()); });
}

}   // namespace aiglintfold
