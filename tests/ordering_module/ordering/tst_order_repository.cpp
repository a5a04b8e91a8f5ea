// The order gateway against a fake back end: the exact kitchen-ticket body,
// the upload verdicts, the verify call per batch, the past-order download,
// and refund, void and payment change that touch the local copy only on a
// confirmed success.

#include "core/utils/app_clock.h"
#include "order_store_fixture.h"
#include "support/stand_in.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using ordering::OrderFailure;
using ordering::OrderRepository;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kSync = QStringLiteral("/api/TablorixWD/SyncPosOrder");
const QString kVerify = QStringLiteral("/api/PosOrder/GetPosOrdersByIds");
const QString kPast = QStringLiteral("/api/TablorixWD/GetPosPastOrder");
const QString kRefund = QStringLiteral("/api/TablorixWD/OrderRefund");
const QString kVoid = QStringLiteral("/api/TablorixWD/OrderVoid");
const QString kPayment = QStringLiteral("/api/UserMaster/UpdateFoodOrderPosObject");
const QString kKot = QStringLiteral("/api/tablorixwd/SavePoskotOrder");
const QString kKdsStatus = QStringLiteral("/api/v1/order");
const QString kKdsQty = QStringLiteral("/api/MenuMaster/updateKdsOrderQuantity");

// Two tickets, of which the first is empty, so a body built from the wrong one shows at once. The
// tea has an ordered quantity of 2 and a quantity of 1, which tells the two fields apart.
orders::ActiveOrderModel ticketOrder()
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T1-004");
    order.orderDetails.deliveryMethodId = 2;
    order.orderDetails.tableNo = QStringLiteral("5,6");
    orders::OrderKotModel first;
    first.kotId = QStringLiteral("W2-1");
    orders::OrderKotModel last;
    last.kotId = QStringLiteral("W2-2");
    orders::OrderItemModel tea;
    tea.orderItemName = QStringLiteral("Tea");
    tea.orderItemId = 9;
    tea.orderItemQty = 2;
    tea.quantity = 1;   // replaced by the ordered quantity
    tea.preferenceNames = QStringLiteral("Sugar:No");
    last.itemList = {tea};
    order.kotList = {first, last};
    return order;
}

// The order is dated 20 May 2026 at 10:00, the day that the download tests ask for. The status
// starts as Settled so that a refund is visible as a change.
orders::PastOrderModel pastOrder(const QString &id, bool synced)
{
    orders::PastOrderModel p;
    p.posOrderId = id;
    p.orderId = id;
    p.transDate = QDateTime(QDate(2026, 5, 20), QTime(10, 0));
    p.isSync = synced;
    p.orderStatus = QStringLiteral("Settled");
    return p;
}

}   // namespace

// The repository is declared last and so destroyed first, before the customer source, store and
// client whose pointers it was given.
class TestOrderRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void kitchenTicketBody();
    void kitchenDisplayFailuresOnlyLog();
    void syncVerdicts_data();
    void syncVerdicts();
    void verifyPerBatch();
    void pastOrdersDownload();
    void pastOrdersWithoutAnIdAreSkipped_data();
    void pastOrdersWithoutAnIdAreSkipped();
    void refundNeedsAConfirmedReply_data();
    void refundNeedsAConfirmedReply();
    void voidFail();
    void paymentChange();
    void lostConnection();
    void againstTheStandIn();

private:
    FakeHttpServer m_server;
    QTemporaryDir m_prefs;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ordertest::OrderStoreFixture> m_store;
    std::unique_ptr<CustomerLocalDataSource> m_customers;
    std::unique_ptr<OrderRepository> m_repository;
};

