/*
 * Wires the customer ledger into the service registry: one function registers how its state holder
 * is built, the other builds the screen from holders looked up there, so registration comes before
 * the first screen.
 */
#include "admin_module/credit_module/ledger/credit_ledger_setup.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/customer_ledger_screen.h"
#include "core/di/service_registry.h"

namespace credit {

void setupCreditLedgerModule()
{
    // The repository is looked up when the holder is first built, not here.
    getIt().registerLazySingleton<CreditLedgerProvider>(
        [] { return std::make_unique<CreditLedgerProvider>(getIt().get<CreditRepository>()); });
}

QWidget *newCustomerLedgerScreen(std::optional<int> customerId, QWidget *parent)
{
    return new CreditCustomerLedgerScreen(getIt().get<CreditLedgerProvider>(),
                                          getIt().get<CreditCustomerListProvider>(), customerId, parent);
}

}   // namespace credit
