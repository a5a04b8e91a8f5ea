/*
 * Takes a cash session from its opening balance to its close. A recorded or corrected balance
 * leads back to getOpeningBalance, which offers the dialog or stores the session in the
 * preferences; getStartDate later uses the stored session id to find where the summaries begin.
 * loadEndDayFigures has unsent orders delivered before it runs both summaries, whose loaded flags
 * and failures together decide hasFigures. settleEndDayReport closes only on such figures,
 * building its request from the summaries and the preferences. The opening-balance calls handle
 * failures through fail(), while the summaries and the close throw and leave that to runOperation.
 */
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "core/utils/app_clock.h"
#include "end_day_report_module/controller/settled_order_sender.h"

#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/log_text.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/status/holder_status.h"
#include "shared/toast/custom_toast.h"

#include <QDateTime>
#include <QDebug>
#include <QUrlQuery>
#include <QWidget>

#include <stdexcept>

namespace endday {

namespace {

using jsonutil::Json;

// These are translation keys, not texts to show. endDayOperation translates the key it is given,
// so pass it on untranslated.
constexpr char kFailureText[] = "end_day_something_went_wrong_please_try_again";
constexpr char kNoDataText[] = "end_day_no_data_found_please_try_again";
// A reply or a stored value the operation cannot use.
class EndDayFailure : public std::runtime_error {
public:
    explicit EndDayFailure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// An unset preference reads as an empty text, so callers treat absent and empty alike.
QString prefText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// Used for the amounts that the close sends as numbers; a text that does not read as a decimal
// counts as 0.
double decimalOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0);
}

// "2025-3-7 9:5:0" from {Year, Month, Day, Hour, Minute, Second}.
QString dateTimeText(const Json &parts)
{
    // Numbers are not padded and the date is not checked, unlike in startText: month 3 stays "3".
    const auto part = [&parts](const char *key) { return QString::number(textform::integer(parts, key)); };
    return part("Year") + QLatin1Char('-') + part("Month") + QLatin1Char('-') + part("Day") + QLatin1Char(' ')
           + part("Hour") + QLatin1Char(':') + part("Minute") + QLatin1Char(':') + part("Second");
}

// The QPointer turns null when its widget is destroyed, so this can be asked after a co_await. A
// hidden widget counts as gone too.
bool shown(const QPointer<QWidget> &context)
{
    return context && context->isVisible();
}

// The reply's `data`, a text holding JSON; any other value in its JSON text.
QString dataText(const Json &body)
{
    const Json &data = textform::at(body, "data");
    // A text loses its JSON quotes here so that it can be parsed again, and a list or null becomes
    // text, so callers compare and parse a single form.
    return data.is_string() ? jsonutil::toQString(data.get<std::string>()) : jsonutil::dump(data);
}

// `what` names the value in the failure: "payment summary" gives "the payment summary is no JSON:
// ...".
Json decoded(const QString &text, const char *what)
{
    QString error;
    std::optional<Json> value = jsonutil::parse(text, &error);
    if (!value)
        throw EndDayFailure(QStringLiteral("the %1 is no JSON: %2").arg(QLatin1String(what), error));
    return std::move(*value);
}

// Padded and cut to the minute: 9:05:40 on 7 March 2025 gives "2025-03-07 09:05".
QString timeText(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The start of the session from {Year, Month, Day, Hour, Minute}, each an integer.
QString startText(const Json &parts)
{
    const auto part = [&parts](const char *key) {
        const Json &value = textform::at(parts, key);
        // The type is tested before the conversion, so the text "5" and the number 5.0 are both
        // refused and throw below.
        const std::optional<int> number = value.is_number_integer() ? textform::intOf(value) : std::nullopt;
        if (!number)
            throw EndDayFailure(QStringLiteral("the session's start has no integer %1").arg(QLatin1String(key)));
        return *number;
    };
    // QDate and QTime check the ranges: 30 February or hour 24 gives an invalid value, which
    // throws instead of being moved to a neighbouring day.
    const QDate date(part("Year"), part("Month"), part("Day"));
    const QTime time(part("Hour"), part("Minute"));
    if (!date.isValid() || !time.isValid())
        throw EndDayFailure(QStringLiteral("the session's start is no date and time"));
    return timeText(QDateTime(date, time));
}

}   // namespace

bool EndDayReportProvider::hasShop()
{
    const QString shop = prefText(AppPref::getShopId()).trimmed();
    return !shop.isEmpty() && shop != QLatin1String("null");
}

// The printer and the dialog callback may be absent; getOpeningBalance tests both before it uses
// them.
EndDayReportProvider::EndDayReportProvider(ApiClient *client, PrinterStatus *printer,
                                           std::function<void(QWidget *)> openDialog, QObject *parent)
    : QObject(parent), m_repository(client), m_printer(printer), m_openDialog(std::move(openDialog))
{
}

// The flag is written before the signal, so a slot that reads the getters sees the new value. The
// signal goes out even when the value did not change.
void EndDayReportProvider::setFlag(bool &flag, bool on)
{
    flag = on;
    emit changed();
}

// While a recorded balance is read back, two flags are up: m_addingOpeningBalance and
// m_openingBalanceLoading. The inner load clears only its own, so this stays true until the outer
// call ends.
bool EndDayReportProvider::isOpeningBalanceBusy() const
{
    return m_openingBalanceLoading || m_addingOpeningBalance || m_updatingOpeningBalance;
}

// Leaves the busy flags alone; the operation that failed clears its own.
void EndDayReportProvider::fail(const QString &tag, const QString &error, const QString &toast)
{
    CustomToast::showFailedCustomToast(toast);
    // Not awaited: the busy flag does not wait for the report.
    auto reporting = errorLogToServer(tag, QStringLiteral("Error: ") + error);
    // A QCoro task starts when it is called, and dropping its handle does not cancel it, so the
    // report still runs to its end.
    Q_UNUSED(reporting);
}

// The texts are taken by value because fail() returns without awaiting this coroutine, and
// references to its arguments would dangle. logError wants the message first and the tag second,
// the reverse of this order.
QCoro::Task<> EndDayReportProvider::errorLogToServer(QString tag, QString message)
{
    auto logging = ErrorLogger::logError(std::move(message), std::move(tag));
    co_await std::move(logging);
}

QCoro::Task<> EndDayReportProvider::getOpeningBalance(QPointer<QWidget> context)
{
    setFlag(m_openingBalanceLoading, true);
    auto sending = m_repository.getOpeningBalance();
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        fail(QStringLiteral("GetOpeningBalance"), result.error().message, l10n::tr(kFailureText));
        setFlag(m_openingBalanceLoading, false);
        co_return;
    }
    const QString data = dataText(result.answerBody());
    // An empty list is the reply for no open session; anything else goes to storeSession, which
    // checks its shape.
    if (data == QLatin1String("[]")) {
        // The drawer opens for the dialog that asks what it holds, and only then.
        const bool loggedIn = AppPref::getIsUserLogin() || AppPref::getIsAdminLogin();
        // Tested after the reply, since the user may have logged out or left the screen while the
        // request was running.
        if (EndDayReportProvider::hasShop() && loggedIn && shown(context)) {
            if (m_printer) {
                auto kicking = m_printer->drawerOpen();
                QCoro::connect(std::move(kicking), this, [] {});
            }
            if (m_openDialog)
                m_openDialog(context.data());
        }
    } else {
        auto storing = storeSession(data);
        co_await std::move(storing);
    }
    // Cleared after the session is stored, so a slot that sees the flag down can read the new
    // preferences.
    setFlag(m_openingBalanceLoading, false);
}