// Both endpoints and the kitchen display service lead to the same fake server, so the tests tell
// calls apart by path alone. The shop id and user name are stored once here and turn up in many
// expected bodies and queries.
void TestOrderRepository::initTestCase()
{
    QVERIFY(m_server.start());
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    settings.setService(QString::fromLatin1(OrderRepository::kKdsService), {QUrl(m_server.baseUrl()), QString()});
    m_client = std::make_unique<ApiClient>(settings);
    // Set before init, so that the preferences are kept in the temporary directory.
    AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("77"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha"))));
}

// A new store means that orders inserted by one test never reach another. Replies are left to the
// tests, each of which sets those it depends on.
void TestOrderRepository::init()
{
    m_server.clearRequests();
    m_store = std::make_unique<ordertest::OrderStoreFixture>();
    m_customers =
        std::make_unique<CustomerLocalDataSource>(m_store->box<shop::OfflineCustomerDataModel>(shop::kCustomerBox));
    m_repository =
        std::make_unique<OrderRepository>(m_client.get(), &m_store->orders(), m_customers.get(),
                                          m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox));
}

void TestOrderRepository::kitchenTicketBody()
{
    m_server.reply("POST", kKot, CannedReply::json("{\"success\":true,\"data\":\"KDS-31\"}"));
    // The call returns the data field of the reply, not the whole body.
    const QString data = QCoro::waitFor(m_repository->saveKotOrderForKds(ticketOrder()));
    QCOMPARE(data, QStringLiteral("KDS-31"));
    const auto requests = m_server.requestsTo(kKot);
    QCOMPARE(requests.size(), 1);
    const jsonutil::Json body = *jsonutil::parse(requests.first().body);
    // The newest ticket only, keys in this order.
    QStringList keys;
    // The walk gives the keys in the order in which they were sent, so the comparison below pins
    // their order as well as their names.
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    QCOMPARE(keys, (QStringList{"kot_id", "shop_id", "kot_start_time", "kot_end_time", "kot_status", "order_id",
                                "pos_user_name", "order_type", "table_no", "items", "deals"}));
    // Dumped values keep their quotes, so these lines also pin the types: shop_id is the text
    // "77", while order_type is the bare number 2.
    QCOMPARE(jsonutil::dump(body.at("kot_id")), QStringLiteral("\"W2-2\""));
    QCOMPARE(jsonutil::dump(body.at("shop_id")), QStringLiteral("\"77\""));
    QCOMPARE(jsonutil::dump(body.at("kot_status")), QStringLiteral("\"1\""));
    QCOMPARE(jsonutil::dump(body.at("pos_user_name")), QStringLiteral("\"Asha\""));
    QCOMPARE(jsonutil::dump(body.at("order_type")), QStringLiteral("2"));
    QCOMPARE(jsonutil::dump(body.at("table_no")), QStringLiteral("\"5,6\""));
    QCOMPARE(jsonutil::dump(body.at("deals")), QStringLiteral("[]"));
    const jsonutil::Json &tea = body.at("items").at(0);
    // The ordered quantity of 2 has overwritten the item's own quantity of 1.
    QCOMPARE(jsonutil::dump(tea.at("quantity")), QStringLiteral("2"));
    // The preferences travel under another key: preference_names is taken out and its text,
    // Sugar:No, is sent as choice_details.
    QVERIFY(!tea.contains("preference_names"));
    QCOMPARE(jsonutil::dump(tea.at("choice_details")), QStringLiteral("\"Sugar:No\""));
    // Its place among the keys is the end of the item.
    QCOMPARE(QString::fromStdString(std::prev(tea.end()).key()), QStringLiteral("choice_details"));
}

void TestOrderRepository::kitchenDisplayFailuresOnlyLog()
{
    m_server.reply("POST", kKot, CannedReply::json("{}", 500));
    // A failed ticket comes back as an empty string, so the caller has no error to handle.
    QCOMPARE(QCoro::waitFor(m_repository->saveKotOrderForKds(ticketOrder())), QString());
    QCoro::waitFor(m_repository->notifyKdsOrderStatus(QStringLiteral("T1-004"), QStringLiteral("void item")));
    const auto status = m_server.requestsTo(kKdsStatus);
    QCOMPARE(status.size(), 1);
    // The whole body is compared as text, so key order counts here too. The captain is the stored
    // user name.
    QCOMPARE(
        jsonutil::dump(*jsonutil::parse(status.first().body)),
        QStringLiteral("{\"shopId\":\"77\",\"orderId\":\"T1-004\",\"status\":\"void item\",\"captain\":\"Asha\"}"));
    // The order id holds spaces and an ampersand on purpose. Unless it is encoded, the ampersand
    // would end the value and the server would read the id as "T1 ".
    QCoro::waitFor(
        m_repository->updateKotItemQtyForKds(QStringLiteral("9"), QStringLiteral("W2-2"), QStringLiteral("T1 & 4"), 3));
    const QUrlQuery query = m_server.requestsTo(kKdsQty).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded), QStringLiteral("T1 & 4"));
    QCOMPARE(query.queryItemValue(QStringLiteral("cancel_quantity")), QStringLiteral("3"));
    QCOMPARE(query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("77"));
}

