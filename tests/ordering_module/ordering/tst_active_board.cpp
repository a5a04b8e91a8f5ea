// The active board: its grid columns, empty texts, grouping per order and
// the cards it keeps across store changes.

#include "lifecycle_fixture.h"
#include "support/screenshot.h"

#include "core/utils/date_text.h"
#include "localization/app_localizations.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_board_view.h"
#include "ordering_module/ordering/view/widgets/active_orders/order_header.h"
#include "shared/theme/app_style.h"
#include "support/fake_http_server.h"
#include "support/program_looks.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using ordering::ActiveOrderScreen;
using ordering::OrderType;

namespace {

// `count` one-ticket orders of this shop, every second one dine in, each
// ticket a minute older than the one before.
void storeOrders(ordertest::LifecycleFixture &f, int count)
{
    // The start is fixed, so the texts do not depend on the clock. Even the 500th order, 499
    // minutes earlier, is from 11:41 on the same day.
    const QDateTime start(QDate(2026, 12, 14), QTime(20, 0));
    for (int i = 0; i < count; ++i) {
        orders::ActiveOrderModel order;
        // The order number is padded to three digits but the ticket number is not: i = 3 gives
        // order A1-003 with ticket KP-3. The tests look both up by these ids.
        order.orderId = QStringLiteral("A1-%1").arg(i, 3, 10, QLatin1Char('0'));
        order.shopId = QStringLiteral("77");
        // Odd numbers are dine in with a table, even ones take away without. Of 20 orders the dine
        // in filter therefore leaves 10.
        const bool dineIn = i % 2 == 1;
        order.orderDetails.deliveryMethodId = dineIn ? 2 : 1;
        order.orderDetails.deliveryMethod = dineIn ? QStringLiteral("Dine In") : QStringLiteral("Take Away");
        order.orderDetails.tableNo = dineIn ? QString::number(i) : QString();
        orders::OrderKotModel kot;
        kot.kotId = QStringLiteral("KP-%1").arg(i);
        kot.kotStatus = QStringLiteral("Cooking");
        kot.kotDateTime = DateText::format(start.addSecs(-60 * i), QStringLiteral("dd MMM yyyy hh:mm a"));
        // A ticket gets one to four lines: i = 0 has one, i = 3 has four, i = 4 has one again.
        // Neighbouring cards so differ in height, which the layout has to cope with.
        for (int line = 0; line <= i % 4; ++line) {
            orders::OrderItemModel item;
            item.orderItemId = line + 1;
            item.orderItemName = QStringLiteral("Item %1").arg(line + 1);
            item.quantity = 1;
            kot.itemList.append(item);
        }
        order.kotList = {kot};
        QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order));
    }
    // One reload after the last insert brings the provider's list in line with what was stored.
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
}

// Orders that show every part of a card: each status colour, paid and not,
// a printed bill, long names, a wrapped address, detail lines, a deal and notes.
void storeVariedOrders(ordertest::LifecycleFixture &f)
{
    storeOrders(f, 10);
    // The list is held by value, so the inserts inside the loop cannot disturb the iteration.
    QList<orders::ActiveOrderModel> all = f.orders.active.activeOrders();
    const char *statuses[] = {"Cooking", "Ready for Pickup", "Picked Up", "Ready to Serve", "Served"};
    for (int i = 0; i < all.size(); ++i) {
        orders::ActiveOrderModel order = all.at(i);
        orders::OrderKotModel &kot = order.kotList.first();
        // Five statuses over ten orders show each status twice.
        kot.kotStatus = QString::fromLatin1(statuses[i % 5]);
        order.orderDetails.orderPersonName = QStringLiteral("Ravi");
        order.customerDetails.userName = QStringLiteral("Guest %1").arg(i);
        // Orders 0, 3, 6 and 9 are settled and, of these, 0 and 6 also have a printed bill, so the
        // pictures show settled cards with and without one.
        order.isOrderSettled = i % 3 == 0;
        order.isBillPrinted = i % 6 == 0;
        if (i == 1) {
            order.orderDetails.seatNo = 3;
            order.customerDetails.userName = QStringLiteral("Alexandria Konstantinopoulou-Richardson");
            order.orderDetails.orderPersonName = QStringLiteral("Bartholomew Featherstonehaugh");
        }
        if (i == 2) {
            order.orderDetails.deliveryMethodId = 5;
            order.orderDetails.deliveryMethod = QStringLiteral("Home Delivery");
            order.customerDetails.userAddress = QStringLiteral("Flat 12, 221 Long Harbour Road, Westfield Gardens");
        }
        // Each ticket has at least one line from storeOrders, so taking the first is valid here.
        orders::OrderItemModel &first = kot.itemList.first();
        if (i == 0) {
            first.orderItemName = QStringLiteral("Double cheese margherita with extra basil and rocket");
            first.itemNotes = QStringLiteral("well done");
            first.orderSize = QStringLiteral("Large");
            first.orderItemPrice = 12.5;
            first.weight = QStringLiteral("0.5");
            first.unit = QStringLiteral("kg");
            first.quantity = 12;
            kot.orderNotes = QStringLiteral("Birthday table, bring the cake with the dessert course");
        }
        if (i == 3) {
            orders::OrderDealModel deal;
            deal.orderDealName = QStringLiteral("Family feast");
            deal.orderDealQty = 2;
            kot.deals = {deal};
        }
        // The changed copy goes back under the order id it was read with.
        QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order));
    }
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
}