// `dataText` refers to a local of getOpeningBalance, which awaits this task and so keeps the text
// alive across each co_await here. Calling it without awaiting would leave the reference dangling.
QCoro::Task<> EndDayReportProvider::storeSession(const QString &dataText)
{
    QString error;
    const std::optional<Json> decodedData = jsonutil::parse(dataText, &error);
    // The whole shape is checked before the first write, so an unusable reply leaves the
    // preferences untouched. The order matters: front() may only be called on a list known to have
    // an entry.
    if (!decodedData || !decodedData->is_array() || decodedData->empty() || !decodedData->front().is_object()) {
        fail(QStringLiteral("GetOpeningBalance"), QStringLiteral("the opening balance reply holds no session ") + error,
             l10n::tr(kFailureText));
        co_return;
    }
    const Json &session = decodedData->front();
    co_await AppPref::setIsOpenBalance(QStringLiteral("true"));
    co_await AppPref::setOpenBalance(textform::text(session, "opening_balance"));
    co_await AppPref::setOpenBalanceDate(dateTimeText(textform::at(session, "opening_date_time")));
    // When the reply names no earlier close, the stored closing date is left as it was.
    if (const Json &closing = textform::at(session, "last_closing_date_time"); closing.is_object())
        co_await AppPref::setClosingBalanceDate(dateTimeText(closing));
    co_await AppPref::setOpenBalanceDateSession(textform::text(session, "session_id"));
}

