// Adding, changing, switching and deleting the shop's void reasons: what is
// sent, what counts as saved, the duplicate rule, the offline gate and the
// form state the screens are bound to.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Reason = shop::OfflineShopVoidReasonDataModel;

namespace {

// Adding and editing live under MasterReason, switching and deleting under UserMaster. The tests
// count requests by these exact paths.
const QString kInsert = QStringLiteral("/api/MasterReason/InsertShopVoidReason");
const QString kUpdate = QStringLiteral("/api/MasterReason/UpdateShopVoidReason");
const QString kStatus = QStringLiteral("/api/UserMaster/UpdateShopVoidReasonStatus");
const QString kDelete = QStringLiteral("/api/UserMaster/DeleteShopVoidReason");
const QString kShopReasons = QStringLiteral("/api/TablorixWD/GetAllVoidReasonForShop");
// Must match the text of the failure toast letter for letter.
const QString kDuplicate = QStringLiteral("This reason with the same type already exists!");

// Stands in for the real internet check. Changing "online" has no effect by itself: a test must
// run checkNetwork() afterwards so that the connectivity provider takes up the new value.
class FakeChecker : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
};

// The shop id is fixed to 1001, the one init() stores in the preferences. "reasonId" is the type
// of the reason, not its own id.
Reason reason(int id, const QString &text, int status, int reasonId)
{
    Reason entry;
    entry.id = id;
    entry.shopId = 1001;
    entry.reason = text;
    entry.status = status;
    entry.reasonId = reasonId;
    return entry;
}

// The reply of the shop-reasons download, `data` a JSON text.
QByteArray shopReasonsReply(const QList<Reason> &reasons)
{
    // Begins as an explicit array, because a default JSON value is null and an empty list would
    // then be written as "null" and not "[]".
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Reason &entry : reasons)
        list.push_back({{"id", entry.id},
                        {"shop_id", entry.shopId},
                        {"reason", entry.reason.toStdString()},
                        {"status", entry.status},
                        {"reason_id", entry.reasonId}});
    // The list is encoded twice: "data" holds a string whose content is JSON, as in
    // {"data":"[{\"id\":1}]"}. A reader has to parse that string again.
    return QByteArray::fromStdString(nlohmann::ordered_json({{"data", list.dump()}}).dump());
}

// Picks the messages of one kind, so that a check for failure toasts is not disturbed by other
// toasts on show.
QList<QString> toastsOf(CustomToast::Kind kind)
{
    QList<QString> messages;
    for (const CustomToast::Shown &shown : CustomToast::shown()) {
        if (shown.kind == kind)
            messages.append(shown.message);
    }
    return messages;
}

}   // namespace