// Searches just the cards the board lists at the moment. A null result can mean an unknown ticket,
// one that is filtered out, or one whose card has not been built because it is out of view.
ordering::KotCardWidget *cardOf(const ActiveOrderScreen &board, const QString &kotId)
{
    for (ordering::KotCardWidget *card : board.cards())
        if (card->ticket().kotId == kotId)
            return card;
    return nullptr;
}

// Tells whether a card widget exists for the ticket, not whether it can be seen. The scrolling
// tests use it to prove that far cards are made late.
bool built(const ActiveOrderScreen &board, const QString &kotId)
{
    return cardOf(board, kotId) != nullptr;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    // A widget that was never painted gives 0, as value() returns a default without adding an
    // entry.
    int of(const QObject *widget) const { return m_paints.value(widget); }

protected:
    // Counting starts when the filter is installed on a widget, so earlier paints are not
    // included. Returning false passes the event on, and the widget still paints itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }

private:
    // The pointers serve as keys and are not dereferenced, so an entry of a deleted widget does no
    // harm.
    QHash<const QObject *, int> m_paints;
};

}   // namespace

// Tests the board from the outside: a slot stores orders through the fixture, changes something in
// the store or the filter, and looks at which card widgets exist, where they stand and whether
// they are still the same objects. Slots with stored orders build their own fixture and
// preferences, so they do not depend on each other's data. Application-wide settings, such as the
// style sheet, have to be put back by the slot that changes them.
class TestActiveBoard : public QObject {
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void emptyTexts_data();
    void emptyTexts();
    void groupsKeepFirstAppearance();
    void boardKeepsUnchangedCards();
    void tabTexts_data();
    void tabTexts();
    void filterPerBoard();
    void gridBuildsCardsInView();
    void stripBuildsCardsInView();
    void fiveColumnsFitTheWindow();
    void mergeFramesOrdersOfSeveralTickets();
    void rowsFollowTheStoreWithoutReset_data();
    void rowsFollowTheStoreWithoutReset();
    void oneOrderChangeTouchesOnlyItsCard_data();
    void oneOrderChangeTouchesOnlyItsCard();
    void rightToLeftBoardStartsAtTheRight_data();
    void rightToLeftBoardStartsAtTheRight();
    void grabs();
};

// The count of 3 is passed in both rows, but the phone text has to leave it out.
void TestActiveBoard::tabTexts_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("text");
    QTest::newRow("wide") << false << "Active Orders (3)";
    QTest::newRow("phone") << true << "Active Orders";
}

void TestActiveBoard::tabTexts()
{
    QFETCH(bool, phone);
    QFETCH(QString, text);
    QCOMPARE(ordering::orderTabText(QStringLiteral("Active Orders"), 3, phone), text);
}

