// The cash session's operations against a fake back end: recording and
// correcting the opening balance, the session's start, the two summaries and
// the close, with its body fixed against a golden file.

#include "core/utils/app_clock.h"
#include "end_day_report_module/controller/end_day_report_provider.h"

#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using jsonutil::Json;
using testsupport::CannedReply;
using namespace std::chrono_literals;

// Drives the provider alone, with no form. Before each test init() restores the preferences and
// startProvider() builds a new fake server, client and provider. A test then sets the replies,
// runs one operation to its end with QCoro::waitFor() and compares the recorded requests, the
// toasts and the stored preferences. Many failures leave two traces, a toast for the user and a
// report posted to the back end, and the tests look for both.
class TestEndDayOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recordingOpeningBalance_data();
    void recordingOpeningBalance();
    void correctingSendsTheTextAsTyped();
    void startDate_data();
    void startDate();
    void summaryLoad_data();
    void summaryLoad();
    void closingBodyIsTheGoldenOne();
    void refusedClose_data();
    void refusedClose();
    void acceptedCloseLogsOut();
    void noPaymentSummarySendsNothing();

private:
    // The provider over a fresh fake back end.
    void startProvider();
    void loadSummaries();
    QStringList failureToasts() const;
    bool reportSent(const QString &tag, const QString &text);

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<endday::EndDayReportProvider> m_provider;
    int m_dialogs = 0;
};

namespace {

const QString kOpeningPath = QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData");
const QString kAddPath = QStringLiteral("/api/TablorixWD/SavePosDeviceOpenSession");
const QString kUpdatePath = QStringLiteral("/api/TablorixWD/UpdatePosOpeningBalanceOnly");
const QString kStartPath = QStringLiteral("/api/tablorixrms/GetDateTimeBySession");
const QString kPaymentPath = QStringLiteral("/api/TablorixRMS/EndDayReportByPaymentMethodPOSUserNew");
const QString kMethodPath = QStringLiteral("/api/TablorixRMS/EndDayReportByDeliveryMethodsPOSUser");
const QString kClosePath = QStringLiteral("/api/TablorixWD/SaveEndDayPOSCloseSessionDataWithMail");
const QString kReportPath = QStringLiteral("/api/TablorixWD/LogErrorPOS");
// Shown when a load or an opening balance fails. A refused close uses a different text, "Something
// went wrong! Please try again.", so the two must not be swapped in the comparisons.
const QString kFailure = QStringLiteral("Something Went Wrong! Please Try Again");

// One object, hence one payment record however many rows it lists. The total row agrees with the
// others: 250.00 + 40.00 = 290.00 and 5 + 1 = 6 orders.
const char kPaymentFigures[] =
    R"({"payment_method_list": [{"payment_method": "Cash", "amount": "250.00", "total_orders": "5"},)"
    R"( {"payment_method": "Credit Card", "amount": "40.00", "total_orders": "1"},)"
    R"( {"payment_method": "Grand Total Payment", "amount": "290.00", "total_orders": "6"}],)"
    R"( "tax_list": [], "category_sales_list": [], "total_discount": "0.00", "total_expense_amount": "30.00"})";
// Two records that carry their payments in two forms: the first as a JSON text inside the JSON
// with amounts as texts, the second as a real array with the amount as a number. Both must be
// readable.
const char kMethodFigures[] =
    R"([{"order_method": "Take Away", "payment_method": "[{\"Payment_Method\": \"Cash\", \"Amount\": \"250.00\",)"
    R"( \"total_orders\": 5}, {\"Payment_Method\": \"Total_Amount\", \"Amount\": \"250.00\", \"total_orders\": 5}]"},)"
    R"( {"order_method": "Dine In", "payment_method": [{"Payment_Method": "Credit Card", "Amount": 40,)"
    R"( "total_orders": 1}]}])";

// A reply whose `data` is `payload` as a JSON text, as the back end sends it.
CannedReply dataReply(const QByteArray &payload, int status = 200)
{
    // The payload goes in as a string, not as parsed JSON, so it is encoded twice: "[]" is sent as
    // {"data": "[]"}.
    Json body = Json::object();
    body["data"] = payload.toStdString();
    return CannedReply::json(jsonutil::dumpBytes(body), status);
}

// The session's start used throughout, 7 March 2025 at 9:05, which the provider turns into
// "2025-03-07 09:05".
CannedReply startReply()
{
    Json body = Json::object();
    body["response_code"] = "1";
    body["data"] = R"([{"opening_date_time": {"Year": 2025, "Month": 3, "Day": 7, "Hour": 9, "Minute": 5}}])";
    return CannedReply::json(jsonutil::dumpBytes(body));
}

// Text that cannot be parsed comes back as a null value instead of an error.
Json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(Json());
}

