// The delete dialog of a ticket card (its counter, the store call, the cart
// and the reprint) and the captain transfer, over a real order store.

#include "lifecycle_fixture.h"

#include "local_database_source/models/shop/user_models.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "print_module/controller/printer_provider.h"
#include "shared/controls/busy_button.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using ordering::OrderActionDialog;
using ordering::OrderActionRequest;
using ordering::OrderActionType;
using ordering::TransferCaptainDialog;

namespace {

// Takes the printer's place in deletion(): each call becomes one string in jobs, the ticket id, a
// space, then the items as quantity, "x" and name, joined by commas. Item 1 at three and Item 2 at
// one give "KP-1 3xItem 1,1xItem 2". Deals are not written, so a ticket with one item and a deal
// shows only the item.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList jobs;
    // A QCoro task starts running when it is called, and nothing is awaited here, so the job is
    // already in the list when the call returns.
    QCoro::Task<> printKotNew(QString kotId, PrintingObj data, bool) override
    {
        QStringList lines;
        for (const auto &item : data.items)
            lines << QStringLiteral("%1x%2").arg(item.quantity).arg(item.orderItemName);
        jobs.append(kotId + QLatin1Char(' ') + lines.join(QLatin1Char(',')));
        // The co_return is what makes this function a coroutine; without it nothing would produce
        // the Task that the caller awaits.
        co_return;
    }
};

// An unsettled order of this shop with one ticket "KP-1" holding items of
// these quantities (ids from 1) and, when given, one deal.
orders::ActiveOrderModel storedOrder(const char *id, const QList<qint64> &quantities, qint64 dealQty = 0,
                                     qint64 method = 1)
{
    orders::ActiveOrderModel order;
    order.orderId = QString::fromLatin1(id);
    order.shopId = QStringLiteral("77");
    order.orderDetails.deliveryMethodId = method;
    // Only method 2 makes a dine-in order, on table 4. With any other value the order is a
    // take-away with an empty table number.
    order.orderDetails.deliveryMethod = method == 2 ? QStringLiteral("Dine In") : QStringLiteral("Take Away");
    order.orderDetails.tableNo = method == 2 ? QStringLiteral("4") : QString();
    // Id 11 is Ravi in the captain tests, so Ravi is the captain of a stored order unless a test
    // overwrites this field.
    order.captainUserId = QStringLiteral("11");
    orders::OrderKotModel ticket;
    ticket.kotId = QStringLiteral("KP-1");
    ticket.kotStatus = QStringLiteral("Cooking");
    ticket.kotDateTime = QStringLiteral("14 Dec 2026 07:05 PM");
    for (int i = 0; i < quantities.size(); ++i) {
        orders::OrderItemModel item;
        // Ids run from 1 while list indexes run from 0. requestFor() relies on that shift when it
        // works out the item id from the index.
        item.orderItemId = i + 1;
        item.orderItemName = QStringLiteral("Item %1").arg(i + 1);
        // Both quantity fields start equal, and the subtotal follows from them: a quantity of 5 at
        // a price of 10 gives 50.
        item.quantity = item.orderItemQty = quantities.at(i);
        item.orderItemPrice = 10;
        item.subTotal = 10.0 * double(quantities.at(i));
        ticket.itemList.append(item);
    }
    if (dealQty > 0) {
        orders::OrderDealModel deal;
        deal.orderDealId = 9;
        deal.orderDealName = QStringLiteral("Combo");
        deal.orderDealQty = dealQty;
        ticket.deals.append(deal);
    }
    order.kotList = {ticket};
    return order;
}

// Writes the order and then loads the list, in that order, because the tests look at the result
// through activeOrders(). waitFor() keeps the event loop running until each task has ended.
void store(ordertest::LifecycleFixture &f, const orders::ActiveOrderModel &order)
{
    QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order));
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
}

