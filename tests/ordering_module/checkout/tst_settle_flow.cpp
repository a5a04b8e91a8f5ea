// The settle screen's endings against the fake back end: settle and print,
// the split between persons, split payments and the pay-later delivery, with
// what each frees, prints or opens afterwards, and the credit card's rows.

#include "checkout_fixture.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/controller/settle_flow.h"
#include "ordering_module/split_bill/controller/split_bill_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>

#include <sys/resource.h>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;

namespace {

// What the hooks were asked to do, in order.
struct Recorder {
    // One list for all the hooks, so comparing it whole checks the order of the calls and that no
    // further hook was called.
    QStringList calls;
    // Read through the captured pointer when the hook runs, so a value set after hooks() still
    // takes effect.
    bool automatic = false;

    // The lambdas capture this object, so a Recorder has to outlive the flow that was given its
    // hooks. The tests keep it on the stack and wait for the flow to end.
    settle::SettleHooks hooks()
    {
        settle::SettleHooks h;
        h.splitMergedGroup = [this](const QString &table) { calls << "split " + table; };
        h.openOrderingScreen = [this] { calls << "ordering screen"; };
        // The co_return makes this lambda a coroutine, which it must be to return a task. Its
        // order comes by value, so the coroutine holds its own copy.
        h.printAtOnce = [this](orders::ActiveOrderModel order, settle::AutoPrint what) -> QCoro::Task<> {
            // Indexed by the integer value of AutoPrint, so the texts must stay in the order of
            // the enumerators. A value above 2 would read past the end of the array.
            const char *kinds[] = {"print bill ", "print kot and bill ", "print bill and its ticket "};
            calls << QString::fromLatin1(kinds[int(what)]) + order.orderId;
            co_return;
        };
        h.showOrderComplete = [this](const orders::ActiveOrderModel &order) { calls << "complete " + order.orderId; };
        h.automaticPrinting = [this] { return automatic; };
        return h;
    }
};

// Writes past `limit` bytes fail as on a full disk, until released.
class FullDisk {
public:
    explicit FullDisk(qint64 limit)
    {
        // The limit belongs to the whole process, not to one file, so the old value is kept to be
        // put back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. Once the signal is ignored, the write
        // returns an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so release() may raise
        // the soft one again without privileges.
        tight.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    // Lifts the limit even when a failed QVERIFY returns from the test early.
    ~FullDisk() { release(); }
    // Sets the saved values and changes no state of its own, so the explicit call followed by the
    // one in the destructor does no harm.
    void release() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// Turns a draft into a placed order by giving it an order id and the same ticket id on the order
// and on its first ticket. The total is passed in and not worked out from the line of 2 at 50.
orders::ActiveOrderModel placedOrder(double total, const QString &tableNo)
{
    orders::ActiveOrderModel order = draft({line(1, 50, 2)}, total, orders::OrderMethod::DineIn);
    order.orderId = QStringLiteral("T3-042");
    order.kotId = QStringLiteral("K-7");
    order.kotList[0].kotId = QStringLiteral("K-7");
    order.orderDetails.tableNo = tableNo;
    return order;
}

}   // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row
// starts with a new fixture, while the server and the window are shared by the whole run.
class TestSettleFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settleAndPrint_data();
    void settleAndPrint();
    void noPaymentMethodRefused();
    void failurePartWayKeepsTheMerge();
    void splitByPersons();
    void splitRows_data();
    void splitRows();
    void splitPaymentsOpenTheDialog();
    void payLaterDeliveryCarriesTheRemark();
    void creditRowsShowCreditUsed();
    void ticketNotesAndGuestName();
    void personCountLimits();

private:
    testsupport::FakeHttpServer m_server;
    // Declared before the fixture, so it is destroyed after it and the folder outlasts the objects
    // built on top of it.
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<CheckoutFixture> m_f;
    QWidget m_window;
};

void TestSettleFlow::initTestCase()
{
    // The toast checks compare English wording, so the texts come first. A failure in this
    // function makes Qt Test skip all the test functions.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestSettleFlow::init()
{
    // Preferences and canned replies are put in place before the fixture is built, so that nothing
    // in it starts without them.
    m_prefs = checkouttest::settlementPrefs();
    checkouttest::replyToSettlement(m_server);
    m_f = std::make_unique<CheckoutFixture>(m_server.baseUrl());
}

void TestSettleFlow::cleanup()
{
    // The fixture goes first, then the toasts, so that a message from one test is not left on the
    // window for the next.
    m_f.reset();
    CustomToast::closeAll();
}

void TestSettleFlow::settleAndPrint_data()
{
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("tableNo");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("placed, manual printing")
        << true << false << "4" << QStringList{"ordering screen", "complete T3-042"};
    QTest::newRow("placed, automatic printing: the bill only")
        << true << true << "4" << QStringList{"ordering screen", "print bill T3-042"};
    // The draft has no table and was not placed before, so the kitchen has no ticket yet and the
    // ticket is printed along with the bill.
    QTest::newRow("new order, automatic printing: kitchen ticket and bill")
        << false << true << "" << QStringList{"ordering screen", "print kot and bill T3-001"};
    // The blanks around the numbers are deliberate: " 4 , 5" has to give the head "4". The group
    // is split before the ordering screen opens.
    QTest::newRow("merged tables freed after success")
        << true << false << " 4 , 5" << QStringList{"split 4", "ordering screen", "complete T3-042"};
}

void TestSettleFlow::settleAndPrint()
{
    QFETCH(bool, placed);
    QFETCH(bool, automatic);
    QFETCH(QString, tableNo);
    CheckoutFixture &f = *m_f;
    orders::ActiveOrderModel order = placedOrder(105, tableNo);
    if (placed) {
        // A placed order has to be among the active orders before it is settled, as it would be at
        // the counter.
        QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    } else {
        order = draft({line(1, 50, 2)}, 105);
    }
    f.checkout.initOrder(order);
    Recorder rec;
    rec.automatic = automatic;
    // waitFor runs an event loop until the task ends, so the fake server in this same thread can
    // answer meanwhile.
    const bool ok = QCoro::waitFor(settle::settleOrderAndPrint(f.checkout, f.life.cart, f.life.orders, rec.hooks(),
                                                               placed, ordertest::paymentMethod(1, "Cash"), 105));
    QVERIFY(ok);
    QTEST(rec.calls, "calls");
    // Automatic printing forgets the order once printed; the dialog keeps it.
    QCOMPARE(f.checkout.order().has_value(), !automatic);
}

void TestSettleFlow::noPaymentMethodRefused()
{
    // Both ways of settling are tried without a method. The table "4,5" is a merged group, so
    // freeing it too early would show up as a "split 4" call.
    CheckoutFixture &f = *m_f;
    f.checkout.initOrder(placedOrder(105, QStringLiteral("4,5")));
    Recorder rec;
    // Precondition for the second call, which is not handed a method.
    QVERIFY(!f.life.orders.payments.selectedPaymentMethod());
    QVERIFY(!QCoro::waitFor(
        settle::settleOrderAndPrint(f.checkout, f.life.cart, f.life.orders, rec.hooks(), true, std::nullopt, 105)));
    QVERIFY(!QCoro::waitFor(
        settle::settleSplitByPersons(f.checkout, f.life.cart, f.life.orders, rec.hooks(), {"A", "B"}, QString())));
    QCOMPARE(ordertest::toastTexts(),
             (QStringList{"Please select a payment method", "Please select a payment method"}));
    // Refused: the merged tables stay merged.
    QVERIFY(rec.calls.isEmpty());
    // Also relies on the order still being there: a refusal must not clear it from the checkout.
    QVERIFY(!f.checkout.order()->isOrderSettled);
}

void TestSettleFlow::failurePartWayKeepsTheMerge()
{
    CheckoutFixture &f = *m_f;
    const orders::ActiveOrderModel order = placedOrder(105, QStringLiteral("4,5"));
    QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    f.checkout.initOrder(order);
    // A full disk: the move to the past orders fails once the settlement is
    // under way (no file may grow past the past-order box's present size).
    const QFileInfo pastBox(QDir(f.life.store.store().folder()),
                            QString::fromLatin1(ordering::OrderLocalDataSource::kPastOrderBox).toLower()
                                + QStringLiteral(".hive"));
    // QFileInfo gives size 0 for a missing file, which would set the limit to 0 and make writes
    // fail much earlier than intended.
    QVERIFY(pastBox.exists());
    // With the limit at the box's present size, appending even one byte to it fails, while files
    // that stay smaller can still be written.
    FullDisk full(pastBox.size());
    Recorder rec;
    // Automatic printing is on so that a bill printed in spite of the failure would appear in the
    // calls.
    rec.automatic = true;
    const bool ok = QCoro::waitFor(settle::settleOrderAndPrint(f.checkout, f.life.cart, f.life.orders, rec.hooks(),
                                                               true, ordertest::paymentMethod(1, "Cash"), 105));
    // Lifted before the checks, because the limit also covers a test log written to a file.
    full.release();
    QVERIFY(!ok);
    QCOMPARE(ordertest::toastTexts(), QStringList{"Failed to settle order. Please try again."});
    // Nothing freed, replaced or printed; the order is still open at its tables.
    QVERIFY(rec.calls.isEmpty());
    // Asks the store and not the provider, so the order is known to be still saved as active.
    QVERIFY(f.life.store.orders().getActiveOrder(order.orderId).has_value());
    // The loading flag has to be cleared on the failing path as well.
    QVERIFY(!f.life.orders.active.isLoading());
}

// 99.6 is rounded to 100 before it is divided, so three persons pay 33.33, 33.33 and 33.34. The
// rounding preferences are set first.
void TestSettleFlow::splitByPersons()
{
    CheckoutFixture &f = *m_f;
    QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(true)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));   // a step of 1
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±"))));
    const orders::ActiveOrderModel order = placedOrder(99.6, QStringLiteral("4,5"));
    QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    f.checkout.initOrder(order);
    // settleSplitByPersons has no method parameter, so the choice is made on the payments
    // provider.
    f.life.orders.payments.setSelectedPaymentMethod(ordertest::paymentMethod(3, "Card"));
    Recorder rec;
    // A blank name still counts as a person and takes a share. Names are trimmed, while the
    // authorization code keeps its blanks.
    QVERIFY(QCoro::waitFor(settle::settleSplitByPersons(f.checkout, f.life.cart, f.life.orders, rec.hooks(),
                                                        {" Asha ", "", "Ravi"}, QStringLiteral(" A1 "))));
    const orders::ActiveOrderModel settled = *f.checkout.order();
    QCOMPARE(settled.orderDetails.paidAmount, 100.0);
    QCOMPARE(settled.orderDetails.cardAuthorizationCode, QStringLiteral(" A1 "));
    QCOMPARE(settled.splitByPersonAmount.size(), 3);
    double sum = 0;
    QStringList guests;
    for (const orders::SplitPersonAmountModel &row : settled.splitByPersonAmount) {
        sum += row.amount;
        guests << row.guest;
    }
    QCOMPARE(guests, (QStringList{"Asha", "Guest", "Ravi"}));
    // Compared as text with two decimals, since a sum of binary fractions such as 33.33 may be off
    // in its last bits.
    QCOMPARE(QString::number(sum, 'f', 2), QStringLiteral("100.00"));
    QCOMPARE(rec.calls, (QStringList{"split 4", "ordering screen", "complete T3-042"}));
}

