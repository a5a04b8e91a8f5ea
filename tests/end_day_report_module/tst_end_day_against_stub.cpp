// The end of day as the owner sees it, against the back end's stand-in and
// the order store: a dine-in order paid while its kitchen ticket still cooks,
// a take-away whose upload failed, a delivery that went up, and a web order
// paid at the counter all count, and the drawer's expected cash is right to
// the cent. A settled order that cannot reach the back end stops the figures
// and is named.
#include "support/english_texts.h"
#include "support/stand_in.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/controller/order_store_settled_sender.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/reference_models.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/repository/online_order_repository.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using endday::EndDayOrderModel;
using endday::EndDayPaymentModel;

namespace {

// These ids decide the wording in settledOrder(): 2 gives "Dine In" with a table number, 5 gives
// "Home Delivery", and whatever else comes in, 1 included, falls through to "Take Away".
constexpr qint64 kDineInId = 2;
constexpr qint64 kTakeAwayId = 1;
constexpr qint64 kDeliveryId = 5;

// A settled order of one item line, paid in full with `payment`.
orders::ActiveOrderModel settledOrder(const QString &id, qint64 methodId, const QString &payment, double amount,
                                      const QString &kitchen)
{
    orders::ActiveOrderModel order;
    order.orderId = id;
    order.shopId = QStringLiteral("1001");
    order.isOrderSettled = true;
    // One amount fills the total, the paid sum, the subtotal and the single item line, so the
    // order's own figures agree and nothing is left to pay.
    order.orderTotalAmount = amount;
    orders::OrderDetailsModel &details = order.orderDetails;
    details.shopId = order.shopId;
    details.deliveryMethodId = methodId;
    details.deliveryMethod = methodId == kDineInId     ? QStringLiteral("Dine In")
                             : methodId == kDeliveryId ? QStringLiteral("Home Delivery")
                                                       : QStringLiteral("Take Away");
    details.tableNo = methodId == kDineInId ? QStringLiteral("5") : QString();
    details.paymentMethod = payment;
    details.paidAmount = amount;
    details.subtotalAmount = amount;
    details.totalAmount = amount;
    // Stamped when the order is built, so the tests' orders are dated after init() opened the
    // session.
    details.deliveryDatetime = appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    orders::OrderItemModel item;
    item.orderItemId = 201;
    item.orderItemQty = 1;
    item.subTotal = amount;
    orders::OrderKotModel kot;
    // Built from the order's id, "A-001" giving "A-001-K1", so tickets of different orders never
    // share an id.
    kot.kotId = id + QStringLiteral("-K1");
    // Independent of isOrderSettled above: an order can be paid in full here and still be
    // "Cooking".
    kot.kotStatus = kitchen;
    kot.itemList = {item};
    order.kotList = {kot};
    return order;
}

QString amountOfRow(const EndDayPaymentModel &day, const QString &name)
{
    for (const endday::PaymentMethodData &row : day.paymentMethods)
        if (row.paymentMethod == name)
            return row.amount;
    return QStringLiteral("<none>");
}

// Points into the caller's list, so the result is good only while that list lives and stays
// unchanged. Null when no record has the name; check it before reading through it.
const EndDayOrderModel *method(const QList<EndDayOrderModel> &methods, const QString &name)
{
    for (const EndDayOrderModel &record : methods)
        if (record.orderMethod == name)
            return &record;
    return nullptr;
}

}   // namespace

class TestEndDayAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefs.isValid());
        QVERIFY(tablorix_test::loadEnglishTexts());
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
        QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("cashier"))));
        QVERIFY(QCoro::waitFor(AppPref::setUserType(QStringLiteral("Cashier"))));
        // Expenses stay out of the drawer's expected cash, in line with the false that the test
        // passes to expectedCash().
        QVERIFY(QCoro::waitFor(AppPref::setIsMergeExpense(false)));
    }

    void init()
    {
        // An accepted close logs the user out, and the preferences outlive the test, so the login
        // is put back each time.
        QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(true)));
        quint16 port = 0;
        standin::start(m_stub, port);
        // A failed check inside a helper returns from the helper only. Without this test init()
        // would go on with a port that nothing answers on.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(port));

        m_storeDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_storeDir->isValid());
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_storeDir->path());
        orders::registerAdapters(m_store->adapters());
        shop::registerReferenceAdapters(m_store->adapters());
        // The data source works on the two order boxes. The payment method box is opened for
        // repositoryOver(), which fetches it from the store by the same name.
        for (const char *box : {ordering::OrderLocalDataSource::kActiveOrderBox,
                                ordering::OrderLocalDataSource::kPastOrderBox, shop::kPaymentMethodBox})
            m_store->openBox(QString::fromLatin1(box));
        m_orders = std::make_unique<ordering::OrderLocalDataSource>(*m_store);

        m_provider = std::make_unique<endday::EndDayReportProvider>(m_client.get(), nullptr);
        // The session opens with 100 in the drawer.
        QCoro::waitFor(m_provider->addOpeningBalance(QStringLiteral("100"), &m_window));
        // The outcome of the call is not looked at, so the stored balance and a session id that is
        // not empty are what show that the session was opened. The figures loaded later belong to
        // that session.
        QCOMPARE(AppPref::getOpenBalance().value_or(QString()).toDouble(), 100.0);
        QVERIFY(!AppPref::getOpenBalanceDateSession().value_or(QString()).isEmpty());
    }

    void cleanup()
    {
        // Users go before what they use: the provider before the client it points to, the uploads
        // before the past orders and the repository, the data source before its store, and the
        // store before its directory is deleted. Keep this order when a member is added.
        m_provider.reset();
        m_uploads.reset();
        m_past.reset();
        m_repository.reset();
        m_orders.reset();
        m_store.reset();
        m_storeDir.reset();
        m_client.reset();
        m_stub.reset();
    }

    void everySettledOrderOfTheSessionCounts()
    {
        ordering::OrderRepository &orders = repositoryOver(m_client.get());
        // Paid, and still cooking: it stays on the boards.
        QVERIFY(m_orders->saveActiveOrder(settledOrder(QStringLiteral("A-001"), kDineInId, QStringLiteral("Cash"),
                                                       30.25, QStringLiteral("Cooking"))));
        // Picked up, its upload failed.
        QVERIFY(m_orders->insertIntoPastOrder(
            QStringLiteral("A-002"),
            ordering::OrderService::pastOrderOf(settledOrder(
                QStringLiteral("A-002"), kTakeAwayId, QStringLiteral("Cash"), 12.50, QStringLiteral("Picked Up")))));
        // Delivered and uploaded.
        const orders::PastOrderModel delivered = ordering::OrderService::pastOrderOf(settledOrder(
            QStringLiteral("A-003"), kDeliveryId, QStringLiteral("Card"), 20, QStringLiteral("Delivered")));
        // Unlike A-002, this one is both kept among the past orders and sent, so the back end
        // already has it when the figures load and its 20.00 must count once.
        QVERIFY(m_orders->insertIntoPastOrder(QStringLiteral("A-003"), delivered));
        QVERIFY(QCoro::waitFor(orders.syncPosOrder(delivered)));
        // A web order accepted and paid in cash at the counter.
        OnlineOrderApiClient online(std::make_unique<ApiClient>(m_client->settings()));
        // Takes the address of `online`, which therefore has to be declared first and outlive it.
        OnlineOrderRepository web(&online);
        QVERIFY(QCoro::waitFor(
                    web.acceptSettleOrder(QStringLiteral("WEB-5102"), QStringLiteral("Cash"), QStringLiteral("12:30")))
                    .ok());

        endday::OrderStoreSettledSender sender(uploadsOver(orders));
        // The sender is a local handed over by address, so no figures may be loaded once this test
        // has returned. cleanup() drops the provider before anything else.
        m_provider->setSettledOrderSender(&sender);
        QCoro::waitFor(m_provider->loadEndDayFigures());
        // The load failure is printed with the check, so a settled order that could not be sent is
        // named in the test log.
        QVERIFY2(m_provider->hasFigures(), qPrintable(m_provider->loadFailure().value_or(QString())));

        QCOMPARE(m_provider->paymentSummary().size(), 1);
        const EndDayPaymentModel &day = m_provider->paymentSummary().first();
        // 30.25 + 12.50 + 28.51 in cash, 20 by card.
        QCOMPARE(amountOfRow(day, QStringLiteral("Cash")), QStringLiteral("71.26"));
        QCOMPARE(amountOfRow(day, QStringLiteral("Card")), QStringLiteral("20.00"));
        // 71.26 + 20.00. The total is a row like the others, so adding up all rows would count the
        // day twice.
        QCOMPARE(amountOfRow(day, QStringLiteral("Grand Total")), QStringLiteral("91.26"));
        // A reference to the provider's own list. The pointers that method() returns lead into it,
        // so do not load the figures again before the last of them is read.
        const QList<EndDayOrderModel> &methods = m_provider->orderMethodSummary();
        // The order was stored as "Home Delivery", but the back end's summary names the method
        // "Delivery". The null checks come first because the lines below read through the
        // pointers.
        QVERIFY(method(methods, QStringLiteral("Dine In")) && method(methods, QStringLiteral("Take Away"))
                && method(methods, QStringLiteral("Delivery")));
        QCOMPARE(method(methods, QStringLiteral("Dine In"))->totalOrdersCount(), 1);
        QCOMPARE(method(methods, QStringLiteral("Dine In"))->totalAmountForMethod(), 30.25);
        // A-002 and the web order, which the back end counts as a take-away.
        QCOMPARE(method(methods, QStringLiteral("Take Away"))->totalOrdersCount(), 2);
        // 12.50 + 28.51. QCOMPARE compares doubles with a small tolerance, so the rounding of the
        // binary sum does no harm.
        QCOMPARE(method(methods, QStringLiteral("Take Away"))->totalAmountForMethod(), 41.01);
        QCOMPARE(method(methods, QStringLiteral("Delivery"))->totalAmountForMethod(), 20.0);

        // The drawer: 100 opening and 71.26 taken in cash.
        QCOMPARE(day.expectedCash(100, false), 171.26);
        // Expected cash, counted cash and their difference, as texts: the count matches, so the
        // difference is 0.
        QVERIFY(QCoro::waitFor(
            m_provider->settleEndDayReport(QStringLiteral("171.26"), QStringLiteral("171.26"), QStringLiteral("0"))));

        // The failed upload went up with them; the cooking order's own upload,
        // when its kitchen is done, finds it there and counts nothing twice.
        QVERIFY(m_orders->getPastOrderById(QStringLiteral("A-002"))->isSync);
        const auto again = QCoro::waitFor(orders.syncPosOrder(ordering::OrderService::pastOrderOf(settledOrder(
            QStringLiteral("A-001"), kDineInId, QStringLiteral("Cash"), 30.25, QStringLiteral("Served")))));
        QVERIFY(!again);
        // The kind matters, as any other failure would also make `again` false. AlreadyExists
        // shows that loading the figures had sent A-001 while it was still an active order.
        QCOMPARE(again.failure().kind, ordering::OrderFailure::Kind::AlreadyExists);
    }

    // With the back end out of reach for the orders, the figures do not load:
    // the screen is told which orders are missing and no close is sent.
    void anOrderThatCannotBeSentStopsTheFigures()
    {
        // Listening without naming a port lets the system pick a free one. Closed again, it leaves
        // a port with no listener, so connections to it fail.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 deadPort = closed.serverPort();
        closed.close();
        ApiClient unreachable(standin::settingsFor(deadPort));
        // Only the orders go through the dead port. The provider keeps m_client and its working
        // back end, so a failed load can come only from the orders that were not sent.
        ordering::OrderRepository &orders = repositoryOver(&unreachable);
        QVERIFY(m_orders->saveActiveOrder(settledOrder(QStringLiteral("A-001"), kDineInId, QStringLiteral("Cash"),
                                                       30.25, QStringLiteral("Cooking"))));
        QVERIFY(m_orders->insertIntoPastOrder(
            QStringLiteral("A-002"),
            ordering::OrderService::pastOrderOf(settledOrder(
                QStringLiteral("A-002"), kTakeAwayId, QStringLiteral("Cash"), 12.50, QStringLiteral("Picked Up")))));
        // The second argument supplies lines on terminals holding sales of their own; the text has
        // to come back unchanged in the failure message.
        endday::OrderStoreSettledSender sender(uploadsOver(orders),
                                               [] { return QStringList{QStringLiteral("Counter 2 (127.0.0.3): 4")}; });
        m_provider->setSettledOrderSender(&sender);
        QCoro::waitFor(m_provider->loadEndDayFigures());

        QVERIFY(!m_provider->hasFigures());
        // The amount looked for below, 42.75, is 30.25 + 12.50: the active order and the past one
        // are reported as one sum.
        const QString failure = m_provider->loadFailure().value_or(QString());
        // Which sales, for how much, and the terminal that holds sales of its own.
        QVERIFY2(failure.contains(QStringLiteral("A-001")) && failure.contains(QStringLiteral("A-002"))
                     && failure.contains(QStringLiteral("42.75"))
                     && failure.contains(QStringLiteral("Counter 2 (127.0.0.3): 4")),
                 qPrintable(failure));
        // Without figures the close is refused, and the user stays logged in to try again.
        QVERIFY(!QCoro::waitFor(
            m_provider->settleEndDayReport(QStringLiteral("100.00"), QStringLiteral("100"), QStringLiteral("0"))));
        QVERIFY(AppPref::getIsUserLogin());
    }

