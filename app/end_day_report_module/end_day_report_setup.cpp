/*
 * Wires the end-of-day module into the service registry and the navigation registry: its services,
 * its screen, the opening-balance dialog and a step of the ordering start. The factories look up
 * what they depend on when they run and not when setup is called, so those services have to be
 * registered by then.
 */
#include "end_day_report_module/end_day_report_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/controller/order_store_settled_sender.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "end_day_report_module/view/screens/end_day_screen.h"
#include "end_day_report_module/view/widgets/open_balance_dialog.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "print_module/controller/document_printer.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/status/holder_status.h"

#include <memory>

namespace endday {

void setup()
{
    getIt().registerLazySingleton<OrderStoreSettledSender>([] {
        // The terminals tell the main device what they still hold.
        std::function<QStringList()> terminals;
        // Without a network provider the function stays empty, and the sender then reports no
        // terminals.
        if (getIt().isRegistered<netsync::PosNetworkProvider>())
            terminals = [] { return getIt().get<netsync::PosNetworkProvider>().terminalsHoldingSales(); };
        return std::make_unique<OrderStoreSettledSender>(getIt().get<ordering::PastOrderSync>(), terminals);
    });
    // The provider works with plain pointers to objects the registry holds. The sender is set only
    // when PastOrderSync is registered, since the sender's own factory fetches it.
    getIt().registerLazySingleton<EndDayReportProvider>([] {
        // The dialog is looked up when it is needed.
        auto provider = std::make_unique<EndDayReportProvider>(
            &getIt().get<ApiClient>(), &getIt().get<PrinterStatus>(),
            [](QWidget *parent) { nav::registry().callIfOffered<nav::Id::OpenBalanceDialog>(parent); });
        // The order store's settled orders reach the back end before its figures are asked for.
        if (getIt().isRegistered<ordering::PastOrderSync>())
            provider->setSettledOrderSender(&getIt().get<OrderStoreSettledSender>());
        return provider;
    });
    getIt().registerLazySingleton<EndDaySummaryPrinter>(
        [] { return std::make_unique<EndDaySummaryPrinter>(getIt().get<print::DocumentPrinter>()); });
    // Each call makes a new screen without a parent, so the one who asks for it has to take it
    // over.
    nav::registry().provide<nav::Id::EndDay>([]() -> QWidget * { return new EndDayScreen; });
    // The provider's callback above reaches this dialog through the same Id, which keeps the
    // provider free of the dialog's class.
    nav::registry().provide<nav::Id::OpenBalanceDialog>(
        [](QWidget *parent) { OpenBalanceDialog::openAdd(parent, EndDayViewServices::fromRegistry()); });
    nav::registry().addStep(
        nav::Phase::OrderingStart,
        nav::reportingStep(
            nav::steps::start::OpeningBalance, QStringLiteral("opening balance"),
            [](nav::StepInput input) { return getIt().get<EndDayReportProvider>().getOpeningBalance(input.caller); }));
}

}   // namespace endday
