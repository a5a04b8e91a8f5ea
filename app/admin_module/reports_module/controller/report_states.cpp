/*
 * Builds the state of each report from its table entry, with one filter and one repository shared
 * by them all. Because the filter is shared, a change in it concerns every report at once, and the
 * constructor ties one such change, that of the comparison type, to the rows of the comparison
 * report. After construction this code plays no further part.
 */
#include "admin_module/reports_module/controller/report_states.h"

namespace reports {

// The initialisers follow the order of the members in the header, which is the order C++ builds
// them in. `reservations` and `dailyClosing` take no table entry. The connection has `comparison`
// as its context object, so Qt drops it when that report is destroyed and the lambda cannot run on
// a dead member.
ReportStates::ReportStates(ReportFilter &filter, ReportRepository &repository)
    : totalSales(reportdefs::totalSales, filter, repository), todaySales(reportdefs::todaySales, filter, repository),
      salesByItems(reportdefs::salesByItems, filter, repository),
      salesByVariants(reportdefs::salesByVariants, filter, repository),
      salesByCategory(reportdefs::salesByCategory, filter, repository),
      salesByTopSelling(reportdefs::salesByTopSelling, filter, repository),
      salesBySession(reportdefs::salesBySession, filter, repository),
      salesByPosUser(reportdefs::salesByPosUser, filter, repository),
      salesByIngredients(reportdefs::salesByIngredients, filter, repository),
      discountOrders(reportdefs::discountOrders, filter, repository),
      voidOrders(reportdefs::voidOrders, filter, repository),
      refundDetails(reportdefs::refundDetails, filter, repository),
      expenseTrans(reportdefs::expenseTrans, filter, repository),
      taxSummary(reportdefs::taxSummary, filter, repository),
      razorpayPayout(reportdefs::razorpayPayout, filter, repository),
      comparisonByProduct(reportdefs::comparisonByProduct, filter, repository),
      customerList(reportdefs::customerList, filter, repository),
      customerListByRevenue(reportdefs::customerListByRevenue, filter, repository),
      posEndDay(reportdefs::posEndDay, filter, repository), reservations(filter, repository),
      weightedAverage(reportdefs::weightedAverage, filter, repository),
      comparison(reportdefs::comparison, filter, repository), dailyClosing(filter, repository)
{
    // Lines of another type would show under this type's captions should
    // its load fail.
    QObject::connect(&filter, &ReportFilter::comparisonTypeChanged, &comparison, [this] { comparison.clearRows(); });
}

}   // namespace reports
