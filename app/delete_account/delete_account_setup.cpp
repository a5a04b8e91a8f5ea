/*
 * Registers the repository and the provider built on it as lazy singletons, so nothing is mailed
 * before the provider is first requested.
 */
#include "delete_account/delete_account_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "delete_account/delete_account_provider.h"
#include "delete_account/delete_account_repository.h"

namespace deleteaccount {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<DeleteAccountRepository>(
        [] { return std::make_unique<DeleteAccountRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<DeleteAccountProvider>([] {
        auto provider =
            std::make_unique<DeleteAccountProvider>(getIt().get<DeleteAccountRepository>(), DeleteAccountState{});
        DeleteAccountProvider *started = provider.get();
        // Not awaited: the registry gets its provider while the first code is still on its way.
        QCoro::connect(started->initialize(), started, [] {});
        return provider;
    });
}

}   // namespace deleteaccount
