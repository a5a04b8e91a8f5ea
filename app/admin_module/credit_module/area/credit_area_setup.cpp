/*
 * Puts the credit area together: it registers the shared payment services, offers the area's
 * opening screen to the navigation registry, and builds the page for a requested tab.
 * newCreditScreen hands buildTab to CreditScreen as a plain function pointer, so the tabs'
 * services are looked up when a tab is built, not at setup. A payment can start from the
 * receive-payment tab or from the ledger's form, and both carry the same hooks, which reload the
 * affected providers and lead to the payer's ledger.
 */
#include "admin_module/credit_module/area/credit_area_setup.h"

#include "admin_module/credit_module/area/credit_customer_screen.h"
#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/credit_settings_provider.h"
#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/credit_form_setup.h"
#include "admin_module/credit_module/ledger/credit_ledger_setup.h"
#include "admin_module/credit_module/payment/receive_payment_provider.h"
#include "admin_module/credit_module/payment/receive_payment_screen.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/credit_setting_screen.h"
#include "admin_module/credit_module/view/customer_ledger_parts.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace credit {

namespace {

// What a recorded payment changes: the ledger when it shows the customer
// who paid (not awaited), and the list of credit customers (and with it the
// stored copy the checkout reads).
QCoro::Task<> refreshAfterPayment(int customerId)
{
    CreditLedgerProvider *ledger = getIt().find<CreditLedgerProvider>();
    // The ledger provider serves as the context of its own reload, and the empty callback drops
    // the result. A ledger showing another customer is left alone.
    if (ledger && ledger->customerId() == customerId)
        QCoro::connect(ledger->getCustomerLedger(customerId), ledger, [] {});
    if (CreditCustomerListProvider *list = getIt().find<CreditCustomerListProvider>()) {
        // Awaited, so this task finishes only after the list load has. Without a list provider it
        // finishes at once.
        auto loading = list->getCreditCustomers();
        co_await std::move(loading);
    }
}

// The ledger of the customer who paid, alone over the first screen.
void viewLedger(int customerId)
{
    Navigator &navigator = navigatorKey();
    // Popping goes on until pop() returns false. The push has to come after the loop, or the new
    // ledger would be popped too.
    while (navigator.pop()) {
    }
    navigator.push(newCreditScreen(TabEnum::customerLedger, customerId));
}

PaymentHooks paymentHooks()
{
    return PaymentHooks{&viewLedger, &refreshAfterPayment};
}

QList<TabEnum> offeredTabs()
{
    return {TabEnum::creditCustomer, TabEnum::customerLedger, TabEnum::receivePayment, TabEnum::creditSetting};
}

// Only the ledger tab uses customerId; the other tabs ignore it.
QWidget *buildTab(TabEnum tab, std::optional<int> customerId, QWidget *parent)
{
    switch (tab) {
    case TabEnum::creditCustomer:
        return new CreditCustomerScreen(
            getIt().get<CreditCustomerListProvider>(), getIt().find<ConnectivityProvider>(),
            [](std::optional<CreditCustomer> customer) {
                // An empty customer is passed on as it is, so one callback serves both adding and
                // editing.
                navigatorKey().push(newAddCustomerScreen(std::move(customer)));
            },
            parent);
    case TabEnum::receivePayment:
        return new ReceivePaymentScreen(getIt().get<ReceivePaymentProvider>(), paymentHooks(), parent);
    case TabEnum::creditSetting:
        return new CreditSettingScreen(getIt().get<CreditSettingsProvider>(), parent);
    case TabEnum::customerLedger:
        return newCustomerLedgerScreen(customerId, parent);
    }
    // Reached only by a value outside the cases above. Having no default label lets the compiler
    // warn when an enumerator is added without a page.
    return nullptr;
}

// The ledger's receive button opens the receive-payment form.
class ReceivePaymentFormOpener final : public LedgerPaymentForm {
public:
    // The last argument is unnamed because the form opens the same way for either value.
    void open(QWidget *context, const ReceivePaymentModel &payment, bool) override
    {
        presentReceivePayment(getIt().get<ReceivePaymentProvider>(), payment, paymentHooks(), context);
    }
};

}   // namespace

void setupCreditAreaModule()
{
    // The repository and the payment method source are looked up inside the lambda, so they must
    // be registered by the first lookup of the provider, not by this call.
    getIt().registerLazySingleton<ReceivePaymentProvider>([] {
        return std::make_unique<ReceivePaymentProvider>(getIt().get<CreditRepository>(),
                                                        getIt().get<settings::PaymentMethodLocalDataSource>());
    });
    // The ledger's customer card opens the same payment form.
    getIt().registerLazySingleton<LedgerPaymentForm>(
        [] { return std::unique_ptr<LedgerPaymentForm>(std::make_unique<ReceivePaymentFormOpener>()); });
    nav::registry().provide<nav::Id::CreditManagement>(
        []() -> QWidget * { return newCreditScreen(TabEnum::creditCustomer, std::nullopt); });
}

QWidget *newCreditScreen(TabEnum tab, std::optional<int> customerId)
{
    return new CreditScreen(tab, customerId, offeredTabs(), &buildTab);
}

}   // namespace credit