// Drives the filter through the board's state, not through the combo box, and checks that the
// header follows. Each tab has to remember its own choice.
void TestActiveBoard::filterPerBoard()
{
    // Declared before the fixture, this object is destroyed after it, so it stays alive for as
    // long as the fixture is in use. The other slots keep the same order.
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    ordering::OrderHeader header(f.orders.board, false);
    QCOMPARE(header.filter()->count(), 4);
    f.orders.board.setOrderTypeFilter(OrderType::homeDelivery);
    QCOMPARE(OrderType(header.filter()->currentData().toInt()), OrderType::homeDelivery);
    f.orders.board.setSelectedTabIndex(2);
    // The held board has no home delivery and keeps its own filter.
    QCOMPARE(header.filter()->count(), 3);
    QCOMPARE(OrderType(header.filter()->currentData().toInt()), OrderType::all);
    // Back on the first tab the list has to grow to four entries again and the earlier choice has
    // to return, although the held board's combo box had no entry for it.
    f.orders.board.setSelectedTabIndex(0);
    QCOMPARE(header.filter()->count(), 4);
    QCOMPARE(OrderType(header.filter()->currentData().toInt()), OrderType::homeDelivery);
    // Nothing was stored in this slot, so the count in the tab text is 0.
    QVERIFY(header.tabs().at(0)->text().endsWith(QLatin1String(" (0)")));
}

// The widths come in pairs on both sides of each limit, which makes the upper limits inclusive:
// 600 still has one column, 601 has two, and 1351 is the first width with five.
void TestActiveBoard::columns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    for (const auto &[w, c] : std::initializer_list<std::pair<int, int>>{
             {600, 1}, {601, 2}, {900, 2}, {901, 3}, {1200, 3}, {1201, 4}, {1350, 4}, {1351, 5}})
        QTest::addRow("%d", w) << w << c;
}

void TestActiveBoard::columns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QCOMPARE(ordering::activeBoardColumns(width), columns);
}

// A search and a filter lead to the same text. The plain "no active orders" is right only when
// neither of them could be hiding something.
void TestActiveBoard::emptyTexts_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("key");
    QTest::newRow("nothing at all") << false << int(OrderType::all) << "order_detail_no_active_orders";
    QTest::newRow("searching") << true << int(OrderType::all) << "order_detail_no_orders_match_the_current_filters";
    QTest::newRow("filtered") << false << int(OrderType::dineIn) << "order_detail_no_orders_match_the_current_filters";
}

void TestActiveBoard::emptyTexts()
{
    QFETCH(bool, search);
    QFETCH(int, filter);
    QFETCH(QString, key);
    // The function returns the translation key, so the check needs no loaded language.
    QCOMPARE(ordering::activeBoardEmptyKey(search, OrderType(filter)), key);
}

void TestActiveBoard::groupsKeepFirstAppearance()
{
    // The order's own ticket list stays empty, so the grouping has to work from the pairs and
    // their order ids alone.
    const auto entry = [](const char *orderId, const char *kotId) {
        orders::ActiveOrderModel order;
        order.orderId = QString::fromLatin1(orderId);
        orders::OrderKotModel kot;
        kot.kotId = QString::fromLatin1(kotId);
        return ordering::ActiveOrderProvider::KotEntry{kot, order};
    };
    // The second ticket of A comes after B's. It has to join the first group instead of opening a
    // third one, and A stays ahead of B.
    const auto groups = ordering::groupKotsByOrder({entry("A", "1"), entry("B", "2"), entry("A", "3")});
    QCOMPARE(groups.size(), qsizetype(2));
    // Each group becomes one text, such as "1,3", so a single comparison covers the order of the
    // groups and the order of the tickets within them.
    QStringList kots;
    for (const auto &group : groups) {
        QStringList ids;
        for (const auto &e : group)
            ids << e.first.kotId;
        kots << ids.join(QLatin1Char(','));
    }
    QCOMPARE(kots, (QStringList{"1,3", "2"}));
}

void TestActiveBoard::boardKeepsUnchangedCards()
{
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    ActiveOrderScreen board(f.orders.active, nullptr, {}, false);
    // This board is sized but not shown, and its cards are still expected after each placement.
    board.resize(1400, 800);
    QCOMPARE(board.emptyLabel()->text(), l10n::tr("order_detail_no_active_orders"));
    // Sends a one-item cart through the order service. Nothing is called on the board, so it has
    // to learn of the new order from the provider it was given.
    const auto place = [&f](int itemId) {
        QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
        f.cart.addToCart(ordertest::item(itemId, 10));
        QVERIFY(QCoro::waitFor(ordering::OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders)));
    };
    place(1);
    place(2);
    QCOMPARE(int(board.cards().size()), 2);
    // A QPointer turns null when its widget is deleted. The later checks can so tell a deleted
    // card from one that is alive but no longer listed.
    QList<QPointer<ordering::KotCardWidget>> before;
    for (auto *card : board.cards())
        before << card;
    place(3);
    QCOMPARE(int(board.cards().size()), 3);
    // The two earlier tickets keep their cards: nothing about them changed.
    for (const auto &card : before) {
        QVERIFY(card);
        QVERIFY(board.cards().contains(card.data()));
    }
    // Three orders are still stored, so the empty board has to blame the search and not claim that
    // there are no orders.
    f.orders.active.searchActiveOrders(QStringLiteral("no such order"));
    QVERIFY(board.cards().isEmpty());
    QCOMPARE(board.emptyLabel()->text(), l10n::tr("order_detail_no_orders_match_the_current_filters"));
}

