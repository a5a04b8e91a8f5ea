// Placing, settling and moving orders to the past orders, the active-order
// changes and the ticket status chain, against the fake back end and a
// recording terminal-sync peer.

#include "core/utils/app_clock.h"
#include "lifecycle_fixture.h"

#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using ordering::OrderService;
using ordering::TableStatus;
using ordertest::hall;
using ordertest::item;
using ordertest::LifecycleFixture;
using ordertest::toastTexts;
using testsupport::CannedReply;

namespace {

// These paths serve twice, to set the replies of the fake server and to pick out the requests it
// recorded. They have to match what the program calls, or the counts below come out as zero.
const QString kSync = QStringLiteral("/api/TablorixWD/SyncPosOrder");
const QString kKot = QStringLiteral("/api/tablorixwd/SavePoskotOrder");
const QString kKdsStatus = QStringLiteral("/api/v1/order");
const QString kCancelKot = QStringLiteral("/api/MenuMaster/CancelPosKot");

// Gives the "status" text of every kitchen display request in the order recorded, which lets a
// test compare the whole sequence, for example "place order" twice. Each body has to be JSON with
// a string under "status".
QStringList kdsStatuses(const testsupport::FakeHttpServer &server)
{
    QStringList out;
    for (const testsupport::RecordedRequest &request : server.requestsTo(kKdsStatus)) {
        const auto body = nlohmann::ordered_json::parse(request.body.toStdString());
        out.append(QString::fromStdString(body["status"].get<std::string>()));
    }
    return out;
}

}   // namespace

// The server and the window are shared by all tests, while preferences, fixture, recorded requests
// and toasts start afresh for each one. Most tests fill the cart with place(), run an OrderService
// call to its end, and then compare the store, the tables, the peer actions and the toasts.
class TestOrderLifecycle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ticketAndOrderIds_data();
    void ticketAndOrderIds();
    void placeDineInOnMergedTables();
    void placeGuestsAndSeats();
    void extendOrderKeepsTaxRates();
    void settleAtOnce();
    void directDineInSettleFreesTable();
    void settleOnMergedTablesKeepsOtherOrders();
    void secondSettleKeepsStoredPastOrder();
    void cashSettleNeedsCash();
    void failedPlacementKeepsCart();
    void statusChainMovesSettledOrder();
    void statusOfOpenOrder();
    void deletions();
    void quantityDeletions();
    void boardViews();
    void ticketsSortByTheirInstant_data();
    void ticketsSortByTheirInstant();
    void acceptOnlineOrder();
    void counterFlowWithoutBackEnd();

private:
    void freshPrefs();
    void place(LifecycleFixture &f, orders::OrderMethod method, const QString &table, int lines);

    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
    // Declared after the server and the preferences directory, both of which it works with, so
    // that it is also destroyed before them. cleanup() normally empties it earlier.
    std::unique_ptr<LifecycleFixture> m_f;
    QWidget m_window;
};

// Done once for all tests. The server has to be running before init() asks it for its base
// address.
void TestOrderLifecycle::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.show();
    CustomToast::setHost(&m_window);
}

