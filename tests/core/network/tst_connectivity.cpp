/*
 * Exercises connectivity tracking from the fake checker up to the provider's changed signal, then
 * the real probe against a loopback port. Tests that go through NetworkService install a fake
 * there first, because the provider and isInternetAvailable take their answers from it. Answers
 * arrive through the event loop, so tests wait with QTRY_COMPARE or QCoro::waitFor, while pushed
 * statuses take effect at once.
 */
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QTest>

#include <stdexcept>

namespace {

// Answers what the test sets and emits whatever statuses the test pushes,
// repeats included, so the provider's own rule is what is tested.
class FakeChecker final : public ReachabilityChecker {
public:
    bool answer = true;
    bool fail = false;
    int listeningChanges = 0;
    bool listening = false;

    QCoro::Task<bool> hasInternetAccess() override
    {
        // Thrown inside a coroutine, the exception is stored in the task and surfaces where the
        // task is awaited, not at this call.
        if (fail)
            throw std::runtime_error("probe broke");
        // Answers on a later turn of the event loop, as a real probe does.
        QTimer later;
        later.setSingleShot(true);
        later.start(0);
        co_await later;
        co_return answer;
    }

    // Emits the signal directly and so skips report(), whose own filtering of repeats is tested
    // through reportStatus.
    void push(ReachabilityStatus status) { emit statusChanged(status); }
    void reportStatus(ReachabilityStatus status) { report(status); }

protected:
    void listeningChanged(bool now) override
    {
        ++listeningChanges;
        listening = now;
    }
};

// Ownership moves to NetworkService; the returned pointer is only for steering the fake and must
// not be deleted.
FakeChecker *installFake()
{
    auto fake = std::make_unique<FakeChecker>();
    FakeChecker *raw = fake.get();
    NetworkService::setChecker(std::move(fake));
    return raw;
}

}   // namespace

class TestConnectivity : public QObject {
    Q_OBJECT

private slots:
    void notifiesOncePerRealChange()
    {
        FakeChecker *checker = installFake();
        checker->answer = false;
        ConnectivityProvider provider;
        // The spy is attached before the event loop turns, so the first answer cannot slip past
        // it.
        QSignalSpy changed(&provider, &ConnectivityProvider::changed);
        QVERIFY(provider.isOnline());   // before any answer

        // The first answer, false, notifies once; a following "disconnected" nothing.
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(!provider.isOnline());
        checker->push(ReachabilityStatus::Disconnected);
        checker->push(ReachabilityStatus::Disconnected);
        QCOMPARE(changed.count(), 1);

        // Offline to online is a real change, taking the count from 1 to 2; the repeat below adds
        // nothing.
        checker->push(ReachabilityStatus::Connected);
        QVERIFY(provider.isOnline());
        checker->push(ReachabilityStatus::Connected);
        QCOMPARE(changed.count(), 2);

        // An explicit check follows the same rule: true matches the current state and stays
        // silent, false flips it and makes 3.
        checker->answer = true;
        QCoro::waitFor(provider.checkNetwork());
        QCOMPARE(changed.count(), 2);
        checker->answer = false;
        QCoro::waitFor(provider.checkNetwork());
        QVERIFY(!provider.isOnline());
        QCOMPARE(changed.count(), 3);

        provider.dispose();
        // Without the dispose above, this push would turn the provider online and raise the count
        // to 4.
        checker->push(ReachabilityStatus::Connected);
        QVERIFY(!provider.isOnline());
        QCOMPARE(changed.count(), 3);
    }

    void providerGoneBeforeTheAnswerIsSafe()
    {
        installFake()->answer = false;
        {
            // Destroyed at the closing brace while the fake's zero timer is still pending; a crash
            // during the wait is what would fail this test.
            ConnectivityProvider provider;
        }
        QTest::qWait(10);   // the pending answer arrives for no one
    }

    void checkerReportsOnlyChangesAndKnowsItsListeners()
    {
        FakeChecker checker;
        QCOMPARE(checker.listeningChanges, 0);
        int statuses = 0;
        const auto connection = connect(&checker, &ReachabilityChecker::statusChanged, this, [&] { ++statuses; });
        QCOMPARE(checker.listeningChanges, 1);
        QVERIFY(checker.listening);
        // Four reports give two signals: the first Disconnected and the first Connected.
        checker.reportStatus(ReachabilityStatus::Disconnected);
        checker.reportStatus(ReachabilityStatus::Disconnected);
        checker.reportStatus(ReachabilityStatus::Connected);
        checker.reportStatus(ReachabilityStatus::Connected);
        QCOMPARE(statuses, 2);

        // Dropping the sole connection is the second listening change, this time to false.
        disconnect(connection);
        QCOMPARE(checker.listeningChanges, 2);
        QVERIFY(!checker.listening);
    }

    void failingCheckIsOffline()
    {
        FakeChecker *checker = installFake();
        checker->fail = true;
        QVERIFY(!QCoro::waitFor(NetworkService::isInternetAvailable()));
        // The same checker now answers normally, which shows that an earlier failure does not
        // stick.
        checker->fail = false;
        QVERIFY(QCoro::waitFor(NetworkService::isInternetAvailable()));
    }

    void probeReachesTheMainEndpoint()
    {
        // Nothing here writes an HTTP reply, so a true result cannot depend on one. Port 0 lets
        // the system pick a free port.
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(listening.serverPort())));
        testsupport::serverClient().setSettings(settings);

        ProbeReachabilityChecker probe;
        probe.setProbeTimeout(std::chrono::milliseconds(5000));
        QVERIFY(QCoro::waitFor(probe.hasInternetAccess()));

        // Read before close(), since serverPort() returns 0 once the server stops listening.
        const quint16 port = listening.serverPort();
        listening.close();
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        testsupport::serverClient().setSettings(settings);
        QVERIFY(!QCoro::waitFor(probe.hasInternetAccess()));
    }
};

QTEST_GUILESS_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
