// The desk against the back end's stand-in and its seeded web-store orders:
// every tab has its kinds of orders, the Completed tab pages, and the
// desk's actions move the orders between the tabs.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QTemporaryDir>
#include "order_ids.h"

#include <QTest>
#include <QTimeZone>

using onlineorder::OnlineOrderTab;
using onlineorder::OrderDetailsModel;

// Runs the desk over its real repository and API client against a locally started back end, so a
// failure in any of these layers shows here. Preferences are set up once and shared by the tests,
// while the back end, client, repository and desk are built anew before each test. The expected
// counts therefore start from the seeded orders, whatever an earlier test moved. Tests act through
// the desk, then fetch the tabs and counts again to see where the orders went.
class TestOnlineOrderDeskStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The store file is named before init(), so that the preferences live in the temporary
        // directory and not in the user's own file.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        // The demo restaurant's clock, as a login stores it: its orders are minutes old.
        const QTimeZone shop(QByteArrayLiteral("America/Chicago"));
        // The zone comes from the system's time zone data; without it the offset below would mean
        // nothing.
        QVERIFY(shop.isValid());
        // offsetFromUtc() gives seconds and the preference holds minutes: -21600 / 60 = -360 in
        // winter, -300 in summer. Asking for the offset at the present moment picks the right one
        // of the two.
        QCoro::waitFor(AppPref::setShopTimezoneOffsetMinutes(shop.offsetFromUtc(appclock::nowUtc()) / 60));
    }

    void init()
    {
        quint16 port = 0;
        standin::start(m_stub, port);
        // A failed check inside start() returns only from start(), so init() has to look for it
        // and stop before it builds a client for port 0.
        if (QTest::currentTestFailed())
            return;
        // The client owns its ApiClient, but the repository and the desk are handed plain pointers
        // to the layer below, which must outlive them.
        m_client = std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(standin::settingsFor(port)));
        m_repository = std::make_unique<OnlineOrderRepository>(m_client.get());
        m_desk = std::make_unique<OnlineOrderProvider>(m_repository.get());
    }

    void cleanup()
    {
        // The desk goes first because it works through the repository. The empty wait then lets
        // queued events and deferred deletions run before the next test rebuilds the layers.
        m_desk.reset();
        QTest::qWait(0);
    }

    void everyTabHoldsItsKindsOfOrders()
    {
        const QList<OrderDetailsModel> fresh = QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders));
        QSet<QString> methods;
        QSet<int> paid;
        for (const OrderDetailsModel &order : fresh) {
            methods.insert(order.deliveryMethod);
            paid.insert(order.orderPaidStatus);
        }
        QVERIFY(fresh.size() >= 5);   // the pushed one, and the one whose tax has no type
        // Comparing sets ignores how many orders share a method, yet fails on a fourth one. The
        // extra parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(methods, (QSet<QString>{QStringLiteral("Home Delivery"), QStringLiteral("Take Away"),
                                         QStringLiteral("Dine In")}));
        QCOMPARE(paid, (QSet<int>{0, 1}));
        // New orders are placed minutes ago on the restaurant's clock.
        const auto placed = std::find_if(fresh.cbegin(), fresh.cend(),
                                         [](const auto &order) { return !order.placedOrderTime.isEmpty(); });
        // Guards the dereference below, since find_if returns cend() when no order carries a
        // placing time.
        QVERIFY(placed != fresh.cend());
        QVERIFY(m_desk->countdownListenable(placed->orderId));

        QSet<int> statuses;
        for (const OrderDetailsModel &order : QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress)))
            statuses.insert(order.orderStatus);
        QCOMPARE(statuses, (QSet<int>{1, 2, 100, 5}));
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::missedOrders)).size(), 2);

        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::completed)).size(), 10);
        QVERIFY(m_desk->tabState(OnlineOrderTab::completed).hasMore);
        // Passing true loads the next page, and the result is the whole list so far: 10 from the
        // first page and 1 more make 11, after which nothing is left to fetch.
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::completed, true)).size(), 11);
        QVERIFY(!m_desk->tabState(OnlineOrderTab::completed).hasMore);

        QCoro::waitFor(m_desk->fetchOrderCount());
        const onlineorder::OrderCountModel counts = m_desk->orderCount();
        // Compared with the fetched list, because the check above sets only a lower bound for new
        // orders. The cast is there because QCOMPARE wants the same type on both sides.
        QCOMPARE(counts.newOrdersCount, int(fresh.size()));
        QCOMPARE(counts.pendingOrdersCount, 4);
        QCOMPARE(counts.deliveredOrdersCount, 11);
        QCOMPARE(counts.missedOrdersCount, 2);
    }

    void actionsMoveTheOrdersBetweenTabs()
    {
        const QStringList fresh = orderIdsOf(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders)));
        // Three orders are acted on below, so a fourth is needed for the remaining list to be more
        // than empty.
        QVERIFY(fresh.size() >= 4);
        QVERIFY(QCoro::waitFor(
            m_desk->acceptOrder(fresh.at(0), QStringLiteral("16 Dec 2026 12:30"), QStringLiteral("Home Delivery"))));
        QVERIFY(QCoro::waitFor(m_desk->declineOrder(fresh.at(1), QStringLiteral("Kitchen closing"))));
        QCoro::waitFor(m_desk->markOrderAsMissing(fresh.at(2)));
        // Read without fetching again: the three actions themselves must take their orders out of
        // the desk's list and keep the rest in order.
        QCOMPARE(orderIdsOf(m_desk->newOrders()), fresh.mid(3));

        const QList<OrderDetailsModel> inProgress = QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress));
        QCOMPARE(inProgress.first().orderId, fresh.at(0));
        QCOMPARE(inProgress.first().readyTime, QStringLiteral("16 Dec 2026 12:30"));
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::missedOrders)).first().orderId, fresh.at(2));

        m_desk->selectTab(OnlineOrderTab::inProgress);
        QCoro::waitFor(m_desk->changeOrderStatus(fresh.at(0), QStringLiteral("Delivered"), QStringLiteral("1")));
        QCOMPARE(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::completed)).first().orderId, fresh.at(0));
        QCoro::waitFor(m_desk->voidOrder(fresh.at(0)));
        // The order was first on this page before it was voided, so its absence from the first
        // page is enough.
        QVERIFY(!orderIdsOf(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::completed))).contains(fresh.at(0)));

        QCoro::waitFor(m_desk->fetchOrderCount());
        // Accepting, declining and marking as missed take one order each, so 5 new ones would
        // leave 2. Missed grows from 2 to 3, as the declined order does not count there. Completed
        // gains the delivered order and loses it again when voided: 11 + 1 - 1 = 11.
        QCOMPARE(m_desk->orderCount().newOrdersCount, int(fresh.size()) - 3);
        QCOMPARE(m_desk->orderCount().missedOrdersCount, 3);
        QCOMPARE(m_desk->orderCount().deliveredOrdersCount, 11);
    }

    // The Missed tab offers Accept and Decline as the New tab does: a late
    // answer still takes the order.
    void missedOrdersAreStillAnswered()
    {
        const QStringList missed = orderIdsOf(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::missedOrders)));
        QCOMPARE(missed.size(), 2);
        m_desk->selectTab(OnlineOrderTab::missedOrders);
        QVERIFY(QCoro::waitFor(
            m_desk->acceptOrder(missed.at(0), QStringLiteral("16 Dec 2026 12:30"), QStringLiteral("Take Away"))));
        QVERIFY(QCoro::waitFor(m_desk->declineOrder(missed.at(1), QStringLiteral("Kitchen closing"))));

        QCOMPARE(orderIdsOf(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::missedOrders))), QStringList());
        QVERIFY(orderIdsOf(QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::inProgress))).contains(missed.at(0)));
        QCoro::waitFor(m_desk->fetchOrderCount());
        QCOMPARE(m_desk->orderCount().missedOrdersCount, 0);
        // Only the accepted order joins the 4 already pending; the declined one leaves Missed
        // without being counted here.
        QCOMPARE(m_desk->orderCount().pendingOrdersCount, 5);
    }

private:
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the desk goes before the repository, the
    // repository before the client, and the client before the back end.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<OnlineOrderRepository> m_repository;
    std::unique_ptr<OnlineOrderProvider> m_desk;
};

// The tests need an event loop for the network and the awaited tasks, but no display.
QTEST_GUILESS_MAIN(TestOnlineOrderDeskStub)
#include "tst_online_order_desk_stub.moc"
