/*
 * Wires the reports module into the service registry and the navigation registry. The repository
 * stands on the ApiClient, the filter on the repository, and the other holders on the repository
 * and mostly the filter too. Screens are offered as factories that call holders() when run, so
 * setup itself builds neither holders nor widgets. The fiscal screen alone is also handed a
 * printer, looked up with find because it may be absent.
 */
#include "admin_module/reports_module/reports_module_setup.h"

#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/discount_order_report_screen.h"
#include "admin_module/reports_module/view/screens/refund_report_screen.h"
#include "admin_module/reports_module/view/screens/today_sales_report_screen.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "admin_module/reports_module/view/screens/void_order_report_screen.h"
#include "admin_module/reports_module/view/screens/tax_summary_report_screen.h"
#include "admin_module/reports_module/view/screens/expense_report_screen.h"
#include "admin_module/reports_module/view/screens/customer_list_report_screen.h"
#include "admin_module/reports_module/view/screens/search_customer_report_screen.h"
#include "admin_module/reports_module/view/screens/payout_report_screen.h"
#include "admin_module/reports_module/view/screens/reservation_report_screen.h"
#include "admin_module/reports_module/view/screens/sales_by_item_report_screens.h"
#include "admin_module/reports_module/view/screens/sales_by_pos_user_report_screen.h"
#include "admin_module/reports_module/view/screens/session_and_average_report_screens.h"
#include "admin_module/reports_module/view/screens/comparison_report_screens.h"
#include "admin_module/reports_module/view/screens/daily_closing_report_screen.h"
#include "admin_module/reports_module/view/screens/pos_end_day_report_screen.h"
#include "admin_module/reports_module/view/screens/fiscal_report_screen.h"
#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace reports {

namespace {

// What every report screen is given: the holders registered below.
ReportHolders holders()
{
    // The values fill ReportHolders by position, so their order must follow its fields. A holder
    // not looked up before is built here, together with whatever its own factory asks for.
    return {getIt().get<ReportFilter>(),  getIt().get<ReportStates>(),    getIt().get<CustomerOrderSearch>(),
            getIt().get<FiscalReports>(), getIt().get<OrderItemDetail>(), getIt().get<ReportExport>()};
}

}   // namespace