QCoro::Task<> EndDayReportProvider::addOpeningBalance(QString amount, QPointer<QWidget> context)
{
    setFlag(m_addingOpeningBalance, true);
    Json body = Json::object();
    body["shop_id"] = jsonutil::str(prefText(AppPref::getShopId()));
    body["pos_user_name"] = jsonutil::str(prefText(AppPref::getUserName()));
    body["pos_user_type"] = jsonutil::str(prefText(AppPref::getUserType()));
    // The trim serves only the test: "  " becomes "0.00", while " 12.50" is sent with its space.
    body["opening_balance"] = jsonutil::str(amount.trimmed().isEmpty() ? QStringLiteral("0.00") : amount);
    auto sending = m_repository.saveOpenSession(std::move(body));
    ApiResult result = co_await std::move(sending);
    auto handling = afterOpeningBalanceSaved(std::move(result), QStringLiteral("AddOpeningBalance"), context);
    co_await std::move(handling);
    // Lowered only after the new session has been read back, so the dialog's button keeps waiting
    // until then.
    setFlag(m_addingOpeningBalance, false);
}

QCoro::Task<> EndDayReportProvider::updateOpeningBalance(QString amount, QPointer<QWidget> context)
{
    setFlag(m_updatingOpeningBalance, true);
    auto sending = m_repository.updateOpeningBalance(amount);
    ApiResult result = co_await std::move(sending);
    auto handling = afterOpeningBalanceSaved(std::move(result), QStringLiteral("UpdateOpeningBalance"), context);
    co_await std::move(handling);
    setFlag(m_updatingOpeningBalance, false);
}

// Shared by adding and correcting a balance; only the tag tells their reports apart.
QCoro::Task<> EndDayReportProvider::afterOpeningBalanceSaved(ApiResult result, QString tag, QPointer<QWidget> context)
{
    if (!result) {
        fail(tag, result.error().message, l10n::tr(kFailureText));
        co_return;
    }
    // The reply says nothing more: the session is read back.
    if (shown(context)) {
        // getOpeningBalance shows and reports its own failure, so nothing is checked after it.
        auto fetching = getOpeningBalance(context);
        co_await std::move(fetching);
    }
}

// Three replies fall back to the current time: a server error, a response_code other than 1, and
// an empty list. Anything else that goes wrong throws: no stored session, another failed request,
// or data that cannot be read.
QCoro::Task<QString> EndDayReportProvider::getStartDate()
{
    const QString session = prefText(AppPref::getOpenBalanceDateSession()).trimmed();
    if (session.isEmpty())
        throw EndDayFailure(QStringLiteral("no cash session is stored"));
    auto sending = m_repository.getSessionStart(session);
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        if (result.error().kind == ApiErrorKind::ServerError)
            co_return timeText(appclock::now());
        // Throws for the remaining kinds of failure, so the code below has an answer to read.
        requireOk(result);
    }
    const Json &body = result.answerBody();
    if (textform::textOf(textform::at(body, "response_code")) != QStringLiteral("1"))
        co_return timeText(appclock::now());
    const Json rows = decoded(dataText(body), "session's start");
    if (!rows.is_array())
        throw EndDayFailure(QStringLiteral("the session's start is no list"));
    if (rows.empty())
        co_return timeText(appclock::now());
    co_return startText(textform::at(rows.front(), "opening_date_time"));
}

