// The desk's side of a pushed order: finding it, refreshing the New tab in
// place, and automatic acceptance at most once.
#include "core/prefs/app_pref.h"
#include "desk_fixture.h"
#include "core/sound/sound_player.h"
#include "online_order_module/service/auto_order_service.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using onlineorder::OrderDetailsModel;

namespace {

// Makes no sound and counts the calls to stop(), which is how a test sees that the alert was
// silenced. It reports that it is not playing, so the count also shows that stop() is called
// regardless of that answer.
class CountingPlayer final : public SoundPlayer {
public:
    int stops = 0;
    void play(const QString &) override {}
    void stop() override { ++stops; }
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
};

// The paths serve both to register replies and to count requests, so they must match what the
// client asks for; a differing path would make a "no requests" check pass for nothing.
const QString kNewPath = QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized");
const QString kCountPath = QStringLiteral("/api/tablorixrms/OrdersCountForPos");
const QString kAcceptPath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");

// Puts the rows into "data" as a JSON text inside the JSON reply, so the desk has to parse twice:
// for the id A, data is a string holding a list with one object.
QByteArray ordersReply(const QStringList &ids)
{
    // Starts as an explicit array so that no ids give "[]"; a default value would be written as
    // "null".
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const QString &id : ids)
        rows.push_back({{"orderId", id.toStdString()}, {"delivery_method", "Take Away"}});
    return QByteArray::fromStdString(nlohmann::ordered_json{{"response_code", "1"}, {"data", rows.dump()}}.dump());
}

// Builds the order through fromJson(), so a pushed order passes through the same reading as one
// from the server.
OrderDetailsModel order(const QString &id, const QString &payment, int paid)
{
    return OrderDetailsModel::fromJson({{"orderId", id.toStdString()},
                                        {"payment_method", payment.toStdString()},
                                        {"order_paid_status", paid},
                                        {"delivery_method", "Home Delivery"}});
}

}   // namespace