void TestActiveBoard::gridBuildsCardsInView()
{
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // The orders exist before the board does, so this also covers the first fill from a provider
    // that is already loaded.
    storeOrders(f, 500);
    ActiveOrderScreen board(f.orders.active, nullptr, {}, false);
    board.resize(1400, 800);
    board.show();
    // Newest first: KP-0 at the top, KP-499 at the foot of the board.
    QVERIFY(built(board, QStringLiteral("KP-0")));
    // A height of 800 holds just a few rows out of 500 tickets, so the oldest one must not have a
    // card yet. Building them all would make opening the board slow.
    QVERIFY(!built(board, QStringLiteral("KP-499")));
    QList<QPointer<ordering::KotCardWidget>> top;
    for (auto *card : board.cards())
        top << card;

    // A filter and its way back reuse the cards already built.
    f.orders.board.setOrderTypeFilter(OrderType::dineIn);
    // KP-0 has an even number, so it is a take away order and leaves the board under the dine in
    // filter. Its widget has to survive that, as the pointers in `top` prove once the filter is
    // lifted.
    QVERIFY(!built(board, QStringLiteral("KP-0")));
    f.orders.board.setOrderTypeFilter(OrderType::all);
    for (const auto &card : top) {
        QVERIFY(card);
        QVERIFY(board.cards().contains(card.data()));
    }

    // The card is looked for right after the jump, with no turn of the event loop between, so the
    // scroll itself has to build what comes into view.
    QScrollBar *bar = board.boardView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(built(board, QStringLiteral("KP-499")));
    // Each of the 500 tickets has a place in the layout, whether or not its card was ever built.
    QCOMPARE(int(board.boardView()->blockRects().size()), 500);
    // Measured cards push the ones below them: no two shown cards overlap,
    // and none is squeezed below its own height.
    QList<ordering::KotCardWidget *> shown;
    // Hidden cards are left out, since the overlap rule concerns what is on screen.
    for (ordering::KotCardWidget *card : board.cards())
        if (card->isVisible())
            shown << card;
    // With an empty list the loops below would check nothing and pass.
    QVERIFY(!shown.isEmpty());
    for (int i = 0; i < shown.size(); ++i) {
        QVERIFY(shown.at(i)->height() >= shown.at(i)->minimumSizeHint().height());
        // Starting at i + 1 tests each pair once and keeps a card from being compared with itself.
        for (int j = i + 1; j < shown.size(); ++j)
            QVERIFY(!shown.at(i)->geometry().intersects(shown.at(j)->geometry()));
    }
}

void TestActiveBoard::stripBuildsCardsInView()
{
    const auto prefs = ordertest::freshPrefs();
    // Both settings are stored before the board is created, so it starts out as a strip. Merging
    // is on too, but each order here has one ticket.
    QCoro::waitFor(AppPref::setIsVerticalOrderDetails(true));
    QCoro::waitFor(AppPref::setIsMergeKOT(true));
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 500);
    ActiveOrderScreen board(f.orders.active, nullptr, {}, false);
    board.resize(1400, 800);
    board.show();
    QVERIFY(board.boardView()->isStrip());
    // At 350 a card, a width of 1400 shows about four, while 500 cards reach some 175000 pixels,
    // so the last one is far out of view.
    QVERIFY(!built(board, QStringLiteral("KP-499")));
    QScrollBar *bar = board.boardView()->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(built(board, QStringLiteral("KP-499")));
    // Full-height cards fill the strip's height, 350 wide.
    for (ordering::KotCardWidget *card : board.cards()) {
        // A built card can be hidden when it is out of view, and its size is not checked then.
        if (card->isHidden())
            continue;
        QCOMPARE(card->width(), 350);
        // Up to 10 pixels of the viewport's height may stay free around a card.
        QVERIFY(card->height() >= board.boardView()->viewport()->height() - 10);
    }
}

