// Events of other terminals applied to the stored orders and the tables.
//
// An order is written "id:method:tables:kots[:settled][:shop=<id>]" with the
// tickets as "K1/Cooking,K2/Served@0930" (made at 09:30); an event is "upsert <order>",
// "delete <id>", "hold <tables>", "release <tables>",
// "snapshot <held tables>|<order>|<order>..." or "handshake <order>", led by
// "!" when it must be refused for good (not stored, and its sender told so).

#include "lifecycle_fixture.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/synced_orders.h"
#include "ordering_module/ordering/data_source/remote_kot_prints.h"
#include "ordering_module/ordering/service/order_service.h"
#include "support/fake_http_server.h"

#include "localization/app_localizations.h"
#include "localization/asset_loader.h"

#include <QCoro/QCoroTask>
#include <QScopeGuard>
#include <QWidget>
#include <QTemporaryDir>
#include <QTest>

using netsync::PosEventAction;
using netsync::PosNetworkEvent;
using ordertest::LifecycleFixture;

namespace {

// Reads the fields by position. "T1:2:3:K1/Cooking,K2/Served" is order T1, method 2, table 3, with
// two tickets. value() gives an empty string for a missing field, so a short spec leaves the rest
// blank, and a method that is no number becomes 0.
orders::ActiveOrderModel orderOf(const QString &spec)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    orders::ActiveOrderModel order;
    order.orderId = parts.value(0);
    // 77 is the shop of every order unless the spec says otherwise; "shop=99" makes a foreign
    // order and "shop=" one without a shop id.
    order.shopId = QStringLiteral("77");
    order.orderDetails.deliveryMethodId = parts.value(1).toLongLong();
    order.orderDetails.tableNo = parts.value(2);
    order.orderDetails.deliveryMethod =
        order.orderDetails.deliveryMethodId == 2 ? QStringLiteral("Dine In") : QStringLiteral("Take Away");
    for (const QString &kot : parts.value(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        orders::OrderKotModel k;
        k.kotId = kot.section(QLatin1Char('/'), 0, 0);
        // Takes what follows the slash and then drops the time: "K2/Served@0930" gives
        // "Served@0930" and then "Served". Blanks survive, so "Ready to Serve" needs no quoting.
        k.kotStatus = kot.section(QLatin1Char('/'), 1).section(QLatin1Char('@'), 0, 0);
        // "@0930": made at 09:30.
        if (const QString at = kot.section(QLatin1Char('@'), 1); !at.isEmpty())
            k.kotDateTime = QStringLiteral("2026-05-20T%1:%2:00").arg(at.left(2), at.mid(2));
        order.kotList.append(k);
    }
    // Everything from the fifth field on is an option, in any order. "shop=" is five characters
    // long, hence mid(5).
    for (const QString &extra : parts.mid(4)) {
        if (extra == QLatin1String("settled"))
            order.isOrderSettled = true;
        else if (extra.startsWith(QLatin1String("shop=")))
            order.shopId = extra.mid(5);
    }
    return order;
}

jsonutil::Json tableList(const QString &tables)
{
    jsonutil::Json list = jsonutil::Json::array();
    for (const QString &no : tables.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.push_back(jsonutil::str(no));
    return list;
}

// Only the first blank separates the word from its argument, so statuses and table lists may hold
// blanks. A word that matches none of the cases below is built as a snapshot.
PosNetworkEvent eventOf(const QString &spec)
{
    const QString kind = spec.section(QLatin1Char(' '), 0, 0);
    const QString rest = spec.section(QLatin1Char(' '), 1);
    const QString peer = QStringLiteral("peer-1");
    if (kind == QLatin1String("upsert"))
        return PosNetworkEvent::upsert(peer, orderOf(rest).toMap());
    if (kind == QLatin1String("delete"))
        return PosNetworkEvent::remove(peer, rest);
    if (kind == QLatin1String("hold"))
        return PosNetworkEvent::holdTables(peer, rest.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (kind == QLatin1String("release"))
        return PosNetworkEvent::releaseTables(peer, rest.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (kind == QLatin1String("handshake")) {
        // Carries a complete order that an upsert would store, so a test that finds nothing stored
        // proves that the action decided it and not a poor payload.
        PosNetworkEvent other = PosNetworkEvent::upsert(peer, orderOf(rest).toMap());
        other.action = PosEventAction::handshake;
        return other;
    }
    PosNetworkEvent snapshot;
    snapshot.action = PosEventAction::snapshot;
    snapshot.sourceDeviceId = peer;
    // The first piece is the held tables and the others are orders. "snapshot |T1:..." therefore
    // holds no table and sends an empty list, not a missing one.
    const QStringList parts = rest.split(QLatin1Char('|'));
    jsonutil::Json maps = jsonutil::Json::array();
    for (const QString &order : parts.mid(1))
        maps.push_back(orderOf(order).toMap());
    snapshot.payload["orders"] = std::move(maps);
    snapshot.payload["holdTables"] = tableList(parts.value(0));
    return snapshot;
}

// Whether applying refused the event for good (any other throw is a
// failure); waiting on a task that throws would not return.
QCoro::Task<bool> threwIn(testsupport::OrderStoreParts &orders, PosNetworkEvent event)
{
    bool refused = false;
    try {
        co_await orders.synced.applyEvent(std::move(event));
    } catch (const netsync::EventRefused &refusal) {
        // Only a refusal for the other shop counts. One with another reason returns false, and the
        // comparison in the caller then fails for an event marked "!".
        refused = refusal.reason == QLatin1String("otherShop");
    } catch (const std::exception &failure) {
        qWarning() << "applying failed:" << failure.what();
        refused = true;
        // qFail() is called directly since the QFAIL macro holds a plain return, which a coroutine
        // may not use. It records the failure even where the caller expected a refusal and would
        // be content with true.
        QTest::qFail("a failure where a refusal for good was due", __FILE__, __LINE__);
    }
    co_return refused;
}

}   // namespace

// Has no members: each slot builds its own store and tables, so orders, held tables and printed
// tickets of one row can't reach the next. The data slots describe scenarios in the small language
// read by orderOf() and eventOf().
class TestNetworkSyncEvents : public QObject {
    Q_OBJECT

private slots:
    void applyEvents_data();
    void applyEvents();
    void printedTicketsOutliveARestart();
    void inPlaceEqualsReload_data();
    void inPlaceEqualsReload();
    void refusedTicketsKeptAsOrder();
    void keptTicketsArriveWithAWord();
    void addedTicketsJoinAStatusChange_data();
    void addedTicketsJoinAStatusChange();
};

void TestNetworkSyncEvents::applyEvents_data()
{
    QTest::addColumn<QStringList>("before");   // orders stored, with their tables marked
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("stored");     // order ids stored afterwards
    QTest::addColumn<QString>("tables");         // "no=status;..." afterwards
    QTest::addColumn<QStringList>("reported");   // "order:ticket" handed to printing

    QTest::newRow("unknown order reports all tickets")
        << QStringList{} << QStringList{"upsert T1:2:3:K1/Cooking,K2/Cooking"} << QStringList{"T1"} << "3=Cooking"
        << QStringList{"T1:K1", "T1:K2"};
    // The ticket is reported by the first upsert only; the second finds it known. Terminals may
    // therefore repeat an order without a second print.
    QTest::newRow("repeated upsert reports nothing new")
        << QStringList{} << QStringList{"upsert T1:2:3:K1/Cooking", "upsert T1:2:3:K1/Cooking"} << QStringList{"T1"}
        << "3=Cooking" << QStringList{"T1:K1"};
    // One ticket still cooking outweighs a served one, so the table goes back to "Cooking". K1 was
    // stored before and is not reported.
    QTest::newRow("second ticket reported alone")
        << QStringList{"T1:2:3:K1/Served"} << QStringList{"upsert T1:2:3:K1/Served,K2/Cooking"} << QStringList{"T1"}
        << "3=Cooking" << QStringList{"T1:K2"};
    // The text of the table status is "Ready to Served" where the ticket says "Ready to Serve".
    // The two are separate texts, and the expected tables must use the first.
    QTest::newRow("move between tables frees the old one")
        << QStringList{"T1:2:3:K1/Cooking"} << QStringList{"upsert T1:2:5:K1/Ready to Serve"} << QStringList{"T1"}
        << "3=Available;5=Ready to Served" << QStringList{};
    // Table 3 is not simply freed when T1 leaves it: T2 still sits there, so the table takes the
    // status of T2, "Served".
    QTest::newRow("old table kept by another order")
        << QStringList{"T1:2:3:K1/Cooking", "T2:2:3:K1/Served"} << QStringList{"upsert T1:2:5:K1/Cooking"}
        << QStringList{"T1", "T2"} << "3=Served;5=Cooking" << QStringList{};
    // "1, 2,,6" names tables 1, 2 and 6: blanks are trimmed and the empty piece is dropped. Table
    // 7 is checked to show that others stay free.
    QTest::newRow("merged tables, blank piece ignored")
        << QStringList{} << QStringList{"upsert T1:2:1, 2,,6:K1/Served"} << QStringList{"T1"}
        << "1=Served;2=Served;6=Served;7=Available" << QStringList{"T1:K1"};
    // A settled order no longer occupies its table, yet its ticket is new to this device and is
    // still handed to printing.
    QTest::newRow("settled dine-in stored, tables untouched")
        << QStringList{} << QStringList{"upsert T1:2:5:K1/Served:settled"} << QStringList{"T1"} << "5=Available"
        << QStringList{"T1:K1"};
    // The spec names table 5, but method 1 is take away, so the number has no effect on the hall.
    QTest::newRow("take away marks no table") << QStringList{} << QStringList{"upsert T1:1:5:K1/Cooking"}
                                              << QStringList{"T1"} << "5=Available" << QStringList{"T1:K1"};
    QTest::newRow("other shop refused") << QStringList{} << QStringList{"!upsert T1:2:5:K1/Cooking:shop=99"}
                                        << QStringList{} << "5=Available" << QStringList{};
    QTest::newRow("empty shop id refused once a shop is stored")
        << QStringList{} << QStringList{"!upsert T1:2:5:K1/Cooking:shop="} << QStringList{} << "5=Available"
        << QStringList{};
    // A foreign order sent alone is refused with a throw, but inside a snapshot it is only left
    // out. The event has no "!" for that reason, and T2 is stored and printed as usual.
    QTest::newRow("snapshot skips the other shop's order only")
        << QStringList{} << QStringList{"snapshot |T1:1::K1/Cooking:shop=99|T2:1::K1/Cooking"} << QStringList{"T2"}
        << "5=Available" << QStringList{"T2:K1"};
    QTest::newRow("delete of an unknown order") << QStringList{"T1:2:5:K1/Cooking"} << QStringList{"delete T9"}
                                                << QStringList{"T1"} << "5=Cooking" << QStringList{};
    // T1 covers tables 5 and 6, and T2 shares 6. Deleting T1 frees 5, while 6 falls back to the
    // status of T2.
    QTest::newRow("delete frees the dine-in table")
        << QStringList{"T1:2:5,6:K1/Cooking", "T2:2:6:K1/Served"} << QStringList{"delete T1"} << QStringList{"T2"}
        << "5=Available;6=Served" << QStringList{};
    // Releasing lifts the hold without clearing the table: 6 shows the status of T1 again, and 5,
    // which has no order, is available.
    QTest::newRow("hold then release") << QStringList{"T1:2:6:K1/Ready to Serve"}
                                       << QStringList{"hold 5,6", "release 5,6"} << QStringList{"T1"}
                                       << "5=Available;6=Ready to Served" << QStringList{};
    QTest::newRow("hold only") << QStringList{} << QStringList{"hold 5,6"} << QStringList{}
                               << "5=Hold;6=Hold;7=Available" << QStringList{};
    // A joining terminal prints no ticket it holds already, and every one it
    // never had.
    QTest::newRow("snapshot keeps local orders, replaces held tables, prints the new tickets")
        << QStringList{"T1:2:3:K1/Cooking"} << QStringList{"hold 6", "snapshot 7|T2:2:5:K1/Served|T3:1::K1/Cooking"}
        << QStringList{"T1", "T2", "T3"} << "3=Cooking;5=Served;6=Available;7=Hold" << QStringList{"T2:K1", "T3:K1"};
    // The order is already held, so the snapshot is compared ticket by ticket: K1 is known and
    // only K2 is reported.
    QTest::newRow("ticket missed live printed from the snapshot")
        << QStringList{"T1:2:3:K1/Cooking"} << QStringList{"snapshot |T1:2:3:K1/Cooking,K2/Cooking"}
        << QStringList{"T1"} << "3=Cooking" << QStringList{"T1:K2"};
    // Deleting the order does not forget that its ticket was printed. K1 arrives three times,
    // twice by upsert and once by snapshot, and is reported on the first arrival only.
    QTest::newRow("ticket printed once, whichever way it comes again")
        << QStringList{}
        << QStringList{"upsert T1:1::K1/Cooking", "delete T1", "snapshot |T1:1::K1/Cooking", "delete T1",
                       "upsert T1:1::K1/Cooking"}
        << QStringList{"T1"} << "5=Available" << QStringList{"T1:K1"};
    QTest::newRow("other actions ignored") << QStringList{} << QStringList{"handshake T1:2:5:K1/Cooking"}
                                           << QStringList{} << "5=Available" << QStringList{};
}

void TestNetworkSyncEvents::applyEvents()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, events);
    QFETCH(QStringList, stored);
    QFETCH(QString, tables);
    QFETCH(QStringList, reported);

    const auto prefs = ordertest::freshPrefs();
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // The hall has to hold each table number that a row names, because the statuses are read back
    // from it.
    f.store.box<shop::ServiceModel>(shop::kServiceBox)
        .put(QStringLiteral("hall"), ordertest::hall({"1", "2", "3", "5", "6", "7"}));
    // These orders are saved straight to the store and not through applyEvent(), so they stand for
    // what the device already had. Their tables are marked by hand to match.
    for (const QString &spec : before) {
        const orders::ActiveOrderModel order = orderOf(spec);
        QVERIFY(f.store.orders().saveActiveOrder(order));
        f.orders.tables.updateTablesOfText(order.orderDetails.tableNo,
                                           ordering::TableStateProvider::tableStatusFromKots(order), order.orderId);
    }
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    // Connected after the starting orders are loaded, so the list holds only what the events
    // themselves report.
    QStringList seen;
    QObject::connect(&f.orders.synced, &ordering::SyncedOrderStore::remoteKotsReceived, &f.orders.synced,
                     [&seen](const orders::ActiveOrderModel &order, const QStringList &kotIds) {
                         for (const QString &kot : kotIds)
                             seen.append(order.orderId + QLatin1Char(':') + kot);
                     });

    // Refusal is compared both ways: a "!" event that is accepted fails the row, and so does a
    // plain event that is refused.
    for (const QString &spec : events) {
        const bool refused = spec.startsWith(QLatin1Char('!'));
        QVERIFY2(QCoro::waitFor(threwIn(f.orders, eventOf(refused ? spec.mid(1) : spec))) == refused, qPrintable(spec));
    }

    QStringList ids;
    for (const orders::ActiveOrderModel &order : f.store.orders().getAllActiveOrders())
        ids.append(order.orderId);
    // Sorted so that the order in which the store returns its entries doesn't matter. The ids in
    // the "stored" column must be in ascending order to match.
    ids.sort();
    QCOMPARE(ids, stored);
    // The board shows what is stored.
    QCOMPARE(f.orders.active.activeOrders().size(), stored.size());
    for (const QString &pair : tables.split(QLatin1Char(';'))) {
        const QString no = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(no + QLatin1Char('=') + f.tableStatus(no.toLatin1().constData()), pair);
    }
    // Compared in order of arrival, so tickets must be reported in the sequence of the events and,
    // within one order, in the sequence of its tickets.
    QCOMPARE(seen, reported);
    // Nothing received is sent back out.
    QVERIFY(f.peer.events.isEmpty());
}

// What was handed to the printer is read back by the next start; entries
// older than the keeping time are dropped then.
void TestNetworkSyncEvents::printedTicketsOutliveARestart()
{
    // Both stores use this directory one after the other. The inner block ends the first, with its
    // prints object, before the second opens, as a restart would.
    QTemporaryDir dir;
    {
        localdb::LocalStore store;
        store.init(dir.path());
        ordering::RemoteKotPrints prints(store);
        prints.add(QStringLiteral("T1"), {QStringLiteral("K1"), QStringLiteral("K2")});
        // One millisecond past the keeping time, the least age that must be dropped. It is written
        // into the box directly, under the key "order|ticket", to give the entry a time in the
        // past.
        const qint64 old = QDateTime::currentMSecsSinceEpoch() - ordering::RemoteKotPrints::kKeepMs - 1;
        QVERIFY(
            store.box<qint64>(QString::fromLatin1(ordering::RemoteKotPrints::kBox)).put(QStringLiteral("T0|K9"), old));
        store.closeAll();
    }
    localdb::LocalStore store;
    store.init(dir.path());
    ordering::RemoteKotPrints prints(store);
    QVERIFY(prints.contains(QStringLiteral("T1"), QStringLiteral("K2")));
    // The same ticket id under another order is not a match, since ticket ids such as K2 repeat
    // from order to order.
    QVERIFY(!prints.contains(QStringLiteral("T2"), QStringLiteral("K2")));
    QVERIFY(!prints.contains(QStringLiteral("T0"), QStringLiteral("K9")));
    // Looks in the box itself: the old entry must be gone from storage, not merely passed over by
    // contains().
    QVERIFY(
        !store.box<qint64>(QString::fromLatin1(ordering::RemoteKotPrints::kBox)).containsKey(QStringLiteral("T0|K9")));
}

namespace {

// The board as it is set: "" shows all oldest first, "newest" sorts the
// other way, "search <text>" and "dine in" filter.
void setView(testsupport::OrderStoreParts &orders, const QString &view)
{
    // The sort order goes into the preferences, which both stores of a comparison share. Search
    // and filter are set on the given store, so setView() has to be called for each. An empty view
    // matches no branch and changes nothing.
    if (view == QLatin1String("newest"))
        QCoro::waitFor(AppPref::setActiveOrderSortOrder(QStringLiteral("Newest First")));
    else if (view.startsWith(QLatin1String("search ")))
        orders.active.searchActiveOrders(view.mid(7));
    else if (view == QLatin1String("dine in"))
        orders.board.setOrderTypeFilter(ordering::OrderType::dineIn);
}

QStringList idsOf(const QList<orders::ActiveOrderModel> &orders)
{
    QStringList ids;
    for (const orders::ActiveOrderModel &order : orders)
        ids.append(order.orderId);
    return ids;
}

// Writes each entry as "order/ticket", for instance "T1/K1", since a ticket id alone would not
// tell which order it came from.
QStringList ticketsOf(const QList<ordering::ActiveOrderProvider::KotEntry> &entries)
{
    QStringList tickets;
    for (const ordering::ActiveOrderProvider::KotEntry &entry : entries)
        tickets.append(entry.second.orderId + QLatin1Char('/') + entry.first.kotId);
    return tickets;
}

}   // namespace

// A change from another terminal is put in place in the order store and its
// board: what they then hold is what reading every order again gives.
void TestNetworkSyncEvents::inPlaceEqualsReload_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("event");
    // The changes are made against the orders stored in inPlaceEqualsReload(): T1, T3, T5 and T6.
    // An id such as T0, T2 or T9 is new there, and its place by id is first, between or last.
    const QStringList changes{
        "upsert T2:1::K1/Cooking@0930",                          // new, between by id, at a time others have
        "upsert T9:2:7:K1/Cooking@1100",                         // new, last
        "upsert T0:1::K1/Cooking@0800,K2/Cooking@0930",          // new, first
        "upsert T1:2:3:K1/Cooking@0900,K2/Cooking@0930",         // a ticket added
        "upsert T3:1::K1/Served@0930,K2/Served@0800",            // tickets changed and moved
        "upsert T3:1::K1/Served@0930,K2/Cooking@1000",           // statuses changed, tickets kept in place
        "upsert T5:2:6:K1/Served@0930:settled",                  // settled
        "upsert T1:2:3,5:K1/Cooking@0900",                       // merged with another table
        "delete T3",                                             // gone
        "delete T8",                                             // never held
        "!upsert T4:1::K1/Cooking@0900:shop=99",                 // another shop's
        "!upsert T3:1::K1/Served@0930,K2/Served@0800:shop=99",   // an order held, sent by another shop
    };
    // Each of the 12 changes runs under each of the 4 views, 48 rows in all, because a change may
    // have to enter, leave or move within a filtered or reversed list.
    for (const QString &view : QStringList{"", "newest", "search k2", "dine in"}) {
        for (const QString &change : changes)
            QTest::addRow("%s, %s", qPrintable(view.isEmpty() ? QStringLiteral("all") : view), qPrintable(change))
                << view << change;
    }
}