// The verdict on an upload rests on the status code and then on the wording of the message. The
// rows cover the one accepted wording, the known duplicate and the ways to fail.
void TestOrderRepository::syncVerdicts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("kind");   // -1: success
    QTest::addColumn<QString>("message");

    QTest::newRow("placed") << 200 << QByteArray("{\"message\":\"Your order is being placed!\"}") << -1 << "";
    // The wording is matched without regard to case, and the user gets the repository's own
    // sentence instead of the server's.
    QTest::newRow("already exists, title case")
        << 200 << QByteArray("{\"message\":\"Order With This Id Already Exists\"}")
        << int(OrderFailure::Kind::AlreadyExists) << "Order With this id already exists.";
    // An unknown message counts as a failure and is passed on unchanged.
    QTest::newRow("any other message") << 200 << QByteArray("{\"message\":\"Shop closed\"}")
                                       << int(OrderFailure::Kind::Failed) << "Shop closed";
    // Without a message there is nothing to confirm the order, and nothing to show either, so the
    // failure text is empty.
    QTest::newRow("success flag is not enough")
        << 200 << QByteArray("{\"success\":true}") << int(OrderFailure::Kind::Failed) << "";
    QTest::newRow("status 500") << 500 << QByteArray("{}") << int(OrderFailure::Kind::Failed)
                                << "Failed to sync POS order. Status code: 500";
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << int(OrderFailure::Kind::Failed)
                              << "Failed to sync POS order. The reply was not JSON.";
}

void TestOrderRepository::syncVerdicts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(int, kind);
    // The stored copy starts unsynced, so the check after the call shows whether the upload marked
    // it.
    m_store->orders().insertIntoPastOrder(QStringLiteral("T1-004"), pastOrder(QStringLiteral("T1-004"), false));
    m_server.reply("POST", kSync, CannedReply::json(reply, status));
    const auto result = QCoro::waitFor(m_repository->syncPosOrder(pastOrder(QStringLiteral("T1-004"), false)));
    QCOMPARE(result.ok(), kind < 0);
    if (!result.ok()) {
        QCOMPARE(int(result.failure().kind), kind);
        QTEST(result.failure().message, "message");
    }
    // The local order is marked as synced on success alone. Even the already-exists verdict leaves
    // it unsynced.
    QCOMPARE(m_store->orders().getPastOrderById(QStringLiteral("T1-004"))->isSync, kind < 0);
    const auto sent = m_server.requestsTo(kSync);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
}

