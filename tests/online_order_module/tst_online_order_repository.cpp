// The desk's requests as the server receives them and its replies as the
// desk reads them, against a fake back end on 127.0.0.1.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/repository/online_order_repository.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using onlineorder::OnlineOrderTab;
using testsupport::CannedReply;

namespace {

// Keys come back in the order they stand in the query, and a repeated key is listed twice.
// Comparing this list therefore pins the spelling, the order and the absence of extra parameters.
QStringList keysOf(const QUrlQuery &query)
{
    QStringList keys;
    for (const auto &[key, value] : query.queryItems())
        keys.append(key);
    return keys;
}

}   // namespace

// One fake server, one client and one repository serve the whole run. A test registers its canned
// reply, calls the repository or client, then inspects the result and the request the server
// recorded.
class TestOnlineOrderRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Preferences go to a file in the temporary directory, named before init(), so the run
        // does not depend on the user's own settings. The shop id 1001 stored here is the value
        // asksEachTabForItsPage() later expects in the query.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // A failed QVERIFY in initTestCase() makes QtTest skip the test functions, so none of them
        // runs without texts, server or client.
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        QVERIFY(m_api.start());
        ApiSettings settings;
        // All three endpoints point at the same fake server, so requests are told apart by method
        // and path, not by host.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_api.baseUrl()));
        m_client = std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(settings));
        m_repository = std::make_unique<OnlineOrderRepository>(m_client.get());
    }

    // QtTest runs this before each test function and each data row. Without it
    // requestsTo(...).first() could return a request from an earlier row.
    void init() { m_api.clearRequests(); }

    void asksEachTabForItsPage_data()
    {
        // The keys are listed in the order they must be sent. Completed and missed orders add
        // order_date, and the missed tab spells its first key ShopId with a capital S.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("new") << int(OnlineOrderTab::newOrders)
                             << QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized")
                             << QStringList{QStringLiteral("shopId"), QStringLiteral("start"), QStringLiteral("limit")};
        QTest::newRow("in progress") << int(OnlineOrderTab::inProgress)
                                     << QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized")
                                     << QStringList{QStringLiteral("shopId"), QStringLiteral("start"),
                                                    QStringLiteral("limit")};
        QTest::newRow("completed") << int(OnlineOrderTab::completed)
                                   << QStringLiteral("/api/Order/DeliveredOrdersForPosOnlineOrderWD_optimized")
                                   << QStringList{QStringLiteral("shopId"), QStringLiteral("order_date"),
                                                  QStringLiteral("start"), QStringLiteral("limit")};
        QTest::newRow("missed") << int(OnlineOrderTab::missedOrders)
                                << QStringLiteral("/api/Order/MissedOrdersForPosOnlineOrderWD_optimized")
                                << QStringList{QStringLiteral("ShopId"), QStringLiteral("order_date"),
                                               QStringLiteral("start"), QStringLiteral("limit")};
    }
    void asksEachTabForItsPage()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        m_api.reply("GET", path, CannedReply::json("{\"success\":true,\"data\":[]}"));
        // Of the two numbers, 20 must arrive as start. A swap of the arguments would put 10 there
        // and fail the comparison below.
        const auto result = QCoro::waitFor(m_repository->fetchOrders(10, 20, OnlineOrderTab(tab)));
        QVERIFY(result.ok());
        const auto requests = m_api.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(keysOf(requests.first().query), keys);
        // The shop key is taken from the expected list because QUrlQuery looks keys up
        // case-sensitively: asking for shopId would find nothing in a query that carries ShopId.
        QCOMPARE(requests.first().query.queryItemValue(keys.first()), QStringLiteral("1001"));
        QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("start")), QStringLiteral("20"));
        if (keys.contains(QStringLiteral("order_date")))
            QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("order_date")),
                     appclock::today().toString(QStringLiteral("yyyy-MM-dd")));
        // The reservation tab has no order list to ask for. Choosing an endpoint for it throws
        // std::invalid_argument instead of returning a failed result, so a caller must rule that
        // tab out first.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 OnlineOrderEndpoints::ordersForTab(OnlineOrderTab::reservation, 10, {}, 0, {}));
    }

    void readsReplyBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");   // the desk's text for a failure, or the value's JSON
        // An empty body counts as JSON null, and text that is not JSON becomes a JSON string. That
        // is why Done is expected with quotes once the value is dumped.
        QTest::newRow("empty 200") << 200 << QByteArray() << true << QStringLiteral("null");
        QTest::newRow("plain text 200") << 200 << QByteArray("Done") << true << QStringLiteral("\"Done\"");
        // The key is found with a capital M too, and the blanks around the text are trimmed before
        // the desk shows it.
        QTest::newRow("400 with a framed Message")
            << 400 << QByteArray("{\"Message\":\"  Order is locked  \"}") << false << QStringLiteral("Order is locked");
        // A message of blanks only is treated as no message, so the text is built from the action
        // passed in: "accept order" gives "Couldn't accept order".
        QTest::newRow("400 with a blank message")
            << 400 << QByteArray("{\"message\":\"   \"}") << false << QStringLiteral("Couldn't accept order");
    }
    void readsReplyBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        const QString path = QStringLiteral("/api/body");
        // The content type follows the first byte of the body. An empty body does not start with a
        // brace and so goes out as text/plain.
        CannedReply canned{status, body, body.startsWith('{') ? "application/json" : "text/plain"};
        m_api.reply("GET", path, canned);
        const auto result = QCoro::waitFor(m_client->get(ApiRequest::get(ApiEndpoint::Main, path)));
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(QString::fromStdString(result.value.dump()), shown);
        } else {
            QVERIFY(result.failure->statusCode == std::optional<int>(status));
            QCOMPARE(OnlineOrderFeedback::failureMessage(result.failure, QStringLiteral("accept order")), shown);
        }
    }

    void sendsAReasonAsOneValue()
    {
        // The text holds characters with a meaning in a URL: a raw & would start a new parameter,
        // # would end the query and % would begin an escape. Sent unescaped, the reason would
        // arrive cut or split.
        const QString reason = QStringLiteral("Out of stock & closing #2 at 100% load");
        m_api.reply("GET", QStringLiteral("/api/TablorixRMS/Order_DeclineWD"), CannedReply::json("{}"));
        QVERIFY(QCoro::waitFor(m_repository->declineOrder(QStringLiteral("WEB-1"), reason)).ok());
        const auto request = m_api.requestsTo(QStringLiteral("/api/TablorixRMS/Order_DeclineWD")).first();
        QCOMPARE(keysOf(request.query), (QStringList{QStringLiteral("OrderID"), QStringLiteral("Reason")}));
        // FullyDecoded turns every percent escape back into its character. The default decoding
        // may leave some escaped, and the comparison with the original text would then fail.
        QCOMPARE(request.query.queryItemValue(QStringLiteral("Reason"), QUrl::FullyDecoded), reason);
    }

    void readsTheRefusalsInsideReplies()
    {
        // The replies here have HTTP status 200, so the refusal has to be read from the body. A
        // message of Fail is enough to make the void a failure.
        m_api.reply("GET", QStringLiteral("/api/TablorixWD/OrderVoid"), CannedReply::json("{\"message\":\"Fail\"}"));
        QVERIFY(!QCoro::waitFor(m_repository->voidOrder(QStringLiteral("WEB-1"))).ok());
        // success is "true", as text, yet the order is not paid. The result must be a failure that
        // carries the server's message for the desk to show.
        m_api.reply("GET", QStringLiteral("/api/MenuMaster/MarkOrderStatusAsPaid"),
                    CannedReply::json("{\"success\":\"true\",\"message\":\"Payment pending\"}"));
        const auto paid = QCoro::waitFor(m_repository->markOrderAsPaid(QStringLiteral("WEB-1")));
        QVERIFY(!paid.ok());
        QVERIFY(paid.failure->message == std::optional<QString>(QStringLiteral("Payment pending")));
        // The same kind of reply with a captured payment succeeds, and its message becomes the
        // value of the result.
        m_api.reply("GET", QStringLiteral("/api/RazorPaySync/UpdateRazorpayOrderPaidStatus"),
                    CannedReply::json("{\"success\":true,\"message\":\"Payment captured\"}"));
        const auto synced = QCoro::waitFor(m_repository->syncUnpaidOrders(QStringLiteral("WEB-1")));
        QVERIFY(synced.ok());
        QVERIFY(synced.value == std::optional<QString>(QStringLiteral("Payment captured")));
    }

    void readsRefundReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        // ok tells whether the reply could be read at all, accepted whether the refund was
        // granted. A refusal is thus a successful call whose pair starts with false.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("code 1 with data") << QByteArray("{\"response_code\":1,\"data\":\"Refund queued\"}") << true
                                          << true << QStringLiteral("Refund queued");
        // Without a response_code the message Success counts as acceptance. The empty data gives
        // no text, so the message is shown in its place.
        QTest::newRow("message Success") << QByteArray("{\"message\":\"Success\",\"data\":\"\"}") << true << true
                                         << QStringLiteral("Success");
        // The code arrives as text here and as a number in the first row, and both forms must be
        // understood.
        QTest::newRow("refused, no text")
            << QByteArray("{\"response_code\":\"0\",\"message\":\"\"}") << true << false << QString();
        // A JSON array is no map, so the call fails and the pair is not compared.
        QTest::newRow("no map") << QByteArray("[1]") << false << false << QString();
    }
    void readsRefundReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        m_api.reply("GET", QStringLiteral("/api/TablorixWD/OrderRefund"), CannedReply::json(body));
        const auto result = QCoro::waitFor(m_repository->refundOrder(QStringLiteral("WEB-1"), QStringLiteral("late")));
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(result.value.first, accepted);
            QCOMPARE(result.value.second, text);
        }
    }

    void cancelsCourierBookings()
    {
        m_api.reply("POST", QStringLiteral("/api/Porter/cancel-order/PTR-1"), CannedReply::json("{\"success\":true}"));
        // Cancelling a Porter booking also asks for its tracking. That request answers 502 here,
        // and the cancellation must still count as successful.
        m_api.reply("GET", QStringLiteral("/api/Porter/track-order/PTR-1"), CannedReply::json("{}", 502));
        QVERIFY(QCoro::waitFor(m_repository->cancelPorterOrder(QStringLiteral("PTR-1"))).ok());
        QCOMPARE(m_api.requestsTo(QStringLiteral("/api/Porter/track-order/PTR-1")).size(), 1);
        m_api.reply("DELETE", QStringLiteral("/api/LalaMove/CancelOrder"), CannedReply::json("{\"success\":true}"));
        QVERIFY(QCoro::waitFor(m_repository->cancelLalamoveOrder(QStringLiteral("LLM-9"))).ok());
        const auto request = m_api.requestsTo(QStringLiteral("/api/LalaMove/CancelOrder")).first();
        QCOMPARE(request.method, QByteArray("DELETE"));
        // The order id and the shop id travel in the query of the DELETE request, with the
        // differing spellings orderId and shop_id.
        QCOMPARE(keysOf(request.query), (QStringList{QStringLiteral("orderId"), QStringLiteral("shop_id")}));
    }

    void readsTheCounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("newOrders");
        // The count is read out of a text, so "NewOrdersCount: 4" gives 4. A reply without data is
        // a success with 0, while data of another type is a failure.
        QTest::newRow("text") << QByteArray("{\"data\":\"NewOrdersCount: 4\"}") << true << 4;
        QTest::newRow("no data") << QByteArray("{\"success\":true}") << true << 0;
        QTest::newRow("data of another kind") << QByteArray("{\"data\":[4]}") << false << 0;
    }
    void readsTheCounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(int, newOrders);
        m_api.reply("GET", QStringLiteral("/api/tablorixrms/OrdersCountForPos"), CannedReply::json(body));
        const auto result = QCoro::waitFor(m_repository->fetchOrderCount());
        QCOMPARE(result.ok(), ok);
        // The value is compared for the failed row too, so a failure must leave the count at 0.
        QCOMPARE(result.value.newOrdersCount, newOrders);
    }

private:
    QTemporaryDir m_dir;
    testsupport::FakeHttpServer m_api;
    // The repository keeps a plain pointer to this client. Members are destroyed in reverse order,
    // so the client must stay declared before the repository.
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<OnlineOrderRepository> m_repository;
};

// No widgets are used, so a QCoreApplication without a display is enough. It provides the event
// loop that QCoro::waitFor() runs while a request is under way.
QTEST_GUILESS_MAIN(TestOnlineOrderRepository)
#include "tst_online_order_repository.moc"
