#pragma once

#include "admin_module/reports_module/controller/paged_report.h"
#include "admin_module/reports_module/controller/report_lists.h"

namespace reports {

// One state per report, each made from its entry of the report table
// (report_definitions.h), over the one filter. Holds them and nothing else:
// each report fetches, pages and resets itself.
class ReportStates {
public:
    ReportStates(ReportFilter &filter, ReportRepository &repository);

    PagedReport<TotalSalesModel> totalSales;
    PagedReport<TodaySalesModel> todaySales;
    PagedReport<SalesByItemModel> salesByItems;
    PagedReport<SalesByVariantModel> salesByVariants;
    PagedReport<SalesByCategoryModel> salesByCategory;
    PagedReport<SalesByTopSellingModel> salesByTopSelling;
    PagedReport<SalesBySessionModel> salesBySession;
    PagedReport<SalesByPosUserModel> salesByPosUser;
    PagedReport<SalesByIngredientsModel> salesByIngredients;
    PagedReport<DiscountOrderModel> discountOrders;
    PagedReport<VoidOrderModel> voidOrders;
    PagedReport<RefundDetailsModel> refundDetails;
    PagedReport<ExpenseTransReportModel> expenseTrans;
    PagedReport<TaxSummaryModel> taxSummary;
    PagedReport<RazorpayPayoutModel> razorpayPayout;
    PagedReport<ComparisionProductModel> comparisonByProduct;
    PagedReport<CustomerListModel> customerList;
    PagedReport<CustomerListByRevenueModel> customerListByRevenue;
    PagedReport<EndDayReportModel> posEndDay;
    ReservationReport reservations;
    ListReport<WeightedAverageTransactionModel> weightedAverage;
    ListReport<ComparisonModel> comparison;
    DailyClosingReport dailyClosing;
};

}   // namespace reports