void TestOrderRepository::verifyPerBatch()
{
    // The replies are used in turn, one per request. In the first, A-1 holds its object as text
    // and A-4 holds it directly, and both count. A-2 is a list, A-3 is broken JSON and one entry
    // has no id, so these three are passed over without failing the batch.
    m_server.replySequence(
        "POST", kVerify,
        {CannedReply::json("{\"message\":\"SUCCESS\",\"data\":[{\"pos_order_id\":\"A-1\",\"pos_order_object\":\"{}\"},"
                           "{\"pos_order_id\":\"A-2\",\"pos_order_object\":\"[]\"},"
                           "{\"pos_order_id\":\"A-3\",\"pos_order_object\":\"{not json\"},"
                           "{\"pos_order_object\":{\"x\":1}},"
                           "{\"pos_order_id\":\"A-4\",\"pos_order_object\":{\"total\":12.5}}],"
                           "\"not_found\":[\"A-5\",6]}"),
         CannedReply::json("{\"message\":\"Nope\"}")});
    const auto first = QCoro::waitFor(m_repository->getPosOrdersByIds({"A-1", "A-2", "A-3", "A-4", "A-5", "6"}));
    QVERIFY(first.ok());
    // Two of the five entries are usable, A-1 and A-4. A-2 and A-3 end up neither found nor not
    // found, so a caller must not take absence from one set as membership of the other.
    QCOMPARE(first.value().found.size(), 2);
    QVERIFY(first.value().found.value(QStringLiteral("A-1")) == jsonutil::Json::object());
    QCOMPARE(first.value().found.value(QStringLiteral("A-4")).at("total").get<double>(), 12.5);
    // The server listed 6 as a number; it is turned into text so that it matches the id that was
    // asked for.
    QCOMPARE(first.value().notFound, (QSet<QString>{QStringLiteral("A-5"), QStringLiteral("6")}));

    // Any message other than the success word fails the batch, and its text becomes the failure
    // message.
    const auto second = QCoro::waitFor(m_repository->getPosOrdersByIds({"B-1"}));
    QVERIFY(!second.ok());
    QCOMPARE(second.failure().message, QStringLiteral("Nope"));

    // One request per batch, each with its ids; the shop id as a number.
    const auto sent = m_server.requestsTo(kVerify);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(QString::fromUtf8(sent.at(0).body),
             QStringLiteral("{\"shop_id\":77,\"pos_order_ids\":[\"A-1\",\"A-2\",\"A-3\",\"A-4\",\"A-5\",\"6\"]}"));
    QCOMPARE(QString::fromUtf8(sent.at(1).body), QStringLiteral("{\"shop_id\":77,\"pos_order_ids\":[\"B-1\"]}"));
}

void TestOrderRepository::pastOrdersDownload()
{
    // The stored orders are from 10:00 and this is 15:00, so the match has to be by calendar day
    // and not by exact time.
    const QDateTime day(QDate(2026, 5, 20), QTime(15, 0));
    m_store->orders().insertIntoPastOrder(QStringLiteral("synced"), pastOrder(QStringLiteral("synced"), true));
    m_store->orders().insertIntoPastOrder(QStringLiteral("unsynced"), pastOrder(QStringLiteral("unsynced"), false));

    // Neither a list nor list text: nothing changes here.
    m_server.reply("GET", kPast, CannedReply::json("{\"data\":5}"));
    // The call still succeeds, with an empty result, and the synced order survives. An unusable
    // data field must not be read as a day without sales, which would delete it.
    auto result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QVERIFY(result.ok());
    QVERIFY(result.value().isEmpty());
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("synced")));
    QCOMPARE(m_server.requestsTo(kPast).first().query.queryItemValue(QStringLiteral("date")),
             QStringLiteral("2026-05-20"));
    QCOMPARE(m_server.requestsTo(kPast).first().query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("77"));

    // An empty list replaces the synced orders of the day; unsynced ones stay.
    m_server.reply("GET", kPast, CannedReply::json("{\"data\":\"[]\"}"));
    result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QVERIFY(result.ok());
    QVERIFY(!m_store->orders().getPastOrderById(QStringLiteral("synced")));
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("unsynced")));

    // The server's sale of a number this device holds unsent is another
    // sale: the local one stays, unsynced, and the server's is not taken.
    m_server.reply("GET", kPast,
                   CannedReply::json("{\"data\":[{\"pos_order_id\":\"unsynced\",\"order_id\":\"O-9\","
                                     "\"order_object\":\"{}\"}]}"));
    result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QVERIFY(result.ok());
    // The order id tells which sale was kept: the local one has "unsynced", the server's would
    // have brought O-9.
    const std::optional<orders::PastOrderModel> kept = m_store->orders().getPastOrderById(QStringLiteral("unsynced"));
    QVERIFY(kept && !kept->isSync);
    QCOMPARE(kept->orderId, pastOrder(QStringLiteral("unsynced"), false).orderId);

    // A row that is not a map fails before anything is deleted.
    m_store->orders().insertIntoPastOrder(QStringLiteral("synced"), pastOrder(QStringLiteral("synced"), true));
    m_server.reply("GET", kPast, CannedReply::json("{\"data\":[7]}"));
    result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QVERIFY(!result.ok());
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("synced")));

    // A status of 500 is a failure whatever the body holds, and the code is named in the message.
    m_server.reply("GET", kPast, CannedReply::json("{}", 500));
    result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QCOMPARE(result.failure().message, QStringLiteral("Failed to get past orders. Status code: 500"));
}