// The file path is set before AppPref::init(), so that the preferences start from the new, empty
// directory and not from what the last test wrote.
void TestOrderLifecycle::freshPrefs()
{
    m_prefs = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Sets a known cashier and terminal, then the server, then the fixture. With user code C1, short
// id t3 and fresh counters, the first ticket is C1-T3-1 and the first order T3-001; many
// expectations below rest on these two.
void TestOrderLifecycle::init()
{
    freshPrefs();
    // Orders are shown for this shop only, so the orders that tests store by hand carry the same
    // id 77.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("77"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserCode(QStringLiteral("C1"))));
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3"))));
    // The server outlives the single test, so requests recorded earlier would be counted again
    // without this.
    m_server.clearRequests();
    m_server.reply("POST", kSync, CannedReply::json("{\"message\":\"Your order is being placed!\"}"));
    m_server.reply("POST", kKot, CannedReply::json("{\"data\":\"ok\"}"));
    m_server.reply("POST", kKdsStatus, CannedReply::json("{}"));
    m_server.reply("GET", kCancelKot, CannedReply::json("{}"));
    m_f = std::make_unique<LifecycleFixture>(m_server.baseUrl());
    // Tables 5, 6 and 7 have to exist in the service box before a test can place an order on them
    // or read their status.
    m_f->store.box<shop::ServiceModel>(shop::kServiceBox)
        .put(QStringLiteral("hall"), hall({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
}

// Runs after each test, also a failed one. The fixture goes before the next init() replaces the
// preferences directory, and the toasts are closed because many tests compare the full list of
// toast texts.
void TestOrderLifecycle::cleanup()
{
    m_f.reset();
    CustomToast::closeAll();
}

// Only fills the cart and picks method and table; the order itself is placed by the caller. Line i
// costs 10 times i with 5 percent VAT, so two lines come to 10 + 20 = 30 before tax and 31.5 with
// it. With no lines just the method and table are set.
void TestOrderLifecycle::place(LifecycleFixture &f, orders::OrderMethod method, const QString &table, int lines)
{
    QCoro::waitFor(f.cart.setSelectedMethod(method));
    f.orders.dineIn.setSelectedTableNumber(table);
    for (int i = 1; i <= lines; ++i)
        f.cart.addToCart(item(i, 10 * i, "VAT", 5));
}

// A ticket id joins user code, short id in capitals and the next ticket number with dashes. An
// order id joins the short id and the next invoice number, filled up to three digits. The offline
// list keeps the bare invoice number.
void TestOrderLifecycle::ticketAndOrderIds_data()
{
    QTest::addColumn<QString>("smallId");
    QTest::addColumn<QString>("userCode");
    QTest::addColumn<qint64>("kotCount");
    QTest::addColumn<QString>("invoiceCount");
    QTest::addColumn<QString>("kotId");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QStringList>("offlineIds");
    // An empty user code means that the test leaves it unset, and then the ticket is plain "KP",
    // with neither terminal nor number in it.
    QTest::newRow("fresh terminal") << "t3" << QString() << qint64(0) << QString() << "KP"
                                    << "T3-001" << QStringList{"1"};
    // Three digits are a minimum width and not a limit: after 999 comes T3-1000, uncut. The ticket
    // count of 14 gives ticket 15.
    QTest::newRow("999 to 1000") << "t3"
                                 << "W2" << qint64(14) << "999"
                                 << "W2-T3-15"
                                 << "T3-1000" << QStringList{"1000"};
    // An invoice count of 6 becomes 007 in the order id but plain 7 in the offline list.
    QTest::newRow("user code with a count") << "t3"
                                            << "C1" << qint64(41) << "6"
                                            << "C1-T3-42"
                                            << "T3-007" << QStringList{"7"};
    // Set up again, the counter starts afresh: the device part keeps the
    // ticket apart from another terminal's first ticket of the same cashier.
    QTest::newRow("terminal set up again") << "7"
                                           << "CT" << qint64(0) << "0"
                                           << "CT-7-1"
                                           << "7-001" << QStringList{"1"};
    // With no short id the ticket leaves that part out together with its dash, while the order id
    // keeps the dash and becomes "-001".
    QTest::newRow("no short id yet") << ""
                                     << "CT" << qint64(0) << "0"
                                     << "CT-1"
                                     << "-001" << QStringList{"1"};
}

void TestOrderLifecycle::ticketAndOrderIds()
{
    QFETCH(QString, smallId);
    QFETCH(QString, userCode);
    QFETCH(qint64, kotCount);
    QFETCH(QString, invoiceCount);
    QFETCH(QString, kotId);
    QFETCH(QString, orderId);
    QFETCH(QStringList, offlineIds);
    // init() has already stored a user code and a short id; starting over is what makes the "not
    // set" rows possible.
    freshPrefs();
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(smallId)));
    // An empty column is not written at all, so the row tests a missing value and not an empty
    // one.
    if (!userCode.isEmpty())
        QVERIFY(QCoro::waitFor(AppPref::setUserCode(userCode)));
    QVERIFY(QCoro::waitFor(AppPref::setKotCount(kotCount)));
    if (!invoiceCount.isEmpty())
        QVERIFY(QCoro::waitFor(AppPref::setInvoiceCount(invoiceCount)));

    QCOMPARE(QCoro::waitFor(OrderService::getKotId()), kotId);
    // The ticket counter goes up by one for every id handed out, even in the "KP" row where the
    // number does not appear in the id.
    QCOMPARE(AppPref::getKotCount(), kotCount + 1);
    QCOMPARE(QCoro::waitFor(OrderService::getOrderId()), orderId);
    QCOMPARE(AppPref::getOfflineInvoiceIdList(), offlineIds);
}

// Follows one unsettled placement through everything it touches: the returned order, the store,
// the tables, the peer, the toast, the kitchen display and the state left behind for the next
// order.
void TestOrderLifecycle::placeDineInOnMergedTables()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("5,6"), 2);
    const auto placed = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(placed);
    QCOMPARE(placed->orderId, QStringLiteral("T3-001"));
    QCOMPARE(placed->kotId, QStringLiteral("C1-T3-1"));
    QCOMPARE(placed->orderDetails.deliveryMethod, QStringLiteral("Dine In"));
    QCOMPARE(placed->orderDetails.paymentMethodId, qint64(111));
    // The lines cost 10 and 20, and the subtotal is taken before tax.
    QCOMPARE(placed->orderDetails.subtotalAmount, 30.0);
    QCOMPARE(placed->kotList.first().itemList.size(), qsizetype(2));
    // The returned order has to equal the stored one in full, so callers can go on working with
    // the returned copy, as the extending tests do.
    QCOMPARE(f.store.orders().getActiveOrder(placed->orderId), placed);
    // Each merged table is marked, not a table named "5,6".
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Cooking"));
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Cooking"));
    QCOMPARE(f.table("6")->orderId, std::optional<QString>(QStringLiteral("T3-001")));
    // Table 7 belongs to the same hall but not to the selection, so it stays as it was.
    QCOMPARE(f.tableStatus("7"), QStringLiteral("Available"));
    QCOMPARE(f.peer.actions(), QStringList{"upsertOrder T3-001"});
    QCOMPARE(toastTexts(), QStringList{"Order placed successfully!"});
    // The kitchen display hears of it after the placement, ticket first.
    QTRY_COMPARE(kdsStatuses(m_server), QStringList{"place order"});
    // No waiting is needed for this count: it comes after the wait for the status request, and the
    // ticket is sent before the status.
    QCOMPARE(m_server.requestsTo(kKot).size(), 1);
    // Cleaned up without a seat session: no table, one guest, the order loaded.
    QVERIFY(f.cart.isCartItemsEmpty());
    // The selection is cleared and the guest count returns to 1, so the next order does not
    // inherit this one's table or guests.
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QString());
    QCOMPARE(f.orders.dineIn.selectPersonDialogGuestCount(), 1);
    QCOMPARE(f.orders.active.activeOrders().size(), qsizetype(1));
    // The loading flag has to be down again when the placement ends; failedPlacementKeepsCart()
    // checks the same for the failing path.
    QVERIFY(!f.orders.active.isLoading());
}