// Runs the void reason provider against a local HTTP server, a fake internet check and a box in a
// temporary directory. Each test starts with the same two reasons in the box and in the server's
// download reply. It then calls the provider and compares what was sent, what the provider holds
// and which toasts appeared.
class TestVoidReasonEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The duplicate message is compared as English text, so the texts are loaded first.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_server.start());
        ApiSettings settings;
        // All three endpoints lead to the same server, so the tests tell requests apart by path
        // alone and do not check which endpoint was used.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("preferences.json")));
        QCoro::waitFor(AppPref::init());
        auto checker = std::make_unique<FakeChecker>();
        // Keeps a plain pointer before ownership moves to the network service, so that tests can
        // still switch "online". It is valid as long as the service keeps this checker.
        m_checker = checker.get();
        NetworkService::setChecker(std::move(checker));
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
        // Set for each test and not once, because noStoredShopSendsAnEmptyShopId() empties it.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_checker->online = true;
        // A new provider with one check made, so the test begins with a known online state.
        m_connectivity = std::make_unique<ConnectivityProvider>();
        QCoro::waitFor(m_connectivity->checkNetwork());
        // A fresh directory for each test. The assignment deletes the previous one, whose store
        // cleanup() has already closed.
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        // The adapters tell the store how to handle the reason types, so they are registered
        // before the boxes are opened.
        shop::registerReferenceAdapters(m_store->adapters());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kShopVoidReasonBox)).ok());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kMasterReasonBox)).ok());
        // Reason 1 has type 1 and reason 2 has type 2. The duplicate rows and the ids used in the
        // tests below build on exactly this pair.
        m_stored = {reason(1, QStringLiteral("Customer changed their mind"), 1, 1),
                    reason(2, QStringLiteral("Dish burnt"), 1, 2)};
        QVERIFY(shop::replaceById(shopBox(), m_stored).ok());
        m_provider = std::make_unique<settings::VoidReasonProvider>(*m_client, *m_store, m_connectivity.get());
        // The default download equals the box, so a reload that a test did not prepare changes
        // nothing.
        m_server.reply("GET", kShopReasons, CannedReply::json(shopReasonsReply(m_stored)));
    }

    void cleanup()
    {
        // The provider was given a reference to the store, so it goes first. The store follows
        // before init() removes its directory.
        m_provider.reset();
        m_store.reset();
    }

    // The duplicate rule answers from the box: same type, any case, the
    // edited reason itself left out.
    void duplicateRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reasonId");
        QTest::addColumn<int>("excludeId");   // 0: none
        QTest::addColumn<bool>("duplicate");
        // The stored "Dish burnt" has id 2 and type 2, and the rows vary one thing at a time from
        // there.
        QTest::newRow("same text, same type") << "Dish burnt" << 2 << 0 << true;
        QTest::newRow("other case") << "DISH BURNT" << 2 << 0 << true;
        QTest::newRow("other type") << "Dish burnt" << 1 << 0 << false;
        // Leaving out id 2 removes the only match, so saving an edit without changing the text is
        // allowed.
        QTest::newRow("edit keeps its own text") << "Dish burnt" << 2 << 2 << false;
        // Here id 1 is left out, and the text still collides with reason 2.
        QTest::newRow("edit takes another's text") << "dish burnt" << 2 << 1 << true;
        QTest::newRow("new text") << "Dropped on the floor" << 2 << 0 << false;
    }

    void duplicateRule()
    {
        QFETCH(QString, text);
        QFETCH(int, reasonId);
        QFETCH(int, excludeId);
        QFETCH(bool, duplicate);
        // Zero can stand for "none" in the data because the stored ids start at 1.
        const std::optional<int> exclude = excludeId ? std::optional<int>(excludeId) : std::nullopt;
        QCOMPARE(m_provider->isReasonDuplicate(text, reasonId, exclude), duplicate);
    }

    void addSendsTheReasonAndReloads_data()
    {
        QTest::addColumn<QString>("text");
        // The signs &, =, + and # have a meaning in a URL. Sent unescaped, the & alone would end
        // the value after "Fish ".
        QTest::newRow("query signs") << QStringLiteral("Fish & chips = cold + late #2");
        // A typed "%41" is no escape of "A".
        QTest::newRow("percent escape") << QStringLiteral("Refund 50%41 off");
        // Mixes a percent sign that begins no valid escape with one that looks like an escape, so
        // the encoding cannot treat the two differently.
        QTest::newRow("percent signs") << QStringLiteral("100% wrong, 50%41 off");
    }

    // Adding sends its four values in order, each whole as a query value,
    // and a success reloads the list and empties the form.
    void addSendsTheReasonAndReloads()
    {
        QFETCH(QString, text);
        // Fills the form first, so that the checks at the end show it was really emptied.
        m_provider->setSelectedReasonId(2);
        m_provider->setReasonText(text);
        // The body is no JSON on purpose: whether the reason counts as saved must not depend on
        // reading the reply's content.
        m_server.reply("GET", kInsert, CannedReply::json("not json at all"));
        QList<Reason> after = m_stored;
        after.append(reason(3, text, 1, 2));
        // Set before the save, because the reload happens inside saveShopVoidReason() and is
        // finished when it returns.
        m_server.reply("GET", kShopReasons, CannedReply::json(shopReasonsReply(after)));

        const std::optional<bool> saved = QCoro::waitFor(m_provider->saveShopVoidReason(text, 2, false));
        // The result has three values: true for saved, false for failed, and empty for a refused
        // duplicate.
        QCOMPARE(saved, std::optional<bool>(true));
        const auto sent = m_server.requestsTo(kInsert);
        QCOMPARE(sent.size(), 1);
        const QList<std::pair<QString, QString>> expected = {{QStringLiteral("shop_id"), QStringLiteral("1001")},
                                                             {QStringLiteral("reason"), text},
                                                             {QStringLiteral("status"), QStringLiteral("1")},
                                                             {QStringLiteral("reason_id"), QStringLiteral("2")}};
        // Compares the full list, so a missing, extra or reordered parameter fails as well as a
        // badly escaped one.
        QCOMPARE(sent.first().query.queryItems(QUrl::FullyDecoded), expected);
        // The third reason can have come from the download alone, which proves the reload.
        QCOMPARE(m_provider->shopVoidReasons(), after);
        QVERIFY(!m_provider->isSaving());
        QVERIFY(!m_provider->isEditing());
        QCOMPARE(m_provider->reasonText(), QString());
        QCOMPARE(m_provider->selectedReasonId(), std::nullopt);
    }

    void editSendsTheEditedId()
    {
        // Text and type stay as stored. The save still has to go through, since the edited id 2 is
        // left out of the duplicate search.
        m_provider->setEditingMode(true, 2, QStringLiteral("Dish burnt"), 2);
        m_server.reply("GET", kUpdate, CannedReply::json("{}"));
        const std::optional<bool> saved =
            QCoro::waitFor(m_provider->saveShopVoidReason(QStringLiteral("Dish burnt"), 2, true));
        QCOMPARE(saved, std::optional<bool>(true));
        const auto sent = m_server.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 1);
        // An edit sends the id and no status, where adding sends a status and no id.
        const QList<std::pair<QString, QString>> expected = {{QStringLiteral("shop_id"), QStringLiteral("1001")},
                                                             {QStringLiteral("reason"), QStringLiteral("Dish burnt")},
                                                             {QStringLiteral("id"), QStringLiteral("2")},
                                                             {QStringLiteral("reason_id"), QStringLiteral("2")}};
        QCOMPARE(sent.first().query.queryItems(QUrl::FullyDecoded), expected);
        QVERIFY(!m_provider->isEditing());
        // Leaving the editing mode must also drop the id, or a later save could still refer to
        // reason 2.
        QCOMPARE(m_provider->editingId(), std::nullopt);
    }

    // What a save gives back when it does not save; the form keeps its
    // contents and the list is not reloaded.
    void failedSaves_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");   // of the reply; 0: never answers
        // Empty for the duplicate and false for the other failures. The two are reported
        // differently, as the toast check in failedSaves() shows.
        QTest::addColumn<std::optional<bool>>("saved");
        QTest::addColumn<int>("sentRequests");
        QTest::addColumn<QString>("logged");
        // The reply's status plays no part here, because nothing may be sent while offline.
        QTest::newRow("offline") << true << "New one" << 200 << std::optional<bool>(false) << 0 << QString();
        // Differs from the stored text in case alone and is stopped before a request is made.
        QTest::newRow("duplicate") << false << "dish BURNT" << 200 << std::optional<bool>() << 0 << QString();
        QTest::newRow("status 500") << false << "New one" << 500 << std::optional<bool>(false) << 1 << QString();
        // The request does reach the server, hence the count of 1, and the save ends by its
        // timeout with a logged message.
        QTest::newRow("no reply in time") << false << "New one" << 0 << std::optional<bool>(false) << 1
                                          << "Error inserting shop void reason: Error inserting shop void reason";
    }

    void failedSaves()
    {
        QFETCH(bool, offline);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(std::optional<bool>, saved);
        QFETCH(int, sentRequests);
        QFETCH(QString, logged);
        if (offline) {
            m_checker->online = false;
            QCoro::waitFor(m_connectivity->checkNetwork());
        }
        // Zero is no HTTP status, so the reply is built with 200 and then marked as never
        // answered.
        CannedReply canned = CannedReply::json("{}", status ? status : 200);
        canned.never = status == 0;
        m_server.reply("GET", kInsert, canned);
        // Short enough that the row without a reply does not hold up the run.
        m_provider->setTimeout(std::chrono::milliseconds(50));
        m_provider->setSelectedReasonId(2);
        m_provider->setReasonText(text);
        // Besides hiding the message, this demands it: Qt Test fails the test if the announced
        // message does not appear. It must be set before the save that logs it.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logged));

        QCOMPARE(QCoro::waitFor(m_provider->saveShopVoidReason(text, 2, false)), saved);
        QCOMPARE(m_server.requestsTo(kInsert).size(), sentRequests);
        // A save that did not succeed must not reload the list.
        QCOMPARE(m_server.requestsTo(kShopReasons).size(), 0);
        // The typed text and the chosen type stay, so that the user can try again without entering
        // them anew.
        QCOMPARE(m_provider->reasonText(), text);
        QCOMPARE(m_provider->selectedReasonId(), std::optional<int>(2));
        QVERIFY(!m_provider->isSaving());
        // Tests whether "saved" has a value, not whether it is true. A result of false therefore
        // expects no failure toast, and just the empty result of a duplicate expects one.
        QCOMPARE(toastsOf(CustomToast::Kind::Failure), saved ? QList<QString>() : QList<QString>{kDuplicate});
    }

    // A switch and a delete reload only after a success, and say nothing.
    void switchAndDelete_data()
    {
        // "reloads" is the expected number of downloads after the action: 1 for a success, 0 when
        // it was refused or never sent.
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("reloads");
        QTest::newRow("switch off") << false << 200 << false << 1;
        QTest::newRow("switch refused") << false << 500 << false << 0;
        QTest::newRow("switch offline") << false << 200 << true << 0;
        QTest::newRow("delete") << true << 200 << false << 1;
        QTest::newRow("delete refused") << true << 404 << false << 0;
    }

    void switchAndDelete()
    {
        QFETCH(bool, deleting);
        QFETCH(int, status);
        QFETCH(bool, offline);
        QFETCH(int, reloads);
        if (offline) {
            m_checker->online = false;
            QCoro::waitFor(m_connectivity->checkNetwork());
        }
        const QString path = deleting ? kDelete : kStatus;
        m_server.reply("GET", path, CannedReply::json("{}", status));
        // What the server would hold after a success: the list without reason 1, or with reason 1
        // switched to status 0.
        QList<Reason> after = m_stored;
        if (deleting)
            after.removeAt(0);
        else
            after[0].status = 0;
        // Loads the list first, so that a refused action can be shown to leave it alone. In the
        // offline row this comes from the stored copy.
        QCoro::waitFor(m_provider->fetchShopVoidReasons());
        QCOMPARE(m_provider->shopVoidReasons(), m_stored);
        // Forgets the first download, as otherwise it would be counted among the reloads below.
        m_server.clearRequests();
        // The download now gives the changed list, so the provider can only show it if it really
        // asked again.
        m_server.reply("GET", kShopReasons, CannedReply::json(shopReasonsReply(after)));

        if (deleting)
            QCoro::waitFor(m_provider->deleteShopVoidReason(1));
        else
            QCoro::waitFor(m_provider->updateShopVoidReasonStatus(1, 0));
        const auto sent = m_server.requestsTo(path);
        QCOMPARE(sent.size(), offline ? 0 : 1);
        if (!offline) {
            QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("id")), QStringLiteral("1"));
            if (!deleting)
                QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("status")), QStringLiteral("0"));
        }
        QCOMPARE(m_server.requestsTo(kShopReasons).size(), reloads);
        // After a refusal or offline the old list must stay: the provider may not apply the change
        // on its own before the server agreed.
        QCOMPARE(m_provider->shopVoidReasons(), reloads ? after : m_stored);
        QVERIFY(CustomToast::shown().isEmpty());
    }

    // Without a stored shop the requests carry an empty shop_id.
    void noStoredShopSendsAnEmptyShopId()
    {
        QCoro::waitFor(AppPref::setShopId(QString()));
        m_server.reply("GET", kStatus, CannedReply::json("{}"));
        // Calls the sending step directly, which returns whether the request succeeded.
        QVERIFY(QCoro::waitFor(m_provider->sendShopVoidReasonStatus(1, 1)));
        const auto sent = m_server.requestsTo(kStatus);
        QCOMPARE(sent.size(), 1);
        // Needed besides the comparison below, because queryItemValue() gives an empty string for
        // a missing parameter too.
        QVERIFY(sent.first().query.hasQueryItem(QStringLiteral("shop_id")));
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("shop_id")), QString());
    }

    // Offline, the downloads send nothing and give the stored copies.
    void offlineFetchShowsTheStoredCopy()
    {
        m_checker->online = false;
        QCoro::waitFor(m_connectivity->checkNetwork());
        QCoro::waitFor(m_provider->fetchReasons());
        // Looks at all requests and not at one path, so no download of any kind may have gone out.
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(m_provider->shopVoidReasons(), m_stored);
        // init() opens this box without filling it, so the stored copy is an empty list.
        QVERIFY(m_provider->masterReasons().isEmpty());
    }

    void editingModeFillsAndEmptiesTheForm()
    {
        shop::OfflineMasterReasonDataModel kitchen;
        kitchen.id = 2;
        kitchen.reasonType = QStringLiteral("Kitchen");
        // Written straight into the box, to be picked up by the offline fetch below.
        QVERIFY(m_store->box<shop::OfflineMasterReasonDataModel>(QString::fromLatin1(shop::kMasterReasonBox))
                    .replaceAll({kitchen})
                    .ok());
        // Going offline makes fetchReasons() read the boxes, so no reply for the master reasons
        // has to be prepared.
        m_checker->online = false;
        QCoro::waitFor(m_connectivity->checkNetwork());
        QCoro::waitFor(m_provider->fetchReasons());
        QCOMPARE(m_provider->reasonTypeName(2), QStringLiteral("Kitchen"));
        // An unknown type gives an empty name and no error.
        QCOMPARE(m_provider->reasonTypeName(9), QString());

        // Two edits in a row without leaving the mode between them: the second must replace all
        // the values of the first.
        m_provider->setEditingMode(true, 1, QStringLiteral("Customer changed their mind"), 1);
        m_provider->setEditingMode(true, 2, QStringLiteral("Dish burnt"), 2);
        QVERIFY(m_provider->isEditing());
        QCOMPARE(m_provider->editingId(), std::optional<int>(2));
        QCOMPARE(m_provider->reasonText(), QStringLiteral("Dish burnt"));
        QCOMPARE(m_provider->selectedReasonId(), std::optional<int>(2));
        // Switching off needs no further arguments and empties id, text and type together.
        m_provider->setEditingMode(false);
        QVERIFY(!m_provider->isEditing());
        QCOMPARE(m_provider->editingId(), std::nullopt);
        QCOMPARE(m_provider->reasonText(), QString());
        QCOMPARE(m_provider->selectedReasonId(), std::nullopt);
    }

private:
    // Asks the store again on each call, as init() puts a new store in place for every test and a
    // kept box would belong to the old one.
    localdb::TypedBox<Reason> shopBox() { return m_store->box<Reason>(QString::fromLatin1(shop::kShopVoidReasonBox)); }

    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    // Not owned: the checker belongs to the network service.
    FakeChecker *m_checker = nullptr;
    std::unique_ptr<ConnectivityProvider> m_connectivity;
    // Declared before the store, so that at the end the store is destroyed first and its directory
    // after it.
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<settings::VoidReasonProvider> m_provider;
    // The reasons as init() put them into the box and the download reply; tests copy this list to
    // build the expected result.
    QList<Reason> m_stored;
};

QTEST_MAIN(TestVoidReasonEditing)
#include "tst_void_reason_editing.moc"