void TestActiveBoard::fiveColumnsFitTheWindow()
{
    const auto prefs = ordertest::freshPrefs();
    // The program's look: its button paddings count towards a card's width.
    AppStyle::apply(*qApp);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 12);
    // Long names, and a settled order with all its print buttons.
    orders::ActiveOrderModel order = f.orders.active.activeOrders().first();
    // `order` is a copy. The changes reach the board only through the insert and the reload below.
    order.isOrderSettled = true;
    order.customerDetails.userName = QStringLiteral("Alexandria Konstantinopoulou-Richardson");
    order.orderDetails.orderPersonName = QStringLiteral("Bartholomew Featherstonehaugh");
    order.kotList.first().itemList.first().orderItemName = QStringLiteral("Double cheese margherita with extra basil");
    QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order));
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    // The window is declared after the fixture and owns the board, so the board is destroyed
    // before the provider it reads from.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *board = new ActiveOrderScreen(f.orders.active, nullptr, {}, false, &window);
    column->addWidget(board);
    window.resize(1500, 900);
    window.show();
    // Column count, scroll bars and card sizes are read after the window is up, when the layout
    // has given the board its real size.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window is 150 wider than the 1350 limit, so five columns remain after margins and a
    // scroll bar are taken off.
    QCOMPARE(board->boardView()->columns(), 5);
    QVERIFY(!board->boardView()->horizontalScrollBar()->isVisible());
    // The viewport's width does not include a vertical scroll bar, so a card under the bar would
    // fail the check.
    const int right = board->boardView()->viewport()->width();
    for (ordering::KotCardWidget *card : board->cards()) {
        // QRect::right() is x + width - 1: a card from 0 with width 300 ends at 299. The strict
        // comparison therefore lets a card touch the edge but not pass it.
        QVERIFY(card->geometry().right() < right);
        // Nothing of a card is cut off at that width.
        QVERIFY2(card->minimumSizeHint().width() <= card->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(card->minimumSizeHint().width()).arg(card->width())));
    }
    // The style sheet belongs to the application, so it would otherwise stay on for the slots that
    // run after this one and change their card sizes.
    qApp->setStyleSheet(QString());
}

void TestActiveBoard::mergeFramesOrdersOfSeveralTickets()
{
    const auto prefs = ordertest::freshPrefs();
    QCoro::waitFor(AppPref::setIsMergeKOT(true));
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 2);
    // A third order with three tickets, the newest first on the board.
    orders::ActiveOrderModel three = f.orders.active.activeOrders().first();
    // The new id makes this copy a third order instead of a new version of the first one.
    three.orderId = QStringLiteral("A1-100");
    three.kotList.clear();
    for (int k = 0; k < 3; ++k) {
        // Each ticket starts as a copy of one already stored, so the three differ in id and time
        // alone.
        orders::OrderKotModel kot = f.orders.active.activeOrders().first().kotList.first();
        kot.kotId = QStringLiteral("KT-%1").arg(k);
        // The times are 21:00, 20:59 and 20:58, all later than the 20:00 of the newest ticket from
        // storeOrders, so this order leads the board.
        kot.kotDateTime = DateText::format(QDateTime(QDate(2026, 12, 14), QTime(21, 0)).addSecs(-60 * k),
                                           QStringLiteral("dd MMM yyyy hh:mm a"));
        three.kotList.append(kot);
    }
    QCoro::waitFor(f.orders.active.insertIntoActiveOrder(three));
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    ActiveOrderScreen board(f.orders.active, nullptr, {}, false);
    board.resize(1400, 900);
    board.show();
    // Frames are recognised by their object name. Exactly one is expected, as the other two orders
    // have a single ticket each.
    const QList<QFrame *> frames =
        board.boardView()->widget()->findChildren<QFrame *>(QStringLiteral("mergedOrderFrame"));
    QCOMPARE(int(frames.size()), 1);
    QStringList framed;
    for (auto *card : frames.first()->findChildren<ordering::KotCardWidget *>())
        framed << card->ticket().kotId;
    // The comparison includes the order, so the newest ticket has to come first inside the frame.
    QCOMPARE(framed, (QStringList{"KT-0", "KT-1", "KT-2"}));
    // The one-ticket orders stand alone.
    QCOMPARE(int(board.boardView()->blockRects().size()), 3);
    // Cards outside the merged order have to sit directly on the board's inner widget, with no
    // frame between. The five tickets so make three blocks: one frame and two single cards.
    for (ordering::KotCardWidget *card : board.cards())
        if (card->order().orderId != QLatin1String("A1-100"))
            QCOMPARE(card->parentWidget(), board.boardView()->widget());
}

