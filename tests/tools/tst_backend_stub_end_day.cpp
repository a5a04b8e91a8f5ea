// One day of the cash session on the back end's stand-in, driven by the
// program's own state holder and order uploads: no session at start, the
// opening balance opens one, two settled orders show in both summaries, a
// close for another session is refused and the right one closes it. The
// cash expenses recorded in the session are what the drawer paid out.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/utils/app_clock.h"
#include "core/prefs/app_pref.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "local_database_source/models/order_method.h"
#include "local_database_source/models/past_order_model.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class TestBackendStubEndDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneDay();
    void aSaleInTheOpeningMinuteCounts();

private:
    bool upload(const orders::PastOrderModel &order);
    // An expense as the expense form records it.
    bool recordExpense(const QString &amount, const QString &payment, const QDateTime &at);

    QTemporaryDir m_dir;
    QWidget m_window;
    // Serves oneDay() from start to end, so its sessions and sales add up over the steps.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
};

namespace {

// One order line whose totals follow from price and quantity: pizza(2, 10.0) has a subtotal of
// 20.0. The quantity goes into both quantity fields so that they agree.
orders::OrderItemModel pizza(qint64 quantity, double price)
{
    orders::OrderItemModel item;
    item.orderItemName = QStringLiteral("Margherita");
    item.itemCategoryId = 1;   // "Pizzas" in the seeded menu
    item.orderItemQty = quantity;
    item.quantity = quantity;
    item.orderItemPrice = price;
    item.subTotal = price * double(quantity);
    item.itemCartSubTotal = item.subTotal;
    return item;
}

// Fills what the orders here have in common. The id is set on the order and on its inner object,
// and the method's name and id come from the same value, so neither pair can disagree. Payment,
// items, tax and discount are left to the caller, who must choose them to match the total.
orders::PastOrderModel settledOrder(const QString &id, orders::OrderMethod method, double total)
{
    orders::PastOrderModel order;
    order.posOrderId = id;
    order.orderId = id;
    order.orderStatus = QStringLiteral("Settled");
    orders::PastOrderObjectModel &o = order.orderObject;
    o.orderId = id;
    o.posOrderId = id;
    o.shopId = QStringLiteral("1001");
    o.deliveryMethod = orders::deliveryMethodName(method);
    o.deliveryMethodId = orders::orderMethodId(method);
    o.finalTotalAmount = total;
    o.subtotalAmount = total;
    return order;
}

}   // namespace

// Sets up the preferences before any provider exists. The store file comes before init() so that
// they stay in the temporary folder, and shop, user and login are in place because the provider is
// used as by a cashier who has logged in.
void TestBackendStubEndDay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window.resize(400, 300);
    m_window.show();
    CustomToast::setHost(&m_window);
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("cashier"))));
    QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(true)));

    nlohmann::ordered_json seed;
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
    m_stub = std::make_unique<BackendStub>(seed);
    const quint16 port = m_stub->listen(0);
    QVERIFY(port != 0);
    ApiSettings settings;
    // Only the admin address is set, since the uploads and reports of this test go there.
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    testsupport::serverClient().setSettings(settings);
    m_client = std::make_unique<ApiClient>(settings);
}

bool TestBackendStubEndDay::upload(const orders::PastOrderModel &order)
{
    const orders::PastOrderModel::SyncContext context{true, RoundOffRule{}, QStringLiteral("cashier"),
                                                      QStringLiteral("T1")};
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SyncPosOrder"),
                                          order.toSyncPosOrderBody(context));
    // Sets what ok() below accepts as success for this request.
    request.successRule = SuccessRule::AnyJson;
    return QCoro::waitFor(m_client->send(std::move(request))).ok();
}