void TestSettleFlow::splitRows_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("due");
    QTest::addColumn<int>("persons");
    QTest::addColumn<QList<double>>("amounts");

    // Each share but the last is 33.33. The last takes what remains, 100 - 66.66 = 33.34, so no
    // cent is lost.
    QTest::newRow("100 by 3") << 2 << 100.0 << 3 << QList<double>{33.33, 33.33, 33.34};
    QTest::newRow("even") << 2 << 90.0 << 2 << QList<double>{45.0, 45.0};
    // The same rule with whole units: 33 + 33 = 66, which leaves 34 for the last person.
    QTest::newRow("no decimals") << 0 << 100.0 << 3 << QList<double>{33.0, 33.0, 34.0};
    QTest::newRow("nothing due") << 2 << 0.0 << 2 << QList<double>{0.0, 0.0};
    // The half cent goes up, making the amount to share 10.01. The first pays 5.00 and the last
    // the remaining 5.01.
    QTest::newRow("a decimal half of a cent") << 2 << 10.005 << 2 << QList<double>{5.0, 5.01};
}

void TestSettleFlow::splitRows()
{
    QFETCH(int, decimals);
    QFETCH(double, due);
    QFETCH(int, persons);
    QFETCH(QList<double>, amounts);
    // splitPersonRows is not told the number of decimals, so the preference has to be set before
    // the call.
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QString::number(decimals))));
    QStringList names;
    for (int i = 0; i < persons; ++i)
        names << QStringLiteral("P%1").arg(i);
    const QList<orders::SplitPersonAmountModel> rows = settle::splitPersonRows(names, due);
    QList<double> got;
    for (const orders::SplitPersonAmountModel &row : rows)
        got << row.amount;
    QCOMPARE(got, amounts);
}