// Builds a request that always aims at ticket KP-1 of order A1-001, so a test has to store its
// order under that id. An index of -1 means that the request does not point at an item or at a
// deal.
OrderActionRequest requestFor(OrderActionType action, int itemIndex, int dealIndex, int max)
{
    OrderActionRequest r;
    r.action = action;
    r.orderId = QStringLiteral("A1-001");
    r.kotId = QStringLiteral("KP-1");
    r.itemIndex = itemIndex;
    // Follows the numbering of storedOrder(): index 0 is item id 1, index 1 is item id 2, and -1
    // gives id 0, which no stored item has.
    r.itemId = itemIndex >= 0 ? itemIndex + 1 : 0;
    r.dealIndex = dealIndex;
    r.maxQuantity = max;
    return r;
}

shop::OfflineUserModel user(int id, const char *name, int type, int status)
{
    shop::OfflineUserModel u;
    u.id = id;
    u.userName = QString::fromLatin1(name);
    u.userType = type;
    u.status = status;
    u.createdDate = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return u;
}

}   // namespace

// QTest calls the private slots itself: initTestCase() once, init() before each test and each data
// row, and a "_data" slot ahead of the test it feeds. Every test builds its own fixture, so
// orders, cart and recorded peer actions do not leak from one to the next.
class TestOrderActions : public QObject {
    Q_OBJECT

private slots:
    // The texts have to be loaded before any test runs, since several expectations are literal
    // English, such as "You do not have access".
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init();
    void titles_data();
    void titles();
    void counterBounds_data();
    void counterBounds();
    void deletion_data();
    void deletion();
    void refusedBeforeTheQuestion();
    void busyBlocksDeleteNotCancel();
    void captainsListed();
    void transferMovesTheOrder();
    void failedTransferKeepsTheDialog();

private:
    // Owns the preferences directory of the running test. A QTemporaryDir deletes its directory
    // when it is destroyed, so it has to live as long as the test does; init() replaces it.
    std::unique_ptr<QTemporaryDir> m_prefs;
    QWidget m_window;
};

// The toasts left by an earlier row are closed here, because the tests judge a result by the last
// toast text and an old one could pass for the new one.
void TestOrderActions::init()
{
    m_prefs = ordertest::freshPrefs();
    CustomToast::setHost(&m_window);
    CustomToast::closeAll();
}

// The counter is expected for the two reduce actions only. Reducing and deleting share one title,
// so the counter column is what tells those rows apart.
void TestOrderActions::titles_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("counter");
    QTest::newRow("ticket") << int(OrderActionType::deleteKot) << "order_detail_delete_kot" << false;
    QTest::newRow("item") << int(OrderActionType::deleteItem) << "order_detail_delete_item" << false;
    QTest::newRow("item quantity") << int(OrderActionType::reduceQuantity) << "order_detail_delete_item" << true;
    QTest::newRow("deal") << int(OrderActionType::deleteDeal) << "order_detail_delete_item" << false;
    QTest::newRow("deal quantity") << int(OrderActionType::reduceDealQuantity) << "order_detail_delete_item" << true;
}

void TestOrderActions::titles()
{
    QFETCH(int, action);
    QFETCH(QString, title);
    QFETCH(bool, counter);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // Each row sends the same item, with a maximum of 3, so a difference in title or counter can
    // come only from the action. Cart and printer may be null here because nothing is confirmed.
    OrderActionDialog dialog(f.orders.active, nullptr, nullptr, requestFor(OrderActionType(action), 0, -1, 3));
    QCOMPARE(dialog.windowTitle(), l10n::tr(title.toLatin1().constData()));
    // A dialog without a counter returns null for its quantity label, so the null check stands for
    // the whole counter.
    QCOMPARE(dialog.quantityLabel() != nullptr, counter);
}

