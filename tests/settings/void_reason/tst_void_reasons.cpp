// The void reason downloads against replies of the wrong shape: the stored
// reasons stay, and the log names what did not read.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "settings/void_reason/void_reason_provider.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Gives the provider replies it must not take over, and checks that the reason stored beforehand
// survives both in the returned list and in the box. One server and one client serve all rows,
// while each row gets its own directory, store and provider, so nothing carries over. The canned
// reply and the expected warning have to be in place before getMasterReasons() is called.
const QString kMasterReasons = QStringLiteral("/api/MasterReason/MasterReason");

}   // namespace

class TestVoidReasons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        ApiSettings settings;
        // All three endpoints lead to the one server, so the test does not depend on which of them
        // the provider asks.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("preferences.json")));
        QCoro::waitFor(AppPref::init());
    }

    void badRepliesKeepTheStoredReasons_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("logged");
        const QString prefix = QStringLiteral("Error fetching master reasons from API: ");
        // The tail of a reply that is sound apart from its flag: with "{\"success\":1" in front it
        // becomes a whole object. Its record has id 2, so it would stand out if it were taken over
        // in place of the stored one.
        const QByteArray data = ",\"data\":[{\"id\":2,\"reason_type\":\"New\"}]}";
        QTest::newRow("success a text") << "{\"success\":\"true\"" + data << prefix + "\"success\" is not a flag";
        // Even 1 is not read as true.
        QTest::newRow("success a number") << "{\"success\":1" + data << prefix + "\"success\" is not a flag";
        QTest::newRow("success a map") << "{\"success\":{}" + data << prefix + "\"success\" is not a flag";
        // Null and false are refusals, not malformed flags: the reasons stay as well, but no
        // warning is awaited.
        QTest::newRow("success null") << "{\"success\":null" + data << QString();
        QTest::newRow("success false") << "{\"success\":false" + data << QString();
        // The brackets are inside a text, so this is not an empty list, which could otherwise pass
        // for "no reasons".
        QTest::newRow("data a text") << QByteArray("{\"success\":true,\"data\":\"[]\"}")
                                     << prefix + "the reason types are not a list";
        QTest::newRow("id a map") << QByteArray("{\"success\":true,\"data\":[{\"id\":{},\"reason_type\":\"New\"}]}")
                                  << prefix + "\"id\" of a reason is not an integer";
    }

    void badRepliesKeepTheStoredReasons()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, logged);
        // Declared before the store, so the directory is removed only after the store is gone.
        QTemporaryDir boxes;
        localdb::LocalStore store;
        store.init(boxes.path());
        shop::registerReferenceAdapters(store.adapters());
        const QString box = QString::fromLatin1(shop::kMasterReasonBox);
        QVERIFY(store.openBox(box).ok());
        shop::OfflineMasterReasonDataModel kept;
        kept.id = 1;
        kept.reasonType = QStringLiteral("Kitchen");
        // Fills the box before the download, so there is something to lose.
        QVERIFY(store.box<shop::OfflineMasterReasonDataModel>(box).replaceAll({kept}).ok());

        m_server.reply("GET", kMasterReasons, CannedReply::json(reply));
        settings::VoidReasonProvider provider(*m_client, store);
        // Must come before the call. QtTest fails the test when an announced message never
        // arrives, so this checks the wording of the log as well as silencing it.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        const QList<shop::OfflineMasterReasonDataModel> reasons = QCoro::waitFor(provider.getMasterReasons());
        QCOMPARE(reasons, QList<shop::OfflineMasterReasonDataModel>{kept});
        // The box is compared apart from the result, since a right answer could be returned over a
        // box already overwritten.
        QCOMPARE(store.box<shop::OfflineMasterReasonDataModel>(box).values(),
                 QList<shop::OfflineMasterReasonDataModel>{kept});
    }

private:
    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<ApiClient> m_client;
};

// No widgets are involved; an event loop for the network is enough.
QTEST_GUILESS_MAIN(TestVoidReasons)
#include "tst_void_reasons.moc"