bool TestBackendStubEndDay::recordExpense(const QString &amount, const QString &payment, const QDateTime &at)
{
    // Both dates come from the same moment but differ in form: 4 January 2026 at 22:30 gives
    // exp_date 04-01-2026 and trans_date 2026-01-04 22:30:00. The amount is sent as text, as are
    // the ids.
    const nlohmann::ordered_json body = {
        {"cate_id", "1"},
        {"shop_id", "1001"},
        {"amount", amount.toStdString()},
        {"exp_date", at.toString(QStringLiteral("dd-MM-yyyy")).toStdString()},
        {"reason", "Greens"},
        {"payment_type", payment.toStdString()},
        {"trans_date", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
        {"pos_user_name", "cashier"}};
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SaveExpenseTransactionWithTime"), body);
    request.successRule = SuccessRule::AnyBody;
    return QCoro::waitFor(m_client->send(std::move(request))).ok();
}

// Follows session 701 from its opening to its close and then opens 702. The figures are chosen so
// that a sum that mixes up cash, card, discount or expense comes out different.
void TestBackendStubEndDay::oneDay()
{
    int dialogs = 0;
    // The callback stands in for the opening balance dialog and only counts, so the test can tell
    // when the provider would ask and no window waits for input.
    endday::EndDayReportProvider provider(m_client.get(), nullptr, [&dialogs](QWidget *) { ++dialogs; });

    // No session at start: the opening balance is asked for.
    QCoro::waitFor(provider.getOpeningBalance(&m_window));
    QCOMPARE(dialogs, 1);
    QCoro::waitFor(provider.addOpeningBalance(QStringLiteral("150"), &m_window));
    // The count stays at 1: once a balance is given, the provider does not ask again.
    QCOMPARE(dialogs, 1);
    // The new session's id, the balance and the time of the previous close are all in the
    // preferences after the one call. The balance 150 is kept as 150.0, and the time has no
    // leading zeros. No session has been closed by this test yet, so that time comes from the
    // seed.
    QCOMPARE(AppPref::getOpenBalanceDateSession(), std::optional<QString>(QStringLiteral("701")));
    QCOMPARE(AppPref::getOpenBalance(), std::optional<QString>(QStringLiteral("150.0")));
    QCOMPARE(AppPref::getClosingBalanceDate(), std::optional<QString>(QStringLiteral("2026-1-4 22:30:0")));
    // Corrected, the session stays.
    QCoro::waitFor(provider.updateOpeningBalance(QStringLiteral("100"), &m_window));
    QCOMPARE(AppPref::getOpenBalance(), std::optional<QString>(QStringLiteral("100.0")));
    QCOMPARE(AppPref::getOpenBalanceDateSession(), std::optional<QString>(QStringLiteral("701")));

    // A take-away paid in cash, with a tax; a dine-in split between cash and card, with a discount.
    orders::PastOrderModel takeAway = settledOrder(QStringLiteral("T1-1"), orders::OrderMethod::TakeAway, 21.6);
    takeAway.orderObject.paymentMethod = QStringLiteral("Cash");
    takeAway.orderObject.paidAmount = 21.6;
    // Two pizzas at 10.00 make 20.00, and the tax of 1.60 brings the order to its total of 21.60.
    takeAway.orderObject.items = {pizza(2, 10.0)};
    orders::OrderTaxModel tax;
    tax.taxName = QStringLiteral("Sales Tax");
    tax.taxAmount = 1.6;
    takeAway.orderObject.taxes = {tax};
    orders::PastOrderModel dineIn = settledOrder(QStringLiteral("T1-2"), orders::OrderMethod::DineIn, 25.5);
    // The parts add up to the order's total, 10.00 + 15.50 = 25.50, which is also the item price
    // of 27.50 less the discount of 2.00.
    dineIn.orderObject.splitPaymentDetails = {orders::SplitPaymentModel{10.0, 1, QStringLiteral("Cash")},
                                              orders::SplitPaymentModel{15.5, 2, QStringLiteral("Card")}};
    dineIn.orderObject.items = {pizza(1, 27.5)};
    dineIn.orderObject.discountedAmount = 2.0;
    QVERIFY(upload(takeAway));
    QVERIFY(upload(dineIn));
    // Paid from the drawer: the cash expense of the session; a card one and
    // one of the day before are not.
    QVERIFY(recordExpense(QStringLiteral("30"), QStringLiteral("Cash"), appclock::now()));
    QVERIFY(recordExpense(QStringLiteral("12"), QStringLiteral("Card"), appclock::now()));
    // The same time a day earlier lies before the session was opened, so this tests the time limit
    // and the card expense tests the payment type.
    QVERIFY(recordExpense(QStringLiteral("5"), QStringLiteral("Cash"), appclock::now().addDays(-1)));

    QCoro::waitFor(provider.getEndDayPaymentReportData());
    QCoro::waitFor(provider.getEndDayMethodReportData());
    QCOMPARE(provider.paymentSummary().size(), 1);
    const endday::EndDayPaymentModel &payment = provider.paymentSummary().first();
    // Each row reads as method, amount and number of orders. Cash is 21.60 + 10.00 = 31.60 from
    // two orders, and card is 15.50 from one. The grand total is 47.10 from 2 orders, not 3,
    // because the split order counts once there although it appears in both rows above.
    QStringList rows;
    for (const endday::PaymentMethodData &row : payment.paymentMethods)
        rows << row.paymentMethod + QLatin1Char(' ') + row.amount + QLatin1Char(' ') + row.totalOrders;
    // An active method nobody paid with has its row too.
    QCOMPARE(rows, (QStringList{QStringLiteral("Cash 31.60 2"), QStringLiteral("Card 15.50 1"),
                                QStringLiteral("UPI 0.00 0"), QStringLiteral("Grand Total 47.10 2")}));
    // QCOMPARE allows for rounding when it compares doubles, so the sum 21.6 + 10.0 need not match
    // to the last bit.
    QCOMPARE(payment.totalCashPayment(), 31.6);
    QCOMPARE(payment.totalTaxAmount(), 1.6);
    // Quantities are pieces and not order lines: 2 from the take-away and 1 from the dine-in.
    QCOMPARE(payment.totalQuantity(), 3.0);
    // The order lines carry only category id 1; the name in the report comes from the seeded menu.
    QCOMPARE(payment.categorySales.first().categoryName, QStringLiteral("Pizzas"));
    QCOMPARE(payment.totalDiscount, QStringLiteral("2.00"));
    QCOMPARE(payment.totalExpenseAmount, QStringLiteral("30.00"));

    // The same two orders grouped by how they were served. Here each order falls into one row with
    // its full total, and Delivery keeps a row with zero.
    QStringList methods;
    for (const endday::EndDayOrderModel &method : provider.orderMethodSummary())
        methods << QStringLiteral("%1 %2 %3")
                       .arg(method.orderMethod)
                       .arg(method.totalAmountForMethod(), 0, 'f', 2)
                       .arg(method.totalOrdersCount());
    QCOMPARE(methods, (QStringList{QStringLiteral("Take Away 21.60 1"), QStringLiteral("Dine In 25.50 1"),
                                   QStringLiteral("Delivery 0.00 0")}));
    // Index 1 is Dine In by the order of rows just compared.
    const endday::EndDayOrderModel &dineInRows = provider.orderMethodSummary().at(1);
    QCOMPARE(dineInRows.paymentMethods.first().name, QStringLiteral("Cash"));
    // Only the cash part of the split counts here, not the order's 25.50.
    QCOMPARE(dineInRows.paymentMethods.first().amount, 10.0);

    // A close for a session that is not open is refused with the reason.
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDateSession(QStringLiteral("999"))));
    // Clears earlier toasts, because the comparison below expects the refusal to be the only one.
    CustomToast::closeAll();
    // The amount is the opening balance plus the cash sales, 100.00 + 31.60 = 131.60. With the
    // wrong session id the close has to fail, and session 701 must stay open for the second try.
    QVERIFY(!QCoro::waitFor(
        provider.settleEndDayReport(QStringLiteral("131.60"), QStringLiteral("131.60"), QStringLiteral("0"))));
    QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("no open cash session has this id")});
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDateSession(QStringLiteral("701"))));
    // The same figures with the right id are accepted, so the id alone caused the refusal.
    QVERIFY(QCoro::waitFor(
        provider.settleEndDayReport(QStringLiteral("131.60"), QStringLiteral("131.60"), QStringLiteral("0"))));
    // A successful close logs the user out, which is why the login is set again before the next
    // day.
    QVERIFY(!AppPref::getIsUserLogin());

    // The next day starts with no session; the new one knows the close.
    QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(true)));
    QCoro::waitFor(provider.getOpeningBalance(&m_window));
    // With 701 closed there is no open session, so the provider asks a second time.
    QCOMPARE(dialogs, 2);
    // An empty balance is taken as zero and still opens a session, with the next id.
    QCoro::waitFor(provider.addOpeningBalance(QString(), &m_window));
    QCOMPARE(AppPref::getOpenBalanceDateSession(), std::optional<QString>(QStringLiteral("702")));
    QCOMPARE(AppPref::getOpenBalance(), std::optional<QString>(QStringLiteral("0.0")));
    const QString closed = AppPref::getClosingBalanceDate().value_or(QString());
    // The time must differ from the seeded one, which shows that the close above was recorded. Its
    // exact value depends on the clock, so only its form is checked, with one or two digits for
    // each part after the year.
    QVERIFY2(closed != QLatin1String("2026-1-4 22:30:0")
                 && QRegularExpression(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}$"))
                        .match(closed)
                        .hasMatch(),
             qPrintable(closed));
    // Nothing was uploaded in the new session yet.
    QCoro::waitFor(provider.getEndDayPaymentReportData());
    // The last row is the grand total. Zero shows that the sales of session 701 do not carry over
    // into 702.
    QCOMPARE(provider.paymentSummary().first().paymentMethods.last().amount, QStringLiteral("0.00"));
}

