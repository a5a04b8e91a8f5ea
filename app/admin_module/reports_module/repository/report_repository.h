#pragma once

#include "admin_module/reports_module/catalog/report_catalog.h"
#include "admin_module/reports_module/model/paginated_response_model.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/model/report_sales_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class ApiClient;

namespace reports {

struct FiscalDailyReportModel;
struct FiscalMonthlyReportModel;

// The server-side name of one report query and its keys, "shop_id"
// included, in the order they are sent.
struct ReportEndpoint {
    QString name;
    QList<QPair<QString, QString>> keys;
};

// What a report's query keys are filled from: the filter's period and its
// values, and the report's subject (the POS user or the search text).
struct ReportQueryValues {
    QString period;
    std::optional<QDate> date;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    int month = 0;
    int year = 0;
    QString subject;
};

// The back office's read-only client of the server-side reports: it builds
// the request of one report, period and page, sends it and reads the reply
// into report rows. It keeps no state, shows nothing and decides nothing:
// every failure is written to the debug log under the operation's name and
// passed on.
//
// A period is one of "Today", "This Week", "Day Wise", "Month Wise", "This
// Month", "Year Wise", "This Year" and "Custom"; a period that a report does
// not name asks for its first ("today") form. The shop id of every query is
// the stored one, read when the request is built. Dates go as
// "yyyy-MM-dd HH:mm:ss.zzz" unless said otherwise; a date that is not given
// goes as an empty value.
//
// Failures are thrown as OperationFailure: a lost connection and the time-out
// (30 seconds) carry their ApiErrorKind, so that the caller can tell them
// apart; a body that is not JSON, a reply of an unexpected shape (the body or
// its "data" not an object, a row of the wrong kinds) and a failing status
// are other failures. A paged reply with a status outside 2xx is read like
// any other when its body carries "data"; without "data" it is a failure,
// not an empty report.
//
// The page rule of every paged query: "data" that is the empty text or "[]"
// gives PaginatedResponseModel::empty() (page 1); an object gives its page;
// a missing or null "data" (status 2xx) gives a page with no rows and
// current page 0; anything else is an unexpected shape.
class ReportRepository {
public:
    static constexpr int kPageSize = 50;
    static constexpr int kSearchPageSize = 10;

    explicit ReportRepository(ApiClient &client);
    virtual ~ReportRepository();

