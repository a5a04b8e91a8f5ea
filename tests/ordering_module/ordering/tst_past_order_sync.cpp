// Uploading settled orders the back end has not received: the single upload
// after a settlement, the bulk sync with its verification slices and upload
// workers, a back end that is down during the settlement, and the past board.

#include "core/utils/app_clock.h"
#include "lifecycle_fixture.h"
#include "support/stand_in.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/service/order_service.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>

using ordering::OrderFailure;
using ordering::OrderResult;
using ordertest::LifecycleFixture;
using ordertest::toastTexts;
using testsupport::CannedReply;

namespace {

// A back end scripted per order id: 'S' holds the same copy, 'D' a differing
// copy, 'N' reports it not found, 'X' names it in neither list. Records the
// verification slices and the uploads, and how many uploads ran at once.
class ScriptedRepository : public ordering::OrderRepository {
public:
    using OrderRepository::OrderRepository;

    // Outcomes are tried in a fixed order: a scripted failure, then a refusal, then a late answer,
    // and only then the letter scripted for the order. An earlier one hides the later ones for
    // that attempt, so a refused upload uses up neither its late answer nor its letter.
    QCoro::Task<OrderResult<ordering::Done>> syncPosOrder(orders::PastOrderModel pastOrder) override
    {
        // Counted before the first suspension, so uploads that overlap at the sleep below are seen
        // together. With three workers inside at once the high-water mark becomes 3, whatever
        // order they finish in.
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        // Lets the other workers start before this upload ends.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        --inFlight;
        // Appended before the outcome is decided, so the list holds attempts, failed ones
        // included, and not just stored orders.
        uploaded.append(pastOrder.posOrderId);
        if (uploadFailure)
            co_return *uploadFailure;
        // The countdown belongs to the repository and not to an order: with 2 set, the first two
        // attempts fail, even if both are for the same id.
        if (refusedUploads > 0) {
            --refusedUploads;
            co_return OrderFailure{OrderFailure::Kind::NoConnection, QStringLiteral("cable out")};
        }
        // Stored on the back end, its answer lost to the time-out.
        if (lateAnswers.remove(pastOrder.posOrderId)) {
            // remove() is true once per id, so the time-out happens a single time. Switching the
            // letter to 'S' makes a later lookup find the order, while the local copy stays
            // unsynced because this path never marks it.
            server.insert(pastOrder.posOrderId, QLatin1Char('S'));
            co_return OrderFailure{OrderFailure::Kind::Timeout, QStringLiteral("late")};
        }
        // An id that was never scripted gives a null QChar and lands here too. 'X' is also refused
        // as existing although the lookup does not name it, which is how the "copy absent" case
        // arises.
        if (server.value(pastOrder.posOrderId) != QLatin1Char('N'))
            co_return OrderFailure{OrderFailure::Kind::AlreadyExists,
                                   QString::fromLatin1(OrderFailure::kAlreadyExistsText)};
        // A successful upload marks the local copy itself, and the tests read that flag from the
        // store. The letter stays 'N', so a second upload of the same order would be accepted and
        // show up as a duplicate in the recorded list instead of being hidden behind
        // AlreadyExists.
        if (const localdb::Status marked = local().updatePastOrderSyncStatus(pastOrder.posOrderId); !marked)
            co_return OrderFailure{OrderFailure::Kind::Store, marked.error()};
        co_return ordering::Done{};
    }

    QCoro::Task<OrderResult<ordering::PosOrdersLookup>> getPosOrdersByIds(QStringList ids) override
    {
        // Recorded before the scripted failure, so a verification that fails still shows the size
        // of the slice it was asked for.
        slices.append(int(ids.size()));
        if (verifyFailure)
            co_return *verifyFailure;
        ordering::PosOrdersLookup lookup;
        for (const QString &id : ids) {
            const QChar kind = server.value(id);
            const std::optional<orders::PastOrderModel> stored = local().getPastOrderById(id);
            if (kind == QLatin1Char('N')) {
                lookup.notFound.insert(id);
            } else if ((kind == QLatin1Char('S') || kind == QLatin1Char('D')) && stored) {
                // The server's copy is made from the locally stored order, so 'S' matches it by
                // construction. 'D' changes one amount only, which has to be enough for the two to
                // count as different.
                jsonutil::Json copy = stored->orderObject.toJson();
                if (kind == QLatin1Char('D'))
                    copy["total_amount"] = 1.5;
                lookup.found.insert(id, copy);
            }
        }
        co_return lookup;
    }

