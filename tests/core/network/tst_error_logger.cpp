/*
 * Checks the exact report that ErrorLogger posts and that delivery failures stay inside it.
 * Reports travel through the shared server client to a local fake server, whose recorded requests
 * the tests then inspect. Client settings, preferences, canned reply and time-out outlive a single
 * test, so tests that change the last three of the server's address, reply or time-out put them
 * back. Slots run in declaration order, which the first test relies on.
 */
#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kReportPath = QStringLiteral("/api/TablorixWD/LogErrorPOS");

// Starts from default settings, so other endpoints configured on the shared client earlier are not
// carried over.
void pointAdminAt(const QString &base)
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(base));
    testsupport::serverClient().setSettings(settings);
}

}   // namespace

class TestErrorLogger : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakeHttpServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.reply("POST", kReportPath, CannedReply::json(R"({"success":true})"));
        pointAdminAt(m_server.baseUrl());
    }

    // Qt Test runs this before each test function and each data row, which lets every test expect
    // exactly one recorded request.
    void init() { m_server.clearRequests(); }

    void reportBeforeThePreferencesAreOpenSendsNullShop()
    {
        // Holds only while no earlier slot has called AppPref::init(), so this test must stay
        // ahead of reportBody.
        QVERIFY(!AppPref::isOpen());
        QCoro::waitFor(ErrorLogger::logError(QStringLiteral("early: boom:::trace"), QStringLiteral("start")));
        const auto sent = m_server.requestsTo(kReportPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(
            sent[0].body,
            QByteArray(
                R"({"shop_id":null,"function_name":"start","error_log":"early: boom:::trace","device_type_for_error":0})"));
    }

    void reportBody_data()
    {
        QTest::addColumn<QString>("shopId");
        QTest::addColumn<QByteArray>("expected");
        // The function name ends in 742 in both rows, yet shop_id is null in the second: the id
        // comes from the preferences, not from the name.
        QTest::newRow("shop stored")
            << QStringLiteral("742")
            << QByteArray(
                   R"({"shop_id":"742","function_name":"fetchOrderCount-742","error_log":"Error fetching order count: x StackTrace: at main","device_type_for_error":0})");
        QTest::newRow("no shop")
            << QString()
            << QByteArray(
                   R"({"shop_id":null,"function_name":"fetchOrderCount-742","error_log":"Error fetching order count: x StackTrace: at main","device_type_for_error":0})");
    }

    void reportBody()
    {
        QFETCH(QString, shopId);
        QFETCH(QByteArray, expected);
        // The row name becomes a folder, as in "shop stored/preferences.json", so the 742 saved by
        // the first row cannot leak into the second. The path is set before init() so that init()
        // opens this row's file.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("%1/preferences.json").arg(QTest::currentDataTag())));
        QCoro::waitFor(AppPref::init());
        // An empty id means nothing is stored, which the report must send as null rather than as
        // an empty string.
        if (!shopId.isEmpty())
            QVERIFY(QCoro::waitFor(AppPref::setShopId(shopId)));

        QCoro::waitFor(ErrorLogger::logError(QStringLiteral("Error fetching order count: x StackTrace: at main"),
                                             QStringLiteral("fetchOrderCount-742")));
        const auto sent = m_server.requestsTo(kReportPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QCOMPARE(sent[0].headers.value("content-type"), QByteArray("application/json"));
        // Compared byte for byte, so key order and the lack of whitespace count too.
        QCOMPARE(sent[0].body, expected);
    }

    void failingReplyIsIgnored()
    {
        m_server.reply("POST", kReportPath, CannedReply::json("not json at all", 500));
        // waitFor would rethrow an exception from the task, so simply returning is part of the
        // check. The single request below shows there was no retry.
        QCoro::waitFor(ErrorLogger::logError(QStringLiteral("m"), QStringLiteral("t")));
        QCOMPARE(m_server.requestsTo(kReportPath).size(), 1);
        m_server.reply("POST", kReportPath, CannedReply::json(R"({"success":true})"));
    }

    void unreachableAdminCompletesQuietly()
    {
        // Listening briefly yields a free port; once closed, connections to it are refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        pointAdminAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QCoro::waitFor(ErrorLogger::logError(QStringLiteral("m"), QStringLiteral("t")));
        // Later tests expect the fake server at the admin address again.
        pointAdminAt(m_server.baseUrl());
    }

    void silentAdminGivesUpAfterItsTimeout()
    {
        // Pins the default before it is shortened to 300 ms, which keeps the test quick.
        QCOMPARE(ErrorLogger::timeout(), std::chrono::milliseconds(15000));
        CannedReply never;
        never.never = true;
        m_server.reply("POST", kReportPath, never);
        ErrorLogger::setTimeout(std::chrono::milliseconds(300));
        // waitFor returns only once the report gave up; the test's own time-out bounds it.
        QCoro::waitFor(ErrorLogger::logError(QStringLiteral("m"), QStringLiteral("t")));
        ErrorLogger::setTimeout(std::chrono::milliseconds(15000));
        QCOMPARE(m_server.requestsTo(kReportPath).size(), 1);
        m_server.reply("POST", kReportPath, CannedReply::json(R"({"success":true})"));
    }

    void standInAcceptsReports()
    {
        // Sends through its own client, leaving the shared one and its settings alone.
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        // Repeats the logger's body by hand; ordered_json keeps the keys in the order written,
        // where plain json would sort them.
        ApiRequest request = ApiRequest::post(
            ApiEndpoint::Admin, kReportPath,
            nlohmann::ordered_json{
                {"shop_id", nullptr}, {"function_name", "t"}, {"error_log", "m"}, {"device_type_for_error", 0}});
        const ApiResult result = QCoro::waitFor(client.send(request));
        // The message expression may be evaluated even when the check passes, so error() is read
        // only for a failed result.
        QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().message));
    }
};

QTEST_GUILESS_MAIN(TestErrorLogger)
#include "tst_error_logger.moc"
