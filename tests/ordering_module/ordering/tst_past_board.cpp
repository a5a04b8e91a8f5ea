// The orders page and its past board: the rows that follow the store's list
// without a reset, the empty and loading states, the cell texts, the payment
// change and split views, the details lines and totals and the void, refund
// and print actions.

#include "core/utils/app_clock.h"
#include "lifecycle_fixture.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/screens/order_details_screen.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"
#include "ordering_module/ordering/view/widgets/active_orders/order_header.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_screen.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_lines.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_widget.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_screen.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_table.h"
#include "ordering_module/ordering/view/widgets/payment/change_payment_method_dialog.h"
#include "ordering_module/ordering/view/widgets/payment/past_order_payment.h"
#include "shared/controls/busy_button.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using ordering::OrderType;
using ordertest::LifecycleFixture;
using ordertest::toastTexts;
using testsupport::CannedReply;
namespace pastdetails = ordering::pastdetails;

// QTest::addColumn() and QFETCH carry these models through QVariant, which needs them as meta
// types. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(orders::PastOrderModel)
Q_DECLARE_METATYPE(orders::OrderItemModel)

namespace {

const QString kPastRoute = QStringLiteral("/api/TablorixWD/GetPosPastOrder");
const QString kPaymentRoute = QStringLiteral("/api/UserMaster/UpdateFoodOrderPosObject");
const QString kVoidRoute = QStringLiteral("/api/TablorixWD/OrderVoid");

// A settled take-away order paid by cash, the base that the tests alter field by field. The id
// goes into the order and its nested object alike.
orders::PastOrderModel pastOrder(const QString &id, const QDateTime &at, bool synced = true)
{
    orders::PastOrderModel order;
    order.posOrderId = id;
    // Differs from posOrderId on purpose of the checks: a lookup that took one id for the other
    // would find nothing.
    order.orderId = QStringLiteral("S-") + id;
    order.transDate = at;
    order.isSync = synced;
    order.orderStatus = QStringLiteral("Settled");
    orders::PastOrderObjectModel &object = order.orderObject;
    object.shopId = QStringLiteral("77");
    object.posOrderId = id;
    object.deliveryMethod = QStringLiteral("Take Away");
    object.deliveryMethodId = 1;
    object.paymentMethod = QStringLiteral("Cash");
    object.paymentMethodId = 1;
    object.userName = QStringLiteral("Guest ") + id;
    object.subtotalAmount = 10;
    return order;
}

orders::OrderItemModel item(const char *name)
{
    orders::OrderItemModel line;
    line.orderItemName = QString::fromLatin1(name);
    line.quantity = 1;
    return line;
}

// Passes the store's past orders and permissions by pointer, so the given parts must outlive the
// services. The callbacks for asking and closing stay empty; tests that need them fill them in.
ordering::PastOrderActionServices actionsOf(testsupport::OrderStoreParts &orders)
{
    ordering::PastOrderActionServices services;
    services.orders = &orders.past;
    services.permissions = &orders.permissions;
    return services;
}

}   // namespace

// Runs the real widgets against a LifecycleFixture and a fake server. init() gives each test and
// data row new preferences and a new fixture; storeDay() then fills a day, the store's setters
// change it and the assertions read the widgets that listen. Actions are coroutines: a test starts
// one, answers the dialog it opened and waits for it afterwards, because waiting first would block
// on an unanswered question. Checks that depend on the event loop use QTRY macros.
class TestPastBoard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyTexts_data();
    void emptyTexts();
    void cellTexts_data();
    void cellTexts();
    void rowsFollowTheStoreWithoutReset();
    void loadingStates();
    void dayPickerBounds();

    void paymentChange_data();
    void paymentChange();
    void inactiveMethodsNeverChosen_data();
    void inactiveMethodsNeverChosen();
    void splitPaymentsAreListed();

    void itemLines_data();
    void itemLines();
    void linesItemsThenDeals();
    void dealAmount_data();
    void dealAmount();
    void guests_data();
    void guests();
    void calculationRows();
    void totalIsTheBillsNetTotal_data();
    void totalIsTheBillsNetTotal();
    void notesAndShares_data();
    void notesAndShares();

    void detailsDialogClosesOnOutsideTap();
    void refundedOrderKeepsOnlyPrints();
    void voidAndRefundAsk_data();
    void voidAndRefundAsk();
    void refundRunningShowsVoidBusy();

    void pastCountIgnoresSearchAndFilter_data();
    void pastCountIgnoresSearchAndFilter();
    void pageResetsAndKeepsBoards();
    void grabs();

private:
    // Needs m_f from init(). It stores the orders and makes the day of newest the selected one.
    void storeDay(int count, const QDateTime &newest);

    testsupport::FakeHttpServer m_server;
    QWidget m_window;
    // Declared before m_f, so that the preferences' directory is still there while the fixture is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<LifecycleFixture> m_f;
};

void TestPastBoard::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    // No day from the server: the stored day stays as it is.
    m_server.reply("GET", kPastRoute, CannedReply::json(R"({"success":true})"));
    // These replies last for all tests, as init() clears the recorded requests but scripts nothing
    // again.
    m_server.reply("POST", kPaymentRoute, CannedReply::json(R"({"success":true})"));
    // Voiding is a GET here, and its reply carries a message in place of the success flag used by
    // the other two routes.
    m_server.reply("GET", kVoidRoute, CannedReply::json(R"({"message":"Success"})"));
    m_window.resize(1400, 900);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestPastBoard::init()
{
    // Comes before the fixture, which is then built on new preferences. The rounding stored by one
    // row of totalIsTheBillsNetTotal() would otherwise alter the totals of later tests.
    m_prefs = ordertest::freshPrefs();
    m_server.clearRequests();
    m_f = std::make_unique<LifecycleFixture>(m_server.baseUrl());
}