// Checks the shape only, down to the minute: a time with seconds is refused, while a month of 13
// would pass.
bool isMinuteTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"));
    return form.match(text).hasMatch();
}

// The start date, or none when the lookup threw. Caught inside the
// coroutine: QCoro::waitFor() does not return from a task that throws.
QCoro::Task<std::optional<QString>> startDateOf(endday::EndDayReportProvider &provider)
{
    try {
        auto asking = provider.getStartDate();
        co_return co_await std::move(asking);
    } catch (const std::exception &) {
        // An exception becomes an empty result, which startDate() expects for its "<fails>" rows.
        co_return std::nullopt;
    }
}

// The stored preference under `key`, read from the store's file.
QString storedText(const char *key)
{
    // Waits for pending writes, as the file could otherwise still hold the value from before the
    // change.
    QCoro::waitFor(AppPref::flush());
    QFile file(AppPref::storeFile());
    // A marker of its own, so that a file that cannot be opened does not look like a missing
    // preference.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    const Json stored = parsed(file.readAll());
    const auto found = stored.find(key);
    // A key that is absent, or whose value is not a string, gives a null text.
    return found != stored.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}   // namespace

void TestEndDayOperations::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The English texts are read from the asset directory, so its root is set before they are
    // loaded. The toast comparisons depend on them.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // Less than the 5 seconds that reportSent() waits, so a report that gets no answer is given up
    // within that time.
    ErrorLogger::setTimeout(2s);
}

void TestEndDayOperations::init()
{
    // Toasts stay listed until they are closed, and the tests compare whole lists of them.
    CustomToast::closeAll();
    // Every value is written again for each test, because tests log out, close the session or
    // blank its id. Shop 1001, user cashier and session 42 also stand in the expected queries and
    // bodies, so a change here has to be made there too.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopName(QStringLiteral("Tablorix Demo Kitchen"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopEmail(QStringLiteral("owner@example.com"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("cashier"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserType(QStringLiteral("Cashier"))));
    QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(false)));
    // Starts as true, as does the open balance flag below, so that acceptedCloseLogsOut() can see
    // both turn false.
    QVERIFY(QCoro::waitFor(AppPref::setIsDemoMode(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsOpenBalance(QStringLiteral("true"))));
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalance(QStringLiteral("100"))));
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDate(QStringLiteral("2025-3-7 9:5:0"))));
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDateSession(QStringLiteral("42"))));
    startProvider();
}

void TestEndDayOperations::startProvider()
{
    // The provider holds a plain pointer to the client, so it goes first; the old server is
    // replaced only when neither is left to call it.
    m_provider.reset();
    m_client.reset();
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    QVERIFY(m_server->start());
    ApiSettings settings;
    // Only the Admin address leads to the fake server, so a request sent to another endpoint would
    // not be recorded.
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server->baseUrl()));
    testsupport::serverClient().setSettings(settings);
    m_client = std::make_unique<ApiClient>(settings);
    m_dialogs = 0;
    m_provider =
        std::make_unique<endday::EndDayReportProvider>(m_client.get(), nullptr, [this](QWidget *) { ++m_dialogs; });
    // Replies that nearly every test needs. A later reply() for the same method and path takes the
    // place of the earlier one, which is how tests change them.
    m_server->reply("POST", kReportPath, CannedReply::json("{}"));
    m_server->reply("GET", kStartPath, startReply());
}

// Leaves one payment record and two order method records in the provider. The close takes its
// figures from here, so the closing tests call this first.
void TestEndDayOperations::loadSummaries()
{
    m_server->reply("GET", kPaymentPath, dataReply(kPaymentFigures));
    m_server->reply("GET", kMethodPath, dataReply(kMethodFigures));
    QCoro::waitFor(m_provider->getEndDayPaymentReportData());
    QCoro::waitFor(m_provider->getEndDayMethodReportData());
}