    // Script letters by posOrderId. An upload that answers late rewrites its entry, so the script
    // can change during a test.
    QHash<QString, QChar> server;
    // While set, this is the answer to every lookup, whatever the letters say.
    std::optional<OrderFailure> verifyFailure;
    std::optional<OrderFailure> uploadFailure;
    int refusedUploads = 0;
    QSet<QString> lateAnswers;
    QList<int> slices;
    // Upload attempts in the order they came back from the suspension; a retried order appears
    // once per attempt.
    QStringList uploaded;
    int inFlight = 0;
    int maxInFlight = 0;
};

// Builds an order under one id for all its id fields. Tests rely on the fixed values: shop 77
// decides which orders the past board shows, and the subtotal of 40 is what the unsent amount adds
// up.
orders::PastOrderModel unsyncedOrder(const QString &id, const QDateTime &when)
{
    orders::PastOrderModel past;
    past.posOrderId = id;
    past.orderId = id;
    past.isSync = false;
    past.transDate = when;
    past.orderObject.orderId = id;
    past.orderObject.posOrderId = id;
    past.orderObject.shopId = QStringLiteral("77");
    past.orderObject.deliveryMethod = QStringLiteral("Take Away");
    past.orderObject.deliveryMethodId = 1;
    past.orderObject.deliveryDatetime = QStringLiteral("20 May 2026 12:00 PM");
    past.orderObject.subtotalAmount = 40;
    return past;
}

}   // namespace

// Two kinds of back end are used here. Tests of upload decisions run on ScriptedRepository, which
// skips the network for uploads and lookups; tests of whole settlements and of past order actions
// go through ApiClient to a local HTTP server or a closed address. init() renews the preferences,
// store and client each time, so the rows of a data-driven test can reuse ids such as T3-001.
class TestPastOrderSync : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bulkSync_data();
    void bulkSync();
    void singleUploadOfKnownOrder_data();
    void singleUploadOfKnownOrder();
    void backEndDownDuringSettleThenBack();
    void singleAndBulkUploadOnce();
    void unsentSalesUploadByThemselves();
    void stubCopyOfUploadedOrderMatches();
    void searchAndOverlappingRefreshes();
    void pastOrderActions_data();
    void pastOrderActions();

private:
    // The repository must stay declared before the order parts: they are given its address, and
    // members are destroyed in reverse order, so they are gone before it is.
    struct Scripted {
        // The repository works on the fixture's own order store, so what an upload marks as synced
        // is what the test later reads through m_store. The store and client must outlive this
        // object, which holds because only init() replaces them.
        explicit Scripted(ordertest::OrderStoreFixture &store, ApiClient &client)
            : repository(&client, &store.orders(), nullptr,
                         store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)),
              orders(&repository)
        {
        }
        ScriptedRepository repository;
        testsupport::OrderStoreParts orders;
    };
    // Stores one unsynced order per letter of `pattern`, scripted by it.
    void storeOrders(Scripted &s, const QString &pattern);

    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<ordertest::OrderStoreFixture> m_store;
    std::unique_ptr<ApiClient> m_client;
    QWidget m_window;
};

void TestPastOrderSync::initTestCase()
{
    // Toasts are compared with full English sentences, so the texts have to be loaded before any
    // test runs.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.show();
    // The window is a member, so the host given to the toasts lives through all tests.
    CustomToast::setHost(&m_window);
}