// The taps column is a small script with one press per character. From 5, "---++" goes 4, 3, 2, 3,
// 4. The quantity stays between 1 and the maximum, and the button that would leave this range is
// expected to be off.
void TestOrderActions::counterBounds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("taps");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<bool>("minusOn");
    QTest::addColumn<bool>("plusOn");
    QTest::newRow("starts at the whole line") << 5 << 5 << "" << 5 << true << false;
    QTest::newRow("plus at the line stays") << 5 << 5 << "+" << 5 << true << false;
    QTest::newRow("four minus reach 1") << 5 << 5 << "----" << 1 << false << true;
    QTest::newRow("a fifth minus does nothing") << 5 << 5 << "-----" << 1 << false << true;
    QTest::newRow("down and up again") << 5 << 5 << "---++" << 4 << true << true;
    QTest::newRow("two of two") << 2 << 2 << "-" << 1 << false << true;
}

void TestOrderActions::counterBounds()
{
    QFETCH(int, start);
    QFETCH(int, max);
    QFETCH(QString, taps);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // The chosen quantity lives in the order store and not in the dialog, so it is set before the
    // dialog is built and read back from the store below.
    f.orders.active.initDeletionQuantity(start);
    OrderActionDialog dialog(f.orders.active, nullptr, nullptr,
                             requestFor(OrderActionType::reduceQuantity, 0, -1, max));
    dialog.show();
    // For every character the matching button is clicked and then, if it is greyed, the store is
    // called directly as well. That way the limit is tested in both places.
    for (QChar tap : taps) {
        QToolButton *button = tap == QLatin1Char('+') ? dialog.plusButton() : dialog.minusButton();
        // A greyed button is not pressed; the store's bound is tested by the click too.
        button->click();
        // Qt ignores click() on a disabled button, so the store would otherwise not be asked to go
        // past its limit. In "----" from 5 the fourth click reaches 1 and greys minus; the extra
        // decrement then has to leave 1 as it is.
        if (!button->isEnabled())
            tap == QLatin1Char('+') ? f.orders.active.incrementDeletionQuantity(max)
                                    : f.orders.active.decrementDeletionQuantity();
    }
    QFETCH(int, quantity);
    QFETCH(bool, minusOn);
    QFETCH(bool, plusOn);
    QCOMPARE(f.orders.active.deletionQuantity(), quantity);
    QCOMPARE(dialog.quantityLabel()->text(), QString::number(quantity));
    QCOMPARE(dialog.minusButton()->isEnabled(), minusOn);
    QCOMPARE(dialog.plusButton()->isEnabled(), plusOn);
}

// The left column lists the items that remain in the store, or "<gone>" when no order is left, and
// printed lists the jobs of RecordingPrinter. An index of -1 means none, so a row with two of them
// deletes the whole ticket.
void TestOrderActions::deletion_data()
{
    QTest::addColumn<QList<qint64>>("quantities");
    QTest::addColumn<qint64>("dealQty");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("dealIndex");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QStringList>("printed");
    using L = QList<qint64>;
    QTest::newRow("one of two items, reprinted") << L{1, 2} << 0LL << int(OrderActionType::deleteItem) << 0 << -1 << 1
                                                 << true << true << "2xItem 2" << QStringList{"KP-1 2xItem 2"};
    // Taking 2 from 5 leaves 3, and the reprint shows the ticket as it is after the deletion, with
    // the untouched second item.
    QTest::newRow("two of five") << L{5, 1} << 0LL << int(OrderActionType::reduceQuantity) << 0 << -1 << 2 << true
                                 << true << "3xItem 1,1xItem 2" << QStringList{"KP-1 3xItem 1,1xItem 2"};
    // Reducing by the full quantity removes the line instead of leaving it at zero. The second
    // item keeps the ticket and the order alive, so there is still something to print.
    QTest::newRow("five of five goes, the order stays")
        << L{5, 1} << 0LL << int(OrderActionType::reduceQuantity) << 0 << -1 << 5 << true << true << "1xItem 2"
        << QStringList{"KP-1 1xItem 2"};
    QTest::newRow("the only line: nothing to reprint")
        << L{1} << 0LL << int(OrderActionType::deleteItem) << 0 << -1 << 1 << true << true << "<gone>" << QStringList{};
    // One of two deals goes. Both expected strings list items only, so they show that the item
    // line was left alone and that one reprint took place.
    QTest::newRow("a deal of two") << L{1} << 2LL << int(OrderActionType::reduceDealQuantity) << -1 << 0 << 1 << true
                                   << true << "1xItem 1" << QStringList{"KP-1 1xItem 1"};
    QTest::newRow("a whole ticket never reprints") << L{1, 1} << 0LL << int(OrderActionType::deleteKot) << -1 << -1 << 1
                                                   << true << true << "<gone>" << QStringList{};
    // Without the permission confirm() gives false, both items stay and nothing is printed.
    QTest::newRow("refused") << L{1, 1} << 0LL << int(OrderActionType::deleteItem) << 0 << -1 << 1 << false << false
                             << "1xItem 1,1xItem 2" << QStringList{};
}