// Failure toasts only, in the order they were shown, so a success message does not disturb a
// comparison.
QStringList TestEndDayOperations::failureToasts() const
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.kind == CustomToast::Kind::Failure)
            texts << shown.message;
    return texts;
}

// Reports are sent without waiting; they arrive soon after.
bool TestEndDayOperations::reportSent(const QString &tag, const QString &text)
{
    const auto found = [&] {
        for (const testsupport::RecordedRequest &request : m_server->requestsTo(kReportPath)) {
            const Json body = parsed(request.body);
            // The function name must match exactly, the log text only in part, since the log may
            // carry more than the piece looked for.
            if (body.value("function_name", std::string()) == tag.toStdString()
                && QString::fromStdString(body.value("error_log", std::string())).contains(text))
                return true;
        }
        return false;
    };
    // Keeps the event loop running while it asks again and again, so the report can still arrive.
    // False after five seconds without a match.
    return QTest::qWaitFor(found, 5000);
}

void TestEndDayOperations::recordingOpeningBalance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("fetches");
    // An amount is sent just as it was typed, "150.5" and not "150.50".
    QTest::newRow("amount, screen shown") << "150.5" << 200 << true << "150.5" << 1;
    // Nothing typed, or only blanks, is recorded as "0.00", and the session is fetched as for any
    // other amount.
    QTest::newRow("empty") << "" << 200 << true << "0.00" << 1;
    QTest::newRow("blanks") << "   " << 200 << true << "0.00" << 1;
    // The dialog's screen went away: nothing to fetch the session for.
    QTest::newRow("screen gone") << "80" << 200 << false << "80" << 0;
    // A refused balance opens no session, so there is none to fetch, even with the screen still
    // shown.
    QTest::newRow("refused") << "80" << 500 << true << "80" << 0;
}

void TestEndDayOperations::recordingOpeningBalance()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(bool, shown);
    m_server->reply("POST", kAddPath, CannedReply::json(R"({"message": "saved"})", status));
    m_server->reply("GET", kOpeningPath, dataReply("[]"));
    // A widget that was never shown stands for a screen that is gone; the provider gets the same
    // pointer in either case.
    QWidget screen;
    if (shown)
        screen.show();
    // Takes down the busy flag at each change signal. The first must say true and the last false,
    // so a screen that follows the signal shows the start of the work and also its end, after a
    // refusal too.
    QList<bool> busy;
    connect(m_provider.get(), &endday::EndDayReportProvider::changed, this,
            [&] { busy << m_provider->isAddingOpeningBalance(); });
    QCoro::waitFor(m_provider->addOpeningBalance(typed, &screen));

    const QList<testsupport::RecordedRequest> posted = m_server->requestsTo(kAddPath);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    QFETCH(QString, sent);
    // Compared as text, so the order of the keys counts as well as their values.
    QCOMPARE(jsonutil::dump(parsed(posted.first().body)),
             QStringLiteral(R"({"shop_id":"1001","pos_user_name":"cashier","pos_user_type":"Cashier",)"
                            R"("opening_balance":"%1"})")
                 .arg(sent));
    QTEST(int(m_server->requestsTo(kOpeningPath).size()), "fetches");
    // The toast must appear when the server refuses and must stay away when it accepts; one
    // comparison covers both.
    QCOMPARE(failureToasts().contains(kFailure), status != 200);
    QCOMPARE(busy.first(), true);
    QCOMPARE(busy.last(), false);
    QVERIFY(!m_provider->isOpeningBalanceBusy());
}

void TestEndDayOperations::correctingSendsTheTextAsTyped()
{
    m_server->reply("GET", kUpdatePath, CannedReply::json(R"({"message": "updated"})"));
    m_server->reply("GET", kOpeningPath, dataReply("[]"));
    // A correction sends an empty text as it is, `op_balance=` with nothing behind it, where
    // recording would turn it into "0.00".
    QCoro::waitFor(m_provider->updateOpeningBalance(QString(), &m_window));
    const QList<testsupport::RecordedRequest> sent = m_server->requestsTo(kUpdatePath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.toString(),
             QStringLiteral("session_id=42&op_balance=&pos_user_name=cashier&shop_id=1001"));
    // A correction that went through fetches the session again, once.
    QCOMPARE(m_server->requestsTo(kOpeningPath).size(), 1);
    QVERIFY(!m_provider->isUpdatingOpeningBalance());

    m_server->reply("GET", kUpdatePath, CannedReply::json(R"({"message": "down"})", 503));
    QCoro::waitFor(m_provider->updateOpeningBalance(QStringLiteral("90"), &m_window));
    QVERIFY(failureToasts().contains(kFailure));
    QVERIFY(reportSent(QStringLiteral("UpdateOpeningBalance"), QStringLiteral("Error: ")));
    // Still the one fetch from the first correction: a failed one leaves the session as it was and
    // asks for nothing.
    QCOMPARE(m_server->requestsTo(kOpeningPath).size(), 1);
}

