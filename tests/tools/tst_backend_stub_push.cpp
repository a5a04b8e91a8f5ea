// The stand-in's push channel: a Socket.IO client connects, announces its
// shop, and is told of the seeded online order, which the desk's route serves.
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

class TestBackendStubPush : public QObject {
    Q_OBJECT

private slots:
    void announcesTheSeededOrderAfterTheShop()
    {
        Json seed;
        QString error;
        QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
        BackendStub stub(seed);
        const quint16 port = stub.listen(0);
        QVERIFY(port != 0);
        stub.pushChannel().setAnnounceDelay(0ms);
        stub.pushChannel().setPingInterval(200ms);
        const quint16 pushPort = stub.listenPush(0);
        QVERIFY(pushPort != 0);

        socketio::SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(pushPort)));
        QList<Json> announced;
        client.on(QStringLiteral("sendOrderId"), [&](const Json &args) { announced.append(args); });
        QSignalSpy connected(&client, &socketio::SocketIoClient::connected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);
        QVERIFY(client.emitEvent(QStringLiteral("shopId"), Json::array({"1001"})));
        QTRY_COMPARE_WITH_TIMEOUT(announced.size(), 1, 15000);
        QVERIFY(announced.first() == Json::array({"1001", "WEB-5001"}));
        QCOMPARE(stub.pushChannel().announcedShops(), QList<QString>{QStringLiteral("1001")});
        QTRY_VERIFY_WITH_TIMEOUT(client.pingsAnswered() >= 2, 15000);
        QVERIFY(client.isConnected());

        // The desk finds the announced order on its New orders route.
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(
            QUrl(QStringLiteral(
                     "http://127.0.0.1:%1/api/Order/GetDashboardNewOrdersWD_optimized?shopId=1001&start=0&limit=10")
                     .arg(port))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(15000));
        const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        QVERIFY(body.is_object());
        QVERIFY2(body.value("success", false), body.dump().c_str());
        QVERIFY(body["data"][0]["orderId"] == Json("WEB-5001"));
    }

    void refusesWhatIsNotEngineIoOverWebsocket()
    {
        Json seed = Json::object();
        BackendStub stub(seed);
        const quint16 pushPort = stub.listenPush(0);
        QVERIFY(pushPort != 0);
        socketio::SocketOptions options;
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