// A new status removes no row, so all 20 stay. The filter keeps the 10 odd-numbered orders. The
// search for "KP-7" finds one ticket, because "KP-17" does not contain that text.
void TestActiveBoard::rowsFollowTheStoreWithoutReset_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rows");
    QTest::newRow("a ticket's status") << "status" << 20;
    QTest::newRow("order type filter") << "filter" << 10;
    QTest::newRow("search") << "search" << 1;
}

// Changes the store in one of three ways and checks that the model reports it as row changes. A
// model reset would tell the view that every row is new, and cards could not be matched to what
// they showed before.
void TestActiveBoard::rowsFollowTheStoreWithoutReset()
{
    QFETCH(QString, change);
    QFETCH(int, rows);
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 20);
    ActiveOrderScreen board(f.orders.active, nullptr, {}, false);
    board.resize(1400, 800);
    board.show();
    ordering::ActiveOrderTableModel *model = board.model();
    QCOMPARE(model->rowCount(), 20);
    // The spies are made after the first fill, so they record just what the change below causes.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changedRows(model, &QAbstractItemModel::dataChanged);
    // This lambda hides the file's cardOf() within the slot. It returns a QPointer, so a card
    // deleted later reads as null instead of dangling.
    const auto cardOf = [&board](const char *kotId) -> QPointer<ordering::KotCardWidget> {
        for (ordering::KotCardWidget *card : board.cards())
            if (card->ticket().kotId == QLatin1String(kotId))
                return card;
        return nullptr;
    };
    const QPointer<ordering::KotCardWidget> untouched = cardOf("KP-0");
    const QPointer<ordering::KotCardWidget> touched = cardOf("KP-3");
    // Both cards have to exist at the start, or the checks on kept and replaced widgets would
    // prove nothing.
    QVERIFY(untouched && touched);

    if (change == QLatin1String("status"))
        QCoro::waitFor(f.orders.active.updateKotStatus(QStringLiteral("KP-3"), QStringLiteral("Ready to Serve"),
                                                       QStringLiteral("A1-003")));
    else if (change == QLatin1String("filter"))
        f.orders.board.setOrderTypeFilter(OrderType::dineIn);
    else
        f.orders.active.searchActiveOrders(QStringLiteral("KP-7"));

    QVERIFY(resets.isEmpty());
    QStringList shown, stored;
    // Column 1 carries the ticket id. Comparing it row by row with the provider's flattened list
    // proves that the order matches as well as the content.
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 1).data().toString();
    for (const ordering::ActiveOrderProvider::KotEntry &entry : f.orders.active.flattenedKots())
        stored << entry.first.kotId;
    QCOMPARE(int(shown.size()), rows);
    QCOMPARE(shown, stored);
    if (change == QLatin1String("status")) {
        // Only the changed row: its card is built again, the others stay.
        QCOMPARE(int(changedRows.size()), 1);
        // Tickets are numbered from the newest down, so KP-3 is in row 3. The first argument of
        // dataChanged is the top left index of the changed range.
        QCOMPARE(changedRows.first().first().value<QModelIndex>().row(), 3);
        QVERIFY(untouched && board.cards().contains(untouched.data()));
        // The old card may be deleted by now or just dropped from the list; either way it must no
        // longer be on the board.
        QVERIFY(!touched || !board.cards().contains(touched.data()));
        QCOMPARE(cardOf("KP-3")->ticket().kotStatus, QStringLiteral("Ready to Serve"));
    }
}

// `built` is the number of cards made anew for tickets that were already on the board. A deletion
// makes none, since the order's card just goes away.
void TestActiveBoard::oneOrderChangeTouchesOnlyItsCard_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("built");
    // From another terminal: the order sent again with a new customer, and
    // the order gone.
    QTest::newRow("synced upsert") << "upsert" << 1;
    QTest::newRow("synced deletion") << "delete" << 0;
    QTest::newRow("status change") << "status" << 1;
    // What a deletion here, a snapshot of the main terminal or a captain's
    // transfer ends with: every order read again, none of them changed.
    QTest::newRow("reload") << "reload" << 0;
}