// Drives the desk and the automatic acceptance service against a fake HTTP server with canned
// replies, and judges them by the requests that arrive as much as by the desk's state. The server
// and the preferences last for the whole run, while the request log is emptied and the desk
// rebuilt before each test. Tests that need the New tab register its reply themselves, then call
// the desk or the service and count what was sent.
class TestOnlineOrderPush : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QVERIFY(m_api.start());
    }

    void init()
    {
        // The server is shared, so requests left from an earlier test would upset the exact counts
        // below.
        m_api.clearRequests();
        m_api.reply("GET", kCountPath, testsupport::CannedReply::json("{\"data\":\"NewOrdersCount: 2\"}"));
        m_api.reply("GET", kAcceptPath, testsupport::CannedReply::json("{\"success\":true}"));
        m_online = std::make_unique<onlineordertest::DeskFixture>(m_api.baseUrl());
        // Set before each test because the refresh test leaves the flag at "0" in the shared
        // preferences, which would silence the desk in the tests after it.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
    }

    void readsTheCountText()
    {
        // The names may come in a different order, with or without a space after the colon; a
        // count that is not named stays 0.
        const auto counts =
            onlineorder::OrderCountModel::fromString(QStringLiteral("PendingOrdersCount: 3, NewOrdersCount:2"));
        QCOMPARE(counts.pendingOrdersCount, 3);
        QCOMPARE(counts.newOrdersCount, 2);
        QCOMPARE(counts.deliveredOrdersCount + counts.missedOrdersCount + counts.tableRequestCount, 0);
    }

    void refreshesTheNewTabInPlace()
    {
        m_api.reply("GET", kNewPath,
                    testsupport::CannedReply::json(ordersReply({QStringLiteral("A"), QStringLiteral("B")})));
        // The first call fills the empty tab with A and B, which gives the second call something
        // to merge into.
        QCoro::waitFor(m_online->desk->handleBackgroundOrderChange());
        // Then C is pushed and A is gone: the new one first, shown ones keep their place.
        m_api.reply("GET", kNewPath,
                    testsupport::CannedReply::json(ordersReply({QStringLiteral("C"), QStringLiteral("B")})));
        QCoro::waitFor(m_online->desk->handleBackgroundOrderChange());
        QStringList ids;
        for (const OrderDetailsModel &shown : m_online->desk->newOrders())
            ids.append(shown.orderId);
        QCOMPARE(ids, (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
        QCOMPARE(m_online->desk->orderCount().newOrdersCount, 2);
        // The limit is sent by the second refresh, made while A and B are on show.
        QCOMPARE(m_api.requestsTo(kNewPath).last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12"));

        // Under another tab only the counts; with the device flag "0" nothing at all.
        m_api.clearRequests();
        m_online->desk->selectTab(onlineorder::OnlineOrderTab::completed);
        QCoro::waitFor(m_online->desk->handleBackgroundOrderChange());
        QCOMPARE(m_api.requestsTo(kNewPath).size(), 0);
        QCOMPARE(m_api.requestsTo(kCountPath).size(), 1);
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        QCoro::waitFor(m_online->desk->handleBackgroundOrderChange());
        // The log was not cleared after the previous call, so the single request is still that
        // call's count request, and the call under flag "0" added none.
        QCOMPARE(m_api.requests().size(), 1);
    }

    void findsAnOrderBeyondTheShownOnes()
    {
        m_api.reply("GET", kNewPath,
                    testsupport::CannedReply::json(ordersReply({QStringLiteral("X"), QStringLiteral("Y")})));
        // Nothing has been loaded into the desk, so Y can only come from the request made here,
        // which asks for more rows than the refresh does.
        const auto found = QCoro::waitFor(m_online->desk->fetchNewOrderById(QStringLiteral("Y")));
        QVERIFY(found);
        QCOMPARE(found->orderId, QStringLiteral("Y"));
        QCOMPARE(m_api.requestsTo(kNewPath).last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
        // An id missing from the reply and a reply with status 500 both end in an empty result, so
        // callers cannot tell the two apart.
        QVERIFY(!QCoro::waitFor(m_online->desk->fetchNewOrderById(QStringLiteral("Z"))));
        m_api.reply("GET", kNewPath, testsupport::CannedReply::json("{}", 500));
        QVERIFY(!QCoro::waitFor(m_online->desk->fetchNewOrderById(QStringLiteral("Y"))));
    }

    void acceptsEachOrderOnce()
    {
        auto *player = new CountingPlayer;
        setAudioPlayer(player);
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        // The New tab is served empty, so the order reaches the service only as the argument.
        m_api.reply("GET", kNewPath, testsupport::CannedReply::json(ordersReply({})));
        m_online->desk->setNewOrderAlert(true);
        AutoOrderService first(m_online->desk.get(), nullptr);
        // A second service on the same desk shows that the memory of accepted ids is not kept in
        // one service object. The third call passes an empty id with the same order, and must not
        // send another acceptance either.
        AutoOrderService second(m_online->desk.get(), nullptr);
        const OrderDetailsModel pushed = order(QStringLiteral("ONCE-1"), QStringLiteral("Online"), 1);
        QCoro::waitFor(first.autoAcceptOnlineOrder(pushed, QStringLiteral("ONCE-1")));
        QCoro::waitFor(second.autoAcceptOnlineOrder(pushed, QStringLiteral("ONCE-1")));
        QCoro::waitFor(second.autoAcceptOnlineOrder(pushed, QString()));
        const auto accepts = m_api.requestsTo(kAcceptPath);
        QCOMPARE(accepts.size(), 1);
        QCOMPARE(accepts.first().query.queryItemValue(QStringLiteral("order_id")), QStringLiteral("ONCE-1"));
        // The order type sent is the order's delivery method.
        QCOMPARE(accepts.first().query.queryItemValue(QStringLiteral("order_type")), QStringLiteral("Home Delivery"));
        QVERIFY(!m_online->desk->newOrderAlert());
        // Three calls stop the sound once, as only the first one handles the order.
        QCOMPARE(player->stops, 1);
        setAudioPlayer(nullptr);
    }

    // With conversion to a counter order switched on and a null second argument for the service,
    // no request may go out, not even the approval. The alert still ends. The id differs from the
    // one accepted above, so that the memory of accepted orders cannot be the reason for the
    // silence.
    void doesNotApproveACounterOrderItCannotMake()
    {
        QCoro::waitFor(AppPref::setIsConvertToPOS(true));
        m_online->desk->setNewOrderAlert(true);
        AutoOrderService service(m_online->desk.get(), nullptr);
        QCoro::waitFor(service.autoAcceptOnlineOrder(order(QStringLiteral("POS-1"), QStringLiteral("Online"), 1),
                                                     QStringLiteral("POS-1")));
        QVERIFY(m_api.requests().isEmpty());
        QVERIFY(!m_online->desk->newOrderAlert());
    }

    void writesTheReadyTimes()
    {
        // Both times are ten minutes on, 09:05 to 09:15. A one-digit hour is chosen because the
        // two forms differ only in its leading zero.
        const QDateTime at(QDate(2025, 3, 5), QTime(9, 5));
        QCOMPARE(AutoOrderService::inProgressReadyTime(at), QStringLiteral("5 Mar 2025 09:15"));
        QCOMPARE(AutoOrderService::counterOrderReadyTime(at), QStringLiteral("5 Mar 2025 9:15"));
    }

private:
    QTemporaryDir m_dir;
    testsupport::FakeHttpServer m_api;
    // Declared after the server, so the desk is destroyed before the server it talks to.
    std::unique_ptr<onlineordertest::DeskFixture> m_online;
};

QTEST_GUILESS_MAIN(TestOnlineOrderPush)
#include "tst_online_order_push.moc"