void TestOrderActions::deletion()
{
    QFETCH(QList<qint64>, quantities);
    QFETCH(qint64, dealQty);
    QFETCH(int, action);
    QFETCH(int, itemIndex);
    QFETCH(int, dealIndex);
    QFETCH(int, chosen);
    QFETCH(bool, allowed);
    // The expected reprints depend on this setting, so it is switched on for every row; rows that
    // expect no job therefore show that none is made even with it on.
    QCoro::waitFor(AppPref::setIsDeleteItemAutoPrinter(true));
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.allowed = allowed;
    store(f, storedOrder("A1-001", quantities, dealQty));
    // Something has to be in the cart, or the check after confirm() that it is empty would prove
    // nothing.
    f.cart.addToCart(ordertest::item(7, 3));
    RecordingPrinter printer;
    // A deal index wins over an item index, and a whole ticket has a maximum of 0. With quantities
    // 5 and 1 and item index 0 the maximum is 5.
    const int max = dealIndex >= 0 ? int(dealQty) : itemIndex >= 0 ? int(quantities.at(itemIndex)) : 0;
    // confirm() takes no quantity; the number to delete reaches it through the store, so it has to
    // be set first.
    f.orders.active.initDeletionQuantity(chosen);
    // The QPointer turns null once the dialog is deleted, which is how the test sees that it
    // closed.
    QPointer<OrderActionDialog> dialog = new OrderActionDialog(
        f.orders.active, &f.cart, &printer, requestFor(OrderActionType(action), itemIndex, dealIndex, max));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so the test can go on and call confirm() itself.
    dialog->open();
    QFETCH(bool, done);
    QCOMPARE(QCoro::waitFor(dialog->confirm()), done);
    // Whatever the result: the cart is empty and the dialog closed.
    QVERIFY(f.cart.isCartItemsEmpty());
    // Closing with WA_DeleteOnClose deletes the dialog later, from the event loop, so the check
    // has to wait and not look just once.
    QTRY_VERIFY(!dialog);
    // This value survives only if the loop below finds no order. One order is stored per row, so
    // the loop runs at most once and the last assignment is the whole result.
    QString remaining = QStringLiteral("<gone>");
    for (const orders::ActiveOrderModel &order : f.orders.active.activeOrders()) {
        QStringList lines;
        for (const orders::OrderKotModel &kot : order.kotList)
            for (const orders::OrderItemModel &item : kot.itemList)
                lines << QStringLiteral("%1x%2").arg(item.quantity).arg(item.orderItemName);
        remaining = lines.join(QLatin1Char(','));
    }
    QFETCH(QString, left);
    QCOMPARE(remaining, left);
    QFETCH(QStringList, printed);
    QCOMPARE(printer.jobs, printed);
    // QList::value() returns an empty string for an index outside the list, so with no toast at
    // all the comparison fails instead of reading out of range.
    if (!allowed)
        QCOMPARE(ordertest::toastTexts().value(ordertest::toastTexts().size() - 1),
                 QStringLiteral("You do not have access"));
}