// Each row spoils just one of the two ids and leaves the other valid or absent, since a past order
// needs both.
void TestOrderRepository::pastOrdersWithoutAnIdAreSkipped_data()
{
    QTest::addColumn<QByteArray>("ids");   // the id fields of the second row
    QTest::newRow("no POS order id") << QByteArray("\"order_id\":\"O-2\"");
    QTest::newRow("empty POS order id") << QByteArray("\"pos_order_id\":\"\",\"order_id\":\"O-2\"");
    // Blanks alone do not make an id.
    QTest::newRow("blank POS order id") << QByteArray("\"pos_order_id\":\"  \",\"order_id\":\"O-2\"");
    QTest::newRow("null POS order id") << QByteArray("\"pos_order_id\":null,\"order_id\":\"O-2\"");
    QTest::newRow("no order id") << QByteArray("\"pos_order_id\":\"P-2\"");
    QTest::newRow("empty order id") << QByteArray("\"pos_order_id\":\"P-2\",\"order_id\":\"\"");
}

// A row without an id is skipped and reported; the day's other rows are
// stored as usual.
void TestOrderRepository::pastOrdersWithoutAnIdAreSkipped()
{
    QFETCH(QByteArray, ids);
    const QDateTime day(QDate(2026, 5, 20), QTime(15, 0));
    // The first row is complete and the second gets the id fields under test, so one reply shows
    // both that good rows are stored and that bad ones are not.
    m_server.reply(
        "GET", kPast,
        CannedReply::json("{\"data\":[{\"pos_order_id\":\"P-1\",\"order_id\":\"O-1\",\"order_object\":\"{}\"},{" + ids
                          + ",\"order_object\":\"{}\"}]}"));
    // This must come before the call. It also makes the warning compulsory: if no message matches
    // the pattern, the test fails.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Skipped 1 past order\\(s\\) of 2026-05-20 without")));
    const auto result = QCoro::waitFor(m_repository->getPastOrdersFromAPI(day));
    QVERIFY(result.ok());
    QCOMPARE(result.value().size(), 1);
    QCOMPARE(result.value().first().posOrderId, QStringLiteral("P-1"));
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("P-1")));
    // The skipped row must not have been stored under an empty key, nor under P-2 in the rows that
    // carry that id.
    QVERIFY(!m_store->orders().getPastOrderById(QString()));
    QVERIFY(!m_store->orders().getPastOrderById(QStringLiteral("P-2")));
}

// A refund counts when the status is good and the body says success. Each of the other rows breaks
// one of these conditions.
void TestOrderRepository::refundNeedsAConfirmedReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("refunded");
    QTest::newRow("confirmed") << 200 << QByteArray("{\"success\":true}") << true;
    QTest::newRow("refused with status 200")
        << 200 << QByteArray("{\"success\":false,\"message\":\"Too late\"}") << false;
    // A status of 200 with nothing in the body confirms nothing.
    QTest::newRow("empty body") << 200 << QByteArray("") << false;
    // The body claims success, but the status overrules it.
    QTest::newRow("status 500") << 500 << QByteArray("{\"success\":true}") << false;
}