void TestPastOrderSync::init()
{
    // Must come before the device id is written, so that the id goes into the new preferences. The
    // returned directory is kept in a member because QTemporaryDir deletes its folder when
    // destroyed.
    m_prefs = ordertest::freshPrefs();
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3"))));
    m_server.clearRequests();
    m_store = std::make_unique<ordertest::OrderStoreFixture>();
    // The conflict reports go nowhere.
    m_client = std::make_unique<ApiClient>(ordertest::settingsFor(testsupport::FakeHttpServer::closedBaseUrl()));
}

void TestPastOrderSync::cleanup()
{
    // Some tests compare the complete list of toasts, so one left open here would make the next
    // test or row fail.
    CustomToast::closeAll();
}

void TestPastOrderSync::storeOrders(Scripted &s, const QString &pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Numbered from 1 and padded to three digits: index 0 gives T3-001 and index 119 gives
        // T3-120.
        const QString id = QStringLiteral("T3-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // Each order is one second older than the one before, so no two share a time and T3-001 is
        // the newest.
        QVERIFY(m_store->orders().insertIntoPastOrder(id, unsyncedOrder(id, m_store->now.addSecs(-i))));
        s.repository.server.insert(id, pattern.at(i));
    }
}

void TestPastOrderSync::bulkSync_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("verifyFailure");   // -1 none, else an OrderFailure::Kind
    QTest::addColumn<QList<int>>("slices");
    QTest::addColumn<int>("uploads");
    // Over these rows the expected value is the smaller of the upload count and 3: one upload uses
    // one worker, two use two, and 7 or 120 use three.
    QTest::addColumn<int>("maxAtOnce");
    QTest::addColumn<int>("leftUnsynced");
    QTest::addColumn<QString>("toast");

    const int none = -1;
    QTest::newRow("120 orders, slices of 50") << QString(120, QLatin1Char('N')) << none << QList<int>{50, 50, 20} << 120
                                              << 3 << 0 << "All 120 orders synced successfully!";
    QTest::newRow("2 uploads, 2 workers")
        << "NN" << none << QList<int>{2} << 2 << 2 << 0 << "All 2 orders synced successfully!";
    QTest::newRow("7 uploads, 3 workers")
        << "NNNNNNN" << none << QList<int>{7} << 7 << 3 << 0 << "All 7 orders synced successfully!";
    // S is marked without an upload and N is uploaded, which makes 2 synced; D is the one that
    // differs and X the one that failed. D and X stay unsynced, so 1 upload and 2 left.
    QTest::newRow("same copy marked, differing left, unknown failed")
        << "SDNX" << none << QList<int>{4} << 1 << 1 << 2
        << "2 synced, 1 differ from server copy (not synced), 1 failed.";
    // An order the server names in neither list is not treated as missing: it is counted as failed
    // and not uploaded, since a blind upload could send it twice.
    QTest::newRow("none found anywhere") << "XX" << none << QList<int>{2} << 0 << 0 << 2
                                         << "Failed to sync 2 order(s).";
    QTest::newRow("time-out while verifying uploads nothing")
        << "NNN" << int(OrderFailure::Kind::Timeout) << QList<int>{3} << 0 << 0 << 3
        << "Could not verify orders with server. Synced 0 of 3.";
    // Uploads nothing, like the other failed verifications, but a lost connection has its own
    // wording.
    QTest::newRow("no connection while verifying") << "NNN" << int(OrderFailure::Kind::NoConnection) << QList<int>{3}
                                                   << 0 << 0 << 3 << "No Internet Connection. Synced 0 of 3.";
    QTest::newRow("bad verify reply") << "NN" << int(OrderFailure::Kind::Failed) << QList<int>{2} << 0 << 0 << 2
                                      << "Could not verify orders with server. Synced 0 of 2.";
}