    // ---- paged reports over a date range ----
    // "TotalSalesByToday", "...ByWeek" (paymentMethod "cash"), "...ByMonth"
    // (month, year; also "This Month"), "...ByYear" (year; also "This Year"),
    // "...ByDateWise" (start_date, end_date).
    virtual QCoro::Task<PaginatedResponseModel<TotalSalesModel>> fetchTotalSalesReport(QString period,
                                                                                       std::optional<QDate> startDate,
                                                                                       std::optional<QDate> endDate,
                                                                                       int month, int year, int page);
    // The orders since the shift opened: "TotalSalesByDateWise" from the
    // stored opening-balance time to now. A stored time that is missing or
    // unreadable fails before any request.
    virtual QCoro::Task<PaginatedResponseModel<TodaySalesModel>> fetchTodaySalesReport(int page);
    // "DiscountOrdersBy...": week with an empty paymentMethod, month
    // (months, year), year (years), custom range.
    virtual QCoro::Task<PaginatedResponseModel<DiscountOrderModel>>
    fetchDiscountOrderReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                             int year, int page);
    // "VoidOrdersBy...", keyed as the discount orders.
    virtual QCoro::Task<PaginatedResponseModel<VoidOrderModel>> fetchVoidOrderReport(QString period,
                                                                                     std::optional<QDate> startDate,
                                                                                     std::optional<QDate> endDate,
                                                                                     int month, int year, int page);
    // "RefundHistory...": week, month (months, year), year (years), range.
    virtual QCoro::Task<PaginatedResponseModel<RefundDetailsModel>>
    fetchRefundDetailsReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                             int year, int page);
    // "TotalSalesOfIngredientsBy...": week, month, year, range.
    virtual QCoro::Task<PaginatedResponseModel<SalesByIngredientsModel>>
    fetchSalesByIngredientsReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                  int month, int year, int page);
    // "GetAllExpenseTrans...": weekly, monthly, yearly, range as from/to.
    virtual QCoro::Task<PaginatedResponseModel<ExpenseTransReportModel>>
    fetchExpenseTransReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                            int year, int page);
    // "TotalSalesTax...": weekly, monthly, yearly, range as from/to.
    virtual QCoro::Task<PaginatedResponseModel<TaxSummaryModel>> fetchTaxSummaryReport(QString period,
                                                                                       std::optional<QDate> startDate,
                                                                                       std::optional<QDate> endDate,
                                                                                       int month, int year, int page);
    // "RazorpayOrdersBy...": as the total sales without paymentMethod; the
    // range goes as "yyyy-MM-dd".
    virtual QCoro::Task<PaginatedResponseModel<RazorpayPayoutModel>>
    fetchRazorpayPayoutReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                              int year, int page);
    // "SalesByPosUserBy...", each form ending with pos_user_name.
    virtual QCoro::Task<PaginatedResponseModel<SalesByPosUserModel>>
    fetchSalesByPosUser(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                        int year, int page, QString posUserName);

    // ---- paged reports over one day, week, month or year ----
    // "SalesByItemsBy...": "Day Wise" (find_date), week, month, year.
    virtual QCoro::Task<PaginatedResponseModel<SalesByItemModel>>
    fetchSalesByItemsReport(QString period, std::optional<QDate> date, int month, int year, int page);
    // "SalesByItemSize...": "Day Wise" (date, as "yyyy-MM-dd"), weekly,
    // monthly, yearly.
    virtual QCoro::Task<PaginatedResponseModel<SalesByVariantModel>>
    fetchSalesByVariantsReport(QString period, std::optional<QDate> date, int month, int year, int page);
    // "SalesByCategoryBy...": "Day Wise" (search_date), week, month, year.
    virtual QCoro::Task<PaginatedResponseModel<SalesByCategoryModel>>
    fetchSalesByCategoryReport(QString period, std::optional<QDate> date, int month, int year, int page);
    // "TopSellingItemsBy...": "Day Wise" (finds_date), week, month, year.
    virtual QCoro::Task<PaginatedResponseModel<SalesByTopSellingModel>>
    fetchSalesByTopSellingReport(QString period, std::optional<QDate> date, int month, int year, int page);
    // "SalesByTradingSessionBy...": "Day Wise" (find_date), week, month, year.
    virtual QCoro::Task<PaginatedResponseModel<SalesBySessionModel>>
    fetchSalesBySessionReport(QString period, std::optional<QDate> date, int month, int year, int page);
    // "ProductWiseComparisionBy...": week, month, year, else today; no
    // period values are sent.
    virtual QCoro::Task<PaginatedResponseModel<ComparisionProductModel>> fetchComparisonByProductReport(QString period,
                                                                                                        int page);
    // Orders by order method and payments by payment method, asked at once:
    // "DailyClosingReport..." and "DailyclosingReportByPayment..." for the
    // day (find_date; also any unlisted period), "Month Wise" (month, year)
    // and "Custom" (start_date, end_date). Fails when either fails.
    virtual QCoro::Task<
        std::pair<PaginatedResponseModel<DailyClosingOrder>, PaginatedResponseModel<DailyClosingPayment>>>
    fetchDailyClosingReport(QString period, std::optional<QDate> date, std::optional<QDate> startDate,
                            std::optional<QDate> endDate, int month, int year, int page);

    // ---- fixed paged queries ----
    // "Get_CRM_Report".
    virtual QCoro::Task<PaginatedResponseModel<CustomerListModel>> fetchCustomerListReport(int page);
    // "CRM_Report_By_Orders".
    virtual QCoro::Task<PaginatedResponseModel<CustomerListByRevenueModel>> fetchCustomerListByRevenueReport(int page);
    // "GetReservationList_withAllstatus": reservations of every status.
    virtual QCoro::Task<PaginatedResponseModel<TableReservationModel>> fetchReservationReport(int page);
    // "PosEndDayReport" (posUser, open_date).
    virtual QCoro::Task<PaginatedResponseModel<EndDayReportModel>> fetchPosEndDay(int page, QString posUserName,
                                                                                  std::optional<QDate> date);

    // The customer order search, pages of 10: "CustomerOrdersWeekly"
    // (search) for "This Week", "CustomerOrdersMonthly" (search, month, year)
    // for "Month Wise" and "This Month", else "CustomerOrdersDaily" (search).
    // "data" may be an object or the JSON text of one; anything else gives
    // no orders. The reply has no paging figures.
    virtual QCoro::Task<QList<CustomerOrderModel>> fetchSearchCustomerReport(QString period, int month, int year,
                                                                             int page, QString search);

    // The whole period of an export: `path` ("/" + endpoint name and query,
    // built by the caller) under "/api/SalesReportsWithoutPagination". "data"
    // as a list of rows, or a page object whose rows are taken; missing,
    // null, the empty text, "[]" or another kind give no rows.
    template<typename Row>
    QCoro::Task<QList<Row>> fetchReportWithoutPagination(QString path, std::function<Row(const Json &)> parseRow);
    // The same, handing each row object to `takeRow`.
    virtual QCoro::Task<> fetchRowsWithoutPagination(QString path, std::function<void(const Json &)> takeRow);

    // ---- fiscal reports (main endpoint, "/api/FiscalReport") ----
    // "GetDailyReport" with shopId, fromDate and toDate ("yyyy-MM-dd"); the
    // reply's "dailyReports" in order. A status other than 200 fails with
    // "HTTP <status>", and so does a report whose dates do not read.
    virtual QCoro::Task<QList<FiscalDailyReportModel>> fetchFiscalDailyReport(QDate fromDate, qint64 shopId,
                                                                              QDate toDate);
    // "GetMonthlyReport" with shopId, month and year: the whole reply.
    virtual QCoro::Task<FiscalMonthlyReportModel> fetchFiscalMonthlyReport(int month, qint64 shopId, int year);

    // ---- older report queries (admin endpoint, "/api/TablorixRMS") ----
    // "WeightedAverageTransactionByMonth" (months, year) for "Month Wise",
    // else "...ByToday". A status other than 200 fails with "HTTP <status>";
    // "data" may be a list or the JSON text of one.
    virtual QCoro::Task<QList<WeightedAverageTransactionModel>>
    fetchWeightedAverageTransactionReport(QString period, int month, int year);
    // "MonthWiseComparision" (curr_date, today as "yyyy-MM-dd") for "Month",
    // "YearWiseComparision" for "Year", else "WeekWiseComparision".
    virtual QCoro::Task<QList<ComparisonModel>> fetchComparisonReport(QString comparisonType);
    // "GetPosUserName": the entries as received (the picker reads
    // "user_name" and "name").
    virtual QCoro::Task<QList<Json>> fetchPosUsers();
    // "GetOrderItemDetails" (orderid): the item entries as received when the
    // reply says response code "1" and "SUCCESS", else none.
    virtual QCoro::Task<QList<Json>> fetchOrderItemDetail(QString orderId);

    // ---- refunds of online payments ----
    // Asks the main endpoint to log the administrator in with `password` on
    // this terminal: true only for status 200 and the message "Success".
    // Never fails: every failure is logged and gives false. The password is
    // neither logged nor kept.
    virtual QCoro::Task<bool> verifyAdminPassword(QString password);
    // Refunds the online payment of a web-store order (admin endpoint,
    // "/rzp/RefundOrderPaymentHandler.php"), sent with the shop id: whether
    // the reply's "success" is the JSON value true, whatever the status, and
    // its message ("" when none).
    virtual QCoro::Task<std::pair<bool, QString>> refundRazorpayOrder(QString webOrderId);
    // Brings the shop's online-payment statuses up to date (admin endpoint,
    // "/rzp/sync_cron.php"): the reply object as it came, whatever the
    // status; its "updated_orders" and "message" are the caller's to read.
    virtual QCoro::Task<Json> syncOrders();

    // The query of `report`'s page for `values`, by the catalog's paged
    // forms: the period's form (the first for a period it has none of),
    // dates in the form's way, a missing date as an empty value.
    static ReportEndpoint pagedEndpoint(catalog::Report report, const ReportQueryValues &values);
    // The export path of `report` for `values` ("/<name>?key=value&...",
    // values percent-encoded) by the catalog's unpaged forms, for
    // fetchRowsWithoutPagination(): dates as "yyyy-MM-dd", and the day of a
    // today or week form the picked one, else `today`.
    static QString unpagedPath(catalog::Report report, const ReportQueryValues &values, const QDate &today);

    // Where "now" comes from: the end of the sales since the shift opened
    // and the day of the month comparison. For tests.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The time limit of every call, 30 seconds unless a test says otherwise.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    template<typename Row>
    QCoro::Task<PaginatedResponseModel<Row>> fetchPage(QString operation, QString logLine, ReportEndpoint endpoint,
                                                       int page, int pageSize = kPageSize);
    // As fetchPage(), with the URL logged after "<operation>: ".
    template<typename Row>
    QCoro::Task<PaginatedResponseModel<Row>> fetchLoggedPage(QString operation, ReportEndpoint endpoint, int page);
    // The page object of a report's reply (the page rule); null for the
    // empty page. `logLine`, when given, goes before the URL in the log.
    QCoro::Task<Json> pageData(QString logLine, ReportEndpoint endpoint, int page, int pageSize);

    static ReportEndpoint endpointOf(const catalog::Form &form,
                                     const std::function<QString(const catalog::Key &)> &valueOf);
    // What a form's keys are filled from: the filter's values, the shop id,
    // the day of a Day key, and whether dates go as days.
    struct KeyValues {
        const ReportQueryValues &values;
        QString shopId;
        std::optional<QDate> day;
        bool inDays = false;
    };
    static ReportEndpoint endpointOf(const catalog::Form &form, const KeyValues &given);

    ApiClient &m_client;
    std::function<QDateTime()> m_clock;
    std::chrono::milliseconds m_timeout{30000};
};

template<typename Row>
QCoro::Task<QList<Row>> ReportRepository::fetchReportWithoutPagination(QString path,
                                                                       std::function<Row(const Json &)> parseRow)
{
    QList<Row> rows;
    std::function<void(const Json &)> takeRow = [&rows, parseRow](const Json &row) { rows.append(parseRow(row)); };
    auto fetching = fetchRowsWithoutPagination(std::move(path), std::move(takeRow));
    co_await std::move(fetching);
    co_return rows;
}

}   // namespace reports