void TestEndDayOperations::startDate_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("hasSession");
    // "<now>": the current time, in the same form.
    QTest::addColumn<QString>("start");
    // The quotes are escaped because the rows are pasted into a JSON string below. The 41 seconds
    // are there to be dropped: the expected start ends at the minute.
    const QByteArray rows = R"([{\"opening_date_time\": {\"Year\": 2025, \"Month\": 3, \"Day\": 7, \"Hour\": 9,)"
                            R"( \"Minute\": 5, \"Second\": 41}}])";
    QTest::newRow("the session's start") << QByteArray(R"({"response_code": "1", "data": ")" + rows + R"("})") << 200
                                         << true << "2025-03-07 09:05";
    // For this lookup the code 1 is accepted as a number too, unlike for the close, where
    // refusedClose_data() expects it to be refused.
    QTest::newRow("code as a number") << QByteArray(R"({"response_code": 1, "data": ")" + rows + R"("})") << 200 << true
                                      << "2025-03-07 09:05";
    // A code other than 1 wins over the rows sent with it: the start falls back to the current
    // time.
    QTest::newRow("code 0") << QByteArray(R"({"response_code": "0", "data": ")" + rows + R"("})") << 200 << true
                            << "<now>";
    QTest::newRow("no rows") << QByteArray(R"({"response_code": "1", "data": "[]"})") << 200 << true << "<now>";
    // A server error also falls back to the current time. Only replies that claim success but
    // cannot be read, and a missing session, make the lookup fail.
    QTest::newRow("server error") << QByteArray(R"({"message": "down"})") << 500 << true << "<now>";
    QTest::newRow("year as a text") << QByteArray(R"({"response_code": "1", "data": "[{\"opening_date_time\": )"
                                                  R"({\"Year\": \"2025\", \"Month\": 3, \"Day\": 7, \"Hour\": 9, )"
                                                  R"(\"Minute\": 5}}]"})")
                                    << 200 << true << "<fails>";
    QTest::newRow("data no JSON") << QByteArray(R"({"response_code": "1", "data": "[{"})") << 200 << true << "<fails>";
    // Fails although the reply is the same as in the "no rows" row: the missing session id alone
    // decides it.
    QTest::newRow("no session stored") << QByteArray(R"({"response_code": "1", "data": "[]"})") << 200 << false
                                       << "<fails>";
}

void TestEndDayOperations::startDate()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, hasSession);
    QFETCH(QString, start);
    if (!hasSession)
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDateSession(QString())));
    m_server->reply("GET", kStartPath, CannedReply::json(body, status));
    const std::optional<QString> got = QCoro::waitFor(startDateOf(*m_provider));
    if (start == QLatin1String("<fails>")) {
        QVERIFY2(!got, qPrintable(got.value_or(QString())));
    } else if (start == QLatin1String("<now>")) {
        QVERIFY(got);
        // The current minute may change during the call, so the value is not compared exactly: it
        // must look like a time and must not be the start from the default reply.
        QVERIFY2(isMinuteTime(*got) && *got != QLatin1String("2025-03-07 09:05"), qPrintable(*got));
    } else {
        QCOMPARE(got, std::optional<QString>(start));
    }
    // With no session stored there may be no request at all, and first() must not be called on an
    // empty list.
    if (hasSession) {
        QCOMPARE(m_server->requestsTo(kStartPath).first().query.toString(),
                 QStringLiteral("session_id=42&shop_id=1001"));
    }
}