void TestSettleFlow::splitPaymentsOpenTheDialog()
{
    CheckoutFixture &f = *m_f;
    const orders::ActiveOrderModel order = placedOrder(105, QStringLiteral("7"));
    QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    f.checkout.initOrder(order);
    // Switched on here so that the later check proves the settlement switched it off.
    f.payment.setIsSplitPayment(true);
    Recorder rec;
    QVERIFY(QCoro::waitFor(settle::settleSplitPayments(f.checkout, f.life.cart, f.life.orders, rec.hooks(), true)));
    QVERIFY(!f.payment.isSplitPayment());
    // The settle screen stays beneath the dialog; nothing printed.
    QCOMPARE(rec.calls, QStringList{"complete T3-042"});
}

void TestSettleFlow::payLaterDeliveryCarriesTheRemark()
{
    CheckoutFixture &f = *m_f;
    QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::HomeDelivery));
    // The cart is filled as well as the checkout's order, because placePayLater is given both.
    f.life.cart.addToCart(ordertest::item(1, 40));
    f.checkout.initOrder(draft({line(1, 40)}, 40, orders::OrderMethod::HomeDelivery));
    f.payment.setSelectedOption(CheckOutPaymentProvider::kPayLater);
    orders::OrderCustomerModel customer;
    customer.userName = QStringLiteral("Ravi");
    QCoro::waitFor(settle::placePayLater(f.checkout, f.life.cart, &f.life.network, f.life.orders, customer,
                                         QStringLiteral("Ring twice")));
    const QList<orders::ActiveOrderModel> active = f.life.orders.active.activeOrders();
    QCOMPARE(active.size(), qsizetype(1));
    // The remark travels as a parameter and ends up as the note of the order's first ticket.
    QCOMPARE(active.first().kotList.first().orderNotes, QStringLiteral("Ring twice"));
    QVERIFY(!active.first().isOrderSettled);
    QCOMPARE(active.first().customerDetails.userName, QStringLiteral("Ravi"));
}

