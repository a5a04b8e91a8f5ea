// The Socket.IO client against a scripted websocket peer that sends what no
// real server would: malformed Engine.IO and Socket.IO frames, binary frames
// and refusals with reasons of the wrong kind; and both push channels of the
// manager given each pushed event nested past the depth limit or carrying a
// 40 MB text.
#include "core/caller_id/caller_id_service.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_io_client.h"
#include "core/socket/socket_manager.h"
#include "online_order_module/service/online_order_push_handler.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace socketio;
using namespace std::chrono_literals;

namespace {

// A websocket peer on 127.0.0.1 that opens the Engine.IO session and answers
// the client's CONNECT with `connectReply`.
class ScriptedPeer : public QObject {
public:
    // Read anew for each CONNECT, so a test can change the answer between two attempts of a client
    // that is still retrying.
    QString connectReply = QStringLiteral("40{\"sid\":\"s1\"}");

    // The peer never sends a ping. The intervals it announces, 25000 + 20000 ms, give a client
    // that follows Engine.IO 45 s before it may call the session dead, well past the 15 s a single
    // wait in these tests lasts.
    ScriptedPeer() : m_server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode)
    {
        // Each new connection replaces `m_socket`, so after a reconnect the replies and the send
        // helpers reach the newest client socket.
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &frame) {
                // The match is exact: a CONNECT that carried a namespace or data after the "40"
                // would get no reply.
                if (frame == QLatin1String("40"))
                    m_socket->sendTextMessage(connectReply);
            });
            // Sent last, once the reply handler is in place, because the open packet is what
            // prompts the client to send its CONNECT.
            m_socket->sendTextMessage(QStringLiteral(
                R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})"));
        });
    }

    // Port 0 lets the system pick a free one, so `url()` is meaningful only after this has
    // returned true.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    // Needs a connected client, as `m_socket` is null until then; the tests wait for the
    // connection before they send.
    void sendText(const QString &frame) { m_socket->sendTextMessage(frame); }
    void sendBinary(const QByteArray &frame) { m_socket->sendBinaryMessage(frame); }

private:
    QWebSocketServer m_server;
    // Not owned here: the websocket server is the parent of the sockets it hands out.
    QWebSocket *m_socket = nullptr;
};

// One attempt with a short timeout, for tests that wait for a failure. Tests that need the
// connection to succeed raise `connectTimeout` to 20 s, so that a slow machine does not fail them.
SocketOptions options()
{
    SocketOptions options;
    options.reconnection = false;
    options.connectTimeout = 300ms;
    return options;
}

// Matches the start of the client's warning about a dropped frame, whatever reason follows.
const QRegularExpression &droppedLine()
{
    static const QRegularExpression re(QStringLiteral("^socket\\.io: dropped"));
    return re;
}

// A depth of 2 gives "[[]]". The text is twice the depth long, so 100000 levels take 200000
// characters.
QString nestedList(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

// Reports the network as reachable without touching it, so the manager's connect does not depend
// on the machine's own access.
class OnlineChecker final : public ReachabilityChecker {
public:
    QCoro::Task<bool> hasInternetAccess() override
    {
        QTimer later;
        later.setSingleShot(true);
        later.start(0);
        // Suspends for one turn of the event loop, so callers meet a check that finishes later and
        // not one that returns at once.
        co_await later;
        co_return true;
    }
};

// The online-order channel's sink: orders go to the module's real handler
// (with no desk, so that it only vets the announcement); bookings are counted.
class CountingSink final : public OnlineOrderPushSink {
public:
    // Doubles as the progress marker of the online-order channel: a test sends a "booktable" event
    // and waits for this to rise.
    int bookings = 0;
    void orderAnnounced(const nlohmann::ordered_json &payload) override { m_handler.orderAnnounced(payload); }
    void tableBooked() override { ++bookings; }

private:
    OnlineOrderPushHandler m_handler{nullptr, nullptr, nullptr};
};

// Every log line of the test, kept instead of printed (a flood would be
// 40 MB of output).
QStringList *g_lines = nullptr;

// Qt takes a plain function as message handler, so the list is reached through `g_lines`; while
// that is null, lines are discarded.
void keepLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    if (g_lines)
        g_lines->append(line);
}

}   // namespace