void TestOrderLifecycle::placeGuestsAndSeats()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("7"), 1);
    // Without a seat session the number chosen here goes into the order as its guests, and the
    // seat number is 0.
    f.orders.dineIn.setSelectPersonDialogGuestCount(4);
    auto placed = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(placed);
    QCOMPARE(placed->orderDetails.noOfPerson, qint64(4));
    QCOMPARE(placed->orderDetails.seatNo, qint64(0));
    QCOMPARE(placed->orderDetails.floorName, QStringLiteral("Ground"));
    QCOMPARE(placed->orderDetails.childName, QStringLiteral("Hall"));

    // A seat session bound to the table keeps the table and the guests.
    f.cart.restoreSeatSession(3, QStringLiteral("7"), {});
    QVERIFY(f.cart.selectSeat(2));
    // The first placement had no seat session and so cleared the table; it has to be selected
    // again for the order of the seat.
    f.orders.dineIn.setSelectedTableNumber(QStringLiteral("7"));
    f.orders.dineIn.setSelectPersonDialogGuestCount(3);
    f.cart.addToCart(item(1, 10));
    placed = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(placed);
    // An order for one seat counts one guest, although the dialog says 3. That 3 belongs to the
    // table and is still there after the placement, together with the table itself.
    QCOMPARE(placed->orderDetails.noOfPerson, qint64(1));
    QCOMPARE(placed->orderDetails.seatNo, qint64(2));
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QStringLiteral("7"));
    QCOMPARE(f.orders.dineIn.selectPersonDialogGuestCount(), 3);
}

// Places one line at 5 percent, then adds a second at 12 percent to the same order. It checks that
// extending adds a ticket, adds up the amounts and keeps the two tax rates apart.
void TestOrderLifecycle::extendOrderKeepsTaxRates()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::TakeAway, QString(), 0);
    f.cart.addToCart(item(1, 100, "GST", 5));
    const auto first = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(first);
    f.cart.addToCart(item(2, 100, "GST", 12));
    ordering::PlaceOrderOptions options;
    // Handing in the existing order turns the placement into an extension: the order id stays,
    // while the new ticket takes the next ticket number, C1-T3-2.
    options.existingOrder = first;
    // Removes the toast of the first placement, so that the comparison below sees the text of the
    // update alone.
    CustomToast::closeAll();
    const auto extended = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders, options));
    QVERIFY(extended);
    QCOMPARE(extended->orderId, first->orderId);
    QCOMPARE(extended->kotList.size(), qsizetype(2));
    QCOMPARE(extended->kotId, QStringLiteral("C1-T3-2"));
    QCOMPARE(extended->orderDetails.subtotalAmount, 200.0);
    // The totals include tax: 100 plus 5 percent is 105, 100 plus 12 percent is 112, and together
    // they make 217.
    QCOMPARE(extended->orderDetails.totalAmount, 105.0 + 112.0);
    QCOMPARE(extended->orderTotalAmount, 217.0);
    // Two rates of one name stay two rows, each with its own rate.
    QCOMPARE(extended->taxList.size(), qsizetype(2));
    QCOMPARE(extended->taxList[0].taxPercentage, 5.0);
    QCOMPARE(extended->taxList[0].taxAmount, 5.0);
    QCOMPARE(extended->taxList[1].taxPercentage, 12.0);
    QCOMPARE(extended->taxList[1].taxAmount, 12.0);
    QCOMPARE(toastTexts(), QStringList{"Order updated successfully!"});
    // Still one stored order: the extended one has replaced the first under the same id.
    QCOMPARE(f.store.orders().getAllActiveOrders().size(), qsizetype(1));
}

void TestOrderLifecycle::settleAtOnce()
{
    LifecycleFixture &f = *m_f;
    // The method is put into the store and also handed over in the options below, so both places
    // agree on id 3 and the name "Card".
    QVERIFY(f.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(3, ordertest::paymentMethod(3, "Card")));
    place(f, orders::OrderMethod::TakeAway, QString(), 2);
    ordering::PlaceOrderOptions options;
    options.isSettled = true;
    options.paymentMethod = ordertest::paymentMethod(3, "Card");
    const auto settled = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders, options));
    QVERIFY(settled);
    QCOMPARE(settled->orderDetails.paymentMethod, QStringLiteral("Card"));
    QCOMPARE(settled->orderDetails.paymentMethodId, qint64(3));
    // Paid in full with tax: 10 + 20 = 30, and 5 percent of that is 1.5.
    QCOMPARE(settled->orderDetails.paidAmount, 31.5);
    QVERIFY(f.store.orders().getAllActiveOrders().isEmpty());
    // The past order is found under the same id as the active one, so a settled order can be
    // looked up by the number it was placed under.
    const auto past = f.store.orders().getPastOrderById(QStringLiteral("T3-001"));
    QVERIFY(past);
    // The fake back end takes it after the settlement.
    QTRY_VERIFY(f.store.orders().getPastOrderById(QStringLiteral("T3-001"))->isSync);
    QCOMPARE(m_server.requestsTo(kSync).size(), 1);
    // Even an order settled at once passes through the active orders, so the peer is sent the
    // order first and its removal second.
    QCOMPARE(f.peer.actions(), (QStringList{"upsertOrder T3-001", "deleteOrder T3-001"}));
    QVERIFY(toastTexts().contains(QStringLiteral("Order settled successfully.")));
    // The kitchen display only hears of the removal.
    QCOMPARE(m_server.requestsTo(kKot).size(), 0);
    QTRY_COMPARE(kdsStatuses(m_server), QStringList{"void order"});
}

