/*
 * Fetches report pages from the sales report API and turns the JSON replies into typed models.
 * Most public methods describe their query as a ReportEndpoint and go through fetchPage, where
 * pageData sends the request, pageOf makes the rows and logged wraps the whole under an operation
 * name. Today's sales, the daily closing, the customer search and the unpaged export have paths of
 * their own. The coroutines take their data by value, since they outlive the call that starts
 * them, but they use the ApiClient by reference, so it must outlive them.
 */
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/utils/app_clock.h"

#include "admin_module/reports_module/repository/report_wire.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace reports {

using reportwire::logged;

namespace {

// Ends in a slash because the endpoint's bare name is appended directly.
const QString kReportsPath = QStringLiteral("/api/SalesReports/");
// Has no closing slash, so the path given to fetchRowsWithoutPagination must begin with its own.
const QString kExportPath = QStringLiteral("/api/SalesReportsWithoutPagination");

// Adds the paging keys after the report's own keys. Page 2 with a size of 20 ends the query in
// pageNumber=2 and pageSize=20.
ApiRequest pageRequest(const ReportEndpoint &endpoint, int page, int pageSize)
{
    // Works on a copy so that one endpoint can serve several requests. The daily closing uses each
    // of its endpoints for the log and again for the fetch, and must not gather the paging keys
    // twice.
    QList<QPair<QString, QString>> keys = endpoint.keys;
    keys.append({QStringLiteral("pageNumber"), QString::number(page)});
    keys.append({QStringLiteral("pageSize"), QString::number(pageSize)});
    return reportwire::getRequest(ApiEndpoint::Main, kReportsPath + endpoint.name, keys);
}

// The opening of the shift as stored ("2026-3-5 9:05:00"), written back
// with two-digit hours, minutes and seconds.
QString shiftOpeningText()
{
    // The stored date is read only while the shop is open. With the shop closed it counts as
    // missing, even if a date is still stored.
    const std::optional<QString> stored = AppPref::isOpen() ? AppPref::getOpenBalanceDate() : std::nullopt;
    const QString pattern = QStringLiteral("yyyy-M-d HH:mm:ss");
    // Single-letter fields accept one digit or two, so both "9:05:00" and "09:05:00" can be read.
    // A missing date becomes an invalid QDateTime and takes the same way out as unreadable text.
    const QDateTime opening =
        stored ? QDateTime::fromString(stored->trimmed(), QStringLiteral("yyyy-M-d H:m:s")) : QDateTime();
    // One failure covers a closed shop, a missing date and unreadable text. The message quotes the
    // stored text, or "none" if there was nothing to parse.
    if (!opening.isValid())
        throw OperationFailure(QStringLiteral("the opening time of the shift is missing or unreadable: ")
                               + stored.value_or(QStringLiteral("none")));
    // Month and day stay without padding: "2026-3-5 9:05:00" becomes "2026-3-5 09:05:00".
    return opening.toString(pattern);
}

// The customer search's orders: "data" as an object or the JSON text of
// one; other elements than objects are passed over.
QList<CustomerOrderModel> customerOrdersOf(const reportwire::Reply &reply)
{
    const Json &body = reportwire::objectOf(reply);
    const Json &raw = textform::at(body, "data");
    // The status matters only when there is no data. A reply that carries data is read whatever
    // its status, and a successful one without data gives an empty list further down.
    if (raw.is_null() && !reply.isSuccessStatus())
        reportwire::requireOk(reply);
    // Text is decoded first, and the object check that follows applies to the decoded value as
    // well. Text holding a list, for example, therefore yields no orders.
    const Json data = raw.is_string() ? reportwire::decodedIfText(raw, "\"data\"") : raw;
    QList<CustomerOrderModel> orders;
    if (!data.is_object())
        return orders;
    const Json &list = textform::at(data, "orders");
    // Missing or null "orders" means that nothing was found, which is not an error.
    if (list.is_null())
        return orders;
    // A value that is present but is not a list is reported, so that a changed reply format is not
    // mistaken for an empty result.
    if (!list.is_array())
        reportwire::unexpectedShape(QStringLiteral("\"orders\" is not a list"));
    for (const Json &order : list)
        if (order.is_object())
            orders.append(CustomerOrderModel::fromJson(order));
    return orders;
}

// The query of a report over a date range.
ReportEndpoint rangeEndpoint(catalog::Report report, const QString &period, const std::optional<QDate> &startDate,
                             const std::optional<QDate> &endDate, int month, int year)
{
    // The values go by position: period, single date, start, end, month, year, text. Range reports
    // leave the single date and the text empty.
    return ReportRepository::pagedEndpoint(report, {period, std::nullopt, startDate, endDate, month, year, {}});
}

}   // namespace