void TestEndDayOperations::summaryLoad_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("toast");
    // Each load follows a good one, so a list kept and a list emptied differ.
    for (const bool payment : {true, false}) {
        const QByteArray figures = payment ? kPaymentFigures : kMethodFigures;
        // How many records the good load leaves: the payment figures are one object, the order
        // methods a list of two.
        const int loaded = payment ? 1 : 2;
        const char *name = payment ? "payment" : "order method";
        QTest::addRow("%s: figures", name) << payment << 200 << figures << loaded << QString();
        // An answer without figures, [] or null, empties the list and gets a toast of its own.
        QTest::addRow("%s: []", name) << payment << 200 << QByteArray("[]") << 0
                                      << QStringLiteral("No Data Found! Please Try Again");
        QTest::addRow("%s: null", name) << payment << 200 << QByteArray("null") << 0
                                        << QStringLiteral("No Data Found! Please Try Again");
        // A server error keeps the records from the load before, so the count stays at 1 or 2.
        QTest::addRow("%s: server error", name) << payment << 500 << figures << loaded << kFailure;
        // Valid JSON of the wrong kind, as numbers stand where records belong. Here the old
        // records are dropped, yet the toast is the one for a failure.
        QTest::addRow("%s: unreadable", name)
            << payment << 200 << QByteArray(payment ? "[1, 2]" : "[{}, 3]") << 0 << kFailure;
    }
}

void TestEndDayOperations::summaryLoad()
{
    QFETCH(bool, payment);
    QFETCH(int, status);
    QFETCH(QByteArray, data);
    QFETCH(QString, toast);
    loadSummaries();
    QCOMPARE(m_provider->paymentSummary().size(), 1);
    QCOMPARE(m_provider->orderMethodSummary().size(), 2);
    CustomToast::closeAll();

    const QString path = payment ? kPaymentPath : kMethodPath;
    // The first load asked the same path, and without this first() below would return that older
    // request.
    m_server->clearRequests();
    m_server->reply("GET", path, dataReply(data, status));
    QCoro::waitFor(payment ? m_provider->getEndDayPaymentReportData() : m_provider->getEndDayMethodReportData());

    QTEST(int(payment ? m_provider->paymentSummary().size() : m_provider->orderMethodSummary().size()), "records");
    QCOMPARE(failureToasts(), toast.isEmpty() ? QStringList() : QStringList{toast});
    // An answer without figures is not checked for a report; the failures are, under the name of
    // the operation that ran.
    if (toast == kFailure)
        QVERIFY(reportSent(payment ? QStringLiteral("GetEndDayPaymentReportData")
                                   : QStringLiteral("GetEndDayMethodReportData"),
                           QStringLiteral("Error: ")));
    QVERIFY(!m_provider->isPaymentLoading() && !m_provider->isMethodLoading());
    // From the session's start to today, in this order.
    const QDate today = appclock::today();
    // Fully decoded, because the start date holds a space that is encoded in the address.
    const QString query = m_server->requestsTo(path).first().query.toString(QUrl::FullyDecoded);
    // The end date has no leading zeros, so 7 March goes out as 2025-3-7, while the start date is
    // padded.
    const QString expected =
        QStringLiteral("shop_id=1001&start_date=2025-03-07 09:05&end_date=%1-%2-%3&user_name=cashier")
            .arg(today.year())
            .arg(today.month())
            .arg(today.day());
    QCOMPARE(query, expected);
}

