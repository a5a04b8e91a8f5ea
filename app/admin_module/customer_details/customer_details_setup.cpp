/*
 * Wires the customer register into the service registry and the navigation registry. The factories
 * look up their dependencies when they run, not when they are registered, so ApiClient, LocalStore
 * and CustomerLocalDataSource need to be available only by the first use. Screen, drawer action
 * and phase steps all reach the same CustomerDetailsProvider and so share its lists and busy
 * flags.
 */
#include "admin_module/customer_details/customer_details_setup.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "admin_module/customer_details/view/screens/customer_details_screen.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"

namespace customerdetails {

namespace {

// A lost connection lets the phase go on; any other failure is reported.
QCoro::Task<nav::StepResult> syncStep(nav::StepInput)
{
    auto syncing = getIt().get<CustomerDetailsProvider>().syncCustomers();
    const SyncResult result = co_await std::move(syncing);
    // The error already carries the provider's prefix: "timeout" arrives here as "Failed to sync
    // customers: timeout".
    if (result.end == SyncResult::End::Failed)
        co_return nav::StepResult::failure(result.error);
    co_return nav::StepResult::success();
}

}   // namespace

void setupCustomerDetails()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<CustomerRepo>([] {
        return std::make_unique<CustomerRepo>(getIt().get<ApiClient>(), getIt().get<CustomerLocalDataSource>());
    });
    // Another setup may have registered this source already; it is added here only when absent.
    if (!services.isRegistered<settings::AddressCustomizationLocalDataSource>()) {
        services.registerLazySingleton<settings::AddressCustomizationLocalDataSource>([] {
            return std::make_unique<settings::AddressCustomizationLocalDataSource>(getIt().get<localdb::LocalStore>());
        });
    }
    services.registerLazySingleton<CustomerDetailsProvider>([] {
        return std::make_unique<CustomerDetailsProvider>(getIt().get<CustomerRepo>(),
                                                         getIt().get<settings::AddressCustomizationLocalDataSource>());
    });

    nav::Registry &registry = nav::registry();
    // Each call makes a new screen over the shared provider, so a picked file or a typed address
    // text outlives the screen.
    registry.provide<nav::Id::CustomerManagement>(
        []() -> QWidget * { return new CustomerDetailsScreen(getIt().get<CustomerDetailsProvider>()); });
    // The drawer's entry and the credit form: the outcome is shown by the toasts.
    registry.provide<nav::Id::SyncCustomers>([] {
        CustomerDetailsProvider &customers = getIt().get<CustomerDetailsProvider>();
        // The action returns while the sync is still running. The provider is the context of the
        // callback, which has nothing left to do.
        QCoro::connect(customers.syncCustomers(), &customers, [](const SyncResult &) {});
    });
    registry.addStep(nav::Phase::UserLogin,
                     nav::Step{nav::steps::user::CustomerSync, QStringLiteral("customer sync"), &syncStep, 0, true});
    // Both phases run the same syncStep, so a change to its rules affects the login and the data
    // sync alike.
    registry.addStep(nav::Phase::DataSync,
                     nav::Step{nav::steps::sync::Customers, QStringLiteral("customer sync"), &syncStep});
}

}   // namespace customerdetails