void TestNetworkSyncEvents::inPlaceEqualsReload()
{
    QFETCH(QString, view);
    QFETCH(QString, event);

    const auto prefs = ordertest::freshPrefs();
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.store.box<shop::ServiceModel>(shop::kServiceBox)
        .put(QStringLiteral("hall"), ordertest::hall({"1", "2", "3", "5", "6", "7"}));
    // T6 belongs to shop 99 but is already in the store, having been saved past the check on
    // events. Whatever loading makes of it, the updated board must show the same.
    for (const QString &spec : QStringList{"T1:2:3:K1/Cooking@0900", "T3:1::K1/Cooking@0930,K2/Served@1000",
                                           "T5:2:6:K1/Served@0930", "T6:1::K2/Cooking@0930:shop=99"})
        QVERIFY(f.store.orders().saveActiveOrder(orderOf(spec)));
    // The view is set before loading and before the event, so the change has to be fitted into a
    // list that is already sorted and filtered.
    setView(f.orders, view);
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());

    const bool refused = event.startsWith(QLatin1Char('!'));
    QCOMPARE(QCoro::waitFor(threwIn(f.orders, eventOf(refused ? event.mid(1) : event))), refused);

    // A second set of stores over the same repository. It is loaded after the event, so it reads
    // what the event left behind and serves as the reference.
    testsupport::OrderStoreParts reloaded(&f.repository, &f.network);
    setView(reloaded, view);
    QCoro::waitFor(reloaded.active.loadAllActiveOrders());
    // Ids and tickets come first because a mismatch there names the entry that is wrong. The plain
    // comparisons after them cover the full contents but report only that they differ.
    QCOMPARE(idsOf(f.orders.active.activeOrders()), idsOf(reloaded.active.activeOrders()));
    QCOMPARE(idsOf(f.orders.active.filteredActiveOrders()), idsOf(reloaded.active.filteredActiveOrders()));
    QCOMPARE(ticketsOf(f.orders.active.flattenedKots()), ticketsOf(reloaded.active.flattenedKots()));
    QVERIFY(f.orders.active.activeOrders() == reloaded.active.activeOrders());
    QVERIFY(f.orders.active.filteredActiveOrders() == reloaded.active.filteredActiveOrders());
    QVERIFY(f.orders.active.flattenedKots() == reloaded.active.flattenedKots());
}

