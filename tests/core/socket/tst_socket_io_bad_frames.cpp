// The Socket.IO client against a scripted websocket peer that sends what no
// real server would: malformed Engine.IO and Socket.IO frames, binary frames
// and refusals with reasons of the wrong kind.
#include "core/socket/socket_io_client.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace socketio;
using namespace std::chrono_literals;

namespace {

// A websocket peer on 127.0.0.1 that opens the Engine.IO session and answers
// the client's CONNECT with `connectReply`.
class ScriptedPeer : public QObject {
public:
    QString connectReply = QStringLiteral("40{\"sid\":\"s1\"}");

    ScriptedPeer() : m_server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode)
    {
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &frame) {
                if (frame == QLatin1String("40"))
                    m_socket->sendTextMessage(connectReply);
            });
            m_socket->sendTextMessage(
                QStringLiteral(R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})"));
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    void sendText(const QString &frame) { m_socket->sendTextMessage(frame); }
    void sendBinary(const QByteArray &frame) { m_socket->sendBinaryMessage(frame); }

private:
    QWebSocketServer m_server;
    QWebSocket *m_socket = nullptr;
};

SocketOptions options()
{
    SocketOptions options;
    options.reconnection = false;
    options.connectTimeout = 300ms;
    return options;
}

const QRegularExpression &droppedLine()
{
    static const QRegularExpression re(QStringLiteral("^socket\\.io: dropped"));
    return re;
}

} // namespace

class TestSocketIoBadFrames : public QObject {
    Q_OBJECT

private slots:
    void dropsTheFrameAndGoesOn_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("binary");
        const auto text = [](const char *name, const QString &frame) { QTest::newRow(name) << frame << false; };
        text("empty frame", QString());
        text("unknown Engine.IO type", QStringLiteral("9junk"));
        text("Engine.IO type not a digit", QStringLiteral("x42[\"probe\"]"));
        text("message without a packet", QStringLiteral("4"));
        text("unknown Socket.IO type", QStringLiteral("47[\"probe\"]"));
        text("Socket.IO type not a digit", QStringLiteral("4x[\"probe\"]"));
        text("binary event packet", QStringLiteral("451-[\"probe\",{\"_placeholder\":true,\"num\":0}]"));
        text("truncated event", QStringLiteral("42[\"probe\""));
        text("event as a map", QStringLiteral("42{\"probe\":1}"));
        text("event name a number", QStringLiteral("42[1,\"probe\"]"));
        text("event name null", QStringLiteral("42[null]"));
        text("event without a name", QStringLiteral("42[]"));
        text("event data null", QStringLiteral("42null"));
        text("event without data", QStringLiteral("42"));
        text("namespace without data", QStringLiteral("42/orders"));
        text("huge ack id", QStringLiteral("4212345678901234567890[\"probe\"]"));
        text("negative ack id", QStringLiteral("42-1[\"probe\"]"));
        text("number past the double range", QStringLiteral("42[\"probe\",1e999]"));
        text("ack without an id", QStringLiteral("43[\"probe\"]"));
        text("ack data not a list", QStringLiteral("431{\"a\":1}"));
        text("connect data a text", QStringLiteral("40\"s2\""));
        text("connect error without data", QStringLiteral("44"));
        text("connect error as a number", QStringLiteral("447"));
        text("connect error reason a map", QStringLiteral("44{\"message\":{\"code\":1}}"));
        text("connect error reason a number", QStringLiteral("44{\"message\":5}"));
        text("connect error reason a list", QStringLiteral("44{\"message\":[\"no\"]}"));
        text("connect error reason a flag", QStringLiteral("44{\"message\":false}"));
        text("second open packet", QStringLiteral("0{\"sid\":\"e2\",\"pingInterval\":1,\"pingTimeout\":1}"));
        text("malformed open packet", QStringLiteral("0{\"sid\":"));
        QTest::newRow("binary frame") << QString() << true;
        QTest::newRow("binary frame holding an event") << QStringLiteral("42[\"probe\"]") << true;
    }

    void dropsTheFrameAndGoesOn()
    {
        QFETCH(QString, frame);
        QFETCH(bool, binary);
        ScriptedPeer peer;
        QVERIFY(peer.listen());
        SocketOptions connected = options();
        connected.connectTimeout = 20s;
        SocketIoClient client(peer.url(), connected);
        int probes = 0;
        client.on(QStringLiteral("probe"), [&](const Json &) { ++probes; });
        QSignalSpy up(&client, &SocketIoClient::connected);
        QSignalSpy down(&client, &SocketIoClient::disconnected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, 15000);

        QTest::ignoreMessage(QtWarningMsg, droppedLine());
        if (binary)
            peer.sendBinary(frame.isEmpty() ? QByteArray("\x04\x00\xff", 3) : frame.toUtf8());
        else
            peer.sendText(frame);
        // Frames arrive in order: once this one is handled, the bad one was.
        peer.sendText(QStringLiteral("42[\"probe\",1]"));
        QTRY_COMPARE_WITH_TIMEOUT(probes, 1, 15000);
        QVERIFY(client.isConnected());
        QCOMPARE(down.count(), 0);
    }

    void connectErrorEndsTheAttempt_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("logged");
        QTest::newRow("reason in a map") << QStringLiteral("44{\"message\":\"not allowed\"}")
                                         << QStringLiteral("connect error: not allowed") << false;
        QTest::newRow("reason as a text") << QStringLiteral("44\"not allowed\"") << QStringLiteral("connect error: not allowed")
                                          << false;
        QTest::newRow("reason null") << QStringLiteral("44{\"message\":null}") << QStringLiteral("connect error: connection refused")
                                     << false;
        QTest::newRow("no reason") << QStringLiteral("44{}") << QStringLiteral("connect error: connection refused") << false;
        // A refusal that does not read is dropped; the attempt then times out.
        QTest::newRow("reason a map") << QStringLiteral("44{\"message\":{\"code\":1}}") << QStringLiteral("timeout") << true;
        QTest::newRow("reason a number") << QStringLiteral("44{\"message\":1}") << QStringLiteral("timeout") << true;
    }

    void connectErrorEndsTheAttempt()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QFETCH(bool, logged);
        ScriptedPeer peer;
        peer.connectReply = reply;
        QVERIFY(peer.listen());
        SocketIoClient client(peer.url(), options());
        QSignalSpy errors(&client, &SocketIoClient::connectError);
        QSignalSpy up(&client, &SocketIoClient::connected);
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, droppedLine());
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 15000);
        QCOMPARE(errors.first().first().toString(), error);
        QCOMPARE(up.count(), 0);
        QVERIFY(!client.isActive());
    }
};

QTEST_GUILESS_MAIN(TestSocketIoBadFrames)
#include "tst_socket_io_bad_frames.moc"