void TestPastOrderSync::bulkSync()
{
    QFETCH(QString, pattern);
    QFETCH(int, verifyFailure);
    QFETCH(QList<int>, slices);
    QFETCH(int, uploads);
    QFETCH(int, maxAtOnce);
    QFETCH(int, leftUnsynced);
    QFETCH(QString, toast);
    Scripted s(*m_store, *m_client);
    storeOrders(s, pattern);
    // The column holds -1 or the number of a Kind, so the cast is made only for values from 0 up.
    if (verifyFailure >= 0)
        s.repository.verifyFailure = OrderFailure{OrderFailure::Kind(verifyFailure), QStringLiteral("verify")};
    int lastDone = 0;
    bool countsGrow = true;
    // The progress count may stand still between signals but must not fall, even with several
    // workers finishing in turn. One step back leaves countsGrow false for good.
    connect(&s.orders.uploads, &ordering::PastOrderSync::changed, this, [&] {
        countsGrow = countsGrow && s.orders.uploads.syncDoneCount() >= lastDone;
        lastDone = s.orders.uploads.syncDoneCount();
    });

    QCoro::waitFor(s.orders.uploads.syncAllUnsyncedOrders());
    QCOMPARE(s.repository.slices, slices);
    QCOMPARE(s.repository.uploaded.size(), qsizetype(uploads));
    // Each order is claimed once.
    QCOMPARE(QSet<QString>(s.repository.uploaded.begin(), s.repository.uploaded.end()).size(), qsizetype(uploads));
    QCOMPARE(s.repository.maxInFlight, maxAtOnce);
    // Read from the store and not from the sync object, so it shows what a later sync would still
    // pick up.
    QCOMPARE(m_store->orders().getUnsyncedPastOrders().size(), qsizetype(leftUnsynced));
    QCOMPARE(toastTexts().last(), toast);
    // The total covers every unsynced order and not just the uploads: for "SDNX" it is 4 although
    // one order is sent.
    QCOMPARE(s.orders.uploads.syncTotalCount(), int(pattern.size()));
    QVERIFY(countsGrow);
    // The running flag and the claimed ids must be released on every path, failed verification
    // included, or later syncs would find the orders still taken.
    QVERIFY(!s.orders.uploads.isSyncingAll());
    QVERIFY(s.orders.uploads.syncingOrderIds().isEmpty());
}

// Each letter here makes the upload answer AlreadyExists, so the result depends on the lookup that
// follows. Only an equal copy marks the order as synced; a copy that cannot be found is reported
// just like a differing one.
void TestPastOrderSync::singleUploadOfKnownOrder_data()
{
    QTest::addColumn<QChar>("serverCopy");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QString>("toast");
    QTest::newRow("same copy") << QChar('S') << true << "Order synced successfully!";
    QTest::newRow("differing copy") << QChar('D') << false
                                    << "Order T3-001 on server differs from this order. Not synced.";
    QTest::newRow("copy absent") << QChar('X') << false
                                 << "Order T3-001 on server differs from this order. Not synced.";
}

void TestPastOrderSync::singleUploadOfKnownOrder()
{
    QFETCH(QChar, serverCopy);
    QFETCH(bool, synced);
    QFETCH(QString, toast);
    Scripted s(*m_store, *m_client);
    storeOrders(s, QString(serverCopy));
    const orders::PastOrderModel order = *m_store->orders().getPastOrderById(QStringLiteral("T3-001"));

    QCoro::waitFor(s.orders.uploads.syncPosOrder(order));
    QCOMPARE(m_store->orders().getPastOrderById(QStringLiteral("T3-001"))->isSync, synced);
    // Compares the whole list: the user sees one final message, and the AlreadyExists answer in
    // between raises no toast of its own.
    QCOMPARE(toastTexts(), QStringList{toast});
    QVERIFY(!s.orders.uploads.isUploading());
    QVERIFY(s.orders.uploads.syncingOrderIds().isEmpty());
}

