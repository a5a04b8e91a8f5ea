// The calls outside the paged report family: the fiscal (VAT) reports, the
// admin endpoint's older report queries, the administrator password check,
// the online-payment refund and the payment-status sync.
#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/repository/report_wire.h"
#include "core/device/device_info_helper.h"
#include "core/utils/failure_text.h"
#include "core/utils/log_text.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace reports {

using reportwire::logged;

namespace {

const QString kFiscalPath = QStringLiteral("/api/FiscalReport/");
const QString kLegacyPath = QStringLiteral("/api/TablorixRMS/");

using LegacyKeys = QList<QPair<QString, QString>>;

// A daily report whose dates do not read is no report to print or sum.
void requireDatesRead(const FiscalDailyReportModel &report)
{
    // One unreadable date is enough to fail, and as the caller checks the reports in a loop, one
    // such report fails the whole list.
    if (!report.reportDate.isValid() || !report.salesStartTime.isValid() || !report.salesEndTime.isValid())
        reportwire::unexpectedShape(QStringLiteral("a daily fiscal report's dates do not read"));
}

// Request and log line are taken by value, so the coroutine owns them while it is suspended. The
// client is only referred to and must outlive the call. An empty log line means that the URL is
// not logged.
QCoro::Task<reportwire::Reply> sendAndLog(ApiClient &client, ApiRequest request, std::chrono::milliseconds timeout,
                                          QString logLine)
{
    if (!logLine.isEmpty())
        qDebug().noquote() << logLine + reportwire::urlText(client, request);
    // The request is moved away here, so the URL has to be logged before this line.
    auto getting = reportwire::get(client, std::move(request), timeout);
    reportwire::Reply reply = co_await std::move(getting);
    co_return reply;
}

// An admin endpoint's list: status 200, then "data" as a list of objects.
template<typename Row>
QCoro::Task<QList<Row>> legacyList(QCoro::Task<reportwire::Reply> getting)
{
    // The request is handed over as a task, so a failure in sending it is thrown at this co_await
    // and takes the same way out as a failure in reading the reply.
    const reportwire::Reply reply = co_await std::move(getting);
    // The status is checked before the body is looked at, so an error reply fails by its status
    // and not by the shape of its body.
    reportwire::requireOk(reply);
    const Json &data = textform::at(reportwire::objectOf(reply), "data");
    // The rows are built as objects of their own while the reply is still alive in this coroutine;
    // nothing returned points into it.
    QList<Row> rows = reportwire::listOf<Row>(data, [](const Json &row) { return Row::fromJson(row); });
    co_return rows;
}

// Copies each entry unchanged, so that callers which pick out their own fields still get the list
// reading of listOf(), including a list that arrives as JSON text.
QList<Json> asReceived(const Json &data)
{
    return reportwire::listOf<Json>(data, [](const Json &entry) { return entry; });
}

}   // namespace

QCoro::Task<QList<FiscalDailyReportModel>> ReportRepository::fetchFiscalDailyReport(QDate fromDate, qint64 shopId,
                                                                                    QDate toDate)
{
    const LegacyKeys keys{{QStringLiteral("shopId"), QString::number(shopId)},
                          {QStringLiteral("fromDate"), reportwire::dayValue(fromDate)},
                          {QStringLiteral("toDate"), reportwire::dayValue(toDate)}};
    auto getting = sendAndLog(
        m_client, reportwire::getRequest(ApiEndpoint::Main, kFiscalPath + QStringLiteral("GetDailyReport"), keys),
        m_timeout, QStringLiteral("fetchFiscalDailyReport: "));
    // The lambda captures nothing and gets the task as a parameter. This method is no coroutine
    // and returns while the request may still be under way; the closure is gone by then, so
    // captured values would dangle, whereas parameters live in the coroutine's own frame.
    auto reading = [](QCoro::Task<reportwire::Reply> sent) -> QCoro::Task<QList<FiscalDailyReportModel>> {
        const reportwire::Reply reply = co_await std::move(sent);
        reportwire::requireOk(reply);
        QList<FiscalDailyReportModel> reports = textform::list<FiscalDailyReportModel>(
            reportwire::objectOf(reply), "dailyReports", &FiscalDailyReportModel::fromJson);
        // Checked before anything is returned, so the caller gets either a list in which each
        // report has valid dates or a failure, never a part of the list.
        for (const FiscalDailyReportModel &report : reports)
            requireDatesRead(report);
        co_return reports;
    };
    // The log wrapper goes around the reading task, which itself awaits the sending, so failures
    // of both steps are logged under this one name.
    return logged(QStringLiteral("fetchFiscalDailyReport"), reading(std::move(getting)));
}