QCoro::Task<std::optional<QString>> EndDayReportProvider::summaryData(QString path, QString label)
{
    // Asked for anew by each summary, so a full load requests the session's start twice.
    auto starting = getStartDate();
    const QString start = co_await std::move(starting);
    auto sending = m_repository.getSummary(path, start, label);
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        requireOk(result);
    qDebug().noquote() << QStringLiteral("End Day %1 Report Response ::: ").arg(label)
                              + logtext::bounded(result.answerRaw());
    const QString data = dataText(result.answerBody());
    // No figures is not a failure: the empty result lets the caller empty its summary and still
    // count as loaded.
    if (data == QLatin1String("[]") || data == QLatin1String("null")) {
        CustomToast::showFailedCustomToast(l10n::tr(kNoDataText));
        co_return std::nullopt;
    }
    co_return data;
}

namespace {

// The day's operations: other failures are reported as "Error: <cause>"
// under `tag` and shown with `failedKey`'s text.
Operation endDayOperation(EndDayReportProvider *owner, const QString &tag, bool *busy, const char *failedKey)
{
    Operation operation;
    operation.name = tag;
    operation.owner = owner;
    // Points at a member of the owner, which therefore has to live until the operation has ended.
    operation.busy = busy;
    operation.notify = [owner] { emit owner->changed(); };
    operation.texts = OperationTexts::failingWith(l10n::tr(failedKey));
    // The tag is copied into the closure because the closure outlives this call, while `tag` is
    // only a reference.
    operation.reportAs = [tag](const QString &detail) {
        return FailureReport{QStringLiteral("Error: ") + detail, tag};
    };
    return operation;
}

// A summary load, which also records its failure for the close.
Operation summaryOperation(EndDayReportProvider *owner, const QString &tag, bool *busy, bool *loaded,
                           std::optional<QString> *failure)
{
    Operation operation = endDayOperation(owner, tag, busy, kFailureText);
    // The counterpart of the last two lines of each load: success sets the flag and drops the
    // failure, and this does the reverse, so a finished load leaves just one of them standing.
    operation.onFailure = [loaded, failure](const std::exception_ptr &error) {
        *loaded = false;
        *failure = QStringLiteral("The day's figures could not be loaded: ") + describeFailure(error);
    };
    return operation;
}

}   // namespace

std::optional<QString> EndDayReportProvider::loadFailure() const
{
    // Unsent orders come first because the summaries were not asked for in that case, and any
    // failure they hold is from an earlier load. Only loadEndDayFigures clears this one; reloading
    // a single summary does not.
    if (m_unsentFailure)
        return m_unsentFailure;
    // When both summaries failed, the order-method failure is the one given.
    return m_methodFailure ? m_methodFailure : m_paymentFailure;
}

bool EndDayReportProvider::hasFigures() const
{
    // Both loaded flags start out false, so before the first load this is false although
    // loadFailure() has nothing to tell.
    return m_paymentLoaded && m_methodLoaded && !isFiguresLoading() && !loadFailure();
}

QCoro::Task<> EndDayReportProvider::loadEndDayFigures()
{
    // Reset before anything is awaited: the lists may still hold the previous figures, and from
    // here on hasFigures() keeps them from being printed or closed on. The signal comes last, when
    // all three are reset.
    m_unsentFailure.reset();
    m_paymentLoaded = false;
    m_methodLoaded = false;
    setFlag(m_figuresLoading, true);
    if (m_settledOrders) {
        auto sending = m_settledOrders->sendUnsent();
        const UnsentSales unsent = co_await std::move(sending);
        if (!unsent.isEmpty()) {
            // Figures without them would under-report the drawer.
            QStringList why;
            if (!unsent.ids.isEmpty())
                why.append(l10n::fillTokens(l10n::tr("end_day_reports_sales_not_on_server"),
                                            {{"{count}", QString::number(unsent.ids.size())},
                                             {"{amount}", AppUtils::currency() + AppUtils::formatPrice(unsent.amount)},
                                             {"{ids}", unsent.ids.join(QStringLiteral(", "))}}));
            if (!unsent.terminals.isEmpty())
                why.append(l10n::fillTokens(l10n::tr("end_day_reports_terminals_hold_sales"),
                                            {{"{terminals}", unsent.terminals.join(QStringLiteral(", "))}}));
            // One line for each cause, so sales not sent from here and sales held by terminals can
            // both be named.
            m_unsentFailure = why.join(QLatin1Char('\n'));
            // Both loaded flags are still false here, so hasFigures() stays false, and the signal
            // lets listeners read the reason from loadFailure().
            setFlag(m_figuresLoading, false);
            co_return;
        }
    }
    // Started together; each clears its own flag.
    auto methods = getEndDayMethodReportData();
    // Already running before the first co_await below, so awaiting one after the other takes only
    // as long as the slower of the two.
    auto payments = getEndDayPaymentReportData();
    co_await std::move(methods);
    co_await std::move(payments);
    setFlag(m_figuresLoading, false);
}