void TestPastBoard::cleanup()
{
    // A test that failed halfway can leave its dialog open, and openDialog() in a later one could
    // find it. deleteLater() is used since deleting a dialog at once could also delete a child
    // window still in this list.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            widget->deleteLater();
    m_f.reset();
    CustomToast::closeAll();
}

// Newest first; every seventh from the fourth is not synced.
void TestPastBoard::storeDay(int count, const QDateTime &newest)
{
    // Twenty seconds lie between orders, so 500 of them reach back 9980 seconds, about 2 hours 46
    // minutes. The newest time must be that late in the day for all of them to share it.
    for (int i = 0; i < count; ++i) {
        // Padded to three digits: index 0 gives T-001 and index 499 gives T-500. The fixed width
        // is what makes searches such as T-01 match a known group.
        const QString id = QStringLiteral("T-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // The remainder is 3 for the indexes 3, 10, 17 and so on, so T-004 is the first unsynced
        // order. A failed QVERIFY returns from this helper, not from the calling test.
        QVERIFY(m_f->store.orders().insertIntoPastOrder(id, pastOrder(id, newest.addSecs(-20 * i), i % 7 != 3)));
    }
    // Selecting the day loads its orders into the provider. The server's reply has no list of
    // orders, so the stored ones remain.
    QCoro::waitFor(m_f->orders.past.updateSelectedDate(newest));
}

void TestPastBoard::emptyTexts_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<OrderType>("filter");
    QTest::addColumn<QString>("key");
    // The plain text is for a day without orders; once a search or a filter is active the text
    // blames those instead.
    QTest::newRow("nothing") << false << OrderType::all << "order_detail_no_order_found";
    QTest::newRow("search") << true << OrderType::all << "order_detail_no_orders_match_the_current_filters";
    QTest::newRow("filter") << false << OrderType::dineIn << "order_detail_no_orders_match_the_current_filters";
}

void TestPastBoard::emptyTexts()
{
    QFETCH(bool, search);
    QFETCH(OrderType, filter);
    QFETCH(QString, key);
    // The rule is checked alone first, then through the board, which has to arrive at the same key
    // by its own state.
    QCOMPARE(ordering::pastBoardEmptyKey(search, filter), key);
    // The board shows it for an empty day.
    m_f->orders.board.setSelectedTabIndex(1);
    ordering::PastOrderListView list(m_f->orders.past, {}, false);
    m_f->orders.board.setOrderTypeFilter(filter);
    if (search)
        m_f->orders.past.searchPastOrders(QStringLiteral("nobody"));
    // While the fetch started by the tab change runs, an empty day shows the loader and not the
    // text.
    QTRY_VERIFY(!m_f->orders.past.isPastOrdersLoading());
    // The temporary byte array lives until the end of the full expression, so the pointer handed
    // to tr() is valid during the call.
    QCOMPARE(list.emptyLabel()->text(), l10n::tr(key.toUtf8().constData()));
    QVERIFY(!list.showsOrders());
}

void TestPastBoard::cellTexts_data()
{
    QTest::addColumn<orders::PastOrderModel>("order");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const QDateTime at(QDate(2026, 5, 20), QTime(14, 5));
    // Three orders share the take-away base and this one sits at a table, so the delivery cell
    // gains the table number after a hash sign.
    orders::PastOrderModel dineIn = pastOrder(QStringLiteral("A"), at);
    dineIn.orderObject.deliveryMethod = QStringLiteral("Dine In");
    dineIn.orderObject.deliveryMethodId = 2;
    dineIn.orderObject.tableNo = QStringLiteral("5");
    orders::PastOrderModel noName = pastOrder(QStringLiteral("B"), at);
    noName.orderObject.userName.clear();
    orders::PastOrderModel noMethod = pastOrder(QStringLiteral("C"), at);
    noMethod.orderObject.deliveryMethod.clear();
    noMethod.orderObject.paymentMethod.clear();
    orders::PastOrderModel split = pastOrder(QStringLiteral("D"), at);
    // Each entry is amount, method id and name. The cell shows their number, here 3, instead of
    // the order's single method Cash.
    split.orderObject.splitPaymentDetails = {
        {4, 1, QStringLiteral("Cash")}, {3, 2, QStringLiteral("Card")}, {3, 3, QStringLiteral("UPI")}};
    QTest::newRow("dine in with table") << dineIn << 5 << "Dine In#5";
    QTest::newRow("take away") << noName << 5 << "Take Away";
    QTest::newRow("no customer") << noName << 3 << "N/A";
    // Missing texts become N/A and not an empty cell, for the delivery and the payment method
    // alike.
    QTest::newRow("no method") << noMethod << 5 << "N/A";
    QTest::newRow("no payment method") << noMethod << ordering::pastrows::kPaymentColumn << "N/A";
    QTest::newRow("split payments") << split << ordering::pastrows::kPaymentColumn << "View(3)";
    QTest::newRow("one payment") << dineIn << ordering::pastrows::kPaymentColumn << "Cash";
}

void TestPastBoard::cellTexts()
{
    QFETCH(orders::PastOrderModel, order);
    QFETCH(int, column);
    QFETCH(QString, text);
    // Owned by the test object, which matters if the comparison fails: QCOMPARE then returns
    // before the delete, and the parent still frees the model.
    ordering::PastOrderTableModel *model = ordering::newPastOrderTableModel(this);
    model->setRecords({order});
    QCOMPARE(model->index(0, column).data().toString(), text);
    delete model;
}