QCoro::Task<FiscalMonthlyReportModel> ReportRepository::fetchFiscalMonthlyReport(int month, qint64 shopId, int year)
{
    const LegacyKeys keys{{QStringLiteral("shopId"), QString::number(shopId)},
                          {QStringLiteral("month"), QString::number(month)},
                          {QStringLiteral("year"), QString::number(year)}};
    auto getting = sendAndLog(
        m_client, reportwire::getRequest(ApiEndpoint::Main, kFiscalPath + QStringLiteral("GetMonthlyReport"), keys),
        m_timeout, QStringLiteral("fetchFiscalMonthlyReport: "));
    auto reading = [](QCoro::Task<reportwire::Reply> sent) -> QCoro::Task<FiscalMonthlyReportModel> {
        const reportwire::Reply reply = co_await std::move(sent);
        reportwire::requireOk(reply);
        // The reply object itself is the report, without a "data" or list level around it as in
        // the daily query.
        FiscalMonthlyReportModel report = FiscalMonthlyReportModel::fromJson(reportwire::objectOf(reply));
        co_return report;
    };
    return logged(QStringLiteral("fetchFiscalMonthlyReport"), reading(std::move(getting)));
}

QCoro::Task<QList<WeightedAverageTransactionModel>>
ReportRepository::fetchWeightedAverageTransactionReport(QString period, int month, int year)
{
    // Only the exact text "Month Wise" selects the month form; "This Month" falls to the today
    // form, and month and year are then not sent.
    const bool byMonth = period == QLatin1String("Month Wise");
    LegacyKeys keys{{QStringLiteral("shop_id"), reportwire::shopIdText()}};
    // The key is "months" here, and the number is not padded: March 2024 goes as months=3 and
    // year=2024 after the shop id.
    if (byMonth)
        keys.append(
            {{QStringLiteral("months"), QString::number(month)}, {QStringLiteral("year"), QString::number(year)}});
    const QString name = byMonth ? QStringLiteral("WeightedAverageTransactionByMonth")
                                 : QStringLiteral("WeightedAverageTransactionByToday");
    auto getting = sendAndLog(m_client, reportwire::getRequest(ApiEndpoint::Admin, kLegacyPath + name, keys), m_timeout,
                              QString());
    return logged(QStringLiteral("fetchWeightedAverageTransactionReport"),
                  legacyList<WeightedAverageTransactionModel>(std::move(getting)));
}

QCoro::Task<QList<ComparisonModel>> ReportRepository::fetchComparisonReport(QString comparisonType)
{
    LegacyKeys keys{{QStringLiteral("shop_id"), reportwire::shopIdText()}};
    // The week form is the starting value, so an unknown comparison type ends up there and is no
    // failure.
    QString name = QStringLiteral("WeekWiseComparision");
    if (comparisonType == QLatin1String("Month")) {
        name = QStringLiteral("MonthWiseComparision");
        // The day is taken from the replaceable clock when the request is built, so a test can fix
        // it. Only the month form sends a day; the year form changes nothing but the name.
        keys.append({QStringLiteral("curr_date"), m_clock().date().toString(QStringLiteral("yyyy-MM-dd"))});
    } else if (comparisonType == QLatin1String("Year")) {
        name = QStringLiteral("YearWiseComparision");
    }
    auto getting = sendAndLog(m_client, reportwire::getRequest(ApiEndpoint::Admin, kLegacyPath + name, keys), m_timeout,
                              QStringLiteral("fetchComparisonReport: "));
    return logged(QStringLiteral("fetchComparisonReport"), legacyList<ComparisonModel>(std::move(getting)));
}

