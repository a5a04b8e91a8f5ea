// The account deletion's e-mailed code: six digits, kept only as a digest,
// never in the log (it travels in the address, as the back end takes it);
// the messages of a refused, unreachable or silent back end; the 120-second
// countdown on a hand-driven clock.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "delete_account/delete_account_provider.h"
#include "delete_account/delete_account_repository.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/manual_timers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using deleteaccount::DeleteAccountProvider;
using deleteaccount::DeleteAccountRepository;
using deleteaccount::DeleteAccountState;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

const QString kSendPath = QStringLiteral("/api/TablorixWD/sendOTP_Email");

}   // namespace

class TestAccountDeletionCode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopEmail(QStringLiteral("owner@demo-kitchen.test")));
        QCoro::waitFor(AppPref::setShopName(QStringLiteral("Demo Kitchen")));
    }

    void codesHaveSixDigits()
    {
        for (int i = 0; i < 200; ++i) {
            const QString code = DeleteAccountProvider::drawCode();
            bool number = false;
            const int value = code.toInt(&number);
            QVERIFY2(number && value >= 100000 && value <= 999999, qPrintable(code));
        }
    }

    // The code mailed is the one kept (as a digest only), and no log line
    // holds it, whether the request succeeds or fails.
    void mailing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("never");
        QTest::addColumn<QString>("message");
        QTest::newRow("sent") << 200 << true << false << QString();
        QTest::newRow("refused") << 500 << true << false << QStringLiteral("Failed to send OTP. Try again.");
        QTest::newRow("no answer") << 200 << true << true << QStringLiteral("Network error. Check connection.");
        QTest::newRow("no connection") << 200 << false << false << QStringLiteral("Network error. Check connection.");
    }
    void mailing()
    {
        QFETCH(int, status);
        QFETCH(bool, reachable);
        QFETCH(bool, never);
        QFETCH(QString, message);
        FakeHttpServer api;
        QVERIFY(api.start());
        CannedReply reply = CannedReply::json("{}", status);
        reply.never = never;
        api.reply("GET", kSendPath, reply);
        ApiClient client(testsupport::settingsAt(reachable ? api.baseUrl() : FakeHttpServer::closedBaseUrl()));
        DeleteAccountRepository repository(client);
        repository.setTimeout(200ms);
        testsupport::ManualTimers timers;
        DeleteAccountProvider provider(repository, {}, timers.factory());
        QString code;
        {
            const testsupport::LogCapture log;
            // The program's debug lines, which the run may hide; not the test
            // server's own, which show what it received.
            QLoggingCategory::setFilterRules(QStringLiteral("qt.*.debug=false\ndefault.debug=true"));
            QCoro::waitFor(provider.sendOtp());
            QLoggingCategory::setFilterRules(QString());
            if (reachable) {
                QTRY_COMPARE(api.requestsTo(kSendPath).size(), qsizetype(1));
                const QUrlQuery sent = api.requestsTo(kSendPath).first().query;
                QCOMPARE(sent.queryItemValue(QStringLiteral("email")), QStringLiteral("owner@demo-kitchen.test"));
                QCOMPARE(sent.queryItemValue(QStringLiteral("name")), QStringLiteral("Demo Kitchen"));
                code = sent.queryItemValue(QStringLiteral("otp"));
                QCOMPARE(code.size(), 6);
                QVERIFY2(testsupport::LogCapture::lineWithAnyOf({code}).isEmpty(),
                         qPrintable(testsupport::LogCapture::lineWithAnyOf({code})));
            }
            if (!message.isEmpty())
                QVERIFY(!testsupport::LogCapture::lines().isEmpty());
        }
        QCOMPARE(provider.state().errorMessage.value_or(QString()), message);
        QVERIFY(!provider.state().isSendingOtp);
        if (!code.isEmpty()) {
            // The digest is made off the event loop.
            QTRY_VERIFY_WITH_TIMEOUT(QCoro::waitFor(AppPref::verifyEmailOTP(code)), 20000);
            QVERIFY(!QCoro::waitFor(AppPref::verifyEmailOTP(QStringLiteral("000000"))));
        }
    }

    // 120 right after the first mailing has ended, then one less each
    // second down to zero, where it stops; a restart starts at 120 with one
    // timer; a disposed holder ticks no more.
    void countdown()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("GET", kSendPath, CannedReply::json("{}", 500));
        ApiClient client(testsupport::settingsAt(api.baseUrl()));
        DeleteAccountRepository repository(client);
        testsupport::ManualTimers timers;
        DeleteAccountProvider provider(repository, {}, timers.factory());
        QCoro::waitFor(provider.initialize());
        // A failed first mailing still starts it.
        QCOMPARE(provider.state().errorMessage, std::optional<QString>("Failed to send OTP. Try again."));
        QCOMPARE(provider.state().countdown, 120s);
        timers.advance(119s);
        QCOMPARE(provider.state().countdown, 1s);
        QVERIFY(provider.isCounting());
        timers.advance(1s);
        QCOMPARE(provider.state().countdown, 0s);
        QVERIFY(!provider.isCounting());

        provider.startTimer();
        timers.advance(30s);
        provider.startTimer();
        QCOMPARE(provider.state().countdown, 120s);
        timers.advance(10s);
        QCOMPARE(provider.state().countdown, 110s);
        provider.dispose();
        timers.advance(10s);
        QCOMPARE(provider.state().countdown, 110s);
    }

    void copies_data()
    {
        QTest::addColumn<bool>("clearError");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("nothing given") << false << QString() << QStringLiteral("old");
        QTest::newRow("a new message") << false << QStringLiteral("new") << QStringLiteral("new");
        QTest::newRow("cleared, and the clearing wins") << true << QStringLiteral("new") << QString();
    }
    void copies()
    {
        QFETCH(bool, clearError);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        DeleteAccountState state;
        state.errorMessage = QStringLiteral("old");
        state.isDeleting = true;
        const DeleteAccountState copy = state.copyWith(
            std::nullopt, 5s, given.isEmpty() ? std::nullopt : std::optional<QString>(given), clearError);
        QCOMPARE(copy.errorMessage.value_or(QString()), kept);
        QCOMPARE(copy.countdown, 5s);
        QVERIFY(!copy.isDeleting);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestAccountDeletionCode)
#include "tst_account_deletion_code.moc"