// A reset would make attached views drop their selection and scroll position. The test therefore
// takes the list from 500 rows to 10 and back and counts resets all along.
void TestPastBoard::rowsFollowTheStoreWithoutReset()
{
    storeDay(500, m_f->store.now);
    m_f->orders.board.setSelectedTabIndex(1);
    ordering::PastOrderListView list(m_f->orders.past, {}, false);
    ordering::PastOrderTableModel *model = list.model();
    // The day was loaded before the view existed, so the list has to fill itself from the store
    // when it is built.
    QCOMPARE(model->rowCount(), 500);
    // Attached after the first fill, which may come as a reset; from here on none is allowed.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);

    // T-010 to T-019, by id and by name.
    m_f->orders.past.searchPastOrders(QStringLiteral("T-01"));
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->record(0).posOrderId, QStringLiteral("T-010"));
    m_f->orders.past.searchPastOrders(QString());
    QCOMPARE(model->rowCount(), 500);
    // The last row shows that the rows came back in their old order and not just in the right
    // number.
    QCOMPARE(model->record(499).posOrderId, QStringLiteral("T-500"));
    QCOMPARE(resets.count(), 0);
    // Shows that the search really took rows out of the model; without it, a list that changed in
    // some other way could pass the check for resets.
    QVERIFY(removed.count() > 0);

    // Unsynced rows carry the legend's red; synced ones nothing.
    const QModelIndex unsynced = model->index(3, 2);
    QCOMPARE(model->record(3).isSync, false);
    // Compared with a tolerance, because QColor stores alpha as an integer and 0.3 does not come
    // back exactly.
    QVERIFY(qAbs(unsynced.data(Qt::BackgroundRole).value<QColor>().alphaF() - 0.3) < 0.01);
    QVERIFY(!model->index(0, 2).data(Qt::BackgroundRole).isValid());

    // A change of one order touches its row only.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Changes the store behind the provider's back, so the reload after it has one difference to
    // find: T-004 in row 3, now synced.
    QVERIFY(m_f->store.orders().updatePastOrderSyncStatus(QStringLiteral("T-004")));
    m_f->orders.past.loadPastOrdersByDate(m_f->store.now);
    // One signal for 500 reloaded orders shows that the new list is compared with the old one row
    // by row.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 3);
    QCOMPARE(resets.count(), 0);
}

void TestPastBoard::loadingStates()
{
    m_f->orders.board.setSelectedTabIndex(1);
    ordering::PastOrderListView list(m_f->orders.past, {}, false);
    // An empty day being fetched shows the loader.
    auto fetching = m_f->orders.past.getPastOrdersFromAPI(m_f->store.now);
    QVERIFY(list.showsLoader());
    // A task can be moved but not copied, and waitFor() runs the event loop until the reply is in.
    QCoro::waitFor(std::move(fetching));
    QVERIFY(!list.showsLoader());

    // Orders already shown stay usable under the thin bar.
    storeDay(3, m_f->store.now);
    auto again = m_f->orders.past.getPastOrdersFromAPI(m_f->store.now);
    QVERIFY(list.showsOrders());
    // The list itself is not on screen, so isVisible() would be false; isVisibleTo() tells whether
    // the bar would show along with it.
    QVERIFY(list.progress()->isVisibleTo(&list));
    QCoro::waitFor(std::move(again));
    QVERIFY(list.showsOrders());
    QVERIFY(!list.progress()->isVisibleTo(&list));
}

// Covers the picker alone, then the screen with a replaced question, then the screen with its own
// picker, since each sets the day by a different route.
void TestPastBoard::dayPickerBounds()
{
    const QDate today(2026, 5, 20);
    ordering::PastOrderDayPicker picker(QDate(2026, 5, 1), today);
    QCOMPARE(picker.calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker.calendar()->maximumDate(), today);
    // The calendar holds a later date back at its maximum, so no future day can be chosen.
    picker.calendar()->setSelectedDate(QDate(2027, 1, 1));
    QCOMPARE(picker.chosen(), today);

    // A chosen day becomes the store's day; the bar shows it.
    ordering::PastOrderScreen screen(m_f->orders.past, {}, false);
    // askDay replaces the picker and answers at once with 2 May, which leaves just the screen's
    // handling of the answer to test.
    screen.askDay = [](const QDate &) -> QCoro::Task<std::optional<QDate>> { co_return QDate(2026, 5, 2); };
    screen.dayButton()->click();
    // The click starts a coroutine, and the store takes over the day when that has run; hence the
    // wait.
    QTRY_COMPARE(m_f->orders.past.selectedDate().date(), QDate(2026, 5, 2));
    QCOMPARE(screen.dayButton()->text(), AppUtils::formatDate(QDateTime(QDate(2026, 5, 2), QTime(0, 0))));
    // An empty answer means that the user gave up, and the day has to stay at 2 May.
    screen.askDay = [](const QDate &) -> QCoro::Task<std::optional<QDate>> { co_return std::nullopt; };
    screen.dayButton()->click();
    QCOMPARE(m_f->orders.past.selectedDate().date(), QDate(2026, 5, 2));

    // Without a stand-in the screen opens its picker and goes on meanwhile.
    screen.askDay = {};
    screen.dayButton()->click();
    // A QPointer turns null when its object is deleted, which the last line uses to see that the
    // screen disposed of the picker.
    QPointer<ordering::PastOrderDayPicker> shown = screen.findChild<ordering::PastOrderDayPicker *>();
    QVERIFY(shown);
    // click() came back with the picker still open, so the screen does not block; the day changes
    // after accept() and not before.
    QCOMPARE(m_f->orders.past.selectedDate().date(), QDate(2026, 5, 2));
    shown->calendar()->setSelectedDate(QDate(2026, 4, 30));
    shown->accept();
    QTRY_COMPARE(m_f->orders.past.selectedDate().date(), QDate(2026, 4, 30));
    QTRY_VERIFY(!shown);
}