// The tickets of a change that the main terminal refused become an unpaid
// order of their own, on the same table, marked with the refused order's id;
// nothing of the refused order's bill goes with them.
void TestNetworkSyncEvents::refusedTicketsKeptAsOrder()
{
    const auto prefs = ordertest::freshPrefs();
    // The id of the order made below starts with this device id in capitals: "t3" gives "T3-001".
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3"))));
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.store.box<shop::ServiceModel>(shop::kServiceBox).put(QStringLiteral("hall"), ordertest::hall({"5", "6"}));
    QWidget window;
    window.show();
    CustomToast::setHost(&window);
    // Declared after the window, so it runs before the window is destroyed and the toasts don't
    // keep a host that is gone.
    const auto unhost = qScopeGuard([] {
        CustomToast::closeAll();
        CustomToast::setHost(nullptr);
    });
    // The root must be set before the language is loaded, as the texts come from the assets. The
    // toast is compared word for word below, so the language is fixed to English.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    const auto english = qScopeGuard([] { l10n::AppLocalizations::resetCurrent(); });
    orders::ActiveOrderModel refused = orderOf(QStringLiteral("T3-004:2:5:K1/Served,K2/Cooking"));
    // K1 gets a line of 10 and K2 one of 4. That makes the subtotal of 14 which, less a discount
    // of 2, gives the total of 12 set below.
    for (int i = 0; i < 2; ++i) {
        orders::OrderItemModel line;
        line.quantity = 1;
        line.subTotal = i == 0 ? 10 : 4;
        refused.kotList[i].itemList.append(line);
    }
    refused.orderTotalAmount = 12;
    // The refused order is settled, paid and discounted on purpose, so that anything carried over
    // into the new order shows.
    refused.isOrderSettled = true;
    refused.orderDetails.subtotalAmount = 14;
    refused.orderDetails.totalAmount = 12;
    refused.orderDetails.paidAmount = 12;
    refused.orderDetails.discountedAmount = 2;
    refused.orderDetails.paymentMethod = QStringLiteral("Cash");

    const std::optional<jsonutil::Json> made =
        QCoro::waitFor(f.orders.synced.keepRefusedTickets(refused.toMap(), QStringList{QStringLiteral("K2")}));
    QVERIFY(made);
    const QList<orders::ActiveOrderModel> stored = f.store.orders().getAllActiveOrders();
    QCOMPARE(stored.size(), 1);
    const orders::ActiveOrderModel &kept = stored.first();
    // The new order is the first numbered on this device since the preferences are fresh; it
    // doesn't continue from T3-004.
    QCOMPARE(kept.orderId, QStringLiteral("T3-001"));
    // The returned map describes the same order that was stored, so a caller can pass it on
    // without reading the store again.
    QCOMPARE(textform::text(*made, "orderId"), kept.orderId);
    QCOMPARE(kept.splitOrderId, QStringLiteral("T3-004"));
    QCOMPARE(kept.kotList.size(), 1);
    QCOMPARE(kept.kotList.first().kotId, QStringLiteral("K2"));
    QVERIFY(!kept.isOrderSettled);
    QCOMPARE(kept.orderDetails.paidAmount, 0.0);
    QCOMPARE(kept.orderDetails.paymentMethodId, ordering::OrderService::kUnsettledPaymentMethodId);
    // Only the line of K2 counts: 4, with no share of the discount of 2 and nothing of the 10 on
    // K1.
    QCOMPARE(kept.orderTotalAmount, 4.0);
    QCOMPARE(kept.orderDetails.totalAmount, 4.0);
    // The refused order was never stored here, so the status of table 5 comes from the new order
    // and its cooking ticket.
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Cooking"));
    QCOMPARE(f.orders.active.activeOrders().size(), 1);
    const QStringList toasts = ordertest::toastTexts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first(), QStringLiteral("Order T3-004 was changed or closed on the main device while this device "
                                            "was cut off. The tickets added here are kept as order T3-001: bill them "
                                            "there."));

    // None of the tickets named: no order.
    QVERIFY(!QCoro::waitFor(f.orders.synced.keepRefusedTickets(refused.toMap(), QStringList{QStringLiteral("K9")})));
    // The result is empty and the count stays at one, so a call that matches no ticket leaves no
    // blank order behind.
    QCOMPARE(f.store.orders().getAllActiveOrders().size(), 1);
}