// Notes the widget, ticket and position of each card, applies one change, and compares afterwards.
// It proves that the cost of a change stays with its own order: other cards keep their widgets,
// and those that did not move are not even repainted.
void TestActiveBoard::oneOrderChangeTouchesOnlyItsCard()
{
    QFETCH(QString, change);
    // This local hides the file's built() in the slot, so cards are looked up with cardOf() below.
    QFETCH(int, built);
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 30);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *board = new ActiveOrderScreen(f.orders.active, nullptr, {}, false, &window);
    column->addWidget(board);
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the paints caused by showing the window finish before the counter is installed, so they
    // are not taken for repaints.
    QCoreApplication::processEvents();
    PaintCounter paints;
    QList<QPointer<ordering::KotCardWidget>> before;
    QSet<QString> tickets;
    QHash<const QObject *, QRect> places;
    for (ordering::KotCardWidget *card : board->cards()) {
        before << card;
        tickets.insert(card->ticket().kotId);
        places.insert(card, card->geometry());
        card->installEventFilter(&paints);
    }
    // Makes sure that enough cards are on the board for the comparison to mean something.
    QVERIFY(before.size() > 10);
    const QPointer<ordering::KotCardWidget> touched = cardOf(*board, QStringLiteral("KP-3"));
    QVERIFY(touched);

    // Stays empty if the order is not found. The ticket id is checked right after the search,
    // before any change uses the copy.
    orders::ActiveOrderModel order;
    for (const orders::ActiveOrderModel &stored : f.orders.active.activeOrders())
        if (stored.orderId == QLatin1String("A1-003"))
            order = stored;
    QCOMPARE(order.kotList.first().kotId, QStringLiteral("KP-3"));
    if (change == QLatin1String("upsert")) {
        // The event carries the whole order as a map, with a new customer name as its one
        // difference from the stored order.
        order.customerDetails.userName = QStringLiteral("Meera");
        QCoro::waitFor(
            f.orders.synced.applyEvent(netsync::PosNetworkEvent::upsert(QStringLiteral("peer-1"), order.toMap())));
    } else if (change == QLatin1String("delete")) {
        QCoro::waitFor(
            f.orders.synced.applyEvent(netsync::PosNetworkEvent::remove(QStringLiteral("peer-1"), order.orderId)));
    } else if (change == QLatin1String("status")) {
        QCoro::waitFor(
            f.orders.active.updateKotStatus(QStringLiteral("KP-3"), QStringLiteral("Ready to Serve"), order.orderId));
    } else {
        // Reads each order again with nothing changed, so the board has to notice that the
        // contents are equal and keep its cards.
        QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    }
    // Repaints are queued, so they show in the counter only after the event loop has had a turn.
    QCoreApplication::processEvents();

    // Cards built again for the change: the changed order's only. (Cards
    // that come into view as others move up are built for the first time.)
    int rebuilt = 0;
    // A card counts as rebuilt when its widget is new but its ticket had a card before. If KP-3 is
    // deleted and an older ticket moves into view for the first time, its widget is new but its
    // ticket is not in `tickets`, so it adds 0.
    for (ordering::KotCardWidget *card : board->cards()) {
        const bool same = std::any_of(before.begin(), before.end(),
                                      [card](const QPointer<ordering::KotCardWidget> &b) { return b == card; });
        rebuilt += !same && tickets.contains(card->ticket().kotId) ? 1 : 0;
    }
    QCOMPARE(rebuilt, built);
    // Every other card is the same widget, and one that kept its place was
    // not painted again.
    int stayed = 0;
    for (const QPointer<ordering::KotCardWidget> &card : std::as_const(before)) {
        if (card == touched)
            continue;
        QVERIFY(card);
        QVERIFY(board->cards().contains(card.data()));
        // A card that moved has to be painted at its new place, so the repaint check applies to
        // the others only.
        if (card->geometry() != places.value(card.data()))
            continue;
        ++stayed;
        QVERIFY2(paints.of(card.data()) == 0, qPrintable(card->ticket().kotId));
    }
    // KP-0, KP-1 and KP-2 come before the changed ticket and keep their places even when KP-3 is
    // deleted, which gives the minimum of three.
    QVERIFY(stayed >= 3);
    // The board shows the change.
    const ordering::KotCardWidget *now = cardOf(*board, QStringLiteral("KP-3"));
    if (change == QLatin1String("delete")) {
        QVERIFY(!now);
        // One of the 30 one-ticket orders is gone. The remaining checks need its card, so the slot
        // ends here.
        QCOMPARE(board->model()->rowCount(), 29);
        return;
    }
    QVERIFY(now);
    // The widget may be the old one only where no rebuild is expected, as in the reload row. For
    // the upsert and the status change it has to be another one.
    QCOMPARE(now == touched.data(), built == 0);
    if (change == QLatin1String("upsert"))
        QCOMPARE(now->text(ordering::KotCardWidget::Part::customer), QStringLiteral("Meera"));
    if (change == QLatin1String("status"))
        QCOMPARE(now->ticket().kotStatus, QStringLiteral("Ready to Serve"));
}