void TestPastOrderSync::backEndDownDuringSettleThenBack()
{
    const QString sync = QStringLiteral("/api/TablorixWD/SyncPosOrder");
    // Scripted at once, but out of reach at first: the fixture below starts with a closed address
    // and is pointed at this server only after the settlement.
    m_server.reply("POST", sync, CannedReply::json("{\"message\":\"Your order is being placed!\"}"));
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    QVERIFY(f.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(3, ordertest::paymentMethod(3, "Cash")));
    QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    f.cart.addToCart(ordertest::item(1, 25));
    // The settlement has to succeed with no back end, because the sale is stored locally and its
    // upload runs separately.
    const auto settled = QCoro::waitFor(ordering::OrderService::settleWithDefaultCash(f.cart, &f.network, f.orders));
    QVERIFY(settled);
    const QString id = settled->orderId;
    // The settlement's upload fails after it, and leaves the order unsynced.
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("No Internet Connection. Please check your network.")));
    QVERIFY(!f.store.orders().getPastOrderById(id)->isSync);

    // The same client gets the new address, so the order parts built on it reach the server
    // without being rebuilt.
    f.client.setSettings(ordertest::settingsFor(m_server.baseUrl()));
    // Can only be scripted now, since the reply has to name the id the settlement produced.
    // Listing it under not_found is what lets the bulk sync upload it.
    m_server.reply("POST", QStringLiteral("/api/PosOrder/GetPosOrdersByIds"),
                   CannedReply::json("{\"message\":\"success\",\"data\":[],\"not_found\":[\"" + id.toUtf8() + "\"]}"));
    QCoro::waitFor(f.orders.uploads.syncAllUnsyncedOrders());
    QVERIFY(f.store.orders().getPastOrderById(id)->isSync);
    QCOMPARE(toastTexts().last(), QStringLiteral("All 1 orders synced successfully!"));

    // Neither a second bulk sync nor the settlement's own upload sends it again.
    QCoro::waitFor(f.orders.uploads.syncAllUnsyncedOrders());
    QCOMPARE(toastTexts().last(), QStringLiteral("No unsynced orders to sync."));
    // Passes the stored copy, which is now marked as synced, so the single upload has to end
    // without a request.
    QCoro::waitFor(f.orders.uploads.syncPosOrder(*f.store.orders().getPastOrderById(id)));
    // The attempt made during the settlement went to the closed address and is not counted here,
    // so the one request is the bulk sync's.
    QCOMPARE(m_server.requestsTo(sync).size(), qsizetype(1));
    const auto body = nlohmann::ordered_json::parse(m_server.requestsTo(sync).first().body.toStdString());
    QVERIFY(body.dump().find(id.toStdString()) != std::string::npos);
}

void TestPastOrderSync::singleAndBulkUploadOnce()
{
    Scripted s(*m_store, *m_client);
    storeOrders(s, QStringLiteral("N"));
    const orders::PastOrderModel order = *m_store->orders().getPastOrderById(QStringLiteral("T3-001"));
    // The settlement's upload is under way when the bulk sync starts.
    QCoro::Task<> single = s.orders.uploads.syncPosOrder(order);
    // The single upload is suspended inside the repository at this point, with the order still
    // unsynced in the store. Only its claim on the id can keep the bulk sync from sending it as
    // well.
    QCoro::waitFor(s.orders.uploads.syncAllUnsyncedOrders());
    // The task must be finished before the function ends, because it uses the repository and the
    // order parts held in s.
    QCoro::waitFor(std::move(single));
    QCOMPARE(s.repository.uploaded, QStringList{"T3-001"});
    QVERIFY(m_store->orders().getUnsyncedPastOrders().isEmpty());
}