// The order a cut-off device made of its refused tickets reaches this
// device: the cashier who takes the table's bill hears that it has two.
void TestNetworkSyncEvents::keptTicketsArriveWithAWord()
{
    const auto prefs = ordertest::freshPrefs();
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.store.box<shop::ServiceModel>(shop::kServiceBox).put(QStringLiteral("hall"), ordertest::hall({"3"}));
    QWidget window;
    window.show();
    CustomToast::setHost(&window);
    const auto unhost = qScopeGuard([] {
        CustomToast::closeAll();
        CustomToast::setHost(nullptr);
    });
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    const auto english = qScopeGuard([] { l10n::AppLocalizations::resetCurrent(); });
    orders::ActiveOrderModel kept = orderOf(QStringLiteral("T2-009:2:3:K5/Cooking"));
    // The id of the other order is what sets this one apart from an ordinary upsert, and both ids
    // appear in the message.
    kept.splitOrderId = QStringLiteral("T3-002");
    const QString word = QStringLiteral("Order T2-009 holds tickets another device added to order T3-002 while it "
                                        "was cut off: bill both orders.");
    // The first arrival stores the order and shows the message. The same event is sent again
    // below, when the order is already held, and the list of toasts must not grow.
    QCoro::waitFor(f.orders.synced.applyEvent(netsync::PosNetworkEvent::upsert("127.0.0.2", kept.toMap())));
    QCOMPARE(ordertest::toastTexts(), QStringList{word});
    // Its later changes say nothing more.
    QCoro::waitFor(f.orders.synced.applyEvent(netsync::PosNetworkEvent::upsert("127.0.0.2", kept.toMap())));
    QCOMPARE(ordertest::toastTexts(), QStringList{word});
}