// The table is marked with T3-001 before the order exists. That is the id the placement will hand
// out, since the invoice counter is fresh, so the settlement finds its own id on the table and
// frees it.
void TestOrderLifecycle::directDineInSettleFreesTable()
{
    LifecycleFixture &f = *m_f;
    // The settle screen marks the table before settling straight away.
    f.orders.tables.updateTableData(QStringLiteral("7"), TableStatus::cooking, QStringLiteral("T3-001"));
    place(f, orders::OrderMethod::DineIn, QStringLiteral("7"), 1);
    ordering::PlaceOrderOptions options;
    options.isSettled = true;
    QVERIFY(QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders, options)));
    QCOMPARE(f.tableStatus("7"), QStringLiteral("Available"));
    // Freeing a table also drops the order id, not just the status, so nothing on it points to the
    // settled order any more.
    QCOMPARE(f.table("7")->orderId, std::nullopt);
}

// Two orders share table 6: the first stands on 6 alone, the second on 5 and 6 together. Settling
// the second may free only the table that still carries its id.
void TestOrderLifecycle::settleOnMergedTablesKeepsOtherOrders()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("6"), 1);
    const auto other = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    place(f, orders::OrderMethod::DineIn, QStringLiteral("5,6"), 1);
    const auto merged = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(other && merged);
    // Table 6 now names the merged order, table 5 too; settle the merged one.
    QCOMPARE(f.table("6")->orderId, std::optional<QString>(merged->orderId));
    // Gives table 6 back to the first order. The merged order still lists both tables, but now
    // just table 5 names it, so a settlement that freed by table number alone would fail here.
    f.orders.tables.updateTableData(QStringLiteral("6"), TableStatus::cooking, other->orderId);
    // The two placements have already sent their own actions; clearing them leaves only those of
    // the settlement to compare.
    f.peer.events.clear();
    QCoro::waitFor(OrderService::moveActiveToPastOrder(*merged, &f.network, f.orders));

    QVERIFY(!f.store.orders().getActiveOrder(merged->orderId));
    QVERIFY(f.store.orders().getActiveOrder(other->orderId));   // never deleted through a table
    QVERIFY(f.store.orders().getPastOrderById(merged->orderId));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Cooking"));   // the other order still holds it
    QCOMPARE(f.peer.actions(), QStringList{"deleteOrder " + merged->orderId});
    // The loaded list is checked as well as the store: it has to drop the settled order and keep
    // the other one.
    QCOMPARE(f.orders.active.activeOrders().size(), qsizetype(1));
}

// Puts a past order under the id first and then settles the active order with that id. The stored
// record has to win, and only the active side is cleaned up.
void TestOrderLifecycle::secondSettleKeepsStoredPastOrder()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::TakeAway, QString(), 1);
    const auto placed = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(placed);
    orders::PastOrderModel stored;
    stored.orderId = stored.posOrderId = placed->orderId;
    // Marked as synced, so that the settlement has no reason to send it again; the count of sync
    // requests below checks this.
    stored.isSync = true;
    // A text that tells this record from one newly built by the settlement; if it is still there,
    // nothing has overwritten it.
    stored.orderStatus = QStringLiteral("kept");
    stored.transDate = appclock::now();
    QVERIFY(f.store.orders().insertIntoPastOrder(placed->orderId, stored));
    f.peer.events.clear();
    QCoro::waitFor(OrderService::moveActiveToPastOrder(*placed, &f.network, f.orders));
    QCOMPARE(f.store.orders().getPastOrderById(placed->orderId)->orderStatus, QStringLiteral("kept"));
    QVERIFY(f.store.orders().getAllActiveOrders().isEmpty());
    QCOMPARE(m_server.requestsTo(kSync).size(), 0);   // already synced
    QCOMPARE(f.peer.actions(), QStringList{"deleteOrder " + placed->orderId});
}

// Settles with the default cash method twice, first with only "Card" in the store and then with
// cash added. The first try has to leave no trace, because the second one uses the same cart.
void TestOrderLifecycle::cashSettleNeedsCash()
{
    LifecycleFixture &f = *m_f;
    auto methods = f.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    QVERIFY(methods.put(1, ordertest::paymentMethod(1, "Card")));
    place(f, orders::OrderMethod::TakeAway, QString(), 1);
    // With no cash method there is no order, no toast and no change to the cart; the empty result
    // is the only sign for the caller.
    QVERIFY(!QCoro::waitFor(OrderService::settleWithDefaultCash(f.cart, &f.network, f.orders)));
    QCOMPARE(f.cart.cartItems().size(), qsizetype(1));
    QVERIFY(f.store.orders().getAllActiveOrders().isEmpty());
    QVERIFY(toastTexts().isEmpty());

    // Written in capitals on purpose for the check below: the method is found in this spelling,
    // and the order takes over the name as stored.
    QVERIFY(methods.put(2, ordertest::paymentMethod(2, "CASH")));
    const auto settled = QCoro::waitFor(OrderService::settleWithDefaultCash(f.cart, &f.network, f.orders));
    QVERIFY(settled);
    QCOMPARE(settled->orderDetails.paymentMethod, QStringLiteral("CASH"));
    QVERIFY(f.store.orders().getPastOrderById(settled->orderId));
}