void TestOrderRepository::refundNeedsAConfirmedReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, refunded);
    m_store->orders().insertIntoPastOrder(QStringLiteral("P-1"), pastOrder(QStringLiteral("P-1"), true));
    m_server.reply("GET", kRefund, CannedReply::json(reply, status));
    // The ampersand and the equals sign would break up an unencoded query, so this text checks
    // that the reason arrives whole.
    const QString reason = QStringLiteral("cold & late = refund?");
    const auto result =
        QCoro::waitFor(m_repository->refundPastOrder(QStringLiteral("O-1"), QStringLiteral("P-1"), reason));
    QCOMPARE(result.ok(), refunded);
    // The local status moves from Settled to Refunded on a confirmed reply and is otherwise
    // untouched.
    QCOMPARE(m_store->orders().getPastOrderById(QStringLiteral("P-1"))->orderStatus,
             refunded ? QStringLiteral("Refunded") : QStringLiteral("Settled"));
    const QUrlQuery query = m_server.requestsTo(kRefund).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("Reason"), QUrl::FullyDecoded), reason);
    QCOMPARE(query.queryItemValue(QStringLiteral("OrderID")), QStringLiteral("O-1"));
    // The server gets the order id and the reason, nothing more. The POS order id only serves to
    // find the local copy.
    QCOMPARE(query.queryItems().size(), 2);

    // An order not stored here is refunded on the reply alone.
    if (refunded)
        QVERIFY(QCoro::waitFor(m_repository->refundPastOrder(QStringLiteral("O-2"), QStringLiteral("P-2"), QString()))
                    .ok());
}

// A void is judged by its message: Fail with status 200 is a refusal, while Done goes through
// although it carries no success flag. The local order is then removed, where a refund merely
// changes its status.
void TestOrderRepository::voidFail()
{
    m_store->orders().insertIntoPastOrder(QStringLiteral("P-1"), pastOrder(QStringLiteral("P-1"), true));
    m_server.reply("GET", kVoid, CannedReply::json("{\"message\":\"Fail\"}"));
    auto result = QCoro::waitFor(m_repository->voidPastOrder(QStringLiteral("O-1"), QStringLiteral("P-1")));
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().message, QStringLiteral("Failed to void order."));
    // After the refusal the order is still stored.
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("P-1")));

    m_server.reply("GET", kVoid, CannedReply::json("{\"message\":\"Done\"}"));
    result = QCoro::waitFor(m_repository->voidPastOrder(QStringLiteral("O-1"), QStringLiteral("P-1")));
    QVERIFY(result.ok());
    QVERIFY(!m_store->orders().getPastOrderById(QStringLiteral("P-1")));
}

void TestOrderRepository::paymentChange()
{
    orders::PastOrderModel order = pastOrder(QStringLiteral("P-1"), true);
    order.orderObject.paymentMethod = QStringLiteral("Cash");
    m_store->orders().insertIntoPastOrder(QStringLiteral("P-1"), order);

    // Status 200 with success false is a refusal, so the stored payment method must stay at Cash.
    m_server.reply("POST", kPayment, CannedReply::json("{\"success\":false}"));
    auto result = QCoro::waitFor(m_repository->updatePaymentMethod(QStringLiteral("O-1"), QStringLiteral("P-1"),
                                                                   QStringLiteral("Card"), 3, order));
    QVERIFY(!result.ok());
    QCOMPARE(m_store->orders().getPastOrderById(QStringLiteral("P-1"))->orderObject.paymentMethod,
             QStringLiteral("Cash"));

    m_server.reply("POST", kPayment, CannedReply::json("{\"success\":true}"));
    // The order passed in still says Cash. The new method and its id 3 have to be written both
    // into the request and into the stored copy.
    result = QCoro::waitFor(m_repository->updatePaymentMethod(QStringLiteral("O-1"), QStringLiteral("P-1"),
                                                              QStringLiteral("Card"), 3, order));
    QVERIFY(result.ok());
    const orders::PastOrderModel stored = *m_store->orders().getPastOrderById(QStringLiteral("P-1"));
    QCOMPARE(stored.orderObject.paymentMethod, QStringLiteral("Card"));
    QCOMPARE(stored.orderObject.paymentMethodId, qint64(3));
    // Two requests have gone to this path by now, and the last one belongs to the accepted change.
    const jsonutil::Json body = *jsonutil::parse(m_server.requestsTo(kPayment).last().body);
    // The key is spelled this way in the request, so the test has to use the same spelling.
    QCOMPARE(jsonutil::dump(body.at("paymet_method")), QStringLiteral("\"Card\""));
    QCOMPARE(jsonutil::dump(body.at("shop_id")), QStringLiteral("\"77\""));
    // The order travels as JSON text inside a string, so it is parsed a second time before its
    // payment method can be compared.
    QVERIFY(body.at("order_object").is_string());
    QCOMPARE(
        jsonutil::dump(
            jsonutil::parse(QString::fromStdString(body.at("order_object").get<std::string>()))->at("payment_method")),
        QStringLiteral("\"Card\""));
}