void TestNetworkSyncEvents::addedTicketsJoinAStatusChange_data()
{
    QTest::addColumn<QString>("ours");     // this device's copy
    QTest::addColumn<QString>("theirs");   // the terminal's, made on the older copy with K2 added
    QTest::addColumn<QString>("joined");   // the tickets of the one order; empty: not joined
    // The status set here wins over the older one in the other copy, and the added ticket comes
    // after it.
    QTest::newRow("a ticket served here") << "T3-002:2:3:K1/Ready to Serve"
                                          << "T3-002:2:3:K1/Cooking,K2/Cooking"
                                          << "K1/Ready to Serve,K2/Cooking";
    QTest::newRow("settled here") << "T3-002:2:3:K1/Served:settled"
                                  << "T3-002:2:3:K1/Cooking,K2/Cooking"
                                  << "";
    // The "+" is not part of the order language. The helper in the test removes it and gives K1 a
    // quantity of 2, so the two copies disagree about a line that is not new.
    QTest::newRow("its lines changed here") << "T3-002:2:3:K1/Cooking+"
                                            << "T3-002:2:3:K1/Cooking,K2/Cooking"
                                            << "";
    // K0 is in the other copy but not among the tickets named as added, so it was removed here.
    // Joining would bring it back.
    QTest::newRow("a ticket dropped here") << "T3-002:2:3:K1/Cooking"
                                           << "T3-002:2:3:K0/Cooking,K1/Cooking,K2/Cooking"
                                           << "";
}