private:
    // Replaces the repository of an earlier call, so a reference returned before is dead
    // afterwards. The client is kept by pointer and stays the caller's: it must live as long as
    // the repository is used.
    ordering::OrderRepository &repositoryOver(ApiClient *client)
    {
        m_repository = std::make_unique<ordering::OrderRepository>(
            client, m_orders.get(), nullptr,
            m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)), nullptr);
        return *m_repository;
    }

    // Builds the past orders first, as the uploads are made over them and over the repository.
    // Both results are members because the sender only gets a reference and would otherwise
    // outlive them.
    ordering::PastOrderSync &uploadsOver(ordering::OrderRepository &orders)
    {
        m_past = std::make_unique<ordering::PastOrderProvider>(&orders);
        m_uploads = std::make_unique<ordering::PastOrderSync>(&orders, *m_past);
        return *m_uploads;
    }

    // Declared before the window and the pointers, so the directory with the preference file is
    // removed after all of them are gone.
    QTemporaryDir m_prefs;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_storeDir;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<ordering::OrderLocalDataSource> m_orders;
    std::unique_ptr<ordering::OrderRepository> m_repository;
    std::unique_ptr<ordering::PastOrderProvider> m_past;
    std::unique_ptr<ordering::PastOrderSync> m_uploads;
    std::unique_ptr<endday::EndDayReportProvider> m_provider;
};

QTEST_MAIN(TestEndDayAgainstStub)
#include "tst_end_day_against_stub.moc"