// A cashier without the right is told so at once, not after "are you sure?".
void TestOrderActions::refusedBeforeTheQuestion()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.allowed = false;
    store(f, storedOrder("A1-001", {1, 1}));
    QWidget window;
    // present() has to return null and must leave no dialog behind as a child of the window, which
    // is why a window of its own is searched.
    QCOMPARE(OrderActionDialog::present(f.orders.active, requestFor(OrderActionType::deleteItem, 0, -1, 0), &window),
             nullptr);
    QCOMPARE(window.findChildren<OrderActionDialog *>().size(), 0);
    QCOMPARE(ordertest::toastTexts().value(ordertest::toastTexts().size() - 1),
             QStringLiteral("You do not have access"));
    // The same request with the permission switched on does bring up the dialog, so the null above
    // came from the permission and not from the request.
    f.allowed = true;
    OrderActionDialog *asked =
        OrderActionDialog::present(f.orders.active, requestFor(OrderActionType::deleteItem, 0, -1, 0), &window);
    QVERIFY(asked);
    asked->close();
}

void TestOrderActions::busyBlocksDeleteNotCancel()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    store(f, storedOrder("A1-001", {1, 1}));
    QPointer<OrderActionDialog> dialog =
        new OrderActionDialog(f.orders.active, &f.cart, nullptr, requestFor(OrderActionType::deleteKot, -1, -1, 0));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The task runs up to its first wait and then returns here, so the checks that follow see the
    // deletion half done. It has to be kept, because it is awaited again after the dialog is gone.
    QCoro::Task<bool> running = dialog->confirm();
    // The store waits on the kitchen display meanwhile.
    QVERIFY(f.orders.active.isDeleting());
    QVERIFY(dialog->deleteButton()->isBusy());
    QVERIFY(!dialog->deleteButton()->isEnabled());
    QVERIFY(dialog->cancelButton()->isEnabled());
    // Cancel closes the dialog while confirm() is still waiting; the deletion itself is not called
    // back.
    dialog->cancelButton()->click();
    QTRY_VERIFY(!dialog);
    // The deletion still ends, and nothing is touched after the dialog went.
    QVERIFY(QCoro::waitFor(std::move(running)));
    QVERIFY(f.orders.active.activeOrders().isEmpty());
}

// First checks which stored users count as captains, then how the dialog shows them for three
// cases: the captain is in the list, the captain is not in it, and the list is empty.
void TestOrderActions::captainsListed()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    localdb::LocalStore &local = f.store.store();
    // No users box: nobody to hand the order to.
    QVERIFY(ordering::storedCaptains(local).isEmpty());
    shop::registerUserAdapters(local.adapters());
    QVERIFY(local.openBox(QString::fromLatin1(shop::kUserBox)));
    // The four users differ so that each condition shows. Type 2 with status 1 is kept; "Off duty"
    // falls out by status 0 and "Cashier" by type 1. Ravi and Meena are left, in the order they
    // were stored.
    const localdb::Status stored = shop::replaceUsers(
        local.box<shop::OfflineUserModel>(QString::fromLatin1(shop::kUserBox)),
        {user(11, "Ravi", 2, 1), user(12, "Off duty", 2, 0), user(13, "Cashier", 1, 1), user(14, "Meena", 2, 1)});
    QVERIFY2(stored, qPrintable(stored.error()));
    const QList<shop::OfflineUserModel> captains = ordering::storedCaptains(local);
    QStringList names;
    for (const auto &c : captains)
        names << c.userName;
    // The parentheses around the list are needed: the preprocessor would take the comma inside the
    // braces as one between macro arguments.
    QCOMPARE(names, (QStringList{"Ravi", "Meena"}));

    TransferCaptainDialog dialog(f.orders.active, storedOrder("A1-001", {1}, 0, 2), captains);
    QCOMPARE(int(dialog.rows().size()), 2);
    // The current captain is marked and cannot be chosen.
    QVERIFY(dialog.rows().at(0)->isChecked());
    QVERIFY(!dialog.rows().at(0)->isEnabled());
    QVERIFY(dialog.rows().at(1)->isEnabled());
    // The disabled row keeps a user from choosing the current captain; this direct call shows that
    // transferTo() refuses it too.
    QVERIFY(!QCoro::waitFor(dialog.transferTo(11)));

    orders::ActiveOrderModel stranger = storedOrder("A1-002", {1}, 0, 2);
    // No listed user has id 99, so no row may be marked as the current captain.
    stranger.captainUserId = QStringLiteral("99");
    TransferCaptainDialog none(f.orders.active, stranger, captains);
    QVERIFY(!none.rows().at(0)->isChecked() && !none.rows().at(1)->isChecked());

    TransferCaptainDialog empty(f.orders.active, stranger, {});
    QVERIFY(empty.rows().isEmpty());
    QVERIFY(empty.findChild<QLabel *>(QStringLiteral("noCaptains")));
}