void TestPastBoard::paymentChange_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("toast");
    QTest::newRow("allowed") << "Cash" << true << true << "Payment method updated.";
    // The toast is given as a text key, which the test replaces by its translation; the other rows
    // hold the final text.
    QTest::newRow("refused") << "Cash" << false << false << "you_do_not_have_access";
    // An order on the credit account, in any case, ends quietly: no dialog, no toast and no
    // request.
    QTest::newRow("credit account") << "CREDIT account" << true << false << "";
}

void TestPastBoard::paymentChange()
{
    QFETCH(QString, method);
    QFETCH(bool, allowed);
    QFETCH(bool, dialog);
    QFETCH(QString, toast);
    auto box = m_f->store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    QVERIFY(box.put(QStringLiteral("1"), ordertest::paymentMethod(1, "Cash")));
    QVERIFY(box.put(QStringLiteral("2"), ordertest::paymentMethod(2, "Card")));
    orders::PastOrderModel order = pastOrder(QStringLiteral("P-1"), m_f->store.now);
    order.orderObject.paymentMethod = method;
    // The order has to be in the store as well, because the last check reads it back by id.
    QVERIFY(m_f->store.orders().insertIntoPastOrder(order.posOrderId, order));
    m_f->allowed = allowed;

    // Started but not awaited. It runs up to the open dialog and goes on when the button below is
    // clicked.
    auto changing = ordering::changePastOrderPaymentMethod(
        {m_f->orders.past, m_f->orders.payments, m_f->orders.permissions}, order, false, &m_window);
    ordering::ChangePaymentMethodDialog *shown = nullptr;
    if (dialog) {
        // openDialog() gives null until the dialog is there, and QTRY_VERIFY repeats the
        // assignment until then. The inner parentheses mark it as meant.
        QTRY_VERIFY((shown = testsupport::openDialog<ordering::ChangePaymentMethodDialog>()));
        // The same method chosen again is still sent.
        QTRY_COMPARE(m_f->orders.payments.selectedPaymentMethod()->paymentMethodName, QStringLiteral("Cash"));
        shown->findChild<QPushButton *>(QStringLiteral("updateButton"))->click();
    }
    // Waiting comes after the click, since the task cannot end while its dialog is unanswered.
    QCoro::waitFor(std::move(changing));
    QCOMPARE(m_server.requestsTo(kPaymentRoute).size(), dialog ? 1 : 0);
    if (toast.startsWith(QLatin1String("you_")))
        toast = l10n::tr("you_do_not_have_access");
    // An empty text in the data stands for no toast at all.
    QCOMPARE(toastTexts().isEmpty() ? QString() : toastTexts().last(), toast);
    if (dialog)
        QCOMPARE(m_f->orders.past.getPastOrderById(QStringLiteral("P-1"))->orderObject.paymentMethod,
                 QStringLiteral("Cash"));
}

void TestPastBoard::inactiveMethodsNeverChosen_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("selected");
    // Cash, Card, UPI; the order was paid by cash.
    QTest::newRow("cash inactive") << QList<int>{0, 1, 1} << "Card";
    QTest::newRow("cash active") << QList<int>{1, 1, 1} << "Cash";
    // The order's own method is tried first and then the first active one; with Cash and Card off
    // that is UPI.
    QTest::newRow("only upi active") << QList<int>{0, 0, 1} << "UPI";
    // With nothing to select, the update button has to be disabled and no request may go out.
    QTest::newRow("none active") << QList<int>{0, 0, 0} << "";
}

void TestPastBoard::inactiveMethodsNeverChosen()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QString, selected);
    auto box = m_f->store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    const char *names[] = {"Cash", "Card", "UPI"};
    for (int i = 0; i < 3; ++i) {
        // Ids run from 1 to 3 in the order of the names, and Cash gets id 1, the method of the
        // order below.
        shop::OfflinePaymentMethodDataModel method = ordertest::paymentMethod(i + 1, names[i]);
        method.status = statuses.at(i);
        QVERIFY(box.put(QString::number(i + 1), method));
    }
    const orders::PastOrderModel order = pastOrder(QStringLiteral("I-1"), m_f->store.now);
    auto changing = ordering::changePastOrderPaymentMethod(
        {m_f->orders.past, m_f->orders.payments, m_f->orders.permissions}, order, false, &m_window);
    ordering::ChangePaymentMethodDialog *shown = nullptr;
    QTRY_VERIFY((shown = testsupport::openDialog<ordering::ChangePaymentMethodDialog>()));
    QTRY_VERIFY(!m_f->orders.payments.paymentMethods().isEmpty());
    // Lets the dialog handle events still queued from the load before its selection and buttons
    // are read.
    QApplication::processEvents();
    const auto chosen = m_f->orders.payments.selectedPaymentMethod();
    QCOMPARE(chosen ? chosen->paymentMethodName : QString(), selected);
    auto *update = shown->findChild<QPushButton *>(QStringLiteral("updateButton"));
    QCOMPARE(update->isEnabled(), !selected.isEmpty());
    // An inactive chip cannot be chosen.
    for (QPushButton *tile : shown->findChildren<QPushButton *>(QStringLiteral("methodTile")))
        QCOMPARE(tile->isEnabled(), statuses.at(QStringList{"Cash", "Card", "UPI"}.indexOf(tile->text())) == 1);
    // On a disabled button click() does nothing. The row without active methods then needs
    // reject() to close the dialog, or the wait below would not end.
    update->click();
    if (selected.isEmpty())
        shown->reject();
    QCoro::waitFor(std::move(changing));
    QCOMPARE(m_server.requestsTo(kPaymentRoute).size(), selected.isEmpty() ? 0 : 1);
}

