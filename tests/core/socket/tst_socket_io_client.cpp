// The Socket.IO client against a real Socket.IO v4 server (python-socketio):
// handshake, CONNECT, events both ways, pings, malformed frames, server
// restarts and server-side disconnects.
#include "core/socket/socket_io_client.h"
#include "json_compare.h"
#include "push_server_process.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace socketio;
using namespace std::chrono_literals;

namespace {

// Runs a Socket.IO client against a real server and watches it from both ends: signal spies and
// event handlers on the client, the log of events, connections and disconnects on the server. A
// test attaches its handlers and spies first, opens the client, waits for the first connected
// signal and then makes the server emit, stop, restart or kick. The QTRY macros keep the event
// loop running while they poll, which is what lets the client work between two checks. The short
// delays set here keep retries quick; the test of the delays themselves uses the default options.
SocketOptions quickOptions()
{
    SocketOptions options;
    options.reconnectionDelay = 50ms;
    options.reconnectionDelayMax = 100ms;
    return options;
}

}   // namespace

class TestSocketIoClient : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so a test starts with a fresh server and an
    // empty log. A failure here skips the test, and the message names the likely cause.
    void init()
    {
        m_server = std::make_unique<pushtest::PushServer>();
        QVERIFY2(m_server->start(), qPrintable(QStringLiteral("push server: ") + m_server->error()
                                               + QStringLiteral(" (python3-socketio missing? run scripts/setup)")));
    }
    // The clients are locals of the tests, so they are already gone when the server is dropped
    // here.
    void cleanup() { m_server.reset(); }

    // The address's secure scheme carries over (https gives wss, http gives ws), its port is kept,
    // and its own query follows the two protocol parameters.
    void buildsTheHandshakeUrl()
    {
        SocketIoClient client(QUrl(QStringLiteral("https://push.example.test?shopId=42")));
        const QUrl url = client.transportUrl();
        QCOMPARE(url.scheme(), QStringLiteral("wss"));
        QCOMPARE(url.path(), QStringLiteral("/socket.io/"));
        QCOMPARE(url.query(), QStringLiteral("EIO=4&transport=websocket&shopId=42"));
        SocketIoClient plain(QUrl(QStringLiteral("http://127.0.0.1:9")));
        QCOMPARE(plain.transportUrl().toString(),
                 QStringLiteral("ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket"));
    }

    // With the default options the wait is 5 s at attempt 0, 10 s at attempt 1 and still 10 s at
    // attempt 5. The figures are compared exactly, so a random spread added to the delay would
    // break this test.
    void waitsLongerBetweenAttemptsUpToTheLargest()
    {
        SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:9")));
        QCOMPARE(client.reconnectDelay(0), 5000ms);
        QCOMPARE(client.reconnectDelay(1), 10000ms);
        QCOMPARE(client.reconnectDelay(5), 10000ms);
    }

    void connectsAndTradesEvents()
    {
        QUrl address = m_server->url();
        address.setQuery(QStringLiteral("shopId=42"));
        SocketIoClient client(address, quickOptions());
        QList<Json> received;
        // The handler gets the arguments without the event name: the list emitted below arrives as
        // the same three values.
        client.on(QStringLiteral("sendOrderId"), [&](const Json &args) { received.append(args); });
        QSignalSpy connected(&client, &SocketIoClient::connected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);
        QVERIFY(client.isConnected());

        QVERIFY(client.emitEvent(QStringLiteral("shopId"), Json::array({"42"})));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 1, 15000);
        const Json sent = m_server->eventsNamed(QStringLiteral("shopId")).first();
        COMPARE_JSON(sent["args"], Json::array({"42"}));
        // The query of the client's address travelled with the handshake, so the server can tell
        // the shop apart from the event's arguments.
        COMPARE_JSON(sent["shopIdQuery"], Json("42"));

        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), Json::array({"42", "ORD-9", 3})));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 15000);
        COMPARE_JSON(received.first(), Json::array({"42", "ORD-9", 3}));

        // The server pings every half second; answered pings keep the session.
        QTRY_VERIFY_WITH_TIMEOUT(client.pingsAnswered() >= 3, 15000);
        QVERIFY(client.isConnected());
        QCOMPARE(m_server->log()["disconnects"].size(), 0u);
    }

    void dropsMalformedFramesAndGoesOn()
    {
        SocketIoClient client(m_server->url(), quickOptions());
        int calls = 0;
        client.on(QStringLiteral("update-menu"), [&](const Json &) { ++calls; });
        QSignalSpy connected(&client, &SocketIoClient::connected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);

        QVERIFY(m_server->sendRaw(QStringLiteral("2[\"update-menu\"")));   // truncated
        // An event's data must be a list that begins with its name, so an object is refused; the 9
        // on the next line is no packet type.
        QVERIFY(m_server->sendRaw(QStringLiteral("2{\"update-menu\":1}")));
        QVERIFY(m_server->sendRaw(QStringLiteral("9junk")));
        // Sent last on the same connection: once this event is handled, the bad frames before it
        // have been dealt with.
        QVERIFY(m_server->emitEvent(QStringLiteral("update-menu"), Json::array()));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);
        QVERIFY(client.isConnected());
    }

    void reconnectsAfterTheServerRestarts()
    {
        SocketIoClient client(m_server->url(), quickOptions());
        int calls = 0;
        client.on(QStringLiteral("online-status"), [&](const Json &) { ++calls; });
        QSignalSpy connected(&client, &SocketIoClient::connected);
        QSignalSpy disconnected(&client, &SocketIoClient::disconnected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);

        m_server->stop();
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 15000);
        QVERIFY(!client.isConnected());
        QVERIFY(client.isActive());   // waiting for the next attempt
        QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
        // The spy counts over the client's whole life, so 2 means the first connection plus one
        // return.
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, 30000);

        // The handler was attached once: one event, one call.
        QVERIFY(m_server->emitEvent(QStringLiteral("online-status"), Json::array()));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);
        // This round trip also gives a second call from a doubled handler time to show up before
        // the count is checked again.
        QVERIFY(client.emitEvent(QStringLiteral("hello"), Json::array()));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("hello")).size(), 1, 15000);
        QCOMPARE(calls, 1);
    }

    void keepsTryingWhileTheServerIsDown()
    {
        // Read before the server stops and used again to start it, because the client's address is
        // fixed when it is built.
        const quint16 port = m_server->port();
        m_server->stop();
        SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), quickOptions());
        QSignalSpy errors(&client, &SocketIoClient::connectError);
        QSignalSpy connected(&client, &SocketIoClient::connected);
        client.open();
        // A second error shows that the client tried again by itself after the first failure.
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 2, 15000);
        QVERIFY(m_server->start(port));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 30000);
    }

    void reconnectsAfterTheServerDisconnectsIt()
    {
        SocketIoClient client(m_server->url(), quickOptions());
        int calls = 0;
        client.on(QStringLiteral("sendOrderId"), [&](const Json &) { ++calls; });
        QSignalSpy connected(&client, &SocketIoClient::connected);
        QSignalSpy disconnected(&client, &SocketIoClient::disconnected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);

        // A server-side kick ends the session, not the channel: the client
        // comes back by itself and hears the next announcement.
        QVERIFY(m_server->kick());
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 15000);
        // The signal's first argument is the reason, which tells a server-side kick from a close
        // by the program.
        QCOMPARE(disconnected.first().first().toString(), QStringLiteral("io server disconnect"));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, 30000);
        // The server's own count is awaited too, so that the event goes out when the new session
        // is known there.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 2, 15000);
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), Json::array({"42", "WEB-5102"})));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);

        // Kicked again at once: the loop goes on.
        QVERIFY(m_server->kick());
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 3, 30000);
    }

    void staysDownAfterTheProgramClosesIt()
    {
        SocketIoClient client(m_server->url(), quickOptions());
        QSignalSpy connected(&client, &SocketIoClient::connected);
        QSignalSpy disconnected(&client, &SocketIoClient::disconnected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);

        client.close();
        // Checked without waiting: close() has to emit the signal before it returns. The server
        // learns of it later, so its log is polled below.
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(disconnected.last().first().toString(), QStringLiteral("io client disconnect"));
        QVERIFY(!client.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->log()["disconnects"].size(), 1u, 15000);
        QVERIFY(m_server->restart());
        // Nothing is waited for but silence: a fresh server that an attempt
        // would reach at once, and a closed client never tries.
        QVERIFY(!client.isActive());
        // Three times the largest reconnection delay of 100 ms, long enough for a stray attempt to
        // be made.
        QTest::qWait(300);
        QCOMPARE(connected.count(), 1);
        // The restarted server counts from zero, so the connection made before the close does not
        // appear here.
        QCOMPARE(m_server->connectionCount(), 0);
    }

private:
    std::unique_ptr<pushtest::PushServer> m_server;
};

QTEST_GUILESS_MAIN(TestSocketIoClient)
#include "tst_socket_io_client.moc"