void TestActiveBoard::rightToLeftBoardStartsAtTheRight_data()
{
    QTest::addColumn<bool>("strip");
    QTest::newRow("grid") << false;
    QTest::newRow("strip") << true;
}

// Runs the same check for grid and strip: with a right-to-left layout the newest ticket has to be
// at the right edge and already scrolled into view when the window opens.
void TestActiveBoard::rightToLeftBoardStartsAtTheRight()
{
    QFETCH(bool, strip);
    const auto prefs = ordertest::freshPrefs();
    QCoro::waitFor(AppPref::setIsVerticalOrderDetails(strip));
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeOrders(f, 30);
    QWidget window;
    // Set on the window before the board is added, as child widgets take their layout direction
    // from their parent.
    window.setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(&window);
    auto *board = new ActiveOrderScreen(f.orders.active, nullptr, {}, false, &window);
    column->addWidget(board);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ordering::KotCardWidget *first = cardOf(*board, QStringLiteral("KP-0"));
    ordering::KotCardWidget *second = cardOf(*board, QStringLiteral("KP-1"));
    QVERIFY(first && second);
    // The first ticket stands at the right, in view, the next one left of it.
    QWidget *viewport = board->boardView()->viewport();
    QVERIFY(first->isVisible());
    // geometry() is relative to the card's parent, which moves when the board scrolls. Mapping to
    // the viewport shows whether the card is really in the visible part.
    QVERIFY(QRect(first->mapTo(viewport, QPoint(0, 0)), first->size()).intersects(viewport->rect()));
    QVERIFY(first->geometry().x() > second->geometry().x());
    // The card's right edge has to lie in the right half of the viewport, which a strip still
    // scrolled to its left end would not give.
    QVERIFY(first->mapTo(viewport, QPoint(first->width(), 0)).x() > viewport->width() / 2);
}

void TestActiveBoard::grabs()
{
    // Pictures of the board in the program's look, only when asked for.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    // The object is kept to the end of the slot, so the look it sets up covers each picture.
    const testsupport::ProgramLooks looks;
    // The English texts are loaded before any widget is made, so the board's labels are created
    // with them. The last line of the slot takes them off again.
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    storeVariedOrders(f);
    // `strip` goes into the preferences and `phone` into the board's constructor, while size and
    // direction are set on the window.
    struct Shot {
        const char *name;
        bool strip;
        bool phone;
        QSize size;
        Qt::LayoutDirection direction;
    };
    // Six pictures: the grid and the strip, each wide, wide from right to left, and in phone size.
    for (const Shot &shot : {Shot{"grid_1280", false, false, {1280, 800}, Qt::LeftToRight},
                             Shot{"grid_1280_rtl", false, false, {1280, 800}, Qt::RightToLeft},
                             Shot{"grid_phone", false, true, {400, 800}, Qt::LeftToRight},
                             Shot{"strip_1280", true, false, {1280, 800}, Qt::LeftToRight},
                             Shot{"strip_1280_rtl", true, false, {1280, 800}, Qt::RightToLeft},
                             Shot{"strip_phone", true, true, {400, 800}, Qt::LeftToRight}}) {
        QCoro::waitFor(AppPref::setIsVerticalOrderDetails(shot.strip));
        // The window lives for one round, so the board of one picture is gone before the next one
        // changes the setting.
        QWidget window;
        window.setLayoutDirection(shot.direction);
        auto *column = new QVBoxLayout(&window);
        column->addWidget(new ActiveOrderScreen(f.orders.active, nullptr, {}, shot.phone, &window));
        window.resize(shot.size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QVERIFY(testshot::shoot(&window, QLatin1String(shot.name)));
    }
    l10n::AppLocalizations::resetCurrent();
}

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestActiveBoard)
#include "tst_active_board.moc"
