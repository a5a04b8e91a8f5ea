#pragma once

// The one table of the reports shown a page at a time: per report, the name
// of its fetch (in the log and the failure report), which failures empty its
// rows, whether its page operations are open or guarded, its page query, and
// the catalog form it is exported by. A report state (PagedReport) is made
// from one entry; the screens, the exports and the hub name reports by them.

#include "admin_module/reports_module/catalog/report_catalog.h"
#include "admin_module/reports_module/model/paginated_response_model.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "admin_module/reports_module/repository/report_repository.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace reports {

class ReportFilter;

// The failure kinds whose toast also empties a report's rows.
enum EmptyOn : unsigned {
    EmptyNever = 0,
    EmptyOnLostConnection = 1,
    EmptyOnTimeout = 2,
    EmptyOnError = 4,
    EmptyOnLostOrTimeout = EmptyOnLostConnection | EmptyOnTimeout,
    EmptyAlways = EmptyOnLostOrTimeout | EmptyOnError,
};

struct FetchRule {
    unsigned emptyOn = EmptyNever;
    // The reply's total amount is kept.
    bool keepsAmount = false;
    // An error (not a lost connection or a time-out) zeroes the records and
    // the amount (the payout report).
    bool zeroFiguresOnError = false;
};

// Open: any page is fetched. Guarded: page 1, or a page within the total
// pages; another is ignored.
enum class PageRule { Open, Guarded };

// What goes as the report's subject: nothing, or the POS user picked.
enum class Subject { None, PosUser };

template<typename Row>
using PageQuery = QCoro::Task<PaginatedResponseModel<Row>> (*)(ReportRepository &, const ReportQueryValues &, int);

template<typename Row>
struct ReportDefinition {
    const char *operation;
    FetchRule rule;
    PageRule paging;
    PageQuery<Row> page;
    // The unpaged form an export gathers the period by; none: not exported so.
    std::optional<catalog::Report> exportAs;
    Subject subject = Subject::None;
};

// A report of one list without pages: its fetch's name and its query. A
// failure keeps the list held.
template<typename Row>
struct ListDefinition {
    const char *operation;
    QCoro::Task<QList<Row>> (*list)(ReportRepository &, const ReportFilter &);
};

namespace reportdefs {

using V = const ReportQueryValues &;
using R = ReportRepository &;

inline const ReportDefinition<TotalSalesModel> totalSales{
    "fetchTotalSalesReport",
    {EmptyOnError, true},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchTotalSalesReport(v.period, v.startDate, v.endDate, v.month, v.year, page); },
    catalog::Report::Sales};
// The orders since the shift opened.
inline const ReportDefinition<TodaySalesModel> todaySales{
    "fetchTodaySalesReport",
    {EmptyOnLostOrTimeout, true},
    PageRule::Guarded,
    [](R r, V, int page) { return r.fetchTodaySalesReport(page); },
    std::nullopt};
inline const ReportDefinition<SalesByItemModel> salesByItems{
    "fetchSalesByItemsReport",
    {},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchSalesByItemsReport(v.period, v.date, v.month, v.year, page); },
    catalog::Report::Items};
inline const ReportDefinition<SalesByVariantModel> salesByVariants{
    "fetchSalesByVariantsReport",
    {EmptyOnLostOrTimeout},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchSalesByVariantsReport(v.period, v.date, v.month, v.year, page); },
    catalog::Report::Sizes};
inline const ReportDefinition<SalesByCategoryModel> salesByCategory{
    "fetchSalesByCategoryReport",
    {},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchSalesByCategoryReport(v.period, v.date, v.month, v.year, page); },
    catalog::Report::Categories};
inline const ReportDefinition<SalesByTopSellingModel> salesByTopSelling{
    "fetchSalesByTopSellingReport",
    {},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchSalesByTopSellingReport(v.period, v.date, v.month, v.year, page); },
    catalog::Report::TopSelling};
inline const ReportDefinition<SalesBySessionModel> salesBySession{
    "fetchSalesBySessionReport",
    {},
    PageRule::Open,
    [](R r, V v, int page) { return r.fetchSalesBySessionReport(v.period, v.date, v.month, v.year, page); },
    catalog::Report::Sessions};
inline const ReportDefinition<SalesByPosUserModel> salesByPosUser{
    "fetchSalesByPosUser",
    {EmptyOnLostOrTimeout, true},
    PageRule::Open,
    [](R r, V v, int page) {
        return r.fetchSalesByPosUser(v.period, v.startDate, v.endDate, v.month, v.year, page, v.subject);
    },
    catalog::Report::PosUser,
    Subject::PosUser};