// The clock is kept as a callable, so the time is read at each use and not once at construction.
ReportRepository::ReportRepository(ApiClient &client) : m_client(client), m_clock([] { return appclock::now(); }) {}

ReportRepository::~ReportRepository() = default;

// Sends one page request and returns the page's raw JSON. An empty logLine means that the URL is
// not logged. The arguments are taken by value because the caller's strings may be gone by the
// time the reply arrives.
QCoro::Task<Json> ReportRepository::pageData(QString logLine, ReportEndpoint endpoint, int page, int pageSize)
{
    ApiRequest request = pageRequest(endpoint, page, pageSize);
    // Must come before the request is moved into the sending call below.
    if (!logLine.isEmpty())
        qDebug().noquote() << logLine + reportwire::urlText(m_client, request);
    auto getting = reportwire::get(m_client, std::move(request), m_timeout);
    const reportwire::Reply reply = co_await std::move(getting);
    // Null stands for the empty page.
    Json data = reportwire::pageDataOf(reply).value_or(Json());
    co_return data;
}

// Not a coroutine itself: it chains pageData, pageOf and logged and returns the resulting task.
// QCoro tasks start when they are created, so the request is already on its way when this returns.
// The fetchers in this class leave out pageSize and get the declared default.
template<typename Row>
QCoro::Task<PaginatedResponseModel<Row>> ReportRepository::fetchPage(QString operation, QString logLine,
                                                                     ReportEndpoint endpoint, int page, int pageSize)
{
    auto fetching = pageData(std::move(logLine), std::move(endpoint), page, pageSize);
    return logged(std::move(operation), reportwire::pageOf<Row>(std::move(fetching)));
}

// Same as fetchPage, with the log prefix made from the operation name, as in
// "fetchTaxSummaryReport: " followed by the URL.
template<typename Row>
QCoro::Task<PaginatedResponseModel<Row>> ReportRepository::fetchLoggedPage(QString operation, ReportEndpoint endpoint,
                                                                           int page)
{
    // Built before the next statement, which moves operation away.
    QString logLine = operation + QLatin1String(": ");
    return fetchPage<Row>(std::move(operation), std::move(logLine), std::move(endpoint), page);
}

// The pattern for the range reports: the period, dates, month and year all go to rangeEndpoint,
// and pagedEndpoint makes the query from them.
QCoro::Task<PaginatedResponseModel<TotalSalesModel>>
ReportRepository::fetchTotalSalesReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                        int month, int year, int page)
{
    return fetchLoggedPage<TotalSalesModel>(
        QStringLiteral("fetchTotalSalesReport"),
        rangeEndpoint(catalog::Report::Sales, period, startDate, endDate, month, year), page);
}