// A failed upload is tried again by itself, at growing intervals; one whose
// answer came after its time-out is asked for, and never sent twice.
void TestPastOrderSync::unsentSalesUploadByThemselves()
{
    // The same shop as in the orders from unsyncedOrder.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("77"))));
    // The intervals are static and shared by the whole process. The destructor puts them back even
    // when a failed check returns early, and because this is declared before s, that happens after
    // the retrying object is gone.
    struct Intervals {
        std::chrono::milliseconds first = ordering::PastOrderSync::firstRetry;
        std::chrono::milliseconds last = ordering::PastOrderSync::lastRetry;
        ~Intervals()
        {
            ordering::PastOrderSync::firstRetry = first;
            ordering::PastOrderSync::lastRetry = last;
        }
    } restore;
    // Waits of 10 to 40 ms let several rounds run well inside the time limit below.
    ordering::PastOrderSync::firstRetry = std::chrono::milliseconds(10);
    ordering::PastOrderSync::lastRetry = std::chrono::milliseconds(40);

    Scripted s(*m_store, *m_client);
    storeOrders(s, QStringLiteral("NNN"));
    s.repository.lateAnswers = {QStringLiteral("T3-002")};
    s.repository.refusedUploads = 2;
    // Peaks are kept because both values are back at zero by the time the test can look at them.
    int shownMost = 0;
    double amountMost = 0;
    connect(&s.orders.uploads, &ordering::PastOrderSync::changed, this, [&] {
        shownMost = std::max(shownMost, s.orders.uploads.unsentCount());
        amountMost = std::max(amountMost, s.orders.uploads.unsentAmount());
    });
    s.orders.uploads.startRetrying();

    // startRetrying() does not wait for the rounds, so this check keeps the event loop turning
    // until they have emptied the list.
    QTRY_VERIFY_WITH_TIMEOUT(m_store->orders().getUnsyncedPastOrders().isEmpty(), 10000);
    QTRY_COMPARE(s.orders.uploads.unsentCount(), 0);
    QCOMPARE(shownMost, 3);
    // Three orders of 40 each were waiting at the peak.
    QCOMPARE(amountMost, 120.0);
    // Two refused rounds, then one upload each: the late one was looked up,
    // not sent again.
    QCOMPARE(s.repository.uploaded, (QStringList{"T3-001", "T3-001", "T3-001", "T3-002", "T3-003"}));
    // One lookup of one id: only the order that timed out is asked for. The refused uploads had no
    // connection and are simply sent again.
    QCOMPARE(s.repository.slices, QList<int>{1});

    // Nothing waits: no round uploads anything more.
    const qsizetype uploads = s.repository.uploaded.size();
    // More than twice the longest interval of 40 ms, so a round that was still scheduled would
    // have run by now.
    QTest::qWait(100);
    QCOMPARE(s.repository.uploaded.size(), uploads);
}

void TestPastOrderSync::stubCopyOfUploadedOrderMatches()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    LifecycleFixture f(standIn.url());
    QVERIFY(f.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(3, ordertest::paymentMethod(3, "Cash")));
    QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    f.cart.addToCart(ordertest::item(1, 25, "VAT", 5));
    f.cart.addToCart(ordertest::item(2, 10));
    const auto settled = QCoro::waitFor(ordering::OrderService::settleWithDefaultCash(f.cart, &f.network, f.orders));
    QVERIFY(settled);
    const QString id = settled->orderId;
    // The settlement returns before its upload has ended, so the flag is polled and not read once.
    QTRY_VERIFY(f.store.orders().getPastOrderById(id)->isSync);

    // A copy left unsynced here (the reply was lost) is found on the back end
    // by the bulk sync and by a single upload alike.
    const auto unsync = [&] {
        // Writes the stored order back under its own id with only the flag cleared, so the content
        // still equals what the back end received.
        QVERIFY(f.store.orders().insertIntoPastOrder(id, f.store.orders().getPastOrderById(id)->copyWith(false)));
    };
    unsync();
    QCoro::waitFor(f.orders.uploads.syncAllUnsyncedOrders());
    QVERIFY(f.store.orders().getPastOrderById(id)->isSync);
    QCOMPARE(toastTexts().last(), QStringLiteral("All 1 orders synced successfully!"));
    // Needed again because the bulk sync has just marked the order; without it the single upload
    // would have nothing to do.
    unsync();
    QCoro::waitFor(f.orders.uploads.syncPosOrder(*f.store.orders().getPastOrderById(id)));
    QVERIFY(f.store.orders().getPastOrderById(id)->isSync);
    QCOMPARE(toastTexts().last(), QStringLiteral("Order synced successfully!"));
}