QCoro::Task<> EndDayReportProvider::getEndDayPaymentReportData()
{
    Operation operation = summaryOperation(this, QStringLiteral("GetEndDayPaymentReportData"), &m_paymentLoading,
                                           &m_paymentLoaded, &m_paymentFailure);
    auto work = [this]() -> QCoro::Task<> {
        auto fetching =
            summaryData(QStringLiteral("/EndDayReportByPaymentMethodPOSUserNew"), QStringLiteral("Payment"));
        // A failed request throws here, before the clear: the earlier figures stay in the list but
        // are marked as not loaded, so check hasFigures() before using them.
        const std::optional<QString> data = co_await std::move(fetching);
        // Emptied first: figures that cannot be read are not left standing.
        m_paymentSummary.clear();
        if (data) {
            const Json figures = decoded(*data, "payment summary");
            if (!figures.is_object())
                throw EndDayFailure(QStringLiteral("the payment summary is no map"));
            m_paymentSummary.append(EndDayPaymentModel::fromJson(figures));
        }
        // Set only once the figures have been read, since a throw above must leave the flag to
        // onFailure.
        m_paymentLoaded = true;
        m_paymentFailure.reset();
    };
    auto running = runOperation(std::move(operation), work);
    // Awaited so that `work` outlives the run: a lambda coroutine reads its captures from the
    // closure, not from a copy in its own frame.
    co_await std::move(running);
}