void TestPastBoard::splitPaymentsAreListed()
{
    const QList<orders::SplitPaymentModel> payments{
        {4.5, 1, QStringLiteral("Cash")}, {3, 2, QStringLiteral("Card")}, {2.25, 3, QStringLiteral("UPI")}};
    ordering::ShowPaymentMethodDialog dialog(payments);
    QCOMPARE(dialog.findChildren<QFrame *>(QStringLiteral("paymentRow")).size(), 3);
    // 4.5, 3 and 2.25 are exact in binary, so the sum 9.75 can be compared directly.
    QCOMPARE(ordering::totalPaid(payments), 9.75);
    // Compares just the end of the text, so the currency sign in front of the amount does not
    // matter.
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("totalPaidAmount"))->text().endsWith(QLatin1String("9.75")));
}

void TestPastBoard::itemLines_data()
{
    QTest::addColumn<orders::OrderItemModel>("line");
    QTest::addColumn<QStringList>("lines");
    orders::OrderItemModel full = item("Soup");
    full.itemNotes = QStringLiteral("hot");
    full.weight = QStringLiteral("0.5");
    full.unit = QStringLiteral("kg");
    full.orderSize = QStringLiteral("Large");
    full.orderItemPrice = 4;
    orders::OrderItemModel noUnit = item("Soup");
    // A weight is listed with its unit or not at all, so this item has no line.
    noUnit.weight = QStringLiteral("0.5");
    orders::OrderItemModel preferences = item("Tea");
    preferences.preferenceNames = QStringLiteral("Sugar: Less, Ice");
    QTest::newRow("note, weight, size") << full
                                        << QStringList{"order_detail_item_note: hot", "order_detail_weight: 0.5 kg",
                                                       "managemenu_variant: Large ({4})"};
    QTest::newRow("weight without unit") << noUnit << QStringList{};
    // The text is split at commas, and each part at its colon. Ice has none, so its option stays
    // empty but the colon is still shown.
    QTest::newRow("preference without option") << preferences << QStringList{"Sugar: Less", "Ice: "};
}

void TestPastBoard::itemLines()
{
    QFETCH(orders::OrderItemModel, line);
    QFETCH(QStringList, lines);
    // The rows hold text keys and the marker {4}, because data functions are kept free of
    // translations; here they become the labels and the formatted price.
    for (QString &text : lines) {
        for (const char *key : {"order_detail_item_note", "order_detail_weight", "managemenu_variant"})
            text.replace(QLatin1String(key), l10n::tr(key));
        text.replace(QLatin1String("{4}"), CurrencyFormatter::toCurrency(4));
    }
    QCOMPARE(pastdetails::itemDetailLines(line), lines);

    // A deal item shows the same preference text unsplit, one line a part.
    orders::OrderDealItemModel dealItem;
    // The blank part between the two commas is dropped, so two bullets remain. Unlike the item
    // above, Ice gets no colon.
    dealItem.preferenceNames = QStringLiteral("Sugar: Less, , Ice");
    QCOMPARE(pastdetails::dealItemDetailLines(dealItem), (QStringList{"• Sugar: Less", "• Ice"}));
}

void TestPastBoard::linesItemsThenDeals()
{
    orders::PastOrderObjectModel object;
    // Filled before the items, yet the deal must come out last: the order of the lines is fixed by
    // orderLines().
    object.deals = {orders::OrderDealModel{}};
    object.deals[0].orderDealName = QStringLiteral("Box");
    object.items = {item("Soup"), item("Tea")};
    const QList<pastdetails::Line> lines = pastdetails::orderLines(object);
    QCOMPARE(lines.size(), 3);
    // std::get throws if the line holds the other kind, so this checks the type as well as the
    // name.
    QCOMPARE(std::get<orders::OrderItemModel>(lines.at(0)).orderItemName, QStringLiteral("Soup"));
    QCOMPARE(std::get<orders::OrderItemModel>(lines.at(1)).orderItemName, QStringLiteral("Tea"));
    QCOMPARE(std::get<orders::OrderDealModel>(lines.at(2)).orderDealName, QStringLiteral("Box"));
}

void TestPastBoard::dealAmount_data()
{
    QTest::addColumn<double>("customized");
    QTest::addColumn<double>("amount");
    // The customized price replaces the deal's own when it is not zero: 2 x 12.5 is 25. With zero
    // the plain price counts, 2 x 10 is 20.
    QTest::newRow("with options") << 12.5 << 25.0;
    QTest::newRow("without") << 0.0 << 20.0;
}

void TestPastBoard::dealAmount()
{
    QFETCH(double, customized);
    QFETCH(double, amount);
    orders::OrderDealModel deal;
    deal.orderDealQty = 2;
    deal.orderDealPrice = 10;
    deal.withCustomizePrice = customized;
    QCOMPARE(pastdetails::dealLineAmount(deal), amount);
}

void TestPastBoard::guests_data()
{
    QTest::addColumn<int>("shares");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "1 Guest";
    QTest::newRow("three") << 3 << "3 Guests";
    // Zero takes the plural; the singular is for exactly one.
    QTest::newRow("none") << 0 << "0 Guests";
}

void TestPastBoard::guests()
{
    QFETCH(int, shares);
    QFETCH(QString, text);
    QCOMPARE(pastdetails::guestCountText(shares), text);
    // A share without a name is shown as Guest, so no row is left blank.
    QCOMPARE(pastdetails::guestName({QString(), 3}), QStringLiteral("Guest"));
    QCOMPARE(pastdetails::guestName({QStringLiteral("Ann"), 3}), QStringLiteral("Ann"));
}

