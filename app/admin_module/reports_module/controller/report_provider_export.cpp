// The export side of the report state holder: the unpaged export path of
// each report for the current filter, and the gathering of an export's rows.
#include "admin_module/reports_module/controller/report_provider.h"

#include <stdexcept>
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/prefs/app_pref.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QUrl>
#include <QUrlQuery>

#include <exception>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace reports {

namespace {

enum class PeriodForm { Today, Week, Day, Custom, Month };

PeriodForm periodForm(const QString &period)
{
    if (period == QLatin1String("This Week"))
        return PeriodForm::Week;
    if (period == QLatin1String("Day Wise"))
        return PeriodForm::Day;
    if (period == QLatin1String("Custom"))
        return PeriodForm::Custom;
    if (period == QLatin1String("Month Wise") || period == QLatin1String("This Month"))
        return PeriodForm::Month;
    return PeriodForm::Today;
}

using Keys = std::initializer_list<std::pair<const char *, QString>>;

// "/<name>?key=value&..." with every value percent-encoded, so that a blank
// or an "&" in a search text stays inside its value.
QString exportPath(const char *name, Keys keys)
{
    QUrlQuery query;
    for (const auto &[key, value] : keys) {
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        // An empty value still goes as "key=".
        query.addQueryItem(QString::fromLatin1(key), encoded.isNull() ? QStringLiteral("") : encoded);
    }
    return QLatin1Char('/') + QLatin1String(name) + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

QString dayText(const std::optional<QDate> &date)
{
    return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString twoDigits(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

// The search rows have no paging figures: a full page may have a next one.
QCoro::Task<PaginatedResponseModel<CustomerOrderModel>> searchPage(QCoro::Task<QList<CustomerOrderModel>> fetching,
                                                                   int page)
{
    PaginatedResponseModel<CustomerOrderModel> read;
    read.items = co_await std::move(fetching);
    read.currentPage = page;
    read.totalRecords = int(read.items.size());
    read.totalPages = read.items.size() >= ReportRepository::kSearchPageSize ? page + 1 : page;
    co_return read;
}

}   // namespace

// ---- export paths ----

QString ReportProvider::totalSalesExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("TotalSalesByWeek", {{"shop_id", s}});
    case PeriodForm::Custom:
        return exportPath("TotalSalesByDateWise",
                          {{"shop_id", s}, {"start_date", dayText(m_startDate)}, {"end_date", dayText(m_endDate)}});
    case PeriodForm::Month:
        return exportPath(
            "TotalSalesByMonth",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath("TotalSalesByToday", {{"shop_id", s}});
}

QString ReportProvider::salesByItemsExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("SalesByItemsByWeek", {{"shop_id", s}});
    case PeriodForm::Day:
        return exportPath("SalesByItemsByDayWise", {{"shop_id", s}, {"find_date", dayText(m_selectedDate)}});
    case PeriodForm::Month:
        return exportPath(
            "SalesByItemsByMonth",
            {{"shop_id", s}, {"month", twoDigits(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("SalesByItemsByToday", {{"shop_id", s}});
}

QString ReportProvider::salesByVariantsExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("SalesByItemSizeWeekly", {{"shop_id", s}});
    case PeriodForm::Day:
        return exportPath("SalesByItemSizeDateWise", {{"shop_id", s}, {"date", dayText(m_selectedDate)}});
    case PeriodForm::Month:
        return exportPath(
            "SalesByItemSizeMonthly",
            {{"shop_id", s}, {"month", twoDigits(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("SalesByItemSizeToday", {{"shop_id", s}});
}

QString ReportProvider::salesByCategoryExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("SalesByCategoryByWeek", {{"shop_id", s}});
    case PeriodForm::Day:
        return exportPath("SalesByCategoryByDayWise", {{"shop_id", s}, {"ssearch_date", dayText(m_selectedDate)}});
    case PeriodForm::Month:
        return exportPath(
            "SalesByCategoryByMonth",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("SalesByCategoryByToday", {{"shop_id", s}});
}

QString ReportProvider::salesByTopSellingExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("TopSellingItemsByWeek", {{"shop_id", s}});
    case PeriodForm::Day:
        return exportPath("TopSellingItemsByDayWise", {{"shop_id", s}, {"finds_date", dayText(m_selectedDate)}});
    case PeriodForm::Month:
        return exportPath(
            "TopSellingItemsByMonth",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("TopSellingItemsByToday", {{"shop_id", s}});
}

QString ReportProvider::salesBySessionExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("SalesByTradingSessionByWeek", {{"shop_id", s}});
    case PeriodForm::Day:
        return exportPath("SalesByTradingSessionByDayWise", {{"shop_id", s}, {"find_date", dayText(m_selectedDate)}});
    case PeriodForm::Month:
        return exportPath(
            "SalesByTradingSessionByMonth",
            {{"shop_id", s}, {"months", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("SalesByTradingSessionByToday",
                      {{"shop_id", s}, {"server_time", dayText(m_selectedDate.value_or(today()))}});
}

QString ReportProvider::salesByPosUserExportUrl() const
{
    const QString s = storedShopId();
    const QString u = m_selectedPosUser.value_or(QString());
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("SalesByPosUserByWeek", {{"shop_id", s}, {"pos_user_name", u}});
    case PeriodForm::Custom:
        return exportPath("SalesByPosUserByDateWise", {{"shop_id", s},
                                                       {"pos_user_name", u},
                                                       {"start_date", dayText(m_startDate)},
                                                       {"end_date", dayText(m_endDate)}});
    case PeriodForm::Month:
        return exportPath("SalesByPosUserByMonth", {{"shop_id", s},
                                                    {"pos_user_name", u},
                                                    {"month", QString::number(m_selectedMonth)},
                                                    {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath("SalesByPosUserByToday", {{"shop_id", s}, {"pos_user_name", u}});
}

namespace {

// The reports whose paths differ only in their name, with "server_time"
// today, "start_date"/"end_date" for a range and "months" for a month.
QString rangedExportPath(const QString &period, const char *today, const char *week, const char *range,
                         const char *month, const QString &s, const QString &serverTime,
                         const std::optional<QDate> &start, const std::optional<QDate> &end, int monthNumber, int year)
{
    switch (periodForm(period)) {
    case PeriodForm::Week:
        return exportPath(week, {{"shop_id", s}});
    case PeriodForm::Custom:
        return exportPath(range, {{"shop_id", s}, {"start_date", dayText(start)}, {"end_date", dayText(end)}});
    case PeriodForm::Month:
        return exportPath(month,
                          {{"shop_id", s}, {"months", QString::number(monthNumber)}, {"year", QString::number(year)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath(today, {{"shop_id", s}, {"server_time", serverTime}});
}

}   // namespace

QString ReportProvider::salesByIngredientsExportUrl() const
{
    return rangedExportPath(m_reportPeriod, "TotalSalesOfIngredientsByToday", "TotalSalesOfIngredientsByWeek",
                            "TotalSalesOfIngredientsByDateWise", "TotalSalesOfIngredientsByMonth", storedShopId(),
                            dayText(m_selectedDate.value_or(today())), m_startDate, m_endDate, m_selectedMonth,
                            m_selectedYear);
}

QString ReportProvider::discountOrderExportUrl() const
{
    return rangedExportPath(m_reportPeriod, "DiscountOrdersByToday", "DiscountOrdersByWeek", "DiscountOrdersByDateWise",
                            "DiscountOrdersByMonth", storedShopId(), dayText(m_selectedDate.value_or(today())),
                            m_startDate, m_endDate, m_selectedMonth, m_selectedYear);
}

QString ReportProvider::voidOrderExportUrl() const
{
    return rangedExportPath(m_reportPeriod, "VoidOrdersByToday", "VoidOrdersByWeek", "VoidOrdersByDateWise",
                            "VoidOrdersByMonth", storedShopId(), dayText(m_selectedDate.value_or(today())), m_startDate,
                            m_endDate, m_selectedMonth, m_selectedYear);
}

QString ReportProvider::refundDetailsExportUrl() const
{
    return rangedExportPath(m_reportPeriod, "RefundHistoryOfToday", "RefundHistoryOfWeek", "RefundHistoryByDateWise",
                            "RefundHistoryByMonth", storedShopId(), dayText(m_selectedDate.value_or(today())),
                            m_startDate, m_endDate, m_selectedMonth, m_selectedYear);
}

QString ReportProvider::expenseTransExportUrl() const
{
    const QString s = storedShopId();
    const QString d = dayText(m_selectedDate.value_or(today()));
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("GetAllExpenseTransWeekly", {{"shop_id", s}, {"date", d}});
    case PeriodForm::Custom:
        return exportPath("GetAllExpenseTransDateWise",
                          {{"shop_id", s}, {"from", dayText(m_startDate)}, {"to", dayText(m_endDate)}});
    case PeriodForm::Month:
        return exportPath(
            "GetAllExpenseTransmonthly",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath("GetAllExpenseTransToday", {{"shop_id", s}, {"dates", d}});
}

QString ReportProvider::taxSummaryExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("TotalSalesTaxWeekly", {{"shop_id", s}});
    case PeriodForm::Custom:
        return exportPath("TotalSalesTaxDateWise",
                          {{"shop_id", s}, {"from", dayText(m_startDate)}, {"to", dayText(m_endDate)}});
    case PeriodForm::Month:
        return exportPath(
            "TotalSalesTaxmonthly",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath("TotalSalesTaxToday", {{"shop_id", s}});
}

QString ReportProvider::razorpayPayoutExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("RazorpayOrdersByWeek", {{"shop_id", s}});
    case PeriodForm::Custom:
        return exportPath("RazorpayOrdersByDateWise",
                          {{"shop_id", s}, {"start_date", dayText(m_startDate)}, {"end_date", dayText(m_endDate)}});
    case PeriodForm::Month:
        return exportPath(
            "RazorpayOrdersByMonth",
            {{"shop_id", s}, {"month", QString::number(m_selectedMonth)}, {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
        break;
    }
    return exportPath("RazorpayOrdersByToday", {{"shop_id", s}});
}

QString ReportProvider::comparisonByProductExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("ProductWiseComparisionByWeek", {{"shop_id", s}});
    case PeriodForm::Month:
        return exportPath("ProductWiseComparisionByMonth", {{"shop_id", s}});
    case PeriodForm::Today:
    case PeriodForm::Day:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("ProductWiseComparisionByToday", {{"shop_id", s}});
}

QString ReportProvider::customerOrdersExportUrl() const
{
    const QString s = storedShopId();
    switch (periodForm(m_reportPeriod)) {
    case PeriodForm::Week:
        return exportPath("GetCustomerWeeklyOrders", {{"shop_id", s}, {"search", m_searchCustomerQuery}});
    case PeriodForm::Month:
        return exportPath("GetCustomerMonthlyOrders", {{"shop_id", s},
                                                       {"search", m_searchCustomerQuery},
                                                       {"month", twoDigits(m_selectedMonth)},
                                                       {"year", QString::number(m_selectedYear)}});
    case PeriodForm::Today:
    case PeriodForm::Day:
    case PeriodForm::Custom:
        break;
    }
    return exportPath("GetCustomerDailyOrders", {{"shop_id", s}, {"search", m_searchCustomerQuery}});
}

QString ReportProvider::posEndDayExportUrl() const
{
    return exportPath("PosEndDayReport", {{"posUser", m_selectedPosUser.value_or(QString())},
                                          {"shop_id", storedShopId()},
                                          {"open_date", dayText(m_selectedDate)}});
}

QString ReportProvider::tableReservationExportUrl() const
{
    return exportPath("GetTableReservationRequest", {{"shop_id", storedShopId()}});
}

bool ReportProvider::canExportReportWithoutPagination() const
{
    return m_reportPeriod != QLatin1String("Year Wise");
}

// ---- gathering an export's rows ----

ReportProvider::ExportFilter ReportProvider::exportFilter() const
{
    return ExportFilter{m_reportPeriod,  m_selectedDate, m_startDate,       m_endDate,
                        m_selectedMonth, m_selectedYear, m_selectedPosUser, m_searchCustomerQuery};
}

QCoro::Task<bool> ReportProvider::gatherExportRows(QString exportPath, std::function<void(const Json &)> takeRow,
                                                   std::function<QCoro::Task<ExportPage>(int page)> readPage,
                                                   bool hasLoadedRows)
{
    const int number = m_exportGatherings.start();
    const bool everyPage = !canExportReportWithoutPagination();
    std::exception_ptr failure;
    qsizetype gathered = 0;
    try {
        if (everyPage) {
            // No unpaged form of the period: read the paged query to its end.
            for (int page = 1;; ++page) {
                auto reading = readPage(page);
                const ExportPage read = co_await std::move(reading);
                if (!m_exportGatherings.isCurrent(number))
                    break;
                gathered += read.rows;
                emit exportPageGathered(page, std::max(page, read.totalPages));
                if (read.rows == 0 || page >= read.totalPages)
                    break;
            }
        } else {
            std::function<void(const Json &)> counting = [&gathered, takeRow](const Json &row) {
                takeRow(row);
                ++gathered;
            };
            auto fetching = m_repository.fetchRowsWithoutPagination(std::move(exportPath), std::move(counting));
            co_await std::move(fetching);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!m_exportGatherings.isCurrent(number))
        throw ExportCancelled{};
    if (failure)
        qWarning().noquote() << QLatin1String("exportReportWithoutPagination failed: ") + describeFailure(failure);
    else if (gathered > 0)
        co_return true;
    // A file of the loaded page would pass for the whole period (its heading
    // names the period): nothing is written. Only a period the server says
    // is empty, with nothing loaded either, exports as "no data".
    if (failure || hasLoadedRows)
        throw std::runtime_error("the rows of the whole period could not be loaded, so nothing was written");
    co_return false;
}

void ReportProvider::cancelExportGathering()
{
    m_exportGatherings.dropAll();
}

QCoro::Task<PaginatedResponseModel<TotalSalesModel>> ReportProvider::periodPage(std::type_identity<TotalSalesModel>,
                                                                                int page, ExportFilter f)
{
    return m_repository.fetchTotalSalesReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByItemModel>> ReportProvider::periodPage(std::type_identity<SalesByItemModel>,
                                                                                 int page, ExportFilter f)
{
    return m_repository.fetchSalesByItemsReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByVariantModel>>
ReportProvider::periodPage(std::type_identity<SalesByVariantModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByVariantsReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByCategoryModel>>
ReportProvider::periodPage(std::type_identity<SalesByCategoryModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByCategoryReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByTopSellingModel>>
ReportProvider::periodPage(std::type_identity<SalesByTopSellingModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByTopSellingReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesBySessionModel>>
ReportProvider::periodPage(std::type_identity<SalesBySessionModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesBySessionReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByPosUserModel>>
ReportProvider::periodPage(std::type_identity<SalesByPosUserModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByPosUser(f.period, f.startDate, f.endDate, f.month, f.year, page,
                                            f.posUser.value_or(QString()));
}

QCoro::Task<PaginatedResponseModel<SalesByIngredientsModel>>
ReportProvider::periodPage(std::type_identity<SalesByIngredientsModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByIngredientsReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<DiscountOrderModel>>
ReportProvider::periodPage(std::type_identity<DiscountOrderModel>, int page, ExportFilter f)
{
    return m_repository.fetchDiscountOrderReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<VoidOrderModel>> ReportProvider::periodPage(std::type_identity<VoidOrderModel>,
                                                                               int page, ExportFilter f)
{
    return m_repository.fetchVoidOrderReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<RefundDetailsModel>>
ReportProvider::periodPage(std::type_identity<RefundDetailsModel>, int page, ExportFilter f)
{
    return m_repository.fetchRefundDetailsReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<ExpenseTransReportModel>>
ReportProvider::periodPage(std::type_identity<ExpenseTransReportModel>, int page, ExportFilter f)
{
    return m_repository.fetchExpenseTransReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<TaxSummaryModel>> ReportProvider::periodPage(std::type_identity<TaxSummaryModel>,
                                                                                int page, ExportFilter f)
{
    return m_repository.fetchTaxSummaryReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<RazorpayPayoutModel>>
ReportProvider::periodPage(std::type_identity<RazorpayPayoutModel>, int page, ExportFilter f)
{
    return m_repository.fetchRazorpayPayoutReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<ComparisionProductModel>>
ReportProvider::periodPage(std::type_identity<ComparisionProductModel>, int page, ExportFilter f)
{
    return m_repository.fetchComparisonByProductReport(f.period, page);
}

QCoro::Task<PaginatedResponseModel<EndDayReportModel>> ReportProvider::periodPage(std::type_identity<EndDayReportModel>,
                                                                                  int page, ExportFilter f)
{
    return m_repository.fetchPosEndDay(page, f.posUser.value_or(QString()), f.date);
}

QCoro::Task<PaginatedResponseModel<TableReservationModel>>
ReportProvider::periodPage(std::type_identity<TableReservationModel>, int page, ExportFilter)
{
    return m_repository.fetchReservationReport(page);
}

QCoro::Task<PaginatedResponseModel<CustomerOrderModel>>
ReportProvider::periodPage(std::type_identity<CustomerOrderModel>, int page, ExportFilter f)
{
    return searchPage(m_repository.fetchSearchCustomerReport(f.period, f.month, f.year, page, f.search), page);
}

}   // namespace reports