// Only stores factories, so the order of the registrations below does not matter to one another.
// What counts is that every dependency is registered before the first lookup that needs it.
void setupReportsModule()
{
    // ApiClient is looked up inside the factory, so it has to be registered by the time a report
    // is first used, not by the time this function runs.
    getIt().registerLazySingleton<ReportRepository>(
        [] { return std::make_unique<ReportRepository>(getIt().get<ApiClient>()); });
    // The filter is a shared instance: the holders below that ask for it receive the same one, so
    // they all work from a single selection state.
    getIt().registerLazySingleton<ReportFilter>(
        [] { return std::make_unique<ReportFilter>(getIt().get<ReportRepository>()); });
    // Looking up ReportStates first pulls in the filter, which in turn pulls in the repository.
    // The chain runs one way, and a factory that asked back for ReportStates would make the lookup
    // circular.
    getIt().registerLazySingleton<ReportStates>(
        [] { return std::make_unique<ReportStates>(getIt().get<ReportFilter>(), getIt().get<ReportRepository>()); });
    getIt().registerLazySingleton<CustomerOrderSearch>([] {
        return std::make_unique<CustomerOrderSearch>(getIt().get<ReportFilter>(), getIt().get<ReportRepository>());
    });
    // Holds the fiscal data side only. The printer is not passed in here but reaches the fiscal
    // screen separately, so the holder can be built where no print service is registered.
    getIt().registerLazySingleton<FiscalReports>(
        [] { return std::make_unique<FiscalReports>(getIt().get<ReportFilter>(), getIt().get<ReportRepository>()); });
    // Takes the repository alone, so unlike its neighbours it is not tied to the filter.
    getIt().registerLazySingleton<OrderItemDetail>(
        [] { return std::make_unique<OrderItemDetail>(getIt().get<ReportRepository>()); });
    getIt().registerLazySingleton<ReportExport>(
        [] { return std::make_unique<ReportExport>(getIt().get<ReportFilter>(), getIt().get<ReportRepository>()); });

    // The factory captures nothing and creates the widget without passing a parent, so whoever
    // calls it takes over the ownership. Each call makes a new screen, while the holders behind
    // the screens stay the same, which lets state carry over from one screen to the next.
    nav::registry().provide<nav::Id::Reports>([]() -> QWidget * { return new ReportsScreen(holders()); });
    nav::registry().provide<nav::Id::TotalSalesReport>(
        []() -> QWidget * { return new TotalSalesReportScreen(holders()); });
    nav::registry().provide<nav::Id::TodaySalesReport>(
        []() -> QWidget * { return new TodaySalesReportScreen(holders()); });
    nav::registry().provide<nav::Id::VoidOrderReport>(
        []() -> QWidget * { return new VoidOrderReportScreen(holders()); });
    nav::registry().provide<nav::Id::DiscountOrderReport>(
        []() -> QWidget * { return new DiscountOrderReportScreen(holders()); });
    nav::registry().provide<nav::Id::RefundDetailsReport>(
        []() -> QWidget * { return new RefundDetailsReportScreen(holders()); });
    nav::registry().provide<nav::Id::TaxSummaryReport>(
        []() -> QWidget * { return new TaxSummaryReportScreen(holders()); });
    nav::registry().provide<nav::Id::ExpenseTransReport>(
        []() -> QWidget * { return new ExpenseTransReportScreen(holders()); });
    nav::registry().provide<nav::Id::CustomerListReport>(
        []() -> QWidget * { return new CustomerListScreen(holders()); });
    // Here the screen class has the same name as its navigation id. The id is qualified with
    // nav::Id, so the plain name after new refers to the widget.
    nav::registry().provide<nav::Id::SearchCustomerReport>(
        []() -> QWidget * { return new SearchCustomerReport(holders()); });
    // A separate id and screen from the plain customer list above, though both are given the same
    // holders.
    nav::registry().provide<nav::Id::CustomerListByRevenueReport>(
        []() -> QWidget * { return new CustomerListByRevenueScreen(holders()); });
    nav::registry().provide<nav::Id::RazorpayPayoutReport>(
        []() -> QWidget * { return new RazorpayPayoutReportScreen(holders()); });
    nav::registry().provide<nav::Id::TableReservationReport>(
        []() -> QWidget * { return new TableReservationReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByItemReport>(
        []() -> QWidget * { return new SalesByItemReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByVariantReport>(
        []() -> QWidget * { return new SalesByVariantReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByCategoryReport>(
        []() -> QWidget * { return new SalesByCategoryReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByTopSellingReport>(
        []() -> QWidget * { return new SalesByTopSellingReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByIngredientsReport>(
        []() -> QWidget * { return new SalesByIngredientsReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesBySessionReport>(
        []() -> QWidget * { return new SalesBySessionReportScreen(holders()); });
    nav::registry().provide<nav::Id::WeightedAverageTransactionReport>(
        []() -> QWidget * { return new WeightedAverageTransactionReportScreen(holders()); });
    nav::registry().provide<nav::Id::SalesByPosUserReport>(
        []() -> QWidget * { return new SalesByPosUserReportScreen(holders()); });
    nav::registry().provide<nav::Id::ComparisonReport>(
        []() -> QWidget * { return new ComparisonReportScreen(holders()); });
    nav::registry().provide<nav::Id::ComparisonProductReport>(
        []() -> QWidget * { return new ComparisonProductReportScreen(holders()); });
    nav::registry().provide<nav::Id::DailyClosingReport>(
        []() -> QWidget * { return new DailyClosingReportScreen(holders()); });
    // Needs no printer argument, in contrast to the fiscal screen that follows.
    nav::registry().provide<nav::Id::PosEndDayReport>(
        []() -> QWidget * { return new PosEndDayReportScreen(holders()); });
    // The print service is the admin module's; without it printing says so.
    nav::registry().provide<nav::Id::FiscalReport>(
        []() -> QWidget * { return new FiscalReportScreen(holders(), getIt().find<FiscalReportPrinter>()); });
}

}   // namespace reports