void TestPastBoard::calculationRows()
{
    orders::PastOrderObjectModel object;
    object.subtotalAmount = 100;
    // A zero amount gets no row, and neither does the NaN delivery charge below. Four rows remain:
    // subtotal, online discount, tax and the extra charge.
    object.discountedAmount = 0;
    object.onlineDiscountAmount = 5;
    object.promoCode = QStringLiteral("ABC");
    object.deliveryCharges = std::numeric_limits<double>::quiet_NaN();
    object.paymentCharges = 2;
    object.extraChargeLabel = QStringLiteral("Card fee");
    orders::OrderItemModel line = item("Soup");
    line.quantity = 1;
    line.itemCartSubTotal = 100;
    orders::OrderItemTaxModel included;
    included.taxName = QStringLiteral("VAT");
    included.taxPercentage = 10;
    // Type 1 marks a tax already contained in the price, and type 0 one that is added on top.
    included.taxType = QStringLiteral("1");
    line.itemTax = {included};
    object.items = {line};

    const QList<pastdetails::CalculationRow> rows = pastdetails::calculationRows(object);
    QStringList labels;
    for (const pastdetails::CalculationRow &row : rows)
        labels << row.label;
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.at(0), l10n::tr("order_detail_sub_total"));
    QCOMPARE(labels.at(1), l10n::tr("order_detail_online_discount") + QStringLiteral(" (ABC)"));
    QVERIFY(rows.at(1).discount);
    QVERIFY(labels.at(2).contains(QLatin1String("VAT")));
    // The row takes its label from extraChargeLabel and its amount from paymentCharges; the last
    // value says that it is no discount.
    QCOMPARE(rows.at(3), (pastdetails::CalculationRow{QStringLiteral("Card fee"), 2, false}));
    // The included tax is listed but not added: 100 - 5 + 2.
    object.deliveryCharges = 0;
    QCOMPARE(object.getTotalAmount(), 97.0);
}

void TestPastBoard::totalIsTheBillsNetTotal_data()
{
    QTest::addColumn<QString>("dealTaxType");
    QTest::addColumn<bool>("roundOff");
    QTest::addColumn<double>("total");
    // 400 of items with 5 % on top, a deal of 44.50 with 40 of tax.
    QTest::newRow("deal tax on top") << "0" << false << 504.5;
    // The 40 is already within the deal's 44.50, so the sum is 420 + 44.50.
    QTest::newRow("deal tax included") << "1" << false << 464.5;
    QTest::newRow("rounded up to the whole") << "0" << true << 505.0;
}

void TestPastBoard::totalIsTheBillsNetTotal()
{
    QFETCH(QString, dealTaxType);
    QFETCH(bool, roundOff);
    QFETCH(double, total);
    // Rounding is read from the preferences, so it is stored before the model and the widgets work
    // out their totals.
    if (roundOff) {
        QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(true)));
        QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));
        QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("+"))));
    }
    orders::PastOrderModel order = pastOrder(QStringLiteral("B-1"), m_f->store.now);
    orders::PastOrderObjectModel &object = order.orderObject;
    orders::OrderItemModel line = item("Thali");
    line.subTotal = line.itemCartSubTotal = 400;
    orders::OrderItemTaxModel onTop;
    onTop.taxName = QStringLiteral("GST");
    onTop.taxPercentage = 5;
    onTop.taxType = QStringLiteral("0");
    line.itemTax = {onTop};
    orders::OrderDealModel deal;
    deal.orderDealName = QStringLiteral("Feast");
    deal.orderDealPrice = deal.subTotal = 44.5;
    orders::OrderDealTaxModel dealTax;
    dealTax.taxName = QStringLiteral("Luxury");
    dealTax.taxType = dealTaxType;
    dealTax.taxAmount = 40;
    deal.dealTaxes = {dealTax};
    object.items = {line};
    object.deals = {deal};
    // The amounts before tax, 400 + 44.50. The taxes are left to the calculation.
    object.subtotalAmount = 444.5;

    // One expected text for three places: the board's cell, the helper behind it and the details'
    // total, which have to agree for the same order.
    const QString shown = CurrencyFormatter::toCurrency(total);
    ordering::PastOrderTableModel *model = ordering::newPastOrderTableModel(this);
    model->setRecords({order});
    QCOMPARE(model->index(0, 6).data().toString(), shown);
    delete model;
    QCOMPARE(ordering::pastrows::totalText(order), shown);
    ordering::PastOrderDetailsCalculation details(object);
    QCOMPARE(details.findChild<QLabel *>(QStringLiteral("calculationTotal"))->text(), shown);
}

void TestPastBoard::notesAndShares_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("notesBand");
    // Notes made of blanks still get a band in the wide layout, while the phone layout treats them
    // as none.
    QTest::newRow("wide, blanks") << false << "   " << true;
    QTest::newRow("phone, blanks") << true << "   " << false;
    QTest::newRow("none") << false << "" << false;
    QTest::newRow("phone, notes") << true << " late " << true;
}