void TestOrderActions::transferMovesTheOrder()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    store(f, storedOrder("A1-001", {1}, 0, 2));
    QPointer<TransferCaptainDialog> dialog = new TransferCaptainDialog(
        f.orders.active, f.orders.active.activeOrders().first(), {user(11, "Ravi", 2, 1), user(14, "Meena", 2, 1)});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // As in the busy test, the task is kept unfinished so that the state in the middle of the
    // transfer can be looked at.
    QCoro::Task<bool> running = dialog->transferTo(14);
    QCOMPARE(dialog->transferring(), std::optional<int>(14));
    // One transfer at a time; the dialog's own buttons cannot close it.
    QVERIFY(!QCoro::waitFor(dialog->transferTo(11)));
    QVERIFY(!dialog->closeButton()->isEnabled());
    QVERIFY(!dialog->cancelButton()->isEnabled());
    QVERIFY(QCoro::waitFor(std::move(running)));
    QTRY_VERIFY(!dialog);
    // Taken again from the store's list, since the copy given to the dialog would not show the
    // change. The id passed as the number 14 is stored as text.
    const orders::ActiveOrderModel moved = f.orders.active.activeOrders().first();
    QCOMPARE(moved.captainUserId, QStringLiteral("14"));
    QCOMPARE(moved.orderDetails.orderPersonName, QStringLiteral("Meena"));
    // The last action sent to the peer has to be the update of this order, so that the other side
    // learns of the new captain.
    QCOMPARE(f.peer.actions().value(f.peer.actions().size() - 1), QStringLiteral("upsertOrder A1-001"));
    QCOMPARE(ordertest::toastTexts().value(ordertest::toastTexts().size() - 1),
             l10n::LocalServerKeys().localServerTransferredTo(QStringLiteral("Meena")));
}

void TestOrderActions::failedTransferKeepsTheDialog()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // An id the store cannot key: the write fails.
    const QByteArray tooLong(300, 'X');
    // The order is not stored beforehand, so its long id first meets the store during the
    // transfer, and that is where the failure happens.
    TransferCaptainDialog dialog(f.orders.active, storedOrder(tooLong.constData(), {1}, 0, 2),
                                 {user(14, "Meena", 2, 1)});
    // The dialog has to be shown first, or the later check that it is still visible could not tell
    // a dialog that stayed open from one that was closed.
    dialog.show();
    QVERIFY(!QCoro::waitFor(dialog.transferTo(14)));
    QVERIFY(dialog.isVisible());
    // An empty value means that no transfer is under way; with the row and the cancel button
    // enabled again, the user can retry or leave.
    QVERIFY(!dialog.transferring());
    QVERIFY(dialog.rows().first()->isEnabled());
    QVERIFY(dialog.cancelButton()->isEnabled());
}

// The class has a QWidget as a member, and a widget needs an application object. QTEST_MAIN
// creates the application before it creates the test object.
QTEST_MAIN(TestOrderActions)
#include "tst_order_actions.moc"
