#include "ManageTable/manage_table_setup.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/table_steps.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace managetable {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<ApiRepository>([] { return std::make_unique<ApiRepository>(ApiClient::shared()); });
    services.registerLazySingleton<MainPageProvider>(
        [] { return std::make_unique<MainPageProvider>(getIt().get<ApiRepository>(), localdb::LocalStore::global()); });
    addTableSteps(nav::registry(), []() -> MainPageProvider & { return getIt().get<MainPageProvider>(); });
}

} // namespace managetable