QCoro::Task<QList<Json>> ReportRepository::fetchPosUsers()
{
    auto getting = sendAndLog(m_client,
                              reportwire::getRequest(ApiEndpoint::Admin, kLegacyPath + QStringLiteral("GetPosUserName"),
                                                     {{QStringLiteral("shop_id"), reportwire::shopIdText()}}),
                              m_timeout, QString());
    auto reading = [](QCoro::Task<reportwire::Reply> sent) -> QCoro::Task<QList<Json>> {
        const reportwire::Reply reply = co_await std::move(sent);
        reportwire::requireOk(reply);
        // The entries are copied out of the reply, so the list stays valid after the reply is
        // gone.
        QList<Json> users = asReceived(textform::at(reportwire::objectOf(reply), "data"));
        co_return users;
    };
    return logged(QStringLiteral("fetchPosUsers"), reading(std::move(getting)));
}

// The order id is the only key: unlike the neighbouring admin queries, this one sends no shop id.
QCoro::Task<QList<Json>> ReportRepository::fetchOrderItemDetail(QString orderId)
{
    auto getting =
        sendAndLog(m_client,
                   reportwire::getRequest(ApiEndpoint::Admin, kLegacyPath + QStringLiteral("GetOrderItemDetails"),
                                          {{QStringLiteral("orderid"), orderId}}),
                   m_timeout, QString());
    auto reading = [](QCoro::Task<reportwire::Reply> sent) -> QCoro::Task<QList<Json>> {
        const reportwire::Reply reply = co_await std::move(sent);
        reportwire::requireOk(reply);
        const Json &body = reportwire::objectOf(reply);
        // Both fields are tested for being text before get_ref() reads them, since get_ref()
        // throws on a value of another kind. A missing or differently typed field therefore leads
        // to the empty list and not to an exception.
        const Json &code = textform::at(body, "response_code");
        const Json &message = textform::at(body, "message");
        QList<Json> items;
        // Only the text "1" counts here, not the number.
        if (code.is_string() && code.get_ref<const std::string &>() == "1" && message.is_string()
            && message.get_ref<const std::string &>() == "SUCCESS") {
            const Json &data = textform::at(body, "data");
            // Once the reply reports success, the items must come as a JSON text, which
            // asReceived() unpacks. A plain list is refused here, although fetchPosUsers() would
            // take one.
            if (!data.is_string())
                reportwire::unexpectedShape(QStringLiteral("the order's items are not a JSON text"));
            items = asReceived(data);
        }
        co_return items;
    };
    return logged(QStringLiteral("fetchOrderItemDetail"), reading(std::move(getting)));
}