void TestOrderLifecycle::failedPlacementKeepsCart()
{
    LifecycleFixture &f = *m_f;
    // The counter has to be a number for the next order id to be formed. This text is not one, so
    // the placement fails halfway.
    QVERIFY(QCoro::waitFor(AppPref::setInvoiceCount(QStringLiteral("seven"))));
    place(f, orders::OrderMethod::TakeAway, QString(), 1);
    QVERIFY(!QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders)));
    QCOMPARE(toastTexts(), QStringList{"Failed to place order. Please try again."});
    QCOMPARE(f.cart.cartItems().size(), qsizetype(1));
    QVERIFY(f.store.orders().getAllActiveOrders().isEmpty());
    QVERIFY(f.peer.events.isEmpty());
    QVERIFY(!f.orders.active.isLoading());
    // The ticket number is taken before the order id fails and is not given back, so the count
    // stands at 1 and the next ticket would be number 2.
    QCOMPARE(AppPref::getKotCount(), qint64(1));   // work done stays done
}

// An order with two tickets is marked as settled while both are still being worked on. It may
// leave the active orders only when the last ticket is served, and until then each change is an
// ordinary update.
void TestOrderLifecycle::statusChainMovesSettledOrder()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("7"), 1);
    auto order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(order);
    f.cart.addToCart(item(4, 40));
    ordering::PlaceOrderOptions extend;
    extend.existingOrder = order;
    // The result replaces the earlier copy, since only the new one holds both tickets that are
    // read below.
    order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders, extend));
    QVERIFY(order);
    // Settled on the settle screen while both tickets still run.
    orders::ActiveOrderModel::Changes settled;
    // copyWith() changes only the fields that are set here, so tickets, table and amounts stay as
    // they were.
    settled.isOrderSettled = true;
    QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order->copyWith(settled)));
    // The changed order is inserted and the list loaded again, so that the status updates below
    // work on an order that is marked as settled.
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    const QString first = order->kotList[0].kotId, second = order->kotList[1].kotId;

    f.peer.events.clear();
    QCoro::waitFor(f.orders.active.updateKotStatus(first, QStringLiteral("Served"), order->orderId));
    // One ticket is served and the other only ready, so the order is not finished. It stays
    // active, and the peer gets one update for each of the two calls.
    QCoro::waitFor(f.orders.active.updateKotStatus(second, QStringLiteral("Ready to Serve"), order->orderId));
    // The table's text, "Ready to Served", is not spelled like the ticket's, "Ready to Serve".
    // Both are compared letter by letter, so neither can be changed alone.
    QCOMPARE(f.tableStatus("7"), QStringLiteral("Ready to Served"));
    QVERIFY(f.store.orders().getActiveOrder(order->orderId));
    QCOMPARE(f.peer.actions(), (QStringList{"upsertOrder " + order->orderId, "upsertOrder " + order->orderId}));

    f.peer.events.clear();
    // Now both tickets are served and the order is settled, so this call moves it to the past
    // orders and frees the table. The peer hears of the removal only.
    QCoro::waitFor(f.orders.active.updateKotStatus(second, QStringLiteral("Served"), order->orderId));
    QVERIFY(!f.store.orders().getActiveOrder(order->orderId));
    QVERIFY(f.store.orders().getPastOrderById(order->orderId));
    QCOMPARE(f.tableStatus("7"), QStringLiteral("Available"));
    QCOMPARE(f.peer.actions(), QStringList{"deleteOrder " + order->orderId});   // no upsert then
    // The loaded list may catch up a little after the call has ended, so this check waits while
    // those on the store do not.
    QTRY_VERIFY(f.orders.active.activeOrders().isEmpty());
}

// The counterpart to the settled order above: this one was never marked as settled, so a final
// ticket status changes the ticket and nothing else.
void TestOrderLifecycle::statusOfOpenOrder()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::TakeAway, QString(), 1);
    const auto order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(order);
    f.peer.events.clear();
    // A status outside every chain is final, but an open order stays.
    QCoro::waitFor(f.orders.active.updateKotStatus(order->kotId, QStringLiteral("Lost"), order->orderId));
    QCOMPARE(f.store.orders().getActiveOrder(order->orderId)->kotList.first().kotStatus, QStringLiteral("Lost"));
    // The board's flattened list is checked next to the store, because it has to show the new
    // status without a separate load.
    QCOMPARE(f.orders.active.flattenedKots().first().first.kotStatus, QStringLiteral("Lost"));
    QCOMPARE(f.peer.actions(), QStringList{"upsertOrder " + order->orderId});
}

// Deletes the tickets of a two-ticket order one by one. Before that it tries without the
// permission and without a guard, and both attempts must leave the order as it was.
void TestOrderLifecycle::deletions()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("5"), 1);
    auto order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    f.cart.addToCart(item(2, 20));
    ordering::PlaceOrderOptions extend;
    extend.existingOrder = order;
    order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders, extend));
    QVERIFY(order);
    const QString id = order->orderId;
    // Waits for both kitchen messages of the two placements, so that a late one cannot land after
    // the requests are cleared further down.
    QTRY_COMPARE(kdsStatuses(m_server), (QStringList{"place order", "place order"}));

    f.allowed = false;
    CustomToast::closeAll();
    QVERIFY(!QCoro::waitFor(f.orders.active.deleteKot(order->kotList[0].kotId, id)));
    QCOMPARE(toastTexts(), QStringList{"You do not have access"});
    QCOMPARE(f.store.orders().getActiveOrder(id)->kotList.size(), qsizetype(2));
    // A refused deletion must not leave the busy flag up, or the next dialog would start out
    // blocked.
    QVERIFY(!f.orders.active.isDeleting());

    // A store that nobody gave a guard refuses too, and says why.
    f.orders.permissions.setGuard(nullptr);
    // The permission is on again, so this refusal can come only from the missing guard.
    f.allowed = true;
    CustomToast::closeAll();
    QVERIFY(!QCoro::waitFor(f.orders.active.deleteKot(order->kotList[0].kotId, id)));
    QCOMPARE(toastTexts(),
             (QStringList{"Permissions cannot be checked, so this is not allowed", "You do not have access"}));
    QCOMPARE(f.store.orders().getActiveOrder(id)->kotList.size(), qsizetype(2));

    // The guard is given the fixture's flag, which was set back to true above, so from here on
    // deletions are allowed.
    f.orders.permissions.setGuard(std::make_unique<ordertest::FlagGuard>(f.allowed));
    f.peer.events.clear();
    // One ticket is left after this, so the order is only updated and its table stays in use.
    QVERIFY(QCoro::waitFor(f.orders.active.deleteKot(order->kotList[0].kotId, id)));
    QCOMPARE(f.peer.actions(), QStringList{"upsertOrder " + id});
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Cooking"));

    f.peer.events.clear();
    m_server.clearRequests();
    // The last ticket takes the order with it: the table is freed and the peer gets a removal
    // instead of an update. The local copy still names both tickets, which is why its second entry
    // can be used here.
    QVERIFY(QCoro::waitFor(f.orders.active.deleteKot(order->kotList[1].kotId, id)));
    QVERIFY(!f.store.orders().getActiveOrder(id));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.peer.actions(), QStringList{"deleteOrder " + id});
    QCOMPARE(m_server.requestsTo(kCancelKot).size(), 1);
    // Compared without waiting: the kitchen display has already been told when deleteKot() ends.
    QCOMPARE(kdsStatuses(m_server), QStringList{"void order"});
}

