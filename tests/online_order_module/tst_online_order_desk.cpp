// The desk's state driven against a fake back end on 127.0.0.1: paging,
// selection, failures, overlapping loads, counts after local changes, the
// missed-order countdowns on a clock the test moves, and the order actions.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/provider/order_countdown.h"
#include "online_order_module/repository/online_order_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include "order_ids.h"

#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderAction;
using onlineorder::OrderDetailsModel;
using testsupport::CannedReply;

namespace {

// The fake server's replies are registered under these paths and its recorded requests are looked
// up by them. They must match what the client asks for exactly, or a test waits for a request it
// cannot find.
const QString kNewPath = QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized");
const QString kPendingPath = QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized");
const QString kCountPath = QStringLiteral("/api/tablorixrms/OrdersCountForPos");
const QString kMissingPath = QStringLiteral("/api/MenuMaster/MarkOrderAsMissing");
const QString kDeclinePath = QStringLiteral("/api/TablorixRMS/Order_DeclineWD");
const QString kAcceptPath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");

// The clock of the countdowns: 16 Dec 2026 12:00:00 UTC when the test starts.
const QDateTime kStart(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// With no `placed` the placing time is an empty string, and the desk starts no countdown for such
// an order. The same row serves as HTTP body content and as direct input to
// `OrderDetailsModel::fromJson` in `GatedRepository::answer`.
Json orderRow(const QString &id, const QString &placed = QString())
{
    return Json{{"orderId", id.toStdString()},
                {"delivery_method", "Home Delivery"},
                {"placed_order_time", placed.toStdString()}};
}

// The rows are dumped to text first and that text becomes the value of `data`, so the reply is
// JSON inside a JSON string and has to be parsed twice. An empty array arrives as the string "[]".
QByteArray listReply(const Json &rows)
{
    return QByteArray::fromStdString(Json{{"response_code", "1"}, {"data", rows.dump()}}.dump());
}

// Numbers the ids upwards from `from`: prefix "N" with count 3 gives N0, N1, N2. A count of 10
// fills one page, which is what makes the desk expect another.
QByteArray idsReply(const QString &prefix, int count, int from = 0)
{
    // Starts as an explicit array because a default-made `Json` is null, and a count of 0 would
    // then dump as "null" rather than "[]".
    Json rows = Json::array();
    for (int i = from; i < from + count; ++i)
        rows.push_back(orderRow(prefix + QString::number(i)));
    return listReply(rows);
}

// A placing time as the web store writes it, `secondsBefore` the test's start.
QString placedAt(int secondsBefore)
{
    // The fixed US English locale keeps the AM/PM text and digits the same on every machine. For
    // example, 178 seconds before noon gives "16-12-2026 11.57.02 AM".
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(kStart.addSecs(-secondsBefore), QStringLiteral("dd-MM-yyyy hh.mm.ss AP"));
}

// Exists only to be awaited: a coroutine suspends on `opened` and goes on when a test emits it. It
// carries no data; the result travels in the `Call` beside it.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// A repository whose list replies the test hands out one by one.
class GatedRepository final : public OnlineOrderRepository {
public:
    // One suspended list request: where its page starts, the gate it waits on, and the result to
    // return once the gate opens. The test fills `result` while the coroutine is still waiting.
    struct Call {
        int start = 0;
        std::shared_ptr<Gate> gate = std::make_shared<Gate>();
        OnlineResult<QList<OrderDetailsModel>> result;
    };
    // There is no client behind this repository, so only the two overridden fetches can be relied
    // on. Tests that use it stay with loading lists and leave order actions to the real
    // repository.
    GatedRepository() : OnlineOrderRepository(nullptr) {}

    // Finishes without suspending and returns an empty result, so the counts never hold up a test
    // that is ordering list replies by hand.
    QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount() override
    {
        ++counts;
        co_return OnlineResult<onlineorder::OrderCountModel>{};
    }
    // Records the call before it suspends, so a test can check `calls` as soon as the load has
    // been started, without running the event loop. The index in `calls` is the order in which the
    // requests were made.
    QCoro::Task<OnlineResult<QList<OrderDetailsModel>>> fetchOrders(int, int start, OnlineOrderTab) override
    {
        // Held by shared pointer because both the list and the suspended coroutine need it; the
        // coroutine's own copy keeps gate and result alive until it has returned.
        auto call = std::make_shared<Call>();
        call->start = start;
        calls.append(call);
        // Waits for the next emission only, with no time limit. A signal sent before this point
        // would be missed, so `answer` may be used only after the call has been recorded.
        co_await qCoro(call->gate.get(), &Gate::opened);
        co_return call->result;
    }
    // Answers the call with orders `ids`, or with a failure when empty.
    void answer(int call, const QStringList &ids)
    {
        // `call` is the zero-based position in `calls`, which lets a test answer requests in
        // another order than they were made.
        const std::shared_ptr<Call> &answered = calls.at(call);
        if (ids.isEmpty())
            answered->result.failure = ApiFailure{ApiFailure::Kind::NoInternet, std::nullopt, std::nullopt};
        // The value must be complete before the signal below, as the waiting coroutine may resume
        // inside the `emit` and copy the result at once.
        for (const QString &id : ids)
            answered->result.value.append(OrderDetailsModel::fromJson(orderRow(id)));
        emit answered->gate->opened();
    }

    QList<std::shared_ptr<Call>> calls;
    int counts = 0;
};

}   // namespace

// Server, client and repository are set up once for the whole run; the desk and its timers are new
// for every test and data row. Tests that need exact control over overlapping replies build their
// own desk on a `GatedRepository` instead of using `m_desk`.
class TestOnlineOrderDesk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Toasts need a window to appear on.
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        // The store file is moved into the temporary directory before `init` loads it, so the run
        // neither reads nor changes the preferences of the machine's user.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The tests compare toast and error texts word for word, so the English strings have to be
        // loaded, and the asset root has to be known before that.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        QVERIFY(m_api.start());
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_api.baseUrl()));
        // The client takes ownership of the `ApiClient`, while the repository below gets only a
        // plain pointer to the client. The client must therefore outlive the repository.
        m_client = std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(settings));
        m_repository = std::make_unique<OnlineOrderRepository>(m_client.get());
    }

    // Undoes what an earlier test may have left behind: recorded requests, changed preferences and
    // open toasts. The preparation step is not reset here, so a test that depends on it sets it
    // itself.
    void init()
    {
        m_api.clearRequests();
        // The counts come as text inside `data`, not as an object. Their values, 3 new and 1
        // pending, are the base that later tests add to or subtract from.
        m_api.reply("GET", kCountPath, CannedReply::json("{\"data\":\"NewOrdersCount: 3, PendingOrdersCount: 1\"}"));
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        // Three minutes make the limit 180 seconds, so an order placed 179 seconds before the
        // start has one second left.
        QCoro::waitFor(AppPref::setMissedOrderTime(3));
        // A zero offset makes the placing times read as UTC, the same zone as `kStart`; otherwise
        // the remaining times would be off by the shop's offset.
        QCoro::waitFor(AppPref::setShopTimezoneOffsetMinutes(0));
        m_timers = std::make_unique<testsupport::ManualTimers>();
        m_desk = std::make_unique<OnlineOrderProvider>(m_repository.get());
        m_desk->setTimerFactory(m_timers->factory());
        // Timers and clock both follow `m_timers`, so one `advance` fires the due ticks and moves
        // the time the countdowns are measured against. Both are set before any load, because
        // loading new orders starts countdowns.
        m_desk->setClock([this] { return kStart.addMSecs(m_timers->now().count()); });
        CustomToast::closeAll();
    }

    void cleanup()
    {
        // The desk goes before `init` replaces the timers, since its timers and its clock both
        // depend on the `ManualTimers` object.
        m_desk.reset();
        QTest::qWait(0);   // lets late replies find no desk
    }

    // The second argument of `getNewOrderData` asks for the next page, the third selects the first
    // order after the load. The method returns the tab's whole list, so the empty second page
    // still gives 10.
    void pagesTenAtATime()
    {
        m_api.replySequence(
            "GET", kNewPath,
            {CannedReply::json(idsReply(QStringLiteral("N"), 10)), CannedReply::json(listReply(Json::array()))});
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true)).size(), 10);
        // Ten orders are a full page, so the desk has to assume that more may follow.
        QVERIFY(m_desk->tabState(OnlineOrderTab::newOrders).hasMore);
        QCOMPARE(m_desk->selectedOrder()->orderId, QStringLiteral("N0"));

        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, true)).size(), 10);
        const auto pages = m_api.requestsTo(kNewPath);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).query.queryItemValue(QStringLiteral("start")), QStringLiteral("0"));
        // The next page starts at the number of orders already loaded, here 10.
        QCOMPARE(pages.at(1).query.queryItemValue(QStringLiteral("start")), QStringLiteral("10"));
        QCOMPARE(pages.at(1).query.queryItemValue(QStringLiteral("limit")), QStringLiteral("10"));
        const OrderTabState &state = m_desk->tabState(OnlineOrderTab::newOrders);
        QVERIFY(!state.hasMore);
        QVERIFY(!state.isLoadingMore);
        QCOMPARE(state.loadedCount, 10);

        // The empty page ended it: scrolling on asks for nothing.
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, true)).size(), 10);
        QCOMPARE(m_api.requestsTo(kNewPath).size(), 2);
    }

    // While the first load is suspended, asking for a page returns at once with the orders shown
    // so far, here none, and makes no request. The call count staying at 1 proves the latter.
    void refusesAPageWhileTheFirstLoads()
    {
        GatedRepository repository;
        OnlineOrderProvider desk(&repository);
        auto first = desk.getNewOrderData(OnlineOrderTab::completed);
        QVERIFY(desk.tabState(OnlineOrderTab::completed).isLoading);
        QCOMPARE(QCoro::waitFor(desk.getNewOrderData(OnlineOrderTab::completed, true)).size(), 0);
        QCOMPARE(repository.calls.size(), 1);
        repository.answer(0, {QStringLiteral("C1")});
        QCOMPARE(QCoro::waitFor(std::move(first)).size(), 1);
        // Fewer than ten: no next page.
        QCOMPARE(QCoro::waitFor(desk.getNewOrderData(OnlineOrderTab::completed, true)).size(), 1);
        QCOMPARE(repository.calls.size(), 1);
    }

    // Requests are answered by the order they were made: 0 older, 1 newer, 2 earlier, 3 reload, 4
    // more, 5 tap. Adding a load in the middle shifts all later numbers.
    void onlyTheLatestLoadOfATabCounts()
    {
        GatedRepository repository;
        OnlineOrderProvider desk(&repository);
        auto older = desk.getNewOrderData(OnlineOrderTab::inProgress);
        auto newer = desk.getNewOrderData(OnlineOrderTab::inProgress, false, true);
        QCOMPARE(repository.calls.size(), 2);

        // The newer reply lands first, then the older one fails late.
        repository.answer(1, {QStringLiteral("P1"), QStringLiteral("P2")});
        QCoro::waitFor(std::move(newer));
        repository.answer(0, {});
        QCoro::waitFor(std::move(older));
        const OrderTabState &state = desk.tabState(OnlineOrderTab::inProgress);
        QCOMPARE(orderIdsOf(state.orders), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
        QVERIFY(!state.error);
        QVERIFY(!state.isLoading && !state.isRefreshing);
        // Two loads were made but the counts were fetched once, so the overtaken load did not ask
        // for them.
        QCOMPARE(repository.counts, 1);

        // A late reply of an overtaken reload clears nothing: the newer one still runs.
        auto earlier = desk.getNewOrderData(OnlineOrderTab::inProgress);
        auto reload = desk.getNewOrderData(OnlineOrderTab::inProgress);
        repository.answer(2, {QStringLiteral("P9")});
        QCoro::waitFor(std::move(earlier));
        // With orders already on show a reload counts as refreshing, not as loading; `isLoading`
        // belongs to a tab's first load.
        QVERIFY(desk.tabState(OnlineOrderTab::inProgress).isRefreshing);
        QCOMPARE(orderIdsOf(desk.tabState(OnlineOrderTab::inProgress).orders),
                 (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
        QStringList page;
        // Ten ids make a full page. With fewer the tab would have no next page and the page load
        // further down would be refused.
        for (int i = 0; i < 10; ++i)
            page.append(QStringLiteral("Q%1").arg(i));
        repository.answer(3, page);
        QCoro::waitFor(std::move(reload));
        QVERIFY(!desk.tabState(OnlineOrderTab::inProgress).isRefreshing);
        QCOMPARE(orderIdsOf(desk.tabState(OnlineOrderTab::inProgress).orders), page);

        // A tab tap during a page load: the page is dropped, and the reload
        // that overtook it leaves nothing busy.
        auto more = desk.getNewOrderData(OnlineOrderTab::inProgress, true);
        QVERIFY(desk.tabState(OnlineOrderTab::inProgress).isLoadingMore);
        auto tap = desk.getNewOrderData(OnlineOrderTab::inProgress, false, true);
        // The reload, call 5, is answered before the page, call 4, so the page comes back to a
        // list that has since been replaced. Q10 must not be appended to it.
        repository.answer(5, page);
        QCoro::waitFor(std::move(tap));
        repository.answer(4, {QStringLiteral("Q10")});
        QCoro::waitFor(std::move(more));
        const OrderTabState &after = desk.tabState(OnlineOrderTab::inProgress);
        QVERIFY(!after.isLoadingMore && !after.isRefreshing && !after.isLoading);
        QCOMPARE(orderIdsOf(after.orders), page);
        QCOMPARE(repository.calls.at(4)->start, 10);
    }

    // The tab travels as an int, which needs no metatype for the enum, and its number also names
    // the row.
    void aTerminalWithoutOnlineOrdersShowsNone_data()
    {
        QTest::addColumn<int>("tab");
        for (OnlineOrderTab tab : onlineorder::kOrderTabs)
            QTest::newRow(QByteArray::number(int(tab)).constData()) << int(tab);
    }
    // With the device flag at "0" the load ends at once with an empty list. The tab still counts
    // as loaded, and no request goes out, not even for the counts.
    void aTerminalWithoutOnlineOrdersShowsNone()
    {
        QFETCH(int, tab);
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        QVERIFY(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab(tab), false, true)).isEmpty());
        QVERIFY(m_desk->tabState(OnlineOrderTab(tab)).hasLoaded);
        QVERIFY(m_api.requests().isEmpty());
    }

    // In each row the tab first shows A and B with B selected. B is kept by its id even when it
    // moves to third place; if it is missing, or the load asks for the first order, C at the top
    // is selected.
    void settlesTheSelectionAfterAReload_data()
    {
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<QString>("selected");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
        QTest::newRow("still there") << QStringList{c, a, b} << false << b;
        QTest::newRow("gone") << QStringList{c, a} << false << c;
        QTest::newRow("select first") << QStringList{c, a, b} << true << c;
    }
    void settlesTheSelectionAfterAReload()
    {
        QFETCH(QStringList, reloaded);
        QFETCH(bool, selectFirst);
        QFETCH(QString, selected);
        Json second = Json::array();
        for (const QString &id : reloaded)
            second.push_back(orderRow(id));
        m_api.replySequence(
            "GET", kPendingPath,
            {CannedReply::json(listReply(Json::array({orderRow(QStringLiteral("A")), orderRow(QStringLiteral("B"))}))),
             CannedReply::json(listReply(second))});
        m_desk->selectTab(OnlineOrderTab::inProgress);
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress, false, true));
        // Index 1 is B. The load above selected A, so the selection has to be moved by hand before
        // the reload can show whether it is kept.
        m_desk->selectOrder(m_desk->tabState(OnlineOrderTab::inProgress).orders.at(1));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress, false, selectFirst));
        QCOMPARE(m_desk->selectedOrder()->orderId, selected);
    }

    // Where a failure appears depends on whether the tab has orders to show: an empty tab stores
    // the error in its state, a filled one keeps its list and raises a toast.
    void showsFailuresWhereTheyBelong()
    {
        // Offline with nothing shown: the tab says so.
        ApiSettings offline;
        offline.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
        offline.setBaseUrl(ApiEndpoint::Admin, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
        OnlineOrderApiClient client(std::make_unique<ApiClient>(offline));
        OnlineOrderRepository repository(&client);
        OnlineOrderProvider desk(&repository);
        QCoro::waitFor(desk.getNewOrderData(OnlineOrderTab::missedOrders));
        QCOMPARE(desk.tabState(OnlineOrderTab::missedOrders).error.value_or(QString()),
                 QStringLiteral("No internet connection"));

        // A failed reload keeps the orders and toasts.
        m_api.replySequence("GET", kPendingPath,
                            {CannedReply::json(idsReply(QStringLiteral("P"), 2)), CannedReply::json("{}", 500)});
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress));
        QCOMPARE(m_desk->tabState(OnlineOrderTab::inProgress).orders.size(), 2);
        QVERIFY(!m_desk->tabState(OnlineOrderTab::inProgress).error);
        QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Couldn't refresh orders")));
    }

    // Each decline lowers the count at once, and the server is asked for the true counts only
    // after two seconds on the test's clock, in a single request for all three changes.
    void countsFollowLocalChangesInOneRequest()
    {
        m_api.reply("GET", kNewPath, CannedReply::json(idsReply(QStringLiteral("N"), 3)));
        m_api.reply("GET", kDeclinePath, CannedReply::json("{\"success\":true}"));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true));
        // The counts come by their own request, which may finish after the list. Waiting for them
        // here keeps a late reply from overwriting the local changes below.
        QTRY_COMPARE(m_desk->orderCount().newOrdersCount, 3);
        m_api.clearRequests();

        for (int i = 0; i < 3; ++i)
            QVERIFY(QCoro::waitFor(m_desk->declineOrder(QStringLiteral("N%1").arg(i), QStringLiteral("Closed"))));
        QCOMPARE(m_desk->orderCount().newOrdersCount, 0);
        QCOMPARE(m_desk->orderCount().pendingOrdersCount, 1);
        QVERIFY(m_desk->newOrders().isEmpty());
        QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Order declined successfully!")));

        // A count of 7 cannot come from local arithmetic, so seeing it later proves that the
        // server was asked again.
        m_api.reply("GET", kCountPath, CannedReply::json("{\"data\":\"NewOrdersCount: 7\"}"));
        m_timers->advance(1999ms);
        // The short real wait gives a request sent too early the time to reach the server; without
        // it the check for zero could pass before the request arrived.
        QTest::qWait(20);
        QCOMPARE(m_api.requestsTo(kCountPath).size(), 0);
        m_timers->advance(1ms);
        QTRY_COMPARE(m_desk->orderCount().newOrdersCount, 7);
        m_timers->advance(10s);
        QTest::qWait(20);
        QCOMPARE(m_api.requestsTo(kCountPath).size(), 1);
    }

    // Three minutes less 178 seconds leave 2 seconds, so the order expires at the second tick.
    // Five minutes less 360 seconds is already 60 seconds over, yet it still takes one tick to
    // report.
    void countsDownAndReportsAMissedOrderOnce_data()
    {
        QTest::addColumn<int>("missedMinutes");
        QTest::addColumn<int>("placedSecondsBefore");
        QTest::addColumn<int>("ticksToExpire");
        QTest::newRow("two seconds left") << 3 << 178 << 2;
        QTest::newRow("six minutes old, five allowed") << 5 << 360 << 1;
    }
    void countsDownAndReportsAMissedOrderOnce()
    {
        QFETCH(int, missedMinutes);
        QFETCH(int, placedSecondsBefore);
        QFETCH(int, ticksToExpire);
        QCoro::waitFor(AppPref::setMissedOrderTime(missedMinutes));
        // Only LATE has a placing time that can be read. An empty time and the word "yesterday"
        // both leave the order in the list without a countdown.
        m_api.reply(
            "GET", kNewPath,
            CannedReply::json(listReply(Json::array({orderRow(QStringLiteral("LATE"), placedAt(placedSecondsBefore)),
                                                     orderRow(QStringLiteral("UNDATED")),
                                                     orderRow(QStringLiteral("ODD"), QStringLiteral("yesterday"))}))));
        m_api.reply("GET", kMissingPath, CannedReply::json("{\"success\":true}"));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true));
        QTRY_COMPARE(m_desk->orderCount().newOrdersCount, 3);
        QVERIFY(!m_desk->countdownListenable(QStringLiteral("UNDATED")));
        QVERIFY(!m_desk->countdownListenable(QStringLiteral("ODD")));
        OrderCountdown *countdown = m_desk->countdownListenable(QStringLiteral("LATE"));
        QVERIFY(countdown);
        // A negative rest is held at zero: 5 * 60 - 360 is -60 and becomes 0, while 3 * 60 - 178
        // becomes 2000 ms.
        const auto left = std::chrono::milliseconds(std::max(0, (missedMinutes * 60 - placedSecondsBefore) * 1000));
        QCOMPARE(countdown->remaining().count(), left.count());

        // Runs up to one tick before expiry, once for the first row and not at all for the second,
        // so that the next check finds no report yet.
        for (int tick = 1; tick < ticksToExpire; ++tick)
            m_timers->advance(1s);
        QTest::qWait(20);
        QVERIFY(m_api.requestsTo(kMissingPath).isEmpty());
        m_timers->advance(1s);
        // Read straight after the tick, before the event loop can deliver the report's reply and
        // LATE leaves the list.
        QCOMPARE(countdown->remaining().count(), 0);
        QTRY_COMPARE(m_api.requestsTo(kMissingPath).size(), 1);
        const testsupport::RecordedRequest report = m_api.requestsTo(kMissingPath).first();
        QCOMPARE(report.query.queryItemValue(QStringLiteral("order_id")), QStringLiteral("LATE"));
        QCOMPARE(report.query.queryItemValue(QStringLiteral("status")), QStringLiteral("203"));
        // The order goes only once the server has confirmed the report, hence the wait. The new
        // count then falls from 3 to 2 and the missed count rises from 0 to 1.
        QTRY_COMPARE(orderIdsOf(m_desk->newOrders()), (QStringList{QStringLiteral("UNDATED"), QStringLiteral("ODD")}));
        QCOMPARE(m_desk->orderCount().newOrdersCount, 2);
        QCOMPARE(m_desk->orderCount().missedOrdersCount, 1);

        m_timers->advance(30s);
        QTest::qWait(20);
        QCOMPARE(m_api.requestsTo(kMissingPath).size(), 1);
    }

    // LATE has one second left, so the first tick reports it. The 503 leaves it in the list, and
    // the expired countdown does not report it again by itself.
    void aRefusedMissedReportIsSentAgainAtTheNextRefresh()
    {
        m_api.reply("GET", kNewPath,
                    CannedReply::json(listReply(Json::array({orderRow(QStringLiteral("LATE"), placedAt(179))}))));
        m_api.replySequence(
            "GET", kMissingPath,
            {CannedReply::json("{\"message\":\"Database busy\"}", 503), CannedReply::json("{\"success\":true}")});
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders));
        m_timers->advance(1s);
        QTRY_COMPARE(m_api.requestsTo(kMissingPath).size(), 1);
        QTest::qWait(20);
        QCOMPARE(orderIdsOf(m_desk->newOrders()), QStringList{QStringLiteral("LATE")});

        // Not again at every tick...
        m_timers->advance(30s);
        QTest::qWait(20);
        QCOMPARE(m_api.requestsTo(kMissingPath).size(), 1);
        // ...but once more when the New tab is next loaded, and then it moves on.
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders));
        // The clock is not moved after the reload, so the second report comes from the load itself
        // and not from a tick. It succeeds, and the order leaves the list.
        QTRY_COMPARE(m_api.requestsTo(kMissingPath).size(), 2);
        QTRY_VERIFY(m_desk->newOrders().isEmpty());
    }

    // The order is 20 seconds over the limit of 180 when it loads and is reported at the first
    // tick. The 409 reply with this message has the same effect as a success: the order is
    // removed, not kept for another try.
    void aReportTheServerHoldsAsMissedAlreadyRemovesTheOrder()
    {
        m_api.reply("GET", kNewPath,
                    CannedReply::json(listReply(Json::array({orderRow(QStringLiteral("LATE"), placedAt(200))}))));
        m_api.reply("GET", kMissingPath, CannedReply::json("{\"message\":\"Order was MISSED before\"}", 409));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders));
        m_timers->advance(1s);
        QTRY_VERIFY(m_desk->newOrders().isEmpty());
    }

    // The guard is held per order and action: a second accept of N0 is refused while the first is
    // open, but N1 may be accepted at the same time.
    void guardsEachActionPerOrder()
    {
        m_api.reply("GET", kNewPath, CannedReply::json(idsReply(QStringLiteral("N"), 2)));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders));
        // Waits for the server's count of 1 so that the two accepts have a known base; 1 + 2 gives
        // the 3 checked at the end.
        QTRY_COMPARE(m_desk->orderCount().pendingOrdersCount, 1);
        CannedReply held = CannedReply::json("{\"success\":true}");
        // The server takes a held request but does not answer it, which keeps the accept in flight
        // for as long as the test needs.
        held.held = true;
        m_api.reply("GET", kAcceptPath, held);
        auto first = m_desk->acceptOrder(QStringLiteral("N0"), QStringLiteral("10 min"), QStringLiteral("Take Away"));
        QVERIFY(m_desk->isActionInFlight(QStringLiteral("N0"), OrderAction::accept));
        QVERIFY(!QCoro::waitFor(
            m_desk->acceptOrder(QStringLiteral("N0"), QStringLiteral("10 min"), QStringLiteral("Take Away"))));
        auto other = m_desk->acceptOrder(QStringLiteral("N1"), QStringLiteral("10 min"), QStringLiteral("Take Away"));
        // Two held requests, not three, show that the refused accept never reached the server.
        QTRY_COMPARE(m_api.heldCount(), 2);
        m_api.releaseHeld();
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(other)));
        QVERIFY(!m_desk->isActionInFlight(QStringLiteral("N0"), OrderAction::accept));
        QVERIFY(m_desk->newOrders().isEmpty());
        QCOMPARE(m_desk->orderCount().pendingOrdersCount, 3);
    }

    // The label alone decides which endpoint is called and which status the order gets. "Ready for
    // Pickup" and "Preparing" share an endpoint but end in different statuses, so the path check
    // alone would not tell them apart.
    void changesTheStatus_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");   // -1: the order moved to Completed
        QTest::newRow("picked up") << QStringLiteral("Picked up")
                                   << QStringLiteral("/api/TablorixRMS/Order_DeliverWDPaid") << -1;
        QTest::newRow("ready for pickup") << QStringLiteral("Ready for Pickup")
                                          << QStringLiteral("/api/TablorixRMS/ChangeOrderStatusForDriver") << 100;
        QTest::newRow("with the driver") << QStringLiteral("Picked up by driver")
                                         << QStringLiteral("/api/TablorixRMS/Order_DispatchWD") << 5;
        QTest::newRow("preparing") << QStringLiteral("Preparing")
                                   << QStringLiteral("/api/TablorixRMS/ChangeOrderStatusForDriver") << 2;
    }
    void changesTheStatus()
    {
        QFETCH(QString, label);
        QFETCH(QString, path);
        QFETCH(int, status);
        m_api.reply("GET", kPendingPath, CannedReply::json(idsReply(QStringLiteral("P"), 2)));
        m_api.reply("GET", path, CannedReply::json("{\"message\":\"success\"}"));
        m_desk->selectTab(OnlineOrderTab::inProgress);
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress, false, true));
        QTRY_COMPARE(m_desk->orderCount().pendingOrdersCount, 1);
        QCoro::waitFor(m_desk->changeOrderStatus(QStringLiteral("P0"), label, QStringLiteral("1")));
        QCOMPARE(m_api.requestsTo(path).size(), 1);
        QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Order status updated successfully!")));
        const QList<OrderDetailsModel> shown = m_desk->tabState(OnlineOrderTab::inProgress).orders;
        // A picked-up order leaves the list: pending goes from 1 to 0 and delivered from 0 to 1.
        // Otherwise P0 keeps its place, and both the list entry and the selected order must show
        // the new status.
        if (status < 0) {
            QCOMPARE(orderIdsOf(shown), QStringList{QStringLiteral("P1")});
            QCOMPARE(m_desk->orderCount().deliveredOrdersCount, 1);
            QCOMPARE(m_desk->orderCount().pendingOrdersCount, 0);
        } else {
            QCOMPARE(shown.first().orderStatus, status);
            QCOMPARE(m_desk->selectedOrder()->orderStatus, status);
        }
    }

    // The reply is a normal HTTP success whose body refuses the refund, so the desk has to look at
    // `response_code` and not at the transport alone. As the message is empty, the toast falls
    // back to the desk's own text.
    void aRefusedRefundKeepsTheOrder()
    {
        m_api.reply("GET", kPendingPath, CannedReply::json(idsReply(QStringLiteral("P"), 1)));
        m_api.reply("GET", QStringLiteral("/api/TablorixWD/OrderRefund"),
                    CannedReply::json("{\"response_code\":0,\"message\":\"\"}"));
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress));
        QVERIFY(!QCoro::waitFor(m_desk->refundOrder(QStringLiteral("P0"), QStringLiteral("Cold"))));
        QCOMPARE(m_desk->tabState(OnlineOrderTab::inProgress).orders.size(), 1);
        QVERIFY(CustomToast::shown().first().kind == CustomToast::Kind::Failure);
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Failed to refund order"));
    }

    // Going down stops at the step: with step 5, 7 gives 5 and not 2, and 5 stays 5 instead of
    // reaching 0. With step 1 the same move takes 2 to 1.
    void stepsThePreparationMinutes_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("to");
        QTest::newRow("10 up") << 5 << 10 << true << 15;
        QTest::newRow("15 up") << 5 << 15 << true << 20;
        QTest::newRow("7 down") << 5 << 7 << false << 5;
        QTest::newRow("5 down stays") << 5 << 5 << false << 5;
        QTest::newRow("step 1 down") << 1 << 2 << false << 1;
    }
    void stepsThePreparationMinutes()
    {
        QFETCH(int, step);
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, to);
        // The step is read from the preferences, so it is set before the count is changed. Each
        // row sets its own because `init` leaves it alone.
        QCoro::waitFor(AppPref::setPrepTimeStepMinutes(step));
        m_desk->setOrderMinuteCount(from);
        if (up)
            m_desk->incrementOrderMinuteCount();
        else
            m_desk->decrementOrderMinuteCount();
        QCOMPARE(m_desk->orderMinuteCount(), to);
    }

private:
    // Members are destroyed from the last to the first, so the declaration order matters: the desk
    // goes before its timers and repository, the repository before the client, and the client
    // before the server.
    QWidget m_window;
    QTemporaryDir m_dir;
    testsupport::FakeHttpServer m_api;
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<OnlineOrderRepository> m_repository;
    std::unique_ptr<testsupport::ManualTimers> m_timers;
    std::unique_ptr<OnlineOrderProvider> m_desk;
};

// With Qt Widgets this macro creates a `QApplication`, which the toast window needs. The include
// below it brings in the moc code for the `Q_OBJECT` classes defined in this source file.
QTEST_MAIN(TestOnlineOrderDesk)
#include "tst_online_order_desk.moc"
