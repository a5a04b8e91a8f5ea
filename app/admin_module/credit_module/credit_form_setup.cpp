#include "admin_module/credit_module/credit_form_setup.h"

#include "admin_module/credit_module/controller/add_customer_form_provider.h"
#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/credit_settings_provider.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/add_customer_screen.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/navigation/app_registry.h"

namespace credit {

namespace {

// After a save: the credit list (and with it the stored copy the checkout
// reads) and the customer register, so that the checkout's search finds the
// customer once the register has it.
QCoro::Task<> refreshAfterSave()
{
    nav::registry().callIfOffered<nav::Id::SyncCustomers>();
    if (CreditCustomerListProvider *list = getIt().find<CreditCustomerListProvider>()) {
        auto loading = list->getCreditCustomers();
        co_await std::move(loading);
    }
}

}   // namespace

void setupCreditFormModule()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<CreditSettingsProvider>(
        [] { return std::make_unique<CreditSettingsProvider>(getIt().get<CreditRepository>()); });
    // The address fields the store settings keep, over the box the start
    // opens; a module that registered them first is served instead.
    if (!services.isRegistered<settings::AddressCustomizationLocalDataSource>()) {
        services.registerLazySingleton<settings::AddressCustomizationLocalDataSource>([] {
            return std::make_unique<settings::AddressCustomizationLocalDataSource>(getIt().get<localdb::LocalStore>());
        });
    }
    services.registerLazySingleton<AddCustomerFormProvider>([] {
        return std::make_unique<AddCustomerFormProvider>(getIt().get<settings::AddressCustomizationLocalDataSource>(),
                                                         getIt().get<CreditRepository>());
    });
    nav::registry().provide<nav::Id::AddCreditCustomer>(
        []() -> QWidget * { return newAddCustomerScreen(std::nullopt); });
}

QWidget *newAddCustomerScreen(std::optional<CreditCustomer> customer)
{
    return new AddCustomerScreen(getIt().get<AddCustomerFormProvider>(), std::move(customer), &refreshAfterSave);
}

}   // namespace credit