// Captain's table 3: a Pepperoni added on a terminal that was cut off,
// while its first ticket was moved on here. One order with both tickets and
// the whole bill, 11.21 + 10.62; a real conflict is not joined.
void TestNetworkSyncEvents::addedTicketsJoinAStatusChange()
{
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, joined);
    const auto prefs = ordertest::freshPrefs();
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // Builds an order with one line per ticket: 10.62 for K2 and 11.21 for others. The spec is
    // taken by value because the "+" is chopped off before orderOf() reads it.
    const auto priced = [](QString spec, double total) {
        const bool changedLines = spec.endsWith(QLatin1Char('+'));
        if (changedLines)
            spec.chop(1);
        orders::ActiveOrderModel order = orderOf(spec);
        for (orders::OrderKotModel &kot : order.kotList) {
            orders::OrderItemModel line;
            // Only the quantity changes, not the subtotal, so a comparison of amounts alone would
            // miss the difference between the copies.
            line.quantity = kot.kotId == QLatin1String("K1") && changedLines ? 2 : 1;
            line.subTotal = kot.kotId == QLatin1String("K2") ? 10.62 : 11.21;
            kot.itemList.append(line);
        }
        order.orderTotalAmount = total;
        order.orderDetails.subtotalAmount = total;
        order.orderDetails.totalAmount = total;
        return order;
    };
    // The copy here has K1 alone, 11.21. The other has K2 as well: 11.21 + 10.62 = 21.83, which is
    // also the total expected of the joined order.
    const orders::ActiveOrderModel our = priced(ours, 11.21);
    const orders::ActiveOrderModel their = priced(theirs, 21.83);
    const std::optional<jsonutil::Json> made =
        f.orders.synced.joinAddedTickets(their.toMap(), our.toMap(), QStringList{QStringLiteral("K2")});
    QCOMPARE(made.has_value(), !joined.isEmpty());
    // An empty result is the right answer for the conflict rows, and there is no order to look at
    // after it.
    if (!made)
        return;
    const orders::ActiveOrderModel one = orders::ActiveOrderModel::fromMap(*made);
    QStringList tickets;
    // The tickets are listed as they stand in the joined order, so their sequence is checked along
    // with their statuses.
    for (const orders::OrderKotModel &kot : one.kotList)
        tickets << kot.kotId + QLatin1Char('/') + kot.kotStatus;
    QCOMPARE(tickets.join(QLatin1Char(',')), joined);
    QCOMPARE(one.orderTotalAmount, 21.83);
    QCOMPARE(one.orderDetails.totalAmount, 21.83);
    QCOMPARE(one.orderDetails.tableNo, QStringLiteral("3"));
}

// The slots that show toasts need widgets, so the main function has to create a full application
// object. The class is declared in a source file, which is why its moc output is included after
// it.
QTEST_MAIN(TestNetworkSyncEvents)
#include "tst_network_sync_events.moc"