inline const ReportDefinition<SalesByIngredientsModel> salesByIngredients{
    "fetchSalesByIngredientsReport",
    {EmptyOnLostOrTimeout},
    PageRule::Open,
    [](R r, V v, int page) {
        return r.fetchSalesByIngredientsReport(v.period, v.startDate, v.endDate, v.month, v.year, page);
    },
    catalog::Report::Ingredients};
inline const ReportDefinition<DiscountOrderModel> discountOrders{
    "fetchDiscountOrderReport",
    {EmptyNever, true},
    PageRule::Guarded,
    [](R r, V v, int page) {
        return r.fetchDiscountOrderReport(v.period, v.startDate, v.endDate, v.month, v.year, page);
    },
    catalog::Report::Discounts};
inline const ReportDefinition<VoidOrderModel> voidOrders{
    "fetchVoidOrderReport",
    {EmptyNever, true},
    PageRule::Guarded,
    [](R r, V v, int page) { return r.fetchVoidOrderReport(v.period, v.startDate, v.endDate, v.month, v.year, page); },
    catalog::Report::Voids};
inline const ReportDefinition<RefundDetailsModel> refundDetails{
    "fetchRefundDetailsReport",
    {},
    PageRule::Guarded,
    [](R r, V v, int page) {
        return r.fetchRefundDetailsReport(v.period, v.startDate, v.endDate, v.month, v.year, page);
    },
    catalog::Report::Refunds};
inline const ReportDefinition<ExpenseTransReportModel> expenseTrans{
    "fetchExpenseTransReport",
    {EmptyOnLostOrTimeout},
    PageRule::Guarded,
    [](R r, V v, int page) {
        return r.fetchExpenseTransReport(v.period, v.startDate, v.endDate, v.month, v.year, page);
    },
    catalog::Report::Expenses};
inline const ReportDefinition<TaxSummaryModel> taxSummary{
    "fetchTaxSummaryReport",
    {EmptyOnLostOrTimeout},
    PageRule::Guarded,
    [](R r, V v, int page) { return r.fetchTaxSummaryReport(v.period, v.startDate, v.endDate, v.month, v.year, page); },
    catalog::Report::Taxes};
inline const ReportDefinition<RazorpayPayoutModel> razorpayPayout{
    "fetchRazorpayPayoutReport",
    {EmptyOnError, true, true},
    PageRule::Open,
    [](R r, V v, int page) {
        return r.fetchRazorpayPayoutReport(v.period, v.startDate, v.endDate, v.month, v.year, page);
    },
    catalog::Report::Payouts};
inline const ReportDefinition<ComparisionProductModel> comparisonByProduct{
    "fetchComparisonByProductReport",
    {},
    PageRule::Guarded,
    [](R r, V v, int page) { return r.fetchComparisonByProductReport(v.period, page); },
    catalog::Report::ProductComparison};
inline const ReportDefinition<CustomerListModel> customerList{
    "fetchCustomerListReport",
    {EmptyAlways},
    PageRule::Guarded,
    [](R r, V, int page) { return r.fetchCustomerListReport(page); },
    std::nullopt};
inline const ReportDefinition<CustomerListByRevenueModel> customerListByRevenue{
    "fetchCustomerListByRevenueReport",
    {EmptyAlways},
    PageRule::Guarded,
    [](R r, V, int page) { return r.fetchCustomerListByRevenueReport(page); },
    std::nullopt};
inline const ReportDefinition<EndDayReportModel> posEndDay{
    "fetchPosEndDay",        {EmptyOnLostOrTimeout},
    PageRule::Guarded,       [](R r, V v, int page) { return r.fetchPosEndDay(page, v.subject, v.date); },
    catalog::Report::EndDay, Subject::PosUser};
inline const ReportDefinition<TableReservationModel> reservations{
    "fetchReservationReport",
    {EmptyOnLostOrTimeout},
    PageRule::Guarded,
    [](R r, V, int page) { return r.fetchReservationReport(page); },
    catalog::Report::Reservations};

// The lists; their queries read the filter (report_lists.cpp).
extern const ListDefinition<WeightedAverageTransactionModel> weightedAverage;
extern const ListDefinition<ComparisonModel> comparison;

}   // namespace reportdefs

}   // namespace reports
