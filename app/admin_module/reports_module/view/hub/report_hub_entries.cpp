/*
 * Builds the fixed list of report tiles and answers who may open them. Each entry pairs its texts,
 * icon and staff right with a function that builds the screen and a `prepare` step that sets the
 * shared filter and report state. The hub calls mayOpenReport first, then `prepare`, then
 * `openScreen`, so a refused tap leaves the shared state untouched. The list is built once, while
 * currency, login and permissions are read anew on every question.
 */
#include "admin_module/reports_module/view/hub/report_hub_entries.h"

#include "admin_module/reports_module/controller/report_holders.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "settings/user_permission/permission_service.h"
#include "shared/navigation/app_registry.h"

namespace reports {

namespace {

using nav::Id;
using settings::ReportPermission;
using Prepare = std::function<void(const ReportHolders &)>;

// The screen id is a template argument, so each id gets its own plain function whose address fits
// the `openScreen` pointer without any captured state.
template<Id id>
QWidget *buildScreen()
{
    return nav::registry().call<id>();
}

// Takes the id as a template argument too, so `screen` and `openScreen` cannot name different
// screens.
template<Id id>
ReportHubEntry entry(const char *section, const char *title, const char *icon,
                     std::optional<ReportPermission> permission, Prepare prepare)
{
    ReportHubEntry made;
    made.section = QString::fromLatin1(section);
    made.title = QString::fromLatin1(title);
    made.icon = QStringLiteral("assets/reports/") + QString::fromLatin1(icon);
    made.permission = permission;
    made.screen = id;
    made.openScreen = &buildScreen<id>;
    made.prepare = std::move(prepare);
    return made;
}

const QString kToday = QStringLiteral("Today");

// The period filter alone: dates, month and year chosen earlier stay.
template<typename Report>
Prepare today(Report ReportStates::*report)
{
    // The lambda keeps a pointer to member, not a report: today(&P::voidOrders) picks voidOrders
    // out of whichever holders are passed at the tap. The filter is set first, so the report is
    // reset with the period already at kToday.
    return [report](const ReportHolders &holders) {
        holders.filter.setReportPeriod(kToday);
        (holders.reports.*report).reset();
    };
}

// The same two steps as today() in the opposite order: the report is reset while the filter still
// has its earlier period, and only then does the period change. Keep the two helpers apart, since
// anything that reacts to either step sees a different state.
template<typename Report>
Prepare resetThenToday(Report ReportStates::*report)
{
    return [report](const ReportHolders &holders) {
        (holders.reports.*report).reset();
        holders.filter.setReportPeriod(kToday);
    };
}

// The lambda stores the bare pointer and reads it at each tap, so `type` must outlive the entry
// list. String literals do; a temporary buffer would not.
Prepare comparison(const char *type)
{
    return [type](const ReportHolders &holders) { holders.filter.setComparisonType(QString::fromLatin1(type)); };
}

// Stands in for an empty std::function, which would throw std::bad_function_call, because the hub
// calls `prepare` without testing it.
void nothing(const ReportHolders &) {}

QList<ReportHubEntry> buildEntries()
{
    using P = ReportStates;
    using H = const ReportHolders;
    // Order matters here: the hub starts a new header whenever `section` differs from the entry
    // before. An "orders" entry placed after "tax_summary" would get a second "orders" header, so
    // keep the entries of a section together. A screen id is not a unique key either: the week,
    // month and year comparisons share Id::ComparisonReport and differ in title, right and the
    // type they set.
    QList<ReportHubEntry> all{
        entry<Id::TotalSalesReport>("sales", "total_sales", "totalSales.svg", ReportPermission::totalSales,
                                    today(&P::totalSales)),
        entry<Id::SalesByItemReport>("sales", "sales_by_items", "salesbyItems.svg", ReportPermission::salesByItems,
                                     today(&P::salesByItems)),
        entry<Id::SalesByVariantReport>("sales", "sales_by_variants", "salesbyVariant.svg",
                                        ReportPermission::salesByVariants, today(&P::salesByVariants)),
        entry<Id::SalesByCategoryReport>("sales", "sales_by_category", "salsesbyCategories.svg",
                                         ReportPermission::salesByCategory, today(&P::salesByCategory)),
        entry<Id::SalesByTopSellingReport>("sales", "sales_by_top_selling", "salesbyTopSelling.svg",
                                           ReportPermission::salesByTopSelling, today(&P::salesByTopSelling)),
        entry<Id::SalesByPosUserReport>("sales", "sales_by_pos_users", "salesByPosUserIcon.svg",
                                        ReportPermission::salesByPosUsers,
                                        [](H &holders) {
                                            // Besides the period, the chosen POS user is cleared,
                                            // so a choice made earlier in the shared filter does
                                            // not carry over into this report.
                                            holders.reports.salesByPosUser.reset();
                                            holders.filter.setSelectedPosUser(std::nullopt);
                                            holders.filter.setReportPeriod(kToday);
                                        }),
        entry<Id::SalesByIngredientsReport>("sales", "sales_by_ingredients", "sales_by_ingredient.svg",
                                            ReportPermission::salesByIngredients,
                                            resetThenToday(&P::salesByIngredients)),
        entry<Id::WeightedAverageTransactionReport>("sales", "wtd_avg_transactions", "averageTrasactions.svg",
                                                    ReportPermission::wtdAvgTransactions,
                                                    resetThenToday(&P::weightedAverage)),
        entry<Id::SalesBySessionReport>("sales", "sales_by_trading_session", "sales_by_session.svg",
                                        ReportPermission::salesByTradingSession, resetThenToday(&P::salesBySession)),
        entry<Id::ComparisonReport>("comparisons", "comparison_by_week", "ComparisonbyWeek.svg",
                                    ReportPermission::comparisonByWeek, comparison("Week")),
        entry<Id::ComparisonReport>("comparisons", "comparison_by_month", "ComparisonbyWeek.svg",
                                    ReportPermission::comparisonByMonth, comparison("Month")),
        entry<Id::ComparisonReport>("comparisons", "comparison_by_year", "ComparisonbyWeek.svg",
                                    ReportPermission::comparisonByYear, comparison("Year")),
        entry<Id::ComparisonProductReport>("comparisons", "comparison_by_product", "ComparisonbyWeek.svg",
                                           ReportPermission::comparisonByProduct,
                                           [](H &holders) { holders.filter.setReportPeriod(kToday); }),
        entry<Id::CustomerListReport>("customers", "customer_list", "getCustormerList.svg",
                                      ReportPermission::customerList, &nothing),
        entry<Id::CustomerListByRevenueReport>("customers", "customer_list_by_revenue", "CustormerListbyRevenue.svg",
                                               ReportPermission::customerListByRevenue, &nothing),
        entry<Id::DailyClosingReport>("operations", "daily_closing_report", "dailyClosingReport.svg",
                                      ReportPermission::dailyClosingReport,
                                      [](H &holders) { holders.filter.setReportPeriod(QStringLiteral("Day Wise")); }),
        entry<Id::PosEndDayReport>("operations", "pos_end_day", "posEndDayIcon.svg", ReportPermission::posEndDay,
                                   [](H &holders) {
                                       holders.reports.posEndDay.reset();
                                       // The date picker is reset here instead of the period being
                                       // set to kToday, unlike for most sales tiles.
                                       holders.filter.resetDatePicker();
                                       holders.filter.setSelectedPosUser(std::nullopt);
                                   }),
        entry<Id::TodaySalesReport>("operations", "today_sales_based_on_end_day", "totalSales.svg",
                                    ReportPermission::todaysSalesBasedOnEndDay,
                                    [](H &holders) {
                                        // Runs on by itself and reports its own failures.
                                        auto loading = holders.reports.todaySales.fetch();
                                        // The handle is dropped when the lambda ends. That does
                                        // not cancel the coroutine, and the screen opens without
                                        // waiting for it.
                                        Q_UNUSED(loading);
                                    }),
        entry<Id::ExpenseTransReport>("operations", "expense_transaction_report", "expense_transaction.svg",
                                      ReportPermission::expenseTransactionReport,
                                      [](H &holders) {
                                          // The period is set before the fetch starts, so the
                                          // filter already holds kToday when loading begins.
                                          holders.filter.setReportPeriod(kToday);
                                          auto loading = holders.reports.expenseTrans.fetch();
                                          Q_UNUSED(loading);
                                      }),
        entry<Id::RefundDetailsReport>("orders", "refund_details", "refundIcon.svg", ReportPermission::refundDetails,
                                       today(&P::refundDetails)),
        entry<Id::VoidOrderReport>("orders", "void_order_report", "voidIcon.svg", ReportPermission::voidOrderReport,
                                   today(&P::voidOrders)),
        entry<Id::DiscountOrderReport>("orders", "discount_order_report", "discountIcon.svg",
                                       ReportPermission::discountOrderReport, today(&P::discountOrders)),
        entry<Id::RazorpayPayoutReport>("orders", "payout_report", "payoutReport.svg", std::nullopt,
                                        today(&P::razorpayPayout)),
        entry<Id::TaxSummaryReport>("tax_summary", "tax_summary", "taxSummary.svg", ReportPermission::taxSummary,
                                    resetThenToday(&P::taxSummary)),
        entry<Id::FiscalReport>("Fiscal Report", "Fiscal Report", "taxSummary.svg", ReportPermission::fiscalReport,
                                &nothing),
        entry<Id::TableReservationReport>("reservations", "table_reservation", "ReservationReport.svg",
                                          ReportPermission::tableReservation,
                                          [](H &holders) { holders.reports.reservations.paged().reset(); }),
    };
    // Flags that only single tiles need are set by screen id afterwards, which keeps entry() to
    // the arguments all tiles share. The payout tile has no staff right, so `needsAdminLogin` is
    // what restricts it in mayOpenReport.
    for (ReportHubEntry &made : all) {
        if (made.screen == Id::RazorpayPayoutReport) {
            made.needsAdminLogin = true;
            made.rupeeShopsOnly = true;
        }
        if (made.screen == Id::FiscalReport)
            made.fixedTexts = true;
    }
    return all;
}

}   // namespace

const QList<ReportHubEntry> &reportHubEntries()
{
    // Built on the first call and kept until the program ends, so references to the list and its
    // entries stay valid. Nothing that changes at run time may be baked into it.
    static const QList<ReportHubEntry> entries = buildEntries();
    return entries;
}

bool isRupeeShop()
{
    // The match is exact, so "Rs" without the dot does not count. It is read on every call, and a
    // changed currency shows at the hub's next refresh.
    return AppPref::getShopCurrency() == QStringLiteral("Rs.");
}

bool mayUsePayoutReport()
{
    // Refuses in one case only: a staff login without the administrator login. With both flags
    // set, or neither, the answer is yes.
    return AppPref::getIsAdminLogin() || !AppPref::getIsUserLogin();
}

bool mayOpenReport(const ReportHubEntry &entry)
{
    // The login test comes before the permission test because an entry without a permission is
    // accepted right after it. Swapped, the payout tile would open for a staff login.
    // `rupeeShopsOnly` is not asked here; the hub applies it when it decides which tiles to show.
    if (entry.needsAdminLogin && !mayUsePayoutReport())
        return false;
    if (!entry.permission)
        return true;
    settings::PermissionService *permissions = getIt().find<settings::PermissionService>();
    return permissions && permissions->canViewReport(*entry.permission);
}

}   // namespace reports