// Slots ending in `_data` fill the table for the slot of the same name, which QTest then runs once
// per row with its own peers and client. Only the preferences directory and the frame buffer
// outlive a row.
class TestSocketIoBadFrames : public QObject {
    Q_OBJECT

private slots:
    // Each row is one frame the client must drop with a warning while it keeps the connection.
    void dropsTheFrameAndGoesOn_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("binary");
        const auto text = [](const char *name, const QString &frame) { QTest::newRow(name) << frame << false; };
        // In the rows below the first character is the Engine.IO type and the second the Socket.IO
        // type: "42" is a message holding an event, "43" an ack, "44" a connect error.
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
        // 12345678901234567890 is above 9223372036854775807, the largest signed 64-bit number, so
        // the digits cannot simply be read into such an id.
        text("huge ack id", QStringLiteral("4212345678901234567890[\"probe\"]"));
        text("negative ack id", QStringLiteral("42-1[\"probe\"]"));
        // A double ends near 1.8e308, so this is well-formed JSON whose number still cannot be
        // held.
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
        // The session is already open, and adopting this packet would bring in ping times of 1 ms.
        text("second open packet", QStringLiteral("0{\"sid\":\"e2\",\"pingInterval\":1,\"pingTimeout\":1}"));
        text("malformed open packet", QStringLiteral("0{\"sid\":"));
        // Code that recursed once per level could run out of stack here, so depth has to be
        // limited and not just syntax checked.
        text("event nested 100000 deep", QStringLiteral("42[\"probe\",%1]").arg(nestedList(100000)));
        // Each brace is widened to an opening with a key; two levels would read {"a":{"a":1}}.
        text("map nested 100000 deep",
             QStringLiteral("42[\"probe\",")
                 + QString(100000, QLatin1Char('{')).replace(QLatin1String("{"), QLatin1String("{\"a\":"))
                 + QStringLiteral("1") + QString(100000, QLatin1Char('}')) + QLatin1Char(']'));
        // The empty text makes the test send its own three bytes, which are not valid UTF-8.
        QTest::newRow("binary frame") << QString() << true;
        // As a text frame this would be a proper probe event, so only the frame kind gives reason
        // to drop it.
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
        // Both spies exist before `open()`, so no signal of the attempt can be missed.
        QSignalSpy up(&client, &SocketIoClient::connected);
        QSignalSpy down(&client, &SocketIoClient::disconnected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, 15000);