// A client of its own points at a loopback port where nothing is expected to listen. The upload
// must then report NoConnection, a kind apart from a refusal by the server. No customer source is
// passed, as an upload does not need one.
void TestOrderRepository::lostConnection()
{
    ApiSettings nowhere;
    nowhere.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("http://127.0.0.1:1")));
    ApiClient client(nowhere);
    OrderRepository repository(&client, &m_store->orders(), nullptr,
                               m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox));
    const auto result = QCoro::waitFor(repository.syncPosOrder(pastOrder(QStringLiteral("X"), false)));
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().kind, OrderFailure::Kind::NoConnection);
}

// One order is taken through its whole life against a server that remembers what it was sent, so
// the steps build on each other and their order matters: upload, repeat, lookup, download, refund,
// void.
void TestOrderRepository::againstTheStandIn()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiSettings settings = standIn.settings();
    settings.setService(QString::fromLatin1(OrderRepository::kKdsService), {QUrl(standIn.url()), QString()});
    ApiClient client(settings);
    // This repository has its own client but shares the fixture's store, so its effects are
    // checked through m_store.
    OrderRepository repository(&client, &m_store->orders(), m_customers.get(),
                               m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox));

    orders::PastOrderModel order = pastOrder(QStringLiteral("T1-009"), false);
    order.orderObject.orderId = QStringLiteral("T1-009");
    m_store->orders().insertIntoPastOrder(QStringLiteral("T1-009"), order);
    QVERIFY(QCoro::waitFor(repository.syncPosOrder(order)).ok());
    QVERIFY(m_store->orders().getPastOrderById(QStringLiteral("T1-009"))->isSync);
    // The server now knows the id, so sending the same order again must give the already-exists
    // verdict.
    const auto again = QCoro::waitFor(repository.syncPosOrder(order));
    QCOMPARE(again.failure().kind, OrderFailure::Kind::AlreadyExists);

    // One id was uploaded and the other never was, so each result set gets one of them.
    const auto lookup = QCoro::waitFor(repository.getPosOrdersByIds({"T1-009", "T1-010"}));
    QVERIFY(lookup.ok());
    QVERIFY(lookup.value().found.contains(QStringLiteral("T1-009")));
    QVERIFY(lookup.value().notFound.contains(QStringLiteral("T1-010")));

    // The stand-in's demo dozen are of the day before it trades; today holds what was sent.
    const auto before = QCoro::waitFor(repository.getPastOrdersFromAPI(appclock::now().addDays(-1)));
    QVERIFY(before.ok());
    QCOMPARE(before.value().size(), qsizetype(12));
    // The order was marked as synced by the upload, and the download brings it back once rather
    // than twice.
    const auto today = QCoro::waitFor(repository.getPastOrdersFromAPI(appclock::now()));
    QVERIFY(today.ok());
    QCOMPARE(today.value().size(), qsizetype(1));
    QVERIFY(std::any_of(today.value().cbegin(), today.value().cend(),
                        [](const orders::PastOrderModel &past) { return past.posOrderId == QLatin1String("T1-009"); }));

    QVERIFY(QCoro::waitFor(
                repository.refundPastOrder(QStringLiteral("T1-009"), QStringLiteral("T1-009"), QStringLiteral("cold")))
                .ok());
    QCOMPARE(QCoro::waitFor(repository.saveKotOrderForKds(ticketOrder())), QStringLiteral("W2-2"));
    QVERIFY(QCoro::waitFor(repository.voidPastOrder(QStringLiteral("T1-009"), QStringLiteral("T1-009"))).ok());
    // The first void removed the order from the server, so a second one has nothing to void and
    // fails.
    QVERIFY(!QCoro::waitFor(repository.voidPastOrder(QStringLiteral("T1-009"), QStringLiteral("T1-009"))).ok());
}

// No widgets are used here, so a core application is enough; its event loop drives the network
// calls.
QTEST_GUILESS_MAIN(TestOrderRepository)
#include "tst_order_repository.moc"