void TestPastBoard::notesAndShares()
{
    QFETCH(bool, phone);
    QFETCH(QString, notes);
    QFETCH(bool, notesBand);
    orders::PastOrderModel order = pastOrder(QStringLiteral("N-1"), m_f->store.now);
    order.orderObject.orderNotes = notes;
    ordering::PastOrderDetailsWidget plain(actionsOf(m_f->orders), phone, order);
    // The band is left out altogether when it has nothing to show, so looking it up by name gives
    // null and not a hidden frame.
    QCOMPARE(plain.findChild<QFrame *>(QStringLiteral("pastOrderNotes")) != nullptr, notesBand);
    QVERIFY(!plain.findChild<QFrame *>(QStringLiteral("pastOrderSplitPerson")));

    // The second share has no name. It counts towards the 3 guests and appears as Guest at index
    // 1.
    order.orderObject.splitByPersomAmt = {{QStringLiteral("Ann"), 5}, {QString(), 5}, {QStringLiteral("Bo"), 5}};
    ordering::PastOrderDetailsWidget split(actionsOf(m_f->orders), phone, order);
    QCOMPARE(split.findChild<QLabel *>(QStringLiteral("splitGuestCount"))->text(), QStringLiteral("3 Guests"));
    QCOMPARE(split.findChildren<QLabel *>(QStringLiteral("splitGuestName")).at(1)->text(), QStringLiteral("Guest"));
}

void TestPastBoard::detailsDialogClosesOnOutsideTap()
{
    // Returns with the dialog open and without handing it over, so the test looks it up by object
    // name under the window.
    ordering::PastOrderDetailsWidget::openAsDialog(actionsOf(m_f->orders),
                                                   pastOrder(QStringLiteral("D-1"), m_f->store.now), &m_window);
    QPointer<QDialog> dialog = m_window.findChild<QDialog *>(QStringLiteral("pastOrderDetailsDialog"));
    QVERIFY(dialog && dialog->isVisible());
    // Clear of the window's edges.
    QVERIFY(dialog->height() <= m_window.height() - 40);
    auto *layer = m_window.findChild<QWidget *>(QStringLiteral("dismissLayer"));
    QVERIFY(layer);
    // A point near the corner of the layer, clear of the dialog, so the click lands on the layer
    // itself.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    // Waits for the QPointer to become null: the dialog has to be deleted, not just hidden, and
    // that can take a turn of the event loop.
    QTRY_VERIFY(!dialog);
}

void TestPastBoard::refundedOrderKeepsOnlyPrints()
{
    orders::PastOrderModel order = pastOrder(QStringLiteral("R-1"), m_f->store.now);
    // The widget judges by the status of the order it is given; this one is not in the store.
    order.orderStatus = QStringLiteral("Refunded");
    ordering::PastOrderDetailsActions actions(actionsOf(m_f->orders), false, order);
    QVERIFY(!actions.voidButton()->isEnabled());
    QVERIFY(!actions.refundButton()->isEnabled());
    QVERIFY(actions.printBillButton()->isEnabled());
    QVERIFY(actions.printKotButton()->isEnabled());
    // Its row on the board says the money was given back.
    QVERIFY2(ordering::pastrows::totalText(order).endsWith(QLatin1String("(Refunded)")),
             qPrintable(ordering::pastrows::totalText(order)));
}

void TestPastBoard::voidAndRefundAsk_data()
{
    QTest::addColumn<bool>("refund");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("closed");
    // The last two columns are the number of questions and whether the details closed. The view
    // closes when the order is gone.
    QTest::newRow("void confirmed") << false << true << true << 1 << true;
    QTest::newRow("void cancelled") << false << true << false << 1 << false;
    // The permission is checked before the question, so a refused user is asked nothing although
    // confirm is true.
    QTest::newRow("void refused") << false << false << true << 0 << false;
    QTest::newRow("refund refused") << true << false << true << 0 << false;
    QTest::newRow("refund dismissed") << true << true << false << 1 << false;
}

void TestPastBoard::voidAndRefundAsk()
{
    QFETCH(bool, refund);
    QFETCH(bool, allowed);
    QFETCH(bool, confirm);
    QFETCH(int, asked);
    QFETCH(bool, closed);
    const orders::PastOrderModel order = pastOrder(QStringLiteral("V-1"), m_f->store.now);
    QVERIFY(m_f->store.orders().insertIntoPastOrder(order.posOrderId, order));
    m_f->allowed = allowed;
    int questions = 0;
    bool wasClosed = false;
    ordering::PastOrderActionServices services = actionsOf(m_f->orders);
    // Counts its calls and answers with the row's value. It captures locals by reference, so these
    // have to live as long as the actions that use it.
    services.confirmVoid = [&](QWidget *) -> QCoro::Task<std::optional<bool>> {
        ++questions;
        co_return confirm;
    };
    // Gives no reason in any row, which counts as dismissed; a refund must then change nothing.
    services.askRefundReason = [&](QWidget *) -> QCoro::Task<std::optional<QString>> {
        ++questions;
        co_return std::nullopt;
    };
    services.close = [&] { wasClosed = true; };
    ordering::PastOrderDetailsActions actions(services, false, order);
    (refund ? actions.refundButton() : actions.voidButton())->click();
    QTRY_COMPARE(wasClosed, closed);
    QCOMPARE(questions, asked);
    // A confirmed void sends one request; the other rows send none to this route.
    QCOMPARE(m_server.requestsTo(kVoidRoute).size(), closed ? 1 : 0);
    // After a void the order has left the local store, whereas a cancelled or refused one is still
    // found.
    QCOMPARE(m_f->orders.past.getPastOrderById(order.posOrderId).has_value(), !closed);
    if (!allowed)
        QCOMPARE(toastTexts().last(), QStringLiteral("You do not have access"));
}

