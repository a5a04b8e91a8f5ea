#include "admin_module/reports_module/reports_module_setup.h"

#include "admin_module/reports_module/controller/report_provider.h"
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
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace reports {

void setupReportsModule()
{
    getIt().registerLazySingleton<ReportRepository>(
        [] { return std::make_unique<ReportRepository>(ApiClient::shared()); });
    getIt().registerLazySingleton<ReportProvider>(
        [] { return std::make_unique<ReportProvider>(getIt().get<ReportRepository>()); });

    nav::registry().provide<nav::Id::Reports>(
        []() -> QWidget * { return new ReportsScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::TotalSalesReport>(
        []() -> QWidget * { return new TotalSalesReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::TodaySalesReport>(
        []() -> QWidget * { return new TodaySalesReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::VoidOrderReport>(
        []() -> QWidget * { return new VoidOrderReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::DiscountOrderReport>(
        []() -> QWidget * { return new DiscountOrderReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::RefundDetailsReport>(
        []() -> QWidget * { return new RefundDetailsReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::TaxSummaryReport>(
        []() -> QWidget * { return new TaxSummaryReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::ExpenseTransReport>(
        []() -> QWidget * { return new ExpenseTransReportScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::CustomerListReport>(
        []() -> QWidget * { return new CustomerListScreen(getIt().get<ReportProvider>()); });
    nav::registry().provide<nav::Id::CustomerListByRevenueReport>(
        []() -> QWidget * { return new CustomerListByRevenueScreen(getIt().get<ReportProvider>()); });
}

}   // namespace reports