// This method is itself a coroutine, so that its try block also covers what is thrown at each
// co_await. It uses m_client and m_timeout after suspending, so the repository must stay alive
// until the task is done.
QCoro::Task<bool> ReportRepository::verifyAdminPassword(QString password)
{
    try {
        auto gettingId = DeviceInfoHelper::getId();
        const QString deviceId = co_await std::move(gettingId);
        auto gettingToken = DeviceInfoHelper::getTokenId();
        const std::optional<QString> token = co_await std::move(gettingToken);
        auto gettingModel = DeviceInfoHelper::getModel();
        const QString model = co_await std::move(gettingModel);

        Json body = Json::object();
        // The account name is fixed; the caller supplies only the password.
        body["user_name"] = "Admin";
        body["password"] = jsonutil::toStd(password);
        body["device_type"] = 0;
        body["device_id"] = jsonutil::toStd(deviceId);
        // A missing token goes as an empty text, so the key is present in each request and is
        // never null.
        body["device_token"] = jsonutil::toStd(token.value_or(QString()));
        body["device_model"] = jsonutil::toStd(model);
        body["shop_id"] = jsonutil::toStd(reportwire::shopIdText());
        ApiRequest request = ApiRequest::post(
            ApiEndpoint::Main, QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin"), std::move(body));
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        // reportwire::get() sends the request as it was built, so this is still a POST. It is
        // called directly and not through sendAndLog(), which would log the URL.
        auto sending = reportwire::get(m_client, std::move(request), m_timeout);
        const reportwire::Reply reply = co_await std::move(sending);
        // Any other status answers false before the body is read, so a "Success" in such a body
        // does not count.
        if (reply.status != 200)
            co_return false;
        // The comparison is exact, so "success" or "Success." gives false. A body that is not an
        // object throws and ends in the handler below.
        const bool accepted = textform::text(reportwire::objectOf(reply), "message") == QLatin1String("Success");
        co_return accepted;
    } catch (...) {
        // current_exception() gives the failure only while it is being handled, so it has to be
        // taken inside the handler.
        reportwire::logFailure(QStringLiteral("verifyAdminPassword"), std::current_exception());
    }
    // Reached only after a caught failure, as the try block returns by itself on its other ways
    // out.
    co_return false;
}

QCoro::Task<std::pair<bool, QString>> ReportRepository::refundRazorpayOrder(QString webOrderId)
{
    Json body = Json::object();
    body["tablorix_order_id"] = jsonutil::toStd(webOrderId);
    // The shop the refund is asked for, as every other admin call names it.
    body["shop_id"] = jsonutil::toStd(reportwire::shopIdText());
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/rzp/RefundOrderPaymentHandler.php"), std::move(body));
    // The action travels in the URL's query, while the order and the shop go in the JSON body.
    request.query.addQueryItem(QStringLiteral("action"), QStringLiteral("ProcessRefund"));
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    // Client and time limit are passed in as parameters, not captured, so the running refund needs
    // neither this closure nor the repository, only the client.
    auto refunding = [](ApiClient &client, ApiRequest sent,
                        std::chrono::milliseconds timeout) -> QCoro::Task<std::pair<bool, QString>> {
        auto sending = reportwire::get(client, std::move(sent), timeout);
        const reportwire::Reply reply = co_await std::move(sending);
        qDebug().noquote() << QLatin1String("refundRazorpayOrder: ")
                                  + logtext::bounded(jsonutil::dumpBytes(reply.body));
        // Whatever the status: the script says in its body whether it refunded.
        const Json &answer = reportwire::objectWhateverTheStatus(reply);
        const Json &success = textform::at(answer, "success");
        // Only the JSON value true counts: the text "true" and the number 1 both give false. The
        // kind is tested first because get<bool>() throws on anything but a boolean.
        std::pair<bool, QString> result{success.is_boolean() && success.get<bool>(), textform::text(answer, "message")};
        co_return result;
    };
    // The caller has two outcomes to tell apart: a pair with false means that the script answered
    // without confirming the refund, while an exception means that no readable answer was
    // received.
    return logged(QStringLiteral("refundRazorpayOrder"), refunding(m_client, std::move(request), m_timeout));
}

QCoro::Task<Json> ReportRepository::syncOrders()
{
    ApiRequest request = reportwire::getRequest(ApiEndpoint::Admin, QStringLiteral("/rzp/sync_cron.php"),
                                                {{QStringLiteral("shop_id"), reportwire::shopIdText()}});
    auto syncing = [](QCoro::Task<reportwire::Reply> sent) -> QCoro::Task<Json> {
        const reportwire::Reply reply = co_await std::move(sent);
        // Taken as a copy, because the reply it comes from ends with this coroutine.
        Json answer = reportwire::objectWhateverTheStatus(reply);
        co_return answer;
    };
    // The log uses the name "syncPaymentStatus" for both the URL and a failure, so search for that
    // and not for the method's name.
    return logged(QStringLiteral("syncPaymentStatus"),
                  syncing(sendAndLog(m_client, std::move(request), m_timeout, QStringLiteral("syncPaymentStatus: "))));
}

}   // namespace reports
