/*
 * Wires the credit module together: local copy, repository on top of it, and customer list on top
 * of the repository. A sign-in step then uses that list to download the customers.
 */
#include "admin_module/credit_module/credit_module_setup.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/data_source/credit_customer_local_data_source.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "shared/navigation/phase_steps.h"

namespace credit {

void setupCreditModule()
{
    di::ServiceRegistry &services = getIt();
    // The factories look up what they need only when they run, so the local store and the API
    // client must be registered by the first lookup, not yet at this point.
    services.registerLazySingleton<CreditCustomerLocalDataSource>(
        [] { return std::make_unique<CreditCustomerLocalDataSource>(getIt().get<localdb::LocalStore>()); });
    services.registerLazySingleton<CreditRepository>([] {
        return std::make_unique<CreditRepository>(&getIt().get<ApiClient>(),
                                                  getIt().get<CreditCustomerLocalDataSource>());
    });
    services.registerLazySingleton<CreditCustomerListProvider>(
        [] { return std::make_unique<CreditCustomerListProvider>(getIt().get<CreditRepository>()); });

    // The sign-in refreshes the stored copy that the checkout's credit check reads.
    nav::registry().addStep(
        nav::Phase::UserLogin,
        nav::reportingStep(nav::steps::user::CreditCustomers, QStringLiteral("credit customers"), [](nav::StepInput) {
            // Looked up at sign-in, building the list if nothing has used it yet. The download
            // thus fills the same shared instance that other lookups get.
            return getIt().get<CreditCustomerListProvider>().getCreditCustomers();
        }));
}

}   // namespace credit