// Asks for the sales report over a range that starts at the shift's opening and not at midnight.
// The work sits in an inner coroutine, so an unreadable opening time surfaces through the returned
// task and passes through logged like a failed request.
QCoro::Task<PaginatedResponseModel<TodaySalesModel>> ReportRepository::fetchTodaySalesReport(int page)
{
    const QString operation = QStringLiteral("fetchTodaySalesReport");
    // An unreadable opening time fails here, before any request.
    auto fetching = [](ReportRepository *self, QString logLine, int asked) -> QCoro::Task<Json> {
        // The sales range's query, from the opening to now.
        const QString from = shiftOpeningText();
        // Read anew for each fetch, so a later page may be asked with a later end time than the
        // first one.
        const QString to = self->m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The keys come from the range form of the sales report. The callback fills them by role,
        // and may capture from and to by reference because both are still alive while endpointOf
        // runs.
        ReportEndpoint endpoint = endpointOf(catalog::pagedForm(catalog::Report::Sales, catalog::Span::Range),
                                             [&from, &to](const catalog::Key &key) {
                                                 switch (key.role) {
                                                 case catalog::Role::Start:
                                                     return from;
                                                 case catalog::Role::End:
                                                     return to;
                                                 default:
                                                     // Every role other than Start and End receives the
                                                     // shop id, so a further kind of key added to this
                                                     // form would need its own case.
                                                     return reportwire::shopIdText();
                                                 }
                                             });
        auto reading = self->pageData(std::move(logLine), std::move(endpoint), asked, kPageSize);
        Json data = co_await std::move(reading);
        co_return data;
    };
    // The lambda object is gone once this statement ends, while its coroutine may still be
    // waiting. That is why this, the log line and the page are passed as parameters, which live in
    // the coroutine's frame, and not captured.
    return logged(operation,
                  reportwire::pageOf<TodaySalesModel>(fetching(this, operation + QLatin1String(": "), page)));
}

