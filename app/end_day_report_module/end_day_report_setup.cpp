#include "end_day_report_module/end_day_report_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "print_module/controller/document_printer.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/status/holder_status.h"

#include <memory>

namespace endday {

void setup()
{
    getIt().registerLazySingleton<EndDayReportProvider>([] {
        // The dialog is looked up when it is needed: it comes with the end-of-day screens.
        return std::make_unique<EndDayReportProvider>(
            &ApiClient::shared(), &getIt().get<PrinterStatus>(),
            [](QWidget *parent) { nav::registry().callIfOffered<nav::Id::OpenBalanceDialog>(parent); });
    });
    getIt().registerLazySingleton<EndDaySummaryPrinter>(
        [] { return std::make_unique<EndDaySummaryPrinter>(getIt().get<print::DocumentPrinter>()); });
    nav::registry().addStep(
        nav::Phase::OrderingStart,
        nav::reportingStep(
            nav::steps::start::OpeningBalance, QStringLiteral("opening balance"),
            [](nav::StepInput input) { return getIt().get<EndDayReportProvider>().getOpeningBalance(input.caller); }));
}

}   // namespace endday