void TestPastBoard::refundRunningShowsVoidBusy()
{
    const orders::PastOrderModel order = pastOrder(QStringLiteral("B-1"), m_f->store.now);
    ordering::PastOrderDetailsActions actions(actionsOf(m_f->orders), true, order);
    // Started directly on the store and not by the button, which shows that the buttons follow the
    // store's state. The task runs up to its first wait, so both are busy at once.
    auto refunding = m_f->orders.past.refundPastOrder(order.orderId, order.posOrderId, QStringLiteral("wrong"));
    QVERIFY(actions.voidButton()->isBusy());
    QVERIFY(actions.refundButton()->isBusy());
    QCoro::waitFor(std::move(refunding));
    QVERIFY(!actions.voidButton()->isBusy());
    // The void button has to be usable again as soon as the refund has ended.
    QVERIFY(actions.voidButton()->isEnabled());
}

void TestPastBoard::pastCountIgnoresSearchAndFilter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<OrderType>("filter");
    QTest::addColumn<int>("rows");
    QTest::newRow("all") << "" << OrderType::all << 5;
    QTest::newRow("search") << "T-002" << OrderType::all << 1;
    // storeDay() makes take-away orders, so the dine-in filter leaves no row while the header
    // still counts 5.
    QTest::newRow("filter") << "" << OrderType::dineIn << 0;
}

void TestPastBoard::pastCountIgnoresSearchAndFilter()
{
    QFETCH(QString, search);
    QFETCH(OrderType, filter);
    QFETCH(int, rows);
    storeDay(5, m_f->store.now);
    m_f->orders.board.setSelectedTabIndex(1);
    // The filter and the search are set after the fetch has ended, so a late reply cannot replace
    // the list under test.
    QTRY_VERIFY(!m_f->orders.past.isPastOrdersLoading());
    ordering::OrderHeader header(m_f->orders.board, false);
    ordering::PastOrderListView list(m_f->orders.past, {}, false);
    m_f->orders.past.searchPastOrders(search);
    m_f->orders.board.setOrderTypeFilter(filter);
    QCOMPARE(list.model()->rowCount(), rows);
    QVERIFY(header.tabs().at(1)->text().endsWith(QLatin1String(" (5)")));
    // Nothing was put on hold, so that tab shows zero; the past count must not appear on it.
    QVERIFY(header.tabs().at(2)->text().endsWith(QLatin1String(" (0)")));
}

void TestPastBoard::pageResetsAndKeepsBoards()
{
    // The page starts on today.
    storeDay(12, QDateTime(appclock::today(), QTime(12, 0)));
    // Starts on the hold board, so that the page's own switch to the active one can be seen.
    m_f->orders.board.setSelectedTabIndex(2);
    ordering::OrderBoardServices services(m_f->orders.board, m_f->orders, m_f->cart);
    ordering::OrderDetailsScreen page(services, false, nullptr);
    // Loading waits for the first frame; then the page starts on the active board.
    QCOMPARE(page.content()->shownBoard(), page.content()->holdBoard());
    QTRY_COMPARE(m_f->orders.board.selectedTabIndex(), 0);
    QTRY_VERIFY(!m_f->orders.past.isPastOrdersLoading());
    QCOMPARE(page.content()->shownBoard(), page.content()->activeBoard());

    page.header()->tabs().at(1)->click();
    QCOMPARE(page.content()->shownBoard(), page.content()->pastBoard());
    // Typed key by key to pass through the field's own signals. T-00 fits T-001 to T-009, so 9 of
    // the 12 rows stay.
    QTest::keyClicks(page.content()->pastBoard()->searchField(), QStringLiteral("T-00"));
    QCOMPARE(page.content()->pastBoard()->list()->model()->rowCount(), 9);
    page.header()->tabs().at(2)->click();
    page.header()->tabs().at(1)->click();
    // The hidden board kept its search.
    QCOMPARE(page.content()->pastBoard()->searchField()->text(), QStringLiteral("T-00"));
    QCOMPARE(page.content()->pastBoard()->list()->model()->rowCount(), 9);
    QVERIFY(page.header()->tabs().at(1)->text().endsWith(QLatin1String(" (12)")));
}

void TestPastBoard::grabs()
{
    // Pictures of the board for a look, only when asked for.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    storeDay(12, m_f->store.now);
    m_f->orders.board.setSelectedTabIndex(1);
    // One picture each of the wide and the phone layout, as the flag selects a different build of
    // the same screen.
    for (bool phone : {false, true}) {
        ordering::PastOrderScreen screen(m_f->orders.past, {}, phone);
        screen.resize(phone ? 420 : 1400, 800);
        screen.show();
        // Gives the window time to be laid out and painted before it is captured.
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&screen, phone ? QStringLiteral("past_phone") : QStringLiteral("past_wide")));
    }
    orders::PastOrderModel order = pastOrder(QStringLiteral("G-1"), m_f->store.now);
    order.orderObject.items = {item("Soup"), item("Tea")};
    order.orderObject.items[0].itemNotes = QStringLiteral("hot");
    order.orderObject.orderNotes = QStringLiteral("Birthday");
    // One share without a name, so the picture also shows the fallback for guests.
    order.orderObject.splitByPersomAmt = {{QStringLiteral("Ann"), 5}, {QString(), 5}};
    ordering::PastOrderDetailsWidget details(actionsOf(m_f->orders), false, order);
    details.resize(900, 700);
    details.show();
    QTest::qWait(50);
    QVERIFY(testshot::shoot(&details, QStringLiteral("details")));
    ordering::ShowPaymentMethodDialog split({{4.5, 1, QStringLiteral("Cash")}, {3, 2, QStringLiteral("Card")}});
    split.show();
    QTest::qWait(50);
    QVERIFY(testshot::shoot(&split, QStringLiteral("split")));
}

// Creates the QApplication that the widgets, dialogs and simulated clicks here need. The moc file
// follows because the class is declared in this source file.
QTEST_MAIN(TestPastBoard)
#include "tst_past_board.moc"