// The empty log line keeps this report's URL out of the log. The operation name still goes to
// logged.
QCoro::Task<PaginatedResponseModel<DiscountOrderModel>>
ReportRepository::fetchDiscountOrderReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                           int month, int year, int page)
{
    return fetchPage<DiscountOrderModel>(
        QStringLiteral("fetchDiscountOrderReport"), QString(),
        rangeEndpoint(catalog::Report::Discounts, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<VoidOrderModel>>
ReportRepository::fetchVoidOrderReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                       int month, int year, int page)
{
    return fetchPage<VoidOrderModel>(QStringLiteral("fetchVoidOrderReport"), QString(),
                                     rangeEndpoint(catalog::Report::Voids, period, startDate, endDate, month, year),
                                     page);
}

// Uses a log prefix of its own, so it calls fetchPage directly and not fetchLoggedPage.
QCoro::Task<PaginatedResponseModel<RefundDetailsModel>>
ReportRepository::fetchRefundDetailsReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                           int month, int year, int page)
{
    return fetchPage<RefundDetailsModel>(
        QStringLiteral("fetchRefundDetailsReport"), QStringLiteral("Refund Details URL ::: "),
        rangeEndpoint(catalog::Report::Refunds, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<SalesByIngredientsModel>>
ReportRepository::fetchSalesByIngredientsReport(QString period, std::optional<QDate> startDate,
                                                std::optional<QDate> endDate, int month, int year, int page)
{
    return fetchLoggedPage<SalesByIngredientsModel>(
        QStringLiteral("fetchSalesByIngredientsReport"),
        rangeEndpoint(catalog::Report::Ingredients, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<ExpenseTransReportModel>>
ReportRepository::fetchExpenseTransReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                          int month, int year, int page)
{
    return fetchLoggedPage<ExpenseTransReportModel>(
        QStringLiteral("fetchExpenseTransReport"),
        rangeEndpoint(catalog::Report::Expenses, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<TaxSummaryModel>>
ReportRepository::fetchTaxSummaryReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                        int month, int year, int page)
{
    return fetchLoggedPage<TaxSummaryModel>(
        QStringLiteral("fetchTaxSummaryReport"),
        rangeEndpoint(catalog::Report::Taxes, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<RazorpayPayoutModel>>
ReportRepository::fetchRazorpayPayoutReport(QString period, std::optional<QDate> startDate,
                                            std::optional<QDate> endDate, int month, int year, int page)
{
    // The operation name differs from the method's, so search the log for
    // fetchRazorpayOrdersReport.
    return fetchLoggedPage<RazorpayPayoutModel>(
        QStringLiteral("fetchRazorpayOrdersReport"),
        rangeEndpoint(catalog::Report::Payouts, period, startDate, endDate, month, year), page);
}

QCoro::Task<PaginatedResponseModel<SalesByPosUserModel>>
ReportRepository::fetchSalesByPosUser(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                      int month, int year, int page, QString posUserName)
{
    // Calls pagedEndpoint directly because the user name belongs in the last slot, which
    // rangeEndpoint leaves empty.
    return fetchLoggedPage<SalesByPosUserModel>(
        QStringLiteral("fetchSalesByPosUser"),
        pagedEndpoint(catalog::Report::PosUser, {period, std::nullopt, startDate, endDate, month, year, posUserName}),
        page);
}

// The item, variant, category, top-selling and session reports take one date instead of a range,
// so it fills the second slot and start and end stay empty.
QCoro::Task<PaginatedResponseModel<SalesByItemModel>>
ReportRepository::fetchSalesByItemsReport(QString period, std::optional<QDate> date, int month, int year, int page)
{
    return fetchLoggedPage<SalesByItemModel>(
        QStringLiteral("fetchSalesByItemsReport"),
        pagedEndpoint(catalog::Report::Items, {period, date, std::nullopt, std::nullopt, month, year, {}}), page);
}

QCoro::Task<PaginatedResponseModel<SalesByVariantModel>>
ReportRepository::fetchSalesByVariantsReport(QString period, std::optional<QDate> date, int month, int year, int page)
{
    return fetchPage<SalesByVariantModel>(
        QStringLiteral("fetchSalesByVariantsReport"), QStringLiteral("Sales By Variants Url: "),
        pagedEndpoint(catalog::Report::Sizes, {period, date, std::nullopt, std::nullopt, month, year, {}}), page);
}

QCoro::Task<PaginatedResponseModel<SalesByCategoryModel>>
ReportRepository::fetchSalesByCategoryReport(QString period, std::optional<QDate> date, int month, int year, int page)
{
    return fetchLoggedPage<SalesByCategoryModel>(
        QStringLiteral("fetchSalesByCategoryReport"),
        pagedEndpoint(catalog::Report::Categories, {period, date, std::nullopt, std::nullopt, month, year, {}}), page);
}

QCoro::Task<PaginatedResponseModel<SalesByTopSellingModel>>
ReportRepository::fetchSalesByTopSellingReport(QString period, std::optional<QDate> date, int month, int year, int page)
{
    return fetchPage<SalesByTopSellingModel>(
        QStringLiteral("fetchSalesByTopSellingReport"), QStringLiteral("TopSelling Item URL :::: "),
        pagedEndpoint(catalog::Report::TopSelling, {period, date, std::nullopt, std::nullopt, month, year, {}}), page);
}

QCoro::Task<PaginatedResponseModel<SalesBySessionModel>>
ReportRepository::fetchSalesBySessionReport(QString period, std::optional<QDate> date, int month, int year, int page)
{
    return fetchLoggedPage<SalesBySessionModel>(
        QStringLiteral("fetchSalesBySessionReport"),
        pagedEndpoint(catalog::Report::Sessions, {period, date, std::nullopt, std::nullopt, month, year, {}}), page);
}

QCoro::Task<PaginatedResponseModel<ComparisionProductModel>>
ReportRepository::fetchComparisonByProductReport(QString period, int page)
{
    // Only the period is given. The remaining fields of the query take their default values.
    return fetchPage<ComparisionProductModel>(QStringLiteral("fetchComparisonByProductReport"), QString(),
                                              pagedEndpoint(catalog::Report::ProductComparison, {period}), page);
}

namespace {

// One of the two halves of the daily closing: awaited to its end whatever
// the other does, its failure kept for the caller.
template<typename Row>
struct ClosingHalf {
    // Set only when the half succeeded. After closingHalf has finished, either this or failure is
    // filled, not both.
    std::optional<PaginatedResponseModel<Row>> page;
    std::exception_ptr failure;
};

// Turns a failure into a value, so awaiting the returned half does not throw and the caller can
// wait for both halves before it decides.
template<typename Row>
QCoro::Task<ClosingHalf<Row>> closingHalf(QCoro::Task<Json> fetching)
{
    ClosingHalf<Row> half;
    try {
        auto reading = reportwire::pageOf<Row>(std::move(fetching));
        half.page = co_await std::move(reading);
    } catch (...) {
        // Keeps the original exception object, so the later rethrow gives the caller the same type
        // and message.
        half.failure = std::current_exception();
    }
    co_return half;
}

}   // namespace

// Fetches the orders and the payments of the daily closing at the same time and returns them as a
// pair. Both lists are asked for the same page number, and the result exists only if both halves
// succeed.
QCoro::Task<std::pair<PaginatedResponseModel<DailyClosingOrder>, PaginatedResponseModel<DailyClosingPayment>>>
ReportRepository::fetchDailyClosingReport(QString period, std::optional<QDate> date, std::optional<QDate> startDate,
                                          std::optional<QDate> endDate, int month, int year, int page)
{
    using Result = std::pair<PaginatedResponseModel<DailyClosingOrder>, PaginatedResponseModel<DailyClosingPayment>>;
    const ReportEndpoint orders =
        pagedEndpoint(catalog::Report::ClosingOrders, {period, date, startDate, endDate, month, year, {}});
    const ReportEndpoint payments =
        pagedEndpoint(catalog::Report::ClosingPayments, {period, date, startDate, endDate, month, year, {}});
    // Both URLs are logged here in one line, so pageData gets an empty log line below. They are
    // built by the same pageRequest call that pageData makes, so the log shows the query that is
    // sent.
    qDebug().noquote() << QLatin1String("Payment URL :: ")
                              + reportwire::urlText(m_client, pageRequest(payments, page, kPageSize))
                              + QLatin1String(" :::: Orders URL :: ")
                              + reportwire::urlText(m_client, pageRequest(orders, page, kPageSize)) + QLatin1Char(' ');
    // Both start here and run together.
    auto ordersHalf = closingHalf<DailyClosingOrder>(pageData(QString(), orders, page, kPageSize));
    auto paymentsHalf = closingHalf<DailyClosingPayment>(pageData(QString(), payments, page, kPageSize));
    // The tasks are handed over as parameters, so the coroutine's frame owns them after this
    // function has returned.
    auto joining = [](QCoro::Task<ClosingHalf<DailyClosingOrder>> first,
                      QCoro::Task<ClosingHalf<DailyClosingPayment>> second) -> QCoro::Task<Result> {
        // Awaiting one after the other costs no extra time, because both requests are already
        // running. Failures are looked at only once both are done, so neither request is abandoned
        // midway.
        ClosingHalf<DailyClosingOrder> orderPage = co_await std::move(first);
        ClosingHalf<DailyClosingPayment> paymentPage = co_await std::move(second);
        // If both halves failed, the orders' failure is the one reported and the payments' failure
        // is dropped.
        if (orderPage.failure)
            std::rethrow_exception(orderPage.failure);
        if (paymentPage.failure)
            std::rethrow_exception(paymentPage.failure);
        // With both failures ruled out, each optional holds its page and may be dereferenced.
        Result result{std::move(*orderPage.page), std::move(*paymentPage.page)};
        co_return result;
    };
    return logged(QStringLiteral("fetchDailyClosingReport"), joining(std::move(ordersHalf), std::move(paymentsHalf)));
}

QCoro::Task<PaginatedResponseModel<CustomerListModel>> ReportRepository::fetchCustomerListReport(int page)
{
    // The empty braces leave every field of the query at its default: this list depends on the
    // page alone.
    return fetchPage<CustomerListModel>(QStringLiteral("fetchCustomerListReport"), QString(),
                                        pagedEndpoint(catalog::Report::Customers, {}), page);
}

QCoro::Task<PaginatedResponseModel<CustomerListByRevenueModel>>
ReportRepository::fetchCustomerListByRevenueReport(int page)
{
    return fetchPage<CustomerListByRevenueModel>(QStringLiteral("fetchCustomerListByRevenueReport"), QString(),
                                                 pagedEndpoint(catalog::Report::CustomersByRevenue, {}), page);
}

QCoro::Task<PaginatedResponseModel<TableReservationModel>> ReportRepository::fetchReservationReport(int page)
{
    return fetchPage<TableReservationModel>(QStringLiteral("fetchReservationReport"), QString(),
                                            pagedEndpoint(catalog::Report::Reservations, {}), page);
}

QCoro::Task<PaginatedResponseModel<EndDayReportModel>> ReportRepository::fetchPosEndDay(int page, QString posUserName,
                                                                                        std::optional<QDate> date)
{
    // The date and the user name carry the selection. The empty period and the zero month and year
    // only fill their positions.
    return fetchLoggedPage<EndDayReportModel>(
        QStringLiteral("fetchPosEndDay"),
        pagedEndpoint(catalog::Report::EndDay, {QString(), date, std::nullopt, std::nullopt, 0, 0, posUserName}), page);
}

// Returns a plain list without paging details, so it bypasses fetchPage and reads the reply with
// customerOrdersOf. It also has its own page size, kSearchPageSize.
QCoro::Task<QList<CustomerOrderModel>> ReportRepository::fetchSearchCustomerReport(QString period, int month, int year,
                                                                                   int page, QString search)
{
    ApiRequest request =
        pageRequest(pagedEndpoint(catalog::Report::CustomerOrders,
                                  {period, std::nullopt, std::nullopt, std::nullopt, month, year, search}),
                    page, kSearchPageSize);
    qDebug().noquote() << QLatin1String("fetchSearchCustomerReport: ") + reportwire::urlText(m_client, request);
    // Takes everything as parameters for the same reason as in fetchTodaySalesReport: captures
    // would vanish with the lambda while the reply is awaited.
    auto searching = [](ApiClient &client, ApiRequest sent,
                        std::chrono::milliseconds timeout) -> QCoro::Task<QList<CustomerOrderModel>> {
        auto getting = reportwire::get(client, std::move(sent), timeout);
        const reportwire::Reply reply = co_await std::move(getting);
        QList<CustomerOrderModel> orders = customerOrdersOf(reply);
        co_return orders;
    };
    return logged(QStringLiteral("fetchSearchCustomerReport"), searching(m_client, std::move(request), m_timeout));
}

// Fetches a whole report in one request and passes its rows to takeRow one by one, so no list is
// built here. The path may bring a query: "/Sales?a=1&b=2" is cut at index 6 into "/Sales" and
// "a=1&b=2".
QCoro::Task<> ReportRepository::fetchRowsWithoutPagination(QString path, std::function<void(const Json &)> takeRow)
{
    // Is -1 when the path has no query. The path is then used whole and the request's query is
    // left as it was.
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kExportPath + (mark < 0 ? path : path.left(mark)));
    // The caller has encoded the query's values already.
    if (mark >= 0)
        request.query = QUrlQuery(path.mid(mark + 1));
    qDebug().noquote() << QLatin1String("fetchReportWithoutPagination: ") + reportwire::urlText(m_client, request);
    // The row callback is moved into the coroutine as well, because it is first called after the
    // reply has arrived.
    auto fetching = [](ApiClient &client, ApiRequest sent, std::chrono::milliseconds timeout,
                       std::function<void(const Json &)> take) -> QCoro::Task<> {
        auto getting = reportwire::get(client, std::move(sent), timeout);
        const reportwire::Reply reply = co_await std::move(getting);
        // Refers into the reply, which therefore has to stay alive until the last row has been
        // taken.
        const Json &data = textform::at(reportwire::objectOf(reply), "data");
        // As in customerOrdersOf, a bad status counts only when no data came with it.
        if (data.is_null() && !reply.isSuccessStatus())
            reportwire::requireOk(reply);
        if (data.is_array()) {
            for (const Json &row : data) {
                // Rows are checked one at a time as they are reached, so takeRow has already
                // received those before a malformed one. A caller that collects rows must expect a
                // partial set when the task fails.
                if (!row.is_object())
                    reportwire::unexpectedShape(QStringLiteral("a row of \"data\" is not an object"));
                take(row);
            }
        } else if (data.is_object()) {
            // An object is treated as a page and its rows are handed on by forEachPageRow. Any
            // other value, null included, passes no rows and ends without an error.
            forEachPageRow(data, take);
        }
    };
    return logged(QStringLiteral("fetchReportWithoutPagination"),
                  fetching(m_client, std::move(request), m_timeout, std::move(takeRow)));
}

}   // namespace reports