QCoro::Task<> EndDayReportProvider::getEndDayMethodReportData()
{
    // The flags and the failure are separate from those of the payment summary, so each can be
    // reloaded or fail without touching the other's result.
    Operation operation = summaryOperation(this, QStringLiteral("GetEndDayMethodReportData"), &m_methodLoading,
                                           &m_methodLoaded, &m_methodFailure);
    auto work = [this]() -> QCoro::Task<> {
        auto fetching = summaryData(QStringLiteral("/EndDayReportByDeliveryMethodsPOSUser"), QStringLiteral("Method"));
        const std::optional<QString> data = co_await std::move(fetching);
        // Filled only when every row reads: part of the order methods would
        // pass for the whole day.
        m_orderMethodSummary.clear();
        if (data)
            m_orderMethodSummary = textform::listOf<EndDayOrderModel>(decoded(*data, "order-method summary"), "data",
                                                                      &EndDayOrderModel::fromJson);
        m_methodLoaded = true;
        m_methodFailure.reset();
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

// Needs a loaded payment summary, as front() on an empty list is undefined; settleEndDayReport
// checks that before calling.
Json EndDayReportProvider::closingBody(const QString &expectedCash, const QString &actualCash,
                                       const QString &difference) const
{
    // One number fills three fields: "250.50" gives 250.5 as closing_balance, total_cash and
    // actual_cash. The expected cash stays the text it came as.
    const double actual = decimalOrZero(actualCash);
    Json payments = Json::array();
    for (const PaymentMethodData &row : m_paymentSummary.front().paymentMethods)
        payments.push_back(row.toJsonForEndDayReport());
    Json methods = Json::array();
    for (const EndDayOrderModel &method : m_orderMethodSummary) {
        Json entry = Json::object();
        entry["order_method"] = jsonutil::str(method.orderMethod);
        entry["payment_method"] = textform::listToJson(method.paymentMethods, &PaymentMethod::toJson);
        // The expected cash of the whole day, repeated in each entry, not a share for that order
        // method.
        entry["expected_cash"] = jsonutil::str(expectedCash);
        methods.push_back(std::move(entry));
    }

    Json body = Json::object();
    body["session_id"] = jsonutil::str(prefText(AppPref::getOpenBalanceDateSession()));
    body["shop_id"] = jsonutil::str(prefText(AppPref::getShopId()));
    body["shop_name"] = jsonutil::str(prefText(AppPref::getShopName()));
    // Goes out as storeSession wrote it, without padding, such as "2025-3-7 9:5:0", whereas
    // ClosingTime is padded.
    body["OpeningTime"] = jsonutil::str(prefText(AppPref::getOpenBalanceDate()));
    body["ClosingTime"] = jsonutil::str(appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    body["pos_user_name"] = jsonutil::str(prefText(AppPref::getUserName()));
    body["opening_balance"] = decimalOrZero(prefText(AppPref::getOpenBalance()));
    body["closing_balance"] = actual;
    // Sent as a text that holds JSON, not as a nested list; end_object below has the same form.
    body["payment_object"] = jsonutil::toStd(jsonutil::dump(payments));
    body["total_card"] = 0.0;
    body["total_cash"] = actual;
    body["total_online"] = 0.0;
    body["comments"] = "";
    body["actual_cash"] = actual;
    body["expected_cash"] = jsonutil::str(expectedCash);
    // The back end's spelling.
    body["deifference"] = decimalOrZero(difference);
    body["currency"] = jsonutil::str(prefText(AppPref::getShopCurrency()));
    body["restaurant_email"] = jsonutil::str(prefText(AppPref::getShopEmail()));
    body["end_object"] = jsonutil::toStd(jsonutil::dump(methods));
    return body;
}

QCoro::Task<bool> EndDayReportProvider::settleEndDayReport(QString expectedCash, QString actualCash, QString difference)
{
    const QString tag = QStringLiteral("SettleEndDayReport");
    // Stays false on each path that does not reach an accepted reply, a throw included, so it can
    // be returned as it is after the run.
    bool accepted = false;
    Operation operation = endDayOperation(this, tag, &m_closing, "something_went_wrong_please_try_again");
    // The captured references point into this coroutine's own frame; they hold because the run is
    // awaited before it returns.
    auto work = [this, &tag, &accepted, &expectedCash, &actualCash, &difference]() -> QCoro::Task<> {
        // A day without figures still counts as loaded, so hasFigures() alone would let
        // closingBody() call front() on an empty list.
        if (m_paymentSummary.isEmpty())
            throw EndDayFailure(QStringLiteral("no payment summary is loaded"));
        // The fallback text covers figures that were never loaded or are still loading, when there
        // is no failure to quote.
        if (!hasFigures())
            throw EndDayFailure(loadFailure().value_or(QStringLiteral("the day's figures are not loaded")));
        Json body = closingBody(expectedCash, actualCash, difference);
        qDebug().noquote() << "Settle End Day Report Request Body ::: " + logtext::bounded(jsonutil::dump(body));
        auto sending = m_repository.closeDay(std::move(body));
        const ApiResult result = co_await std::move(sending);
        // Handled here instead of thrown, so that the report can carry the server's own reply, cut
        // to 2000. Other failures go through requireOk to the operation's general handling.
        if (!result.answered() && result.error().kind == ApiErrorKind::ServerError) {
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
            auto reporting =
                errorLogToServer(tag, QStringLiteral("Response: ") + logtext::bounded(result.error().raw, 2000));
            Q_UNUSED(reporting);
        } else if (!result.answered()) {
            requireOk(result);
        } else {
            qDebug().noquote() << "Settle End Day Report Response ::: " + logtext::bounded(result.answerRaw());
            const Json &reply = result.answerBody();
            // Only the text "1" is an accepted close; a number 1 is not.
            const Json &code = textform::at(reply, "response_code");
            // The type is tested first because get<std::string>() throws on a value that is not a
            // text.
            accepted = code.is_string() && code.get<std::string>() == "1";
            if (!accepted) {
                const QString message = textform::text(reply, "message").trimmed();
                CustomToast::showFailedCustomToast(message.isEmpty() ? l10n::tr("something_went_wrong_please_try_again")
                                                                     : message);
            }
        }
        // A close that was not accepted ends here, with the login and the open session kept, so
        // the user can try again.
        if (!accepted)
            co_return;
        CustomToast::showCustomToast(l10n::tr("end_day_reports_your_end_day_submitted") + QLatin1Char('!'));
        // The close logs this device out.
        co_await AppPref::setIsOpenBalance(QStringLiteral("false"));
        co_await AppPref::setIsUserLogin(false);
        co_await AppPref::setIsAdminLogin(false);
        co_await AppPref::setIsDemoMode(false);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return accepted;
}

}   // namespace endday