        // Doubles as a check: QTest fails the row if no matching warning arrives. It must be set
        // up before the frame is sent.
        QTest::ignoreMessage(QtWarningMsg, droppedLine());
        // The length is passed explicitly because the bytes include a zero, which would otherwise
        // end the array early.
        if (binary)
            peer.sendBinary(frame.isEmpty() ? QByteArray("\x04\x00\xff", 3) : frame.toUtf8());
        else
            peer.sendText(frame);
        // Frames arrive in order: once this one is handled, the bad one was.
        peer.sendText(QStringLiteral("42[\"probe\",1]"));
        QTRY_COMPARE_WITH_TIMEOUT(probes, 1, 15000);
        QVERIFY(client.isConnected());
        // Together with `isConnected()` this rules out a client that dropped the connection and
        // quietly came back.
        QCOMPARE(down.count(), 0);
    }

    // The store path is set before `AppPref::init()` runs, and points into a temporary directory
    // that goes away with the test object.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }

    // Each event either channel pushes, with its argument nested 100000
    // deep or a 40 MB text: both frames are dropped, a long text under the
    // frame limit is refused where it has a size (a phone number, an order
    // id), no log line carries outside text whole, and both channels stay up.
    void pushedEventsOutsideBounds_data()
    {
        QTest::addColumn<bool>("kitchen");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("before");   // arguments ahead of the one under test
        QTest::addColumn<int>("textSize");     // a text of this size, else (0) a list nested 100000 deep
        QTest::addColumn<QString>("logged");   // a line that must appear
        QTest::addColumn<bool>("counted");     // the event is the marker's and is handled
        const QString malformed = QStringLiteral("socket.io: dropped a malformed packet");
        // Only the leading digits are matched, since the event name and arguments add to the
        // 40000000 characters. For "sendOrderId" the frame is 40000027 long: 24 before the text,
        // two quotes and the closing bracket.
        const QString tooLong = QStringLiteral("socket.io: dropped a frame of 40000");
        const QString sendOrderId = QStringLiteral("sendOrderId");
        const QString callerId = QStringLiteral("callerId");
        const QString shop = QStringLiteral("\"1001\",");
        struct Pushed {
            bool kitchen;
            const char *event;
            QString before;
        };
        // The first two events carry an argument ahead of the tested one, the same "1001" the test
        // passes to `connectSocket`.
        const QList<Pushed> events = {
            {false, "sendOrderId", shop},       {false, "callerId", shop},        {false, "booktable", QString()},
            {true, "online-status", QString()}, {true, "update-menu", QString()},
        };
        // Two rows per event, ten in all. None is counted, since the frame is to be dropped before
        // any handler sees it.
        for (const Pushed &pushed : events) {
            const QString name = QString::fromLatin1(pushed.event);
            QTest::addRow("%s nested 100000 deep", pushed.event)
                << pushed.kitchen << name << pushed.before << 0 << malformed << false;
            QTest::addRow("%s with a 40 MB text", pushed.event)
                << pushed.kitchen << name << pushed.before << 40'000'000 << tooLong << false;
        }
        // Under the frame limit, the fields that have a size refuse a text
        // far beyond it, and the others take it.
        QTest::newRow("sendOrderId with a 1000-character id")
            << false << sendOrderId << shop << 1000 << QStringLiteral("refused an order id of 1000 characters")
            << false;
        QTest::newRow("callerId with a 1000-character number")
            << false << callerId << shop << 1000 << QStringLiteral("caller id: refused a number of 1000 characters")
            << false;
        // This event is also the channel's marker, so the test must see two bookings: one from
        // this frame and one from the marker.
        QTest::newRow("booktable with a 1000-character text")
            << false << QStringLiteral("booktable") << QString() << 1000 << QString() << true;
        QTest::newRow("online-status with a 1000-character text")
            << true << QStringLiteral("online-status") << QString() << 1000 << QString() << true;
    }

    void pushedEventsOutsideBounds()
    {
        QFETCH(bool, kitchen);
        QFETCH(QString, event);
        QFETCH(QString, before);
        QFETCH(int, textSize);
        // Separates the 40 MB rows from those with 1000 characters or with nesting, which still
        // travel through the websocket.
        const bool huge = textSize >= 1'000'000;
        QFETCH(QString, logged);
        QFETCH(bool, counted);
        ScriptedPeer orders;
        ScriptedPeer kds;
        QVERIFY(orders.listen());
        QVERIFY(kds.listen());
        // The checker is set on the service as a whole, not on the manager, and has to be in place
        // before `connectSocket` asks for it.
        NetworkService::setChecker(std::make_unique<OnlineChecker>());
        SocketOptions connected = options();
        connected.connectTimeout = 20s;
        SocketManager manager(connected);
        manager.setEndpoints(orders.url(), kds.url());
        // As the registry's manager does: calls go to the caller-id service.
        CallerIdService callers;
        manager.setCallerIdHandler(
            [&callers](const SocketManager::Json &payload) { callers.handleIncomingCall(payload); });
        int statusChecks = 0;
        manager.setOnlineStatusHandler([&] { ++statusChecks; });
        CountingSink sink;
        QCoro::waitFor(manager.connectSocket(&sink, QStringLiteral("1001")));
        // The end of the connect task is not taken to mean that both channels are up, so each
        // socket is polled as well.
        QTRY_VERIFY_WITH_TIMEOUT(manager.onlineOrderSocket() && manager.onlineOrderSocket()->isConnected()
                                     && manager.kitchenDisplaySocket() && manager.kitchenDisplaySocket()->isConnected(),
                                 15000);

        // Built in one buffer kept across rows: fresh memory for 80 MB of
        // UTF-16 takes seconds on a slow machine.
        QString &frame = m_frame;
        // `truncate(0)` empties the string but keeps its memory, whereas `clear()` would give it
        // up.
        frame.truncate(0);
        // Room for the text or the 200000 brackets, plus 100 for the event name, the leading
        // argument and punctuation.
        frame.reserve(textSize + 200'100);
        frame.append(QStringLiteral("42[\"")).append(event).append(QStringLiteral("\",")).append(before);
        if (textSize > 0) {
            frame.append(QLatin1Char('"'));
            // Digits make the text look like a phone number or an id, so that its length is the
            // only thing wrong with it.
            frame.resize(frame.size() + textSize, QLatin1Char('9'));
            frame.append(QLatin1Char('"'));
        } else {
            frame.append(nestedList(100000));
        }
        frame.append(QLatin1Char(']'));
        QStringList lines;
        // Set before the handler is installed, so the first captured line already has a list to go
        // to.
        g_lines = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(keepLine);
        ScriptedPeer &peer = kitchen ? kds : orders;
        // The counters are compared with this starting value, not with zero.
        const int handledBefore = kitchen ? statusChecks : sink.bookings;
        if (huge) {
            // Qt's websocket takes many seconds for 40 MB over loopback; the
            // frame goes straight to the client's frame handler instead.
            SocketIoClient *socket = kitchen ? manager.kitchenDisplaySocket() : manager.onlineOrderSocket();
            // The direct call finishes before the marker is sent, which keeps the order the wait
            // below relies on. The method is found by its name in a string, so renaming it or
            // changing its parameter shows up only here, at run time.
            QVERIFY(QMetaObject::invokeMethod(socket, "onFrame", Qt::DirectConnection, Q_ARG(QString, frame)));
        } else {
            peer.sendText(frame);
        }
        // Frames arrive in order: once the marker is handled, the frame was.
        peer.sendText(kitchen ? QStringLiteral("42[\"online-status\"]") : QStringLiteral("42[\"booktable\"]"));
        // An accepted frame of the marker's own kind raises the counter by 2, itself and the
        // marker; any other row raises it by 1.
        QTRY_COMPARE_WITH_TIMEOUT(kitchen ? statusChecks : sink.bookings, handledBefore + (counted ? 2 : 1), 15000);
        // Normal logging returns before the checks, so their failures are printed, and `g_lines`
        // is cleared before the local list goes out of scope.
        qInstallMessageHandler(previous);
        g_lines = nullptr;

        // The limit equals the smaller text size, so a line quoting even a 1000-character argument
        // in full is caught.
        for (const QString &line : std::as_const(lines))
            QVERIFY2(line.size() < 1000,
                     qPrintable(QStringLiteral("a log line of %1 characters: ").arg(line.size()) + line.left(120)));
        // Rows for accepted texts leave `logged` empty and have just their line lengths checked.
        if (!logged.isEmpty()) {
            const bool found =
                std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(logged); });
            QVERIFY2(found, qPrintable(lines.join(QLatin1Char('\n')).left(2000)));
        }
        QVERIFY(manager.onlineOrderSocket()->isConnected());
        QVERIFY(manager.kitchenDisplaySocket()->isConnected());
        manager.disconnectSocket();
    }

    // A reason may be a text or sit under "message"; a null or absent one becomes "connection
    // refused". A reason of another kind makes the packet malformed, and the error is then the
    // timeout.
    void connectErrorEndsTheAttempt_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("logged");
        QTest::newRow("reason in a map") << QStringLiteral("44{\"message\":\"not allowed\"}")
                                         << QStringLiteral("connect error: not allowed") << false;
        QTest::newRow("reason as a text")
            << QStringLiteral("44\"not allowed\"") << QStringLiteral("connect error: not allowed") << false;
        QTest::newRow("reason null") << QStringLiteral("44{\"message\":null}")
                                     << QStringLiteral("connect error: connection refused") << false;
        QTest::newRow("no reason") << QStringLiteral("44{}") << QStringLiteral("connect error: connection refused")
                                   << false;
        // A refusal that does not read is dropped; the attempt then times out.
        QTest::newRow("reason a map") << QStringLiteral("44{\"message\":{\"code\":1}}") << QStringLiteral("timeout")
                                      << true;
        QTest::newRow("reason a number") << QStringLiteral("44{\"message\":1}") << QStringLiteral("timeout") << true;
    }

    // Uses the options unchanged: the 300 ms timeout brings the "timeout" rows to an end quickly,
    // and with reconnection off exactly one error is expected.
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
        // With no retry to come, the client must have given up entirely and not merely be
        // disconnected.
        QVERIFY(!client.isActive());
    }

    // A server that answers the connect with a disconnect: the online-order
    // channel shows itself off, keeps trying after its (injected) delay, and
    // is back once the server takes it.
    void aDisconnectInPlaceOfTheConnectReplyIsRetried()
    {
        ScriptedPeer orders;
        ScriptedPeer kds;
        // "41" is a message holding a Socket.IO disconnect, sent where the client expects its
        // session id.
        orders.connectReply = QStringLiteral("41");
        QVERIFY(orders.listen());
        QVERIFY(kds.listen());
        NetworkService::setChecker(std::make_unique<OnlineChecker>());
        SocketOptions retrying = options();
        // Short delays let several retries fit in the wait, while the long connect timeout keeps
        // slow attempts from failing with "timeout" instead of the disconnect reason.
        retrying.reconnection = true;
        retrying.reconnectionDelay = 5ms;
        retrying.reconnectionDelayMax = 20ms;
        retrying.connectTimeout = 20s;
        SocketManager manager(retrying);
        manager.setEndpoints(orders.url(), kds.url());
        QSignalSpy changes(&manager, &SocketManager::onlineOrderChannelChanged);
        CountingSink sink;
        // Covers a single warning, registered before connecting because the first refusal may come
        // while the connect task is still running.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Online-order channel off \\(io server disconnect\\): online orders do not arrive")));
        QCoro::waitFor(manager.connectSocket(&sink, QStringLiteral("1001")));
        QTRY_VERIFY_WITH_TIMEOUT(manager.isOnlineOrderChannelOff(), 15000);
        SocketIoClient *socket = manager.onlineOrderSocket();
        // Attached after the channel was seen off, so the two errors awaited next come from later
        // activity, which shows that the client keeps trying.
        QSignalSpy errors(socket, &SocketIoClient::connectError);
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 2, 15000);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("io server disconnect"));
        QVERIFY(socket->isActive());
        // Repeated refusals must not announce the same state again: one change to off, however
        // many attempts fail.
        QCOMPARE(changes.count(), 1);

        // The peer reads this at the next CONNECT, so a retry already under way succeeds without a
        // new `connectSocket` call.
        orders.connectReply = QStringLiteral("40{\"sid\":\"s1\"}");
        QTRY_VERIFY_WITH_TIMEOUT(socket->isConnected(), 15000);
        QVERIFY(!manager.isOnlineOrderChannelOff());
        // The second change is the return to service; its argument is false because the signal
        // carries whether the channel is off.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.last().first().toBool(), false);
        manager.disconnectSocket();
    }

private:
    QTemporaryDir m_dir;
    // Kept in the object so that the rows of `pushedEventsOutsideBounds` share one allocation.
    QString m_frame;
};

// Runs the tests under a core application: timers, sockets and coroutines get an event loop, and
// no display is needed.
QTEST_GUILESS_MAIN(TestSocketIoBadFrames)
#include "tst_socket_io_bad_frames.moc"