// One ticket holds an item with quantity 3 and a deal with quantity 2. They are taken away in
// three steps, 1 item, 2 items, 2 deals, and the order may go only with the last.
void TestOrderLifecycle::quantityDeletions()
{
    LifecycleFixture &f = *m_f;
    // init() does not set a reply for this path, so the test adds one itself.
    const QString kdsQty = QStringLiteral("/api/MenuMaster/updateKdsOrderQuantity");
    m_server.reply("GET", kdsQty, CannedReply::json("{}"));
    place(f, orders::OrderMethod::DineIn, QStringLiteral("5"), 1);
    f.cart.updateItemQuantityByIndex(0, 3);
    CartDealModel deal;
    deal.dealId = 9;
    deal.dealName = QStringLiteral("Combo");
    deal.dealPrice = 25;
    deal.quantity = 2;
    f.cart.addDealToCart(deal);
    const auto order = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(order);
    const QString id = order->orderId;
    // The id comes from the placed order, because the deletion is given the item's index and its
    // id together.
    const qint64 itemId = order->kotList.first().itemList.first().orderItemId;
    QTRY_COMPARE(kdsStatuses(m_server), QStringList{"place order"});

    f.peer.events.clear();
    // Comes after the wait for "place order"; cleared earlier, that message could still arrive and
    // be mixed up with "void item".
    m_server.clearRequests();
    // The last argument is the amount to remove and not the amount to keep: 3 minus 1 leaves 2.
    QVERIFY(QCoro::waitFor(f.orders.active.deleteItemQuantityFromKot(0, order->kotId, id, itemId, 1)));
    QCOMPARE(f.store.orders().getActiveOrder(id)->kotList.first().itemList.first().quantity, qint64(2));
    QCOMPARE(m_server.requestsTo(kdsQty).size(), 1);
    QTRY_COMPARE(kdsStatuses(m_server), QStringList{"void item"});

    // All item quantity gone, the deal stays: the order and its table stay.
    f.peer.events.clear();
    // Removes the remaining 2, so no item is left on the ticket, only the deal.
    QVERIFY(QCoro::waitFor(f.orders.active.deleteItemQuantityFromKot(0, order->kotId, id, itemId, 2)));
    QVERIFY(f.store.orders().getActiveOrder(id));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Cooking"));
    QCOMPARE(f.peer.actions(), QStringList{"upsertOrder " + id});

    // The last deal quantity empties it.
    f.peer.events.clear();
    QVERIFY(QCoro::waitFor(f.orders.active.deleteDealQuantityFromKot(0, order->kotId, id, 2)));
    QVERIFY(!f.store.orders().getActiveOrder(id));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.peer.actions(), QStringList{"deleteOrder " + id});
    QVERIFY(!f.orders.active.isDeleting());
}

// Each row holds two ticket times, the earlier moment first, in different notations. The texts are
// read in Berlin time, which the test sets.
void TestOrderLifecycle::ticketsSortByTheirInstant_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    // Read without AM and PM, 11:59 and 12:01 would still sort correctly only by luck of the
    // digits; the next row, where 12 means midnight, settles the matter.
    QTest::newRow("noon") << QStringLiteral("20 May 2026 11:59 AM") << QStringLiteral("20 May 2026 12:01 PM");
    QTest::newRow("12 AM is midnight") << QStringLiteral("19 May 2026 11:30 PM")
                                       << QStringLiteral("20 May 2026 12:30 AM");
    // 10:30 UTC is 12:30 in Berlin in summer.
    QTest::newRow("ISO in UTC against a local time")
        << QStringLiteral("20 May 2026 12:00 PM") << QStringLiteral("2026-05-20T10:30:00Z");
    // 08:00 at -03:00 is 13:00 in Berlin.
    QTest::newRow("ISO with an offset") << QStringLiteral("20 May 2026 12:30 PM")
                                        << QStringLiteral("2026-05-20T08:00:00-03:00");
    // Both are Berlin times, five minutes apart; read as UTC the second would move to 14:10.
    QTest::newRow("ISO without an offset is local")
        << QStringLiteral("20 May 2026 12:05 PM") << QStringLiteral("2026-05-20T12:10:00");
    // A text that is no time counts as 1970 and so sorts before even a ticket from January 1971.
    QTest::newRow("unreadable counts as 1970") << QStringLiteral("soon") << QStringLiteral("01 Jan 1971 01:00 AM");
}

