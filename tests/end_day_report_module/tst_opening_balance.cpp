// The cash session fetched when the ordering screen starts, against a fake
// back end: an open session is stored, none kicks the drawer and asks for
// the opening balance where the dialog can open, a failure is a toast.

#include "end_day_report_module/controller/end_day_report_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/status/holder_status.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reports saved printers and an enabled drawer, so the printer's state gives no reason to skip the
// kick. What the tests then see in the counter depends on the session, the shop, the login and the
// screen.
class FakePrinter : public PrinterStatus {
public:
    int kicks = 0;
    bool hasSavedPrinters() const override { return true; }
    bool cashDrawerSetting() const override { return true; }
    void toggleCashDrawer(bool) override {}
    // The co_return makes this a coroutine that ends without waiting for anything, so a caller
    // awaiting it goes straight on.
    QCoro::Task<> drawerOpen() override
    {
        ++kicks;
        co_return;
    }
    // Hands back an empty connection and drops the callback, so no printer change is ever
    // announced.
    QMetaObject::Connection onPrintersChanged(QObject *, std::function<void()>) override { return {}; }
};

}   // namespace

class TestOpeningBalance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noOpenSession_data();
    void noOpenSession();
    void openSessionIsStored();
    void failureIsAToast();

private:
    // Two results come back by reference: the kicks counted in the printer and the dialogs asked
    // for. The return value is the query, or a marker text when loading did not end.
    QByteArray fetch(testsupport::CannedReply reply, FakePrinter &printer, int &dialogs, QWidget *context);

    QTemporaryDir m_dir;
    QWidget m_host;
};

// The store file has to be set before the preferences are initialised, so that they live in the
// temporary folder. The user name is what noOpenSession looks for in the query, the English texts
// are what failureIsAToast compares with, and the toast needs a visible host.
void TestOpeningBalance::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_dir.isValid());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("cashier"))));
    m_host.show();
    CustomToast::setHost(&m_host);
}

// Runs one fetch; the query the back end received.
QByteArray TestOpeningBalance::fetch(testsupport::CannedReply reply, FakePrinter &printer, int &dialogs,
                                     QWidget *context)
{
    testsupport::FakeHttpServer server;
    // The empty result makes the query check in noOpenSession fail; the other tests notice through
    // the missing stored values or the missing toast.
    if (!server.start())
        return {};
    const QString path = QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData");
    // The reply must be registered before the fetch starts, since the request goes out during the
    // wait below.
    server.reply("GET", path, std::move(reply));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    // The provider comes last and so is destroyed first, before the client and the printer it
    // points to. The callback only counts: no real dialog opens, so nothing here waits for an
    // answer.
    endday::EndDayReportProvider provider(&client, &printer, [&dialogs](QWidget *) { ++dialogs; });
    // Turns the event loop until the fetch has ended, which lets the server in this same process
    // answer it.
    QCoro::waitFor(provider.getOpeningBalance(context));
    // The loading flag must be down once the task is over, whatever the reply was. The marker
    // contains no user name, so noOpenSession fails on it as well and prints it.
    if (provider.isOpeningBalanceLoading())
        return "still loading";
    const QList<testsupport::RecordedRequest> sent = server.requestsTo(path);
    return sent.isEmpty() ? QByteArray() : sent.first().query.toString().toUtf8();
}

void TestOpeningBalance::noOpenSession_data()
{
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("shown");
    // The drawer opens exactly when the dialog does.
    QTest::addColumn<int>("opened");
    QTest::newRow("shop, staff user, screen shown") << "1001" << true << false << true << 1;
    // Either login is enough: this row has the admin one alone, the row above the user one alone.
    QTest::newRow("shop, admin, screen shown") << "1001" << false << true << true << 1;
    QTest::newRow("no shop") << "" << true << false << true << 0;
    // The word null stored as a text counts as having no shop, just like an empty id.
    QTest::newRow("shop \"null\"") << "null" << true << false << true << 0;
    QTest::newRow("nobody logged in") << "1001" << false << false << true << 0;
    // The screen exists but was never shown; that alone must keep both the dialog and the drawer
    // closed.
    QTest::newRow("screen gone") << "1001" << true << false << false << 0;
}

void TestOpeningBalance::noOpenSession()
{
    QFETCH(QString, shopId);
    QFETCH(bool, user);
    QFETCH(bool, admin);
    QFETCH(bool, shown);
    // Preferences survive from row to row, so each row sets all three, including those it wants
    // off.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(shopId)));
    QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(user)));
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(admin)));
    FakePrinter printer;
    int dialogs = 0;
    QWidget screen;
    if (shown)
        screen.show();
    // The data is a JSON text holding an empty list, which is how the back end says that no
    // session is open.
    const QByteArray query = fetch(testsupport::CannedReply::json(R"({"data": "[]"})"), printer, dialogs, &screen);
    // Checked in the rows without a dialog too: a missing shop, login or screen holds back the
    // dialog, not the request.
    QVERIFY2(query.contains("pos_user_name=cashier"), query.constData());
    QTEST(printer.kicks, "opened");
    QTEST(dialogs, "opened");
}

void TestOpeningBalance::openSessionIsStored()
{
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    // Stored beforehand so that the null closing time in the reply has something it could wrongly
    // overwrite.
    QVERIFY(QCoro::waitFor(AppPref::setClosingBalanceDate(QStringLiteral("2025-3-6 23:0:0"))));
    FakePrinter printer;
    int dialogs = 0;
    // The data is a JSON text; no last closing time keeps the stored one.
    const QByteArray body =
        R"({"data": "[{\"opening_balance\": 250.5, \"opening_date_time\": {\"Year\": 2025, \"Month\": 3,)"
        R"( \"Day\": 7, \"Hour\": 9, \"Minute\": 5, \"Second\": 0}, \"last_closing_date_time\": null,)"
        R"( \"session_id\": 42}]"})";
    // The host is visible and the shop is set, so it is the open session in the reply that has to
    // keep the dialog and the drawer closed.
    fetch(testsupport::CannedReply::json(body), printer, dialogs, &m_host);
    QCOMPARE(printer.kicks, 0);
    QCOMPARE(dialogs, 0);
    // The balance arrives as the number 250.5 and is stored as a text.
    QCOMPARE(AppPref::getOpenBalance(), std::optional<QString>(QStringLiteral("250.5")));
    // The date parts are joined without leading zeros: hour 9, minute 5 and second 0 become 9:5:0.
    QCOMPARE(AppPref::getOpenBalanceDate(), std::optional<QString>(QStringLiteral("2025-3-7 9:5:0")));
    QCOMPARE(AppPref::getClosingBalanceDate(), std::optional<QString>(QStringLiteral("2025-3-6 23:0:0")));
    QCOMPARE(AppPref::getOpenBalanceDateSession(), std::optional<QString>(QStringLiteral("42")));
}

void TestOpeningBalance::failureIsAToast()
{
    // Clears toasts left by earlier tests, so that the one found below comes from this fetch.
    CustomToast::closeAll();
    FakePrinter printer;
    int dialogs = 0;
    const QByteArray query =
        fetch(testsupport::CannedReply::json(R"({"message": "down"})", 500), printer, dialogs, &m_host);
    QVERIFY(query != "still loading");
    // The toast shows the general text, not the "down" from the reply's own message.
    QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Something Went Wrong! Please Try Again")));
    // A failed fetch must not pass for "no open session", which would open the drawer.
    QCOMPARE(printer.kicks, 0);
}

QTEST_MAIN(TestOpeningBalance)
#include "tst_opening_balance.moc"