void TestEndDayOperations::closingBodyIsTheGoldenOne()
{
    loadSummaries();
    m_server->reply("POST", kClosePath, CannedReply::json(R"({"response_code": "1", "message": "Closed"})"));
    // Expected, counted and difference: 130 - 125.50 = 4.50. They are plain arguments and need not
    // follow from the summaries loaded above.
    QVERIFY(QCoro::waitFor(
        m_provider->settleEndDayReport(QStringLiteral("125.50"), QStringLiteral("130"), QStringLiteral("4.50"))));
    const QList<testsupport::RecordedRequest> sent = m_server->requestsTo(kClosePath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    Json body = parsed(sent.first().body);
    const QString closing = QString::fromStdString(body.value("ClosingTime", std::string()));
    // The closing time differs on every run, so only its form is checked, here with seconds,
    // before a fixed text replaces it for the comparison.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(closing).hasMatch(),
        qPrintable(closing));
    body["ClosingTime"] = "<closing time>";

    QFile golden(QStringLiteral(TABLORIX_SOURCE_DIR "/tests/end_day_report_module/data/closing_body.json"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // Compared as compact texts: key order and number forms count.
    QCOMPARE(jsonutil::dump(body), jsonutil::dump(parsed(golden.readAll())));
}

void TestEndDayOperations::refusedClose_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    const QString translated = QStringLiteral("Something went wrong! Please try again.");
    // The back end's own message is shown as it came; a blank or missing one gives way to the
    // translated text.
    QTest::newRow("code 0 with a message")
        << QByteArray(R"({"response_code": "0", "message": "Session not found"})") << 200 << "Session not found";
    QTest::newRow("code 0, blank message")
        << QByteArray(R"({"response_code": "0", "message": "  "})") << 200 << translated;
    // Only the text "1" counts as accepted for a close. The number 1 is a refusal.
    QTest::newRow("code 1 as a number") << QByteArray(R"({"response_code": 1})") << 200 << translated;
    QTest::newRow("server error") << QByteArray(R"({"message": "down"})") << 500 << translated;
    QTest::newRow("no JSON") << QByteArray("<html>") << 200 << translated;
}

void TestEndDayOperations::refusedClose()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, toast);
    loadSummaries();
    CustomToast::closeAll();
    m_server->reply("POST", kClosePath, CannedReply::json(reply, status));
    QList<bool> busy;
    connect(m_provider.get(), &endday::EndDayReportProvider::changed, this, [&] { busy << m_provider->isClosing(); });
    QVERIFY(!QCoro::waitFor(
        m_provider->settleEndDayReport(QStringLiteral("320.00"), QStringLiteral("300"), QStringLiteral("-20.00"))));
    QCOMPARE(failureToasts(), QStringList{toast});
    // Exactly two signals, one as the close begins and one as it ends, so the flag cannot stay set
    // after a refusal.
    QCOMPARE(busy, (QList<bool>{true, false}));
    // Still logged in, the session still open.
    QVERIFY(AppPref::getIsUserLogin());
    // Read from the file, so the check covers what a restart of the program would find.
    QCOMPARE(storedText("IsOpenBalance"), QStringLiteral("true"));
    if (status != 200)
        QVERIFY(reportSent(QStringLiteral("SettleEndDayReport"), QStringLiteral("Response: {\"message\": \"down\"}")));
}

void TestEndDayOperations::acceptedCloseLogsOut()
{
    // init() leaves the admin login off, so it is switched on here; otherwise the check that the
    // close clears it would prove nothing.
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(true)));
    loadSummaries();
    CustomToast::closeAll();
    m_server->reply("POST", kClosePath, CannedReply::json(R"({"response_code": "1"})"));
    QVERIFY(QCoro::waitFor(
        m_provider->settleEndDayReport(QStringLiteral("320.00"), QStringLiteral("320"), QStringLiteral("0"))));
    // The whole list is compared: one success toast and nothing beside it.
    QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Your end of day has been submitted!")});
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Success);
    QVERIFY(!AppPref::getIsUserLogin());
    QVERIFY(!AppPref::getIsAdminLogin());
    // Compared with a filled optional, so the flag must be stored as false and not merely be
    // absent.
    QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
    QCOMPARE(storedText("IsOpenBalance"), QStringLiteral("false"));
    QVERIFY(!m_provider->isClosing());
}

void TestEndDayOperations::noPaymentSummarySendsNothing()
{
    m_server->reply("GET", kMethodPath, dataReply(kMethodFigures));
    // Only the order methods are loaded, which is not enough: the close cannot do without the
    // payment summary.
    QCoro::waitFor(m_provider->getEndDayMethodReportData());
    // The server would accept a close, so the refusal below can come only from the provider
    // itself.
    m_server->reply("POST", kClosePath, CannedReply::json(R"({"response_code": "1"})"));
    QVERIFY(!QCoro::waitFor(
        m_provider->settleEndDayReport(QStringLiteral("0.00"), QStringLiteral("10"), QStringLiteral("10.00"))));
    QVERIFY(m_server->requestsTo(kClosePath).isEmpty());
    QCOMPARE(failureToasts(), QStringList{QStringLiteral("Something went wrong! Please try again.")});
    // Nothing was sent for the close, but the reason is still reported, so the back end's log
    // shows why the day stayed open.
    QVERIFY(reportSent(QStringLiteral("SettleEndDayReport"), QStringLiteral("no payment summary")));
    QVERIFY(AppPref::getIsUserLogin());
}

QTEST_MAIN(TestEndDayOperations)
#include "tst_end_day_operations.moc"