void TestOrderLifecycle::ticketsSortByTheirInstant()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    const QByteArray zone = qgetenv("TZ");
    // The expected order depends on the local zone, so the test fixes it instead of relying on the
    // machine.
    qputenv("TZ", "Europe/Berlin");
    // A failed QVERIFY or QCOMPARE returns from the function at once. The guard restores the zone
    // on that path too, so later tests do not run in Berlin time.
    const auto restore = qScopeGuard([&] {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
    });
    LifecycleFixture &f = *m_f;
    for (const auto &[id, time] : {std::pair{"A1-001", older}, std::pair{"A1-002", newer}}) {
        orders::ActiveOrderModel o;
        o.orderId = QString::fromLatin1(id);
        o.shopId = QStringLiteral("77");
        o.orderDetails.deliveryMethod = QStringLiteral("Dine In");
        orders::OrderKotModel k;
        // The ticket gets the id of its order, so the flattened list below shows directly which
        // order comes first.
        k.kotId = o.orderId;
        k.kotDateTime = time;
        o.kotList = {k};
        QVERIFY(f.store.orders().saveActiveOrder(o));
    }
    // Both directions are checked, because a single one could come out right just from the order
    // in which the two were stored.
    for (const char *sortOrder : {"Newest First", "Oldest First"}) {
        QVERIFY(QCoro::waitFor(AppPref::setActiveOrderSortOrder(QString::fromLatin1(sortOrder))));
        // The list is loaded after the setting is changed, since the load applies the order chosen
        // there.
        QCoro::waitFor(f.orders.active.loadAllActiveOrders());
        QStringList kots;
        for (const auto &entry : f.orders.active.flattenedKots())
            kots.append(entry.first.kotId);
        const bool newestFirst = qstrcmp(sortOrder, "Newest First") == 0;
        const QStringList expected = newestFirst ? QStringList{"A1-002", "A1-001"} : QStringList{"A1-001", "A1-002"};
        QCOMPARE(kots, expected);
    }
}

// Stores four orders directly, without placing them, and checks the views built on them: count,
// sorting, search and the combined order of a table group.
void TestOrderLifecycle::boardViews()
{
    LifecycleFixture &f = *m_f;
    const auto stored = [&](const char *id, const char *table, const char *time, const char *shop, double total,
                            const char *kot) {
        orders::ActiveOrderModel o;
        o.orderId = QString::fromLatin1(id);
        o.shopId = QString::fromLatin1(shop);
        o.orderDetails.tableNo = QString::fromLatin1(table);
        o.orderDetails.totalAmount = total;
        o.orderDetails.deliveryMethod = QStringLiteral("Dine In");
        // The tax is a tenth of the total, so 100 gives 10 and 50 gives 5; the combined order
        // below has to add these up.
        o.taxList = {orders::OrderTaxModel{QStringLiteral("VAT"), total / 10, QStringLiteral("0"), 10}};
        orders::OrderKotModel k;
        k.kotId = QString::fromLatin1(kot);
        k.kotDateTime = QString::fromLatin1(time);
        o.kotList = {k};
        QVERIFY(f.store.orders().saveActiveOrder(o));
    };
    stored("A1-007", "5", "20 May 2026 01:15 PM", "77", 100, "C1-3");
    stored("A1-008", "6", "20 May 2026 09:05 AM", "77", 50, "W2-9");
    // This time cannot be read, which puts its ticket last with the newest first and first with
    // the oldest first.
    stored("A1-009", "7", "not a time", "77", 20, "C1-4");
    stored("B9-001", "7", "20 May 2026 11:00 AM", "12", 10, "X-1");   // another shop
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    // Three of the four: the order of shop 12 does not count.
    QCOMPARE(f.orders.active.getActiveOrderCount(), 3);
    QStringList kots;
    for (const auto &entry : f.orders.active.flattenedKots())
        kots.append(entry.first.kotId);
    QCOMPARE(kots, (QStringList{"C1-3", "W2-9", "C1-4"}));   // newest first, unreadable as 1970

    QVERIFY(QCoro::waitFor(AppPref::setActiveOrderSortOrder(QStringLiteral("Oldest First"))));
    // Sorts the orders already loaded by the changed setting; no new load is needed.
    f.orders.active.sortActiveOrders();
    QCOMPARE(f.orders.active.flattenedKots().first().first.kotId, QStringLiteral("C1-4"));

    // The search ignores upper and lower case and looks at order ids, so "a1-0" finds all three.
    f.orders.active.searchActiveOrders(QStringLiteral("a1-0"));
    QCOMPARE(f.orders.active.filteredActiveOrders().size(), qsizetype(3));
    // No order id contains "w2". The match comes from ticket W2-9, and the result is the order
    // that holds it.
    f.orders.active.searchActiveOrders(QStringLiteral("w2"));
    QCOMPARE(f.orders.active.filteredActiveOrders().size(), qsizetype(1));
    QCOMPARE(f.orders.active.filteredActiveOrders().first().orderId, QStringLiteral("A1-008"));
    f.orders.active.searchActiveOrders(QString());

    // Tables 5 and 6 have one order each. The combined order carries the id of table 5's order,
    // names both tables and holds both tickets.
    const auto combined = f.orders.active.getCombinedOrderForGroup({QStringLiteral("5"), QStringLiteral("6")});
    QVERIFY(combined);
    QCOMPARE(combined->orderId, QStringLiteral("A1-007"));
    QCOMPARE(combined->orderDetails.tableNo, QStringLiteral("5, 6"));
    QCOMPARE(combined->orderTotalAmount, 150.0);
    QCOMPARE(combined->kotList.size(), qsizetype(2));
    // Both orders have VAT at 10 percent, so their taxes fall into one row of 10 + 5 = 15; the
    // extended order above shows that different rates stay apart.
    QCOMPARE(combined->taxList.size(), qsizetype(1));
    QCOMPARE(combined->taxList.first().taxAmount, 15.0);
    // Table 9 has no order, so there is nothing to combine and the result is empty.
    QVERIFY(!f.orders.active.getCombinedOrderForGroup({QStringLiteral("9")}));
}

