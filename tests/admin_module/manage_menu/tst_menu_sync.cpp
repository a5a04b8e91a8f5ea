// The menu-change notice against the stand-in's kitchen-display server: the
// group-discount copy is marked stale and the server is told the shop's id
// as text; a server that is off or refuses never reaches the caller.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"
#include "push_channel.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using menusync::MenuSyncProvider;
using menusync::MenuSyncRepository;

class TestMenuSync : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noticeReachesTheKitchenDisplayServer();
    void unreachableServerIsSwallowed();
    void refusedNoticeGivesAnEmptyReply();
    void flagThatCannotBeStoredStillSendsTheNotice();
    void selectedOutletFallsBackToTheShop();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

private:
    static ApiSettings kitchenDisplayAt(const QString &base);

    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_pushPort = 0;
};

ApiSettings TestMenuSync::kitchenDisplayAt(const QString &base)
{
    ApiSettings settings;
    QUrl url(base);
    url.setScheme(QStringLiteral("ws"));
    settings.setBaseUrl(ApiEndpoint::KitchenDisplay, url);
    return settings;
}

void TestMenuSync::initTestCase()
{
    quint16 port = 0;
    standin::start(m_stub, port, {.pushPort = &m_pushPort});
    // A failed check inside a helper returns only from the helper, so the failure has to be asked
    // for here.
    if (QTest::currentTestFailed())
        return;
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
}

void TestMenuSync::noticeReachesTheKitchenDisplayServer()
{
    ApiClient client(kitchenDisplayAt(standin::urlOf(m_pushPort)));
    MenuSyncRepository repository(client);
    MenuSyncProvider provider(repository);
    // Cleared first, so that a true flag afterwards can only come from the call under test.
    QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(false));
    QSignalSpy changes(&provider, &MenuSyncProvider::changed);
    const int before = m_stub->menuChangeNotices();

    QCoro::waitFor(provider.updateMenuChange());

    QCOMPARE(m_stub->menuChangeNotices(), before + 1);
    QVERIFY(AppPref::getIsDiscountGroupMenuSync());
    // One update signals twice, and the unreachable server below gives the same count.
    QCOMPARE(changes.count(), 2);
}

void TestMenuSync::unreachableServerIsSwallowed()
{
    ApiClient client(kitchenDisplayAt(testsupport::FakeHttpServer::closedBaseUrl()));
    MenuSyncRepository repository(client);
    MenuSyncProvider provider(repository);
    QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(false));
    QSignalSpy changes(&provider, &MenuSyncProvider::changed);

    QCoro::waitFor(provider.updateMenuChange());   // must not throw

    // The stale mark comes first and stays: the exclusions reload at the next login.
    QVERIFY(AppPref::getIsDiscountGroupMenuSync());
    QCOMPARE(changes.count(), 2);
}

void TestMenuSync::refusedNoticeGivesAnEmptyReply()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("POST", QStringLiteral("/api/v1/order/updatemenu"), testsupport::CannedReply::json("{}", 500));
    ApiClient client(kitchenDisplayAt(server.baseUrl()));
    MenuSyncRepository repository(client);

    // Were the refusal thrown, waitFor() would throw it on and the test would fail.
    QCOMPARE(QCoro::waitFor(repository.socketAPIUpdateMenu()), QString());

    const QList<testsupport::RecordedRequest> requests = server.requests();
    QCOMPARE(requests.size(), 1);
    // The id stored as 1001 goes out in quotes; a bare number would not match these bytes.
    QCOMPARE(requests.first().body, QByteArray(R"({"shopId":"1001"})"));
    QCOMPARE(requests.first().headers.value("content-type"), QByteArray("application/json"));
}

void TestMenuSync::flagThatCannotBeStoredStillSendsTheNotice()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("POST", QStringLiteral("/api/v1/order/updatemenu"), testsupport::CannedReply::json("{}"));
    ApiClient client(kitchenDisplayAt(server.baseUrl()));
    MenuSyncRepository repository(client);
    MenuSyncProvider provider(repository);
    // A plain file where the preference file's folder should be: every write fails.
    QFile plain(m_dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    AppPref::setStoreFile(plain.fileName() + QStringLiteral("/prefs.json"));
    QCoro::waitFor(AppPref::init());
    // Runs on an early return from a failed check too. Without it the next test would look for the
    // shop id in a store that cannot be written.
    const auto restore = qScopeGuard([this] {
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    });
    // Proves that the set-up works: storing really fails before the notice is tried.
    QVERIFY(!QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true)));

    QCoro::waitFor(provider.updateMenuChange());

    QCOMPARE(server.requestsTo(QStringLiteral("/api/v1/order/updatemenu")).size(), 1);
}

void TestMenuSync::selectedOutletFallsBackToTheShop()
{
    ApiClient client(kitchenDisplayAt(testsupport::FakeHttpServer::closedBaseUrl()));
    MenuSyncRepository repository(client);
    MenuSyncProvider provider(repository);
    // Nothing has been selected yet, so the answer is the stored shop id.
    QCOMPARE(provider.selectedOutletId(), QStringLiteral("1001"));
    QSignalSpy changes(&provider, &MenuSyncProvider::changed);
    provider.setSelectedOutletId(QStringLiteral("2002"));
    provider.setSelectedOutletId(QStringLiteral("2002"));
    QCOMPARE(provider.selectedOutletId(), QStringLiteral("2002"));
    // Setting the same outlet again still signals: two calls, two signals.
    QCOMPARE(changes.count(), 2);
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestMenuSync)
#include "tst_menu_sync.moc"