// The drawer opened at 12:00:30 and a take-away placed at 12:00 (the order
// names its minute only) and uploaded at 12:01, when it left the board: the
// sale is the session's.
void TestBackendStubEndDay::aSaleInTheOpeningMinuteCounts()
{
    nlohmann::ordered_json seed;
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
    BackendStub stub(seed);
    const quint16 port = stub.listen(0);
    QVERIFY(port != 0);
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    ApiClient client(settings);
    // The clock is shared by the whole program, so it must be put back. The guard does so even
    // when a failed check leaves the function early.
    const auto restoreClock =
        qScopeGuard([] { appclock::startAt(appclock::parseStart(qEnvironmentVariable("TABLORIX_CLOCK_START"))); });

    const QDate day(2026, 6, 17);
    // Set before the opening balance is sent, so that the session begins half a minute into 12:00.
    appclock::startAt(QDateTime(day, QTime(12, 0, 30)));
    int dialogs = 0;
    endday::EndDayReportProvider provider(&client, nullptr, [&dialogs](QWidget *) { ++dialogs; });
    QCoro::waitFor(provider.getOpeningBalance(&m_window));
    QCOMPARE(dialogs, 1);
    QCoro::waitFor(provider.addOpeningBalance(QStringLiteral("100"), &m_window));

    // Moves on 40 seconds to 12:01:10, past the minute the order names, before the order is
    // uploaded.
    appclock::startAt(QDateTime(day, QTime(12, 1, 10)));
    orders::PastOrderModel takeAway = settledOrder(QStringLiteral("T1-9"), orders::OrderMethod::TakeAway, 10.26);
    takeAway.orderObject.paymentMethod = QStringLiteral("Cash");
    takeAway.orderObject.paidAmount = 10.26;
    takeAway.orderObject.items = {pizza(1, 10.26)};
    // Without seconds this reads as 12:00:00, which is 30 seconds before the drawer was opened at
    // 12:00:30. Comparing the two times directly would leave the sale out of the session.
    takeAway.orderObject.deliveryDatetime = QStringLiteral("17 Jun 2026 12:00 PM");
    const orders::PastOrderModel::SyncContext context{true, RoundOffRule{}, QStringLiteral("cashier"),
                                                      QStringLiteral("T1")};
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SyncPosOrder"),
                                          takeAway.toSyncPosOrderBody(context));
    request.successRule = SuccessRule::AnyJson;
    QVERIFY(QCoro::waitFor(client.send(std::move(request))).ok());

    QCoro::waitFor(provider.getEndDayMethodReportData());
    // Checked first because first() must not be called on an empty list.
    QVERIFY(!provider.orderMethodSummary().isEmpty());
    const endday::EndDayOrderModel &takeAways = provider.orderMethodSummary().first();
    QCOMPARE(takeAways.orderMethod, QStringLiteral("Take Away"));
    // Delivery methods without sales have rows too, so finding the Take Away row proves nothing by
    // itself; the count of 1 and the amount do.
    QCOMPARE(takeAways.totalOrdersCount(), 1);
    QCOMPARE(takeAways.totalAmountForMethod(), 10.26);
}

// The widget variant is needed because the test object has a QWidget member.
QTEST_MAIN(TestBackendStubEndDay)
#include "tst_backend_stub_end_day.moc"