// Accepts a web order for a table that is already in use, then a take-away one twice. The first
// has to join the open order, and the second has to become an order of its own that is not
// doubled.
void TestOrderLifecycle::acceptOnlineOrder()
{
    LifecycleFixture &f = *m_f;
    place(f, orders::OrderMethod::DineIn, QStringLiteral("6"), 1);
    const auto open = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(open);
    // The data mixes amounts written as text and as numbers and has blanks around the table
    // number, so it also tests that " 6 " is taken as table 6.
    const auto online = nlohmann::ordered_json::parse(R"({"orderId":"WEB-1","delivery_method":"Dine In",
        "tableNo":" 6 ","amount":"40","totalAmount":"44","discount":"0","servicefees":2,"charges":0,
        "payment_method":"Cash","order_paid_status":"0",
        "orderItemList":[{"itemId":5,"itemName":"Soup","quantity":"2","price":20,"amount":40,
                          "item_tax":[{"tax_name":"VAT","taxpercentage":5}]}],
        "foodTaxList":[{"taxName":"VAT","taxAmount":2,"taxType":0,"taxPercentageStr":"5"}]})");
    f.peer.events.clear();
    const orders::ActiveOrderModel accepted = QCoro::waitFor(f.orders.active.acceptOnlineOrder(online));
    QCOMPARE(accepted.orderId, open->orderId);   // one more ticket on the table's order
    QCOMPARE(accepted.kotList.size(), qsizetype(2));
    // The web order's total of 44 is added to the total the table already had.
    QCOMPARE(accepted.orderDetails.totalAmount, open->orderDetails.totalAmount + 44);
    QCOMPARE(accepted.taxList.size(), qsizetype(1));   // VAT 5 of both
    // The open order has one line of 10 at 5 percent, so 0.5 of VAT; with the 2 of the web order
    // the single row comes to 2.5.
    QCOMPARE(accepted.taxList.first().taxAmount, open->taxList.first().taxAmount + 2);
    QCOMPARE(f.peer.actions(), QStringList{"upsertOrder " + open->orderId});
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Cooking"));

    // A take-away web order becomes an order of its own, once.
    auto takeAway = online;
    takeAway["orderId"] = "WEB-2";
    takeAway["delivery_method"] = "Take Away";
    const orders::ActiveOrderModel own = QCoro::waitFor(f.orders.active.acceptOnlineOrder(takeAway));
    QVERIFY(own.orderId != open->orderId);
    QVERIFY(own.isOnlineOrder);
    // The order gets a number of this terminal, and the web id is kept in a field of its own.
    QCOMPARE(own.orderDetails.onlineOrderId, QStringLiteral("WEB-2"));
    // The same web order accepted again returns the order that already exists, so a repeated call
    // does no harm to the count: the table's order and this one make two.
    const orders::ActiveOrderModel again = QCoro::waitFor(f.orders.active.acceptOnlineOrder(takeAway));
    QCOMPARE(again.orderId, own.orderId);
    QCOMPARE(f.store.orders().getAllActiveOrders().size(), qsizetype(2));
}

// Runs placing and settling with no server to answer. Store, tables and peer have to end up as
// they would with one; only the upload of the past order stays open.
void TestOrderLifecycle::counterFlowWithoutBackEnd()
{
    // Nothing listens there: every call fails at once.
    LifecycleFixture f(QStringLiteral("http://127.0.0.1:1"));
    // This fixture is separate from the one init() prepares, so it needs its own hall before an
    // order can go on table 5.
    f.store.box<shop::ServiceModel>(shop::kServiceBox).put(QStringLiteral("hall"), hall({QStringLiteral("5")}));
    place(f, orders::OrderMethod::DineIn, QStringLiteral("5"), 3);
    const auto placed = QCoro::waitFor(OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders));
    QVERIFY(placed);
    QVERIFY(f.store.orders().getActiveOrder(placed->orderId));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Cooking"));

    // Marked as settled on a copy and handed straight to the move, without being written to the
    // active orders first.
    orders::ActiveOrderModel::Changes settled;
    settled.isOrderSettled = true;
    QCoro::waitFor(OrderService::moveActiveToPastOrder(placed->copyWith(settled), &f.network, f.orders));
    QVERIFY(f.store.orders().getAllActiveOrders().isEmpty());
    const auto past = f.store.orders().getPastOrderById(placed->orderId);
    QVERIFY(past);
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.peer.actions(), (QStringList{"upsertOrder " + placed->orderId, "deleteOrder " + placed->orderId}));
    // The message comes from the upload tried after the settlement, so it may appear a little
    // later, and the test waits for it.
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("No Internet Connection. Please check your network.")));
    QVERIFY(!f.store.orders().getPastOrderById(placed->orderId)->isSync);   // left for the bulk sync
}

// As with the other widget tests, the application has to exist before the window member is
// created, and QTEST_MAIN sees to that order.
QTEST_MAIN(TestOrderLifecycle)
#include "tst_order_lifecycle.moc"