void TestPastOrderSync::searchAndOverlappingRefreshes()
{
    // The back end has no past orders, so every row on the board comes from the local store.
    m_server.reply("GET", QStringLiteral("/api/TablorixWD/GetPosPastOrder"), CannedReply::json("{\"data\":[]}"));
    m_client->setSettings(ordertest::settingsFor(m_server.baseUrl()));
    Scripted s(*m_store, *m_client);
    // Noon, so that the minutes before it are the same day.
    const QDateTime today(appclock::today(), QTime(12, 0));
    // Searching "ab" must ignore case and look at more than the id: this order matches by its id,
    // the next by the user name Abel, and T3-003 by neither. T3-AB9 would match too, but belongs
    // to shop 99.
    orders::PastOrderModel mine = unsyncedOrder(QStringLiteral("T3-XAB1"), today);
    orders::PastOrderModel named = unsyncedOrder(QStringLiteral("T3-002"), today.addSecs(-60));
    named.orderObject.userName = QStringLiteral("Abel");
    orders::PastOrderModel other = unsyncedOrder(QStringLiteral("T3-003"), today.addSecs(-120));
    orders::PastOrderModel foreign = unsyncedOrder(QStringLiteral("T3-AB9"), today.addSecs(-180));
    foreign.orderObject.shopId = QStringLiteral("99");
    for (const orders::PastOrderModel &order : {mine, named, other, foreign})
        QVERIFY(m_store->orders().insertIntoPastOrder(order.posOrderId, order));

    // Neither refresh is awaited yet, so the second starts while the first is under way. The later
    // date has to win: yesterday has no orders, so a count of 3 shows that the first answer did
    // not replace today's.
    QCoro::Task<> first = s.orders.past.updateSelectedDate(today.addDays(-1));
    QCoro::Task<> second = s.orders.past.updateSelectedDate(today);
    QVERIFY(s.orders.past.isPastOrdersLoading());
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QVERIFY(!s.orders.past.isPastOrdersLoading());
    // Each refresh takes a new number, which tells an outdated answer from the current one.
    QCOMPARE(s.orders.past.pastOrdersRequestId(), 2);
    QCOMPARE(s.orders.past.getPastOrderCount(), 3);   // the other shop's is not shown

    s.orders.past.searchPastOrders(QStringLiteral("ab"));
    QStringList found;
    for (const orders::PastOrderModel &order : s.orders.past.filteredPastOrders())
        found.append(order.posOrderId);
    // Newest first, as the orders are one minute apart.
    QCOMPARE(found, (QStringList{"T3-XAB1", "T3-002"}));
    // The search narrows the filtered list only; the count still covers the whole day.
    QCOMPARE(s.orders.past.getPastOrderCount(), 3);
}

void TestPastOrderSync::pastOrderActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");   // 0: no server at all
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("stored");   // the local copy afterwards: its status, or "gone"

    QTest::newRow("refund") << "refund" << 200 << QByteArray(R"({"success":true,"message":"ok"})")
                            << "Order refunded successfully."
                            << "Refunded";
    QTest::newRow("refund offline") << "refund" << 0 << QByteArray() << "No Internet Connection."
                                    << "";
    // A refusal arrives with HTTP status 200, so the success field decides. The server's reason is
    // shown without its "Exception: " prefix.
    QTest::newRow("refund refused") << "refund" << 200
                                    << QByteArray(R"({"success":false,"message":"Exception: Too late"})") << "Too late"
                                    << "";
    QTest::newRow("void") << "void" << 200 << QByteArray(R"({"message":"ok"})") << "Order voided successfully."
                          << "gone";
    // A void is judged by its message, as these replies have no success field. The toast is a
    // fixed text and does not repeat the server's "Fail".
    QTest::newRow("void refused") << "void" << 200 << QByteArray(R"({"message":"Fail"})") << "Failed to void order."
                                  << "";
    QTest::newRow("payment") << "payment" << 200 << QByteArray(R"({"success":true})") << "Payment method updated."
                             << "";
    QTest::newRow("payment server error") << "payment" << 500 << QByteArray("{}") << "Failed to update payment method."
                                          << "";
}

