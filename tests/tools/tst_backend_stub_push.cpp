// The stand-in's push channel: a Socket.IO client connects, announces its
// shop, and is told of the seeded online order and then of a new one at each
// push interval, each of which the desk's route serves.
#include "backend_stub.h"
#include "core/socket/socket_io_client.h"
#include "push_channel.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Waits in place for a GET: the spy's wait runs the event loop that the network reply needs in
// order to arrive. A body that doesn't parse, an empty one included, comes back as a discarded
// JSON value instead of an exception, so callers look at the type first.
Json getJson(quint16 port, const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply =
        manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + pathAndQuery)));
    // Made before the event loop runs again, so the finished signal can't slip by unseen.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(15000);
    const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return body;
}

}   // namespace

class TestBackendStubPush : public QObject {
    Q_OBJECT

private slots:
    void announcesTheSeededOrderThenANewOneAtEachInterval()
    {
        Json seed;
        QString error;
        QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
        BackendStub stub(seed);
        const quint16 port = stub.listen(0);
        QVERIFY(port != 0);
        // Set before the push channel listens, so the short times hold from the first client on;
        // at 20 ms a push, the orders checked below arrive within moments.
        stub.pushChannel().setAnnounceDelay(0ms);
        stub.pushChannel().setPingInterval(200ms);
        stub.pushChannel().setPushInterval(20ms);
        const quint16 pushPort = stub.listenPush(0);
        QVERIFY(pushPort != 0);

        socketio::SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(pushPort)));
        QList<Json> announced;
        client.on(QStringLiteral("sendOrderId"), [&](const Json &args) { announced.append(args); });
        QSignalSpy connected(&client, &socketio::SocketIoClient::connected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);
        QVERIFY(!stub.pushChannel().isPushingNewOrders());   // not before a shop is announced
        QVERIFY(client.emitEvent(QStringLiteral("shopId"), Json::array({"1001"})));
        // At least three and not exactly three: pushing goes on every 20 ms, so more may have come
        // in by the time this is looked at.
        QTRY_VERIFY_WITH_TIMEOUT(announced.size() >= 3, 15000);
        QVERIFY(announced.at(0) == Json::array({"1001", "WEB-5001"}));
        QVERIFY(announced.at(1) == Json::array({"1001", "WEB-5122"}));
        QVERIFY(announced.at(2) == Json::array({"1001", "WEB-5123"}));
        QCOMPARE(stub.pushChannel().announcedShops(), QList<QString>{QStringLiteral("1001")});
        // Two answered pings show that the connection outlives more than one heartbeat while
        // orders are being pushed.
        QTRY_VERIFY_WITH_TIMEOUT(client.pingsAnswered() >= 2, 15000);
        QVERIFY(client.isConnected());
        // A zero interval stops the making of orders, so the list and the count fetched below
        // can't drift apart between the two requests.
        stub.pushChannel().setPushInterval(0ms);
        QVERIFY(!stub.pushChannel().isPushingNewOrders());

        // The desk finds every announced order on its New orders route, the
        // latest first, beside the seeded ones, and counts them all.
        const Json listed = getJson(
            port, QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized?shopId=1001&start=0&limit=1000"));
        QVERIFY2(listed.is_object() && listed.value("success", false), listed.dump().c_str());
        QList<Json> served;
        for (const Json &row : listed.value("data", Json::array()))
            served.append(Json::array({"1001", row.value("orderId", std::string())}));
        // The list is newest first, so the seeded order's index is also the number of made orders
        // above it.
        const qsizetype pushed = served.indexOf(Json::array({"1001", "WEB-5001"}));
        QVERIFY(pushed > 0);
        // What was sent before the stop has all arrived: the made orders stand
        // above the seeded one, newest first.
        QTRY_COMPARE_WITH_TIMEOUT(announced.size(), pushed + 1, 15000);
        // One list runs oldest first and the other newest first. With three made orders pushed is
        // 3: announced 0 is held against served 3, the seeded order, and announced 3 against
        // served 0.
        for (qsizetype i = 0; i <= pushed; ++i)
            QVERIFY2(announced.at(i) == served.at(pushed - i), served.at(pushed - i).dump().c_str());
        QVERIFY(!listed["data"].front().value("placed_order_time", std::string()).empty());
        const Json counts = getJson(port, QStringLiteral("/api/tablorixrms/OrdersCountForPos?shopId=1001"));
        QVERIFY2(QString::fromStdString(counts.value("data", std::string()))
                     .contains(QStringLiteral("NewOrdersCount: %1").arg(served.size())),
                 counts.dump().c_str());
    }

    void readsThePushIntervalFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("seconds");
        // A default QByteArray is null, which the test takes as a variable to remove, not one set
        // to empty text.
        QTest::newRow("unset") << QByteArray() << 60;
        QTest::newRow("stopped") << QByteArray("0") << 0;
        QTest::newRow("every 5 s") << QByteArray(" 5 ") << 5;
        QTest::newRow("not a number") << QByteArray("soon") << 60;
        // A negative number falls back to the 60 s default, while 0 is a value of its own and
        // stops the pushing.
        QTest::newRow("negative") << QByteArray("-3") << 60;
    }
    void readsThePushIntervalFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, seconds);
        if (value.isNull())
            qunsetenv("TABLORIX_STUB_PUSH_EVERY");
        else
            qputenv("TABLORIX_STUB_PUSH_EVERY", value);
        const std::chrono::seconds read = stubpush::pushEveryFromEnvironment();
        // Built while the variable is still set, because its channel must have picked up the same
        // interval.
        BackendStub stub(Json::object());
        // Removed before the comparisons: a failing QCOMPARE leaves the function at once and would
        // pass the value on to later rows.
        qunsetenv("TABLORIX_STUB_PUSH_EVERY");
        QCOMPARE(int(read.count()), seconds);
        QCOMPARE(qint64(stub.pushChannel().pushInterval().count()), qint64(read.count()) * 1000);
    }

    void refusesWhatIsNotEngineIoOverWebsocket()
    {
        Json seed = Json::object();
        BackendStub stub(seed);
        const quint16 pushPort = stub.listenPush(0);
        QVERIFY(pushPort != 0);
        socketio::SocketOptions options;
        // With reconnection on, further tries could raise more errors, and the count below must be
        // exactly one.
        options.reconnection = false;
        options.path = QStringLiteral("/other/");
        socketio::SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(pushPort)), options);
        QSignalSpy errors(&client, &socketio::SocketIoClient::connectError);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 15000);
        QVERIFY(!client.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestBackendStubPush)
#include "tst_backend_stub_push.moc"