void TestSettleFlow::creditRowsShowCreditUsed()
{
    credit::CreditCustomer c;
    c.creditLimit = 1000;
    c.creditUsed = 500;
    c.availableCredit = 500;
    // The bill is added to what was used before: 500 + 120 = 620.
    const settle::CreditSummaryRows rows = settle::creditSummaryRows(c, 120);
    QCOMPARE(rows.available, 500.0);
    QCOMPARE(rows.creditLimit, 1000.0);
    QCOMPARE(rows.useCredit, 120.0);
    QCOMPARE(rows.outstandingBefore, 500.0);
    QCOMPARE(rows.outstandingAfter, 620.0);
    // Above, used and available are both 500 and could be mixed up unnoticed. With 200 and 800,
    // only the used amount gives 200 before and 200 + 120 = 320 after.
    c.creditUsed = 200;
    c.availableCredit = 800;
    QCOMPARE(settle::creditSummaryRows(c, 120).outstandingBefore, 200.0);
    QCOMPARE(settle::creditSummaryRows(c, 120).outstandingAfter, 320.0);
}

void TestSettleFlow::ticketNotesAndGuestName()
{
    orders::ActiveOrderModel order = draft({line(1, 10)}, 10);
    order.kotList[0].orderNotes = QStringLiteral("  no onion ");
    // Copied after the first note is set, but each copy then gets its own. The blank note must add
    // no empty line to the joined text.
    orders::OrderKotModel second = order.kotList[0];
    second.orderNotes = QStringLiteral("   ");
    orders::OrderKotModel third = order.kotList[0];
    third.orderNotes = QStringLiteral("extra spicy");
    order.kotList << second << third;
    QCOMPARE(settle::joinedTicketNotes(order), QStringLiteral("no onion\nextra spicy"));
    QCOMPARE(settle::guestName(QStringLiteral("   ")), QStringLiteral("Guest"));
    QCOMPARE(settle::guestName(QString()), QStringLiteral("Guest"));
    QCOMPARE(settle::guestName(QStringLiteral(" Ravi ")), QStringLiteral("Ravi"));
    // A single table is not a merged group, so there is no head and nothing to split.
    QCOMPARE(settle::mergedGroupHead(QStringLiteral("12")), std::nullopt);
}

void TestSettleFlow::personCountLimits()
{
    SplitBillProvider split;
    QCOMPARE(split.names(), (QStringList{"Person-1", "Person-2"}));
    // Two persons is the lower limit, so this step changes nothing.
    split.decrementPersonCount();
    QCOMPARE(split.personCount(), 2);
    // A typed name has to survive the later growth of the list.
    split.setName(1, QStringLiteral("Ravi"));
    for (int i = 0; i < 25; ++i)
        split.incrementPersonCount();
    // 25 steps up from 2 would give 27, but the count stops at 20.
    QCOMPARE(split.personCount(), 20);
    QCOMPARE(split.names().at(1), QStringLiteral("Ravi"));
    QCOMPARE(split.names().last(), QStringLiteral("Person-20"));
    // Shrinking drops the last person, so Person-19 becomes the end of the list.
    split.decrementPersonCount();
    QCOMPARE(split.names().last(), QStringLiteral("Person-19"));
    split.reset();
    QCOMPARE(split.names(), (QStringList{"Person-1", "Person-2"}));
}

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestSettleFlow)
#include "tst_settle_flow.moc"