void TestPastOrderSync::pastOrderActions()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    QFETCH(QString, stored);
    // All three paths get the row's reply, though the chosen action needs only its own; this keeps
    // the table free of a path column.
    for (const char *path : {"/api/TablorixWD/OrderRefund", "/api/TablorixWD/OrderVoid"})
        m_server.reply("GET", QString::fromLatin1(path), CannedReply::json(reply, status));
    m_server.reply("POST", QStringLiteral("/api/UserMaster/UpdateFoodOrderPosObject"),
                   CannedReply::json(reply, status));
    // Status 0 sends the client to a closed address, so the replies scripted above are never
    // reached in that row.
    m_client->setSettings(
        ordertest::settingsFor(status ? m_server.baseUrl() : testsupport::FakeHttpServer::closedBaseUrl()));
    Scripted s(*m_store, *m_client);
    const QString id = QStringLiteral("T3-001");
    // Dated now, so that the order falls on the day counted on the board at the end.
    const orders::PastOrderModel order = unsyncedOrder(id, appclock::now());
    QVERIFY(m_store->orders().insertIntoPastOrder(id, order));
    // Paid and still cooking: the take-away is on the boards too.
    orders::ActiveOrderModel cooking;
    // The active order shares the past order's id, which is how ending the sale can find it and
    // take it off the boards.
    cooking.orderId = id;
    cooking.shopId = QStringLiteral("77");
    cooking.isOrderSettled = true;
    cooking.orderDetails.deliveryMethodId = 1;
    cooking.kotList = {orders::OrderKotModel{}};
    QVERIFY(m_store->orders().saveActiveOrder(cooking));

    if (action == QLatin1String("refund")) {
        QCoro::waitFor(s.orders.past.refundPastOrder(QStringLiteral("9001"), id, QStringLiteral("cold")));
    } else if (action == QLatin1String("void")) {
        QCoro::waitFor(s.orders.past.voidPastOrder(QStringLiteral("9001"), id));
    } else {
        // Held without waiting, so the busy flag can be checked while the request is still open.
        // The flag goes by the first id, 9001, and not by the local order id.
        QCoro::Task<> changing =
            s.orders.past.updatePaymentMethod(order, QStringLiteral("9001"), id, QStringLiteral("Card"), 3);
        QVERIFY(s.orders.past.isUpdatingPaymentMethod(QStringLiteral("9001")));
        QCoro::waitFor(std::move(changing));
    }
    QCOMPARE(toastTexts(), QStringList{toast});
    const std::optional<orders::PastOrderModel> after = m_store->orders().getPastOrderById(id);
    // A missing order is turned into the word "gone", so one column covers both a changed status
    // and a deleted copy.
    QCOMPARE(after ? after->orderStatus : QStringLiteral("gone"), stored);
    // Reading through after is possible here because a missing order would already have failed the
    // comparison above, which returns from the test.
    if (action == QLatin1String("payment") && status == 200)
        QCOMPARE(after->orderObject.paymentMethod, QStringLiteral("Card"));
    // The busy flags must be cleared after refusals and network failures too, not just after
    // success.
    QVERIFY(!s.orders.past.isRefunding());
    QVERIFY(!s.orders.past.isVoiding());
    QVERIFY(!s.orders.past.isUpdatingPaymentMethod(QStringLiteral("9001")));
    // The board shows the day as stored.
    QCOMPARE(s.orders.past.getPastOrderCount(), after ? 1 : 0);
    // A refunded or voided sale leaves the boards and the kitchen; any other
    // answer leaves it cooking.
    const bool ended = stored == QLatin1String("Refunded") || stored == QLatin1String("gone");
    QCOMPARE(m_store->orders().getActiveOrder(id).has_value(), !ended);
}

// The window member needs a QApplication, which this macro creates when Qt Widgets is in use. The
// moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPastOrderSync)
#include "tst_past_order_sync.moc"
