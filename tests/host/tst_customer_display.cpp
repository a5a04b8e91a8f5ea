// The customer display's host side: the frame codec, the choice of screen,
// the connect-mode policy, the restart back-off, the counter's service
// against a stand-in display process, and the display's end of the link.
#include "customer_display/display_frames.h"
#include "customer_display/display_link.h"
#include "customer_display/display_policy.h"
#include "platform_services/customer_display_service.h"

#include "engine/channel_names.h"
#include "engine/channel_registry.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using namespace customer_display;
using engine::MethodCall;
using engine::MethodResult;
using ms = std::chrono::milliseconds;

namespace {

// For messages known to fit: the assertion stops a debug build on an encoding error, so a test
// can't go on with empty bytes. Without arguments the frame carries an invalid QVariant.
QByteArray encoded(const QString &method, const QVariant &arguments = {})
{
    const EncodedFrame frame = encodeFrame(Frame{method, arguments});
    Q_ASSERT(frame.error == FrameError::None);
    return frame.bytes;
}

// A frame's header and a body of any bytes.
QByteArray rawFrame(const QByteArray &body)
{
    // The length is a big-endian 32 bit number that counts the body and not the header. For the 14
    // bytes of "hello, display" the header is 00 00 00 0e. The array has to be four bytes long
    // before qToBigEndian writes into it.
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(body.size()), bytes.data());
    return bytes + body;
}

// A map as the codec would stream it, but with no check of its keys. It uses the codec's own
// stream version, so a test that spoils the result fails for the spoiled part and not for a
// version mismatch.
QByteArray streamed(const QVariant &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << value.toMap();
    return bytes;
}

// A cart message with the kinds a display message carries.
QVariantMap cartMessage()
{
    // The values cover a double, a 64 bit integer, a null, a bool, a nested list of maps and a
    // text beyond ASCII. Tests compare the whole map after its trip, so a kind that gets lost on
    // the way shows up.
    return QVariantMap{
        {QStringLiteral("screen"), QStringLiteral("cart")},
        {QStringLiteral("total"), 12.5},
        {QStringLiteral("count"), qint64(3)},
        {QStringLiteral("note"), QVariant()},
        {QStringLiteral("paid"), false},
        {QStringLiteral("items"),
         QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Caf\u00e9 au lait")},
                                  {QStringLiteral("qty"), qint64(2)}}}},
    };
}

// Timers on a clock the test moves: advance() runs, in time order, what
// falls due by then.
class ManualClock {
public:
    ms now() const { return m_now; }

    // A callback is never run from here, even with a delay of zero; it waits for the next
    // advance(), and advance(ms(0)) is enough for one already due.
    void after(ms delay, std::function<void()> callback)
    {
        m_pending.push_back(Pending{m_now + delay, m_sequence++, std::move(callback)});
    }

    void advance(ms by)
    {
        // The end is fixed before the first callback runs. A callback may add timers, and those
        // due by the end run in the same call: in advance(4000), one that fires at 1000 and asks
        // for 2000 more gets its turn at 3000.
        const ms until = m_now + by;
        for (;;) {
            // The search starts afresh on every pass because the callback just run may have added
            // entries, which can reallocate the vector. Entries due at the same moment run in the
            // order they were added.
            auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (next == m_pending.end() || next->due > until)
                break;
            // The clock stands at the timer's due time while its callback runs, so now() reads
            // right in there and a new delay counts from that moment and not from the end of the
            // advance.
            m_now = next->due;
            // The callback is moved out and its entry erased before the call. Left in place, it
            // could be moved in memory by an after() from inside itself, and it would be found
            // again on the next pass.
            auto callback = std::move(next->callback);
            m_pending.erase(next);
            callback();
        }
        // The clock reaches the end even if nothing was due.
        m_now = until;
    }

private:
    struct Pending {
        ms due;
        int sequence;
        std::function<void()> callback;
    };
    ms m_now{0};
    int m_sequence = 0;
    std::vector<Pending> m_pending;
};

// A display process in the test: a socket client that speaks the frames and,
// like the real display, ends when its socket drops.
class FakeDisplay final : public DisplayProcess {
public:
    // The log belongs to the test and outlives the single processes, so its counts run on across
    // restarts while a FakeDisplay stands for one process.
    struct Log {
        QList<QStringList> starts;
        QList<Frame> received;
        int running = 0;
        int endsReported = 0;   // ends the service has been told of
        // It is the context object of the delayed report, and Qt drops a pending single shot when
        // its context is destroyed.
        QObject lifetime;       // no end is reported once the log is gone
        bool sayReady = true;
        bool leavesOnDrop = true;        // false: a display that hangs
        // Becomes null when the process that owns the socket is destroyed, so tests check it or
        // wait for a connection before they use it.
        QPointer<QLocalSocket> socket;   // of the latest start
    };

    explicit FakeDisplay(Log &log) : m_log(log) {}
    ~FakeDisplay() override { delete m_socket.data(); }

    // Reads the arguments with the parser under test, so a command line the service builds wrongly
    // fails here. On failure QVERIFY returns from this function, and no socket is made.
    void start(const QStringList &arguments, std::function<void()> ended) override
    {
        m_ended = std::move(ended);
        m_log.starts << arguments;
        ++m_log.running;
        const std::optional<DisplayOptions> options = displayOptions(arguments);
        QVERIFY(options.has_value());
        m_socket = new QLocalSocket;
        m_log.socket = m_socket;
        // The handlers are in place before connectToServer(), since a local socket can connect,
        // and emit its signal, within that call. The socket is also their context, so they go when
        // it is deleted.
        QObject::connect(m_socket, &QLocalSocket::connected, m_socket, [this] {
            if (m_log.sayReady)
                m_socket->write(encoded(QStringLiteral("ready")));
        });
        // The decoder belongs to this process, so half a frame left by an earlier display can't
        // run into the frames of the next one.
        QObject::connect(m_socket, &QLocalSocket::readyRead, m_socket,
                         [this] { m_decoder.feed(m_socket->readAll(), m_log.received); });
        // With leavesOnDrop off, nothing but kill() ends the process, which is how the tests play
        // a display that hangs.
        QObject::connect(m_socket, &QLocalSocket::disconnected, m_socket, [this] {
            if (m_log.leavesOnDrop)
                end();
        });
        m_socket->connectToServer(options->serverName);
    }

    void kill() override { end(); }

private:
    // The one way out, shared by a dropped socket and by kill().
    void end()
    {
        // m_ended is empty before a start and after an end, so a second call does nothing and
        // running goes down once for each start.
        if (!m_ended)
            return;
        --m_log.running;
        // The signals are cut before the abort. abort() emits disconnected, and m_ended is still
        // set at this point, so the handler would enter end() again and count the process down
        // twice.
        if (m_socket) {
            m_socket->disconnect();
            m_socket->abort();
        }
        // A process's end is reported on a later turn of the loop.
        QTimer::singleShot(0, &m_log.lifetime, [ended = std::exchange(m_ended, {}), &log = m_log] {
            // The service takes in the end first and the count goes up after it, so a test that
            // waits on endsReported sees the service's state with the end handled. The lambda
            // holds the log and not this object, which may be gone by now.
            ended();
            ++log.endsReported;
        });
    }

    Log &m_log;
    QPointer<QLocalSocket> m_socket;
    FrameDecoder m_decoder;
    std::function<void()> m_ended;
};

// The service over a registry whose app side records "connectionChanged".
struct ServiceFixture {
    // The default is one screen with the main window on it, where a physical display has no place
    // to go and a simulated one does.
    explicit ServiceFixture(ScreenLayout layout = {1, 0}) : screens(layout)
    {
        registry.setAppHandler(QString::fromLatin1(engine::channels::kDisplayManager),
                               [this](const MethodCall &call, engine::ReplyCallback reply) {
                                   if (call.method == QLatin1String("connectionChanged"))
                                       changes << call.arguments.toBool();
                                   reply(MethodResult::success());
                               });
        ServiceSeams seams;
        // A new process for each call, all writing to the same log.
        seams.newProcess = [this] { return std::make_unique<FakeDisplay>(display); };
        // Reads the member at the time of the call, so a test changes screens first and then calls
        // screensChanged().
        seams.screens = [this] { return screens; };
        // The service's time and delays run on the manual clock, while sockets and process ends
        // need the real event loop. Tests therefore move the clock for waits and use QTRY macros
        // or qWaitFor for the rest.
        seams.now = [this] { return clock.now(); };
        seams.after = [this](ms delay, std::function<void()> callback) { clock.after(delay, std::move(callback)); };
        service = std::make_unique<CustomerDisplayService>(registry, std::move(seams));
    }

    // Counts on the reply arriving before handleManagerCall() returns: it is stored through a
    // reference to a local variable, so a later reply would find that variable gone.
    MethodResult setMode(const QVariant &mode)
    {
        MethodResult result;
        service->handleManagerCall(MethodCall{QStringLiteral("setConnectMode"), mode},
                                   [&](const MethodResult &r) { result = r; });
        return result;
    }

    // A display started in the simulated mode that said it is ready.
    bool connectDisplay()
    {
        setMode(QStringLiteral("simulate_connected"));
        // The wait turns the event loop, which the socket's connection and the ready frame need,
        // and gives up after QTest's default timeout.
        return QTest::qWaitFor([this] { return service->isConnected(); });
    }

    // True once every display started has ended and the service took that in.
    bool displayEnded()
    {
        // Both parts are needed: running drops as soon as a process ends, but the service hears of
        // it on a later turn of the loop. After two starts this takes two reported ends.
        return QTest::qWaitFor(
            [this] { return display.running == 0 && display.endsReported == display.starts.size(); });
    }

    // The display crashes; true once the service has taken in its end.
    bool crashDisplay()
    {
        // Cuts the display's own end of the socket, whose disconnected signal then ends the
        // process. With leavesOnDrop off the process would stay, and this would time out and
        // return false.
        display.socket->abort();
        return displayEnded();
    }

    MethodResult updateCart(const QVariant &message)
    {
        MethodResult result;
        service->handleDisplayCall(MethodCall{QStringLiteral("updateCart"), message},
                                   [&](const MethodResult &r) { result = r; });
        return result;
    }

    // The service is declared last and so destroyed first, while the registry, clock, log and
    // layout its seams refer to still exist.
    engine::ChannelRegistry registry;
    ManualClock clock;
    FakeDisplay::Log display;
    ScreenLayout screens;
    QList<bool> changes;
    std::unique_ptr<CustomerDisplayService> service;
};

}   // namespace

// QTest runs the private slots as tests, in this order. A slot ending in _data is not a test
// itself: it fills the table of rows for the test it is named after, which then runs once per row.
class TestCustomerDisplay : public QObject {
    Q_OBJECT

private slots:
    // The frame codec.
    void frameBytesAreFixed();
    void framesSurviveAnySplit_data();
    void framesSurviveAnySplit();
    void oversizeFrameIsRefusedFromItsHeader();
    void oversizeMessageIsNotEncoded();
    void badFramesStopTheStream_data();
    void badFramesStopTheStream();

    // Screens, policy, command line and back-off.
    void secondScreen_data();
    void secondScreen();
    void placement_data();
    void placement();
    void commandLineRoundTrip_data();
    void commandLineRoundTrip();
    void otherArgumentsStartNoDisplay();
    void backoffDoublesUpToThirtySeconds();

    // The counter's service against a stand-in display.
    void readyConnectsAndCartReachesTheDisplay();
    void notConnectedIsAnError();
    void badArgumentsAreRefused();
    void dropReportsFalseAndRestartsAfterTheDelay();
    void cleanMinuteResetsTheDelay();
    void disconnectedModeEndsTheDisplay();
    void physicalDisplayFollowsTheScreens();
    void undecodableFrameFromTheDisplayDropsIt();
    void hungDisplayIsKilled_data();
    void hungDisplayIsKilled();

    // The display's end of the link.
    void linkSaysReadyAndHandsCartsToTheApp();
    void linkEnds_data();
    void linkEnds();
};

void TestCustomerDisplay::frameBytesAreFixed()
{
    // {"method": "ready"}: one entry, the key, a QVariant of type QString.
    const QByteArray expected = QByteArray::fromHex("00000027"
                                                    "00000001"
                                                    "0000000c006d006500740068006f0064"
                                                    "0000000a00"
                                                    "0000000a00720065006100640079");
    // Fixed bytes catch a change of layout or stream version that a round trip would miss, because
    // encoder and decoder would change together. Hex keeps a failure readable.
    QCOMPARE(encoded(QStringLiteral("ready")).toHex(), expected.toHex());
}

void TestCustomerDisplay::framesSurviveAnySplit_data()
{
    QTest::addColumn<int>("pieceSize");   // 0: all in one piece
    QTest::newRow("joined in one piece") << 0;
    QTest::newRow("byte by byte") << 1;
    // Pieces of three end inside the first four byte header, so the decoder has to keep part of a
    // length until the next call.
    QTest::newRow("split inside headers") << 3;
    // The ready frame is 43 bytes, a 4 byte header and a body of 39. The first piece of 50 thus
    // holds all of it and the first 7 bytes of the next frame.
    QTest::newRow("pieces across frames") << 50;
}

void TestCustomerDisplay::framesSurviveAnySplit()
{
    QFETCH(int, pieceSize);
    // Three frames back to back: one without arguments, one with a full message and one with an
    // empty map.
    const QByteArray stream = encoded(QStringLiteral("ready")) + encoded(QStringLiteral("updateCart"), cartMessage())
                              + encoded(QStringLiteral("updateCart"), QVariantMap{});
    FrameDecoder decoder;
    QList<Frame> frames;
    const qsizetype step = pieceSize == 0 ? stream.size() : pieceSize;
    // The last piece is cut to what is left, as sliced() must not reach past the end. Each call
    // has to report no error, even when it completes no frame, and frames are added to the same
    // list throughout.
    for (qsizetype at = 0; at < stream.size(); at += step)
        QCOMPARE(decoder.feed(QByteArrayView(stream).sliced(at, std::min(step, stream.size() - at)), frames),
                 FrameError::None);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[0].method, QStringLiteral("ready"));
    QVERIFY(!frames[0].arguments.isValid());
    QCOMPARE(frames[1].method, QStringLiteral("updateCart"));
    QCOMPARE(frames[1].arguments.toMap(), cartMessage());
    QCOMPARE(frames[2].arguments.toMap(), QVariantMap{});
    QCOMPARE(decoder.pendingBytes(), 0);
}

void TestCustomerDisplay::oversizeFrameIsRefusedFromItsHeader()
{
    QList<Frame> frames;
    FrameDecoder atLimit;
    QByteArray header(4, '\0');
    // qToBigEndian writes as many bytes as its argument's type has, so the limit has to be a 32
    // bit value to fill this header exactly. The limit itself is still allowed.
    qToBigEndian(kMaxFrameBytes, header.data());
    QCOMPARE(atLimit.feed(header, frames), FrameError::None);   // waits for its body

    FrameDecoder overLimit;
    qToBigEndian(kMaxFrameBytes + 1, header.data());
    // One byte over is refused although no byte of the body has come, so a peer can't make the
    // decoder gather a huge body first.
    QCOMPARE(overLimit.feed(encoded(QStringLiteral("ready")) + header, frames), FrameError::TooLarge);
    QCOMPARE(frames.size(), 1);   // what came before it is still taken
    // The refused header is not kept in the buffer either.
    QCOMPARE(overLimit.pendingBytes(), 0);

    // A whole frame over a lower limit.
    FrameDecoder small(32);
    QCOMPARE(small.feed(encoded(QStringLiteral("updateCart"), cartMessage()), frames), FrameError::TooLarge);
}

void TestCustomerDisplay::oversizeMessageIsNotEncoded()
{
    const Frame frame{QStringLiteral("updateCart"), cartMessage()};
    // The limit is a parameter, so 32 bytes stand in for the real maximum without a huge message.
    // The same frame passes under the default limit below, so its size is what was refused.
    QCOMPARE(encodeFrame(frame, 32).error, FrameError::TooLarge);
    QVERIFY(encodeFrame(frame, 32).bytes.isEmpty());
    QCOMPARE(encodeFrame(frame).error, FrameError::None);
}

// Every row has a header that fits its body, so the decoder gets a complete frame and has to find
// the fault in the contents.
void TestCustomerDisplay::badFramesStopTheStream_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("empty body") << rawFrame({});
    QTest::newRow("text, not a stream") << rawFrame("hello, display");
    // The header is computed after the cut, so the frame is whole while the map inside it ends
    // five bytes early. Without that the decoder would just wait for more.
    QTest::newRow("truncated map") << rawFrame(streamed(cartMessage()).chopped(5));
    QTest::newRow("no method") << rawFrame(streamed(QVariantMap{{QStringLiteral("arguments"), 1}}));
    QTest::newRow("method not a text") << rawFrame(streamed(QVariantMap{{QStringLiteral("method"), 7}}));
    QTest::newRow("empty method") << rawFrame(streamed(QVariantMap{{QStringLiteral("method"), QString()}}));
    // The extra byte is counted in the header and so belongs to this frame; a body has to be used
    // up entirely by its map.
    QTest::newRow("bytes after the map") << rawFrame(
        streamed(QVariantMap{{QStringLiteral("method"), QStringLiteral("ready")}}) + "x");
}

void TestCustomerDisplay::badFramesStopTheStream()
{
    QFETCH(QByteArray, bad);
    FrameDecoder decoder;
    QList<Frame> frames;
    const QByteArray good = encoded(QStringLiteral("ready"));
    // The good frame in front is delivered, the one behind the bad frame is not, hence a count of
    // one.
    QCOMPARE(decoder.feed(good + bad + good, frames), FrameError::Malformed);
    QCOMPARE(frames.size(), 1);
    // Nothing more is taken from a stream once it failed.
    QCOMPARE(decoder.feed(good, frames), FrameError::Malformed);
    QCOMPARE(frames.size(), 1);
}

// An expected -1 means there is no second screen. Otherwise it is the lowest index that is not the
// main window's: of three screens with the main window on 1, that is 0.
void TestCustomerDisplay::secondScreen_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mainWindow");
    QTest::addColumn<int>("expected");
    QTest::newRow("one screen") << 1 << 0 << -1;
    QTest::newRow("no screen") << 0 << -1 << -1;
    QTest::newRow("main on the first") << 2 << 0 << 1;
    QTest::newRow("main on the second") << 2 << 1 << 0;
    QTest::newRow("three, main in the middle") << 3 << 1 << 0;
    QTest::newRow("main unknown counts as the primary") << 3 << -1 << 1;
}

void TestCustomerDisplay::secondScreen()
{
    QFETCH(int, count);
    QFETCH(int, mainWindow);
    QFETCH(int, expected);
    // The namespace is needed because this member function has the same name and would hide the
    // free one.
    QCOMPARE(customer_display::secondScreen(count, mainWindow), expected);
}

// A physical display needs a second screen and fills it. A simulated one is a window on the main
// window's own screen, shown even when that is the only one; an unknown main screen is passed on
// as -1. Rows that show nothing expect -1 and false.
void TestCustomerDisplay::placement_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mainWindow");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("windowed");
    QTest::newRow("physical, one screen") << "physical" << 1 << 0 << false << -1 << false;
    QTest::newRow("physical, two screens") << "physical" << 2 << 0 << true << 1 << false;
    QTest::newRow("physical, main on the second") << "physical" << 2 << 1 << true << 0 << false;
    QTest::newRow("simulated, one screen") << "simulate_connected" << 1 << 0 << true << 0 << true;
    QTest::newRow("simulated, beside the main window") << "simulate_connected" << 2 << 1 << true << 1 << true;
    QTest::newRow("simulated, main unknown") << "simulate_connected" << 2 << -1 << true << -1 << true;
    QTest::newRow("disconnected, one screen") << "simulate_disconnected" << 1 << 0 << false << -1 << false;
    QTest::newRow("disconnected, two screens") << "simulate_disconnected" << 2 << 0 << false << -1 << false;
}

void TestCustomerDisplay::placement()
{
    QFETCH(QString, mode);
    QFETCH(int, count);
    QFETCH(int, mainWindow);
    QFETCH(bool, shown);
    QFETCH(int, screen);
    QFETCH(bool, windowed);
    // The row's text goes through the parser, so the three mode names are checked along with the
    // placement.
    const std::optional<ConnectMode> parsed = connectModeFromText(mode);
    QVERIFY(parsed.has_value());
    const DisplayPlacement placement = placeDisplay(*parsed, count, mainWindow);
    QCOMPARE(placement.shown, shown);
    QCOMPARE(placement.screen, screen);
    QCOMPARE(placement.windowed, windowed);
}

void TestCustomerDisplay::commandLineRoundTrip_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("windowed");
    QTest::newRow("full screen on the second") << 1 << false;
    QTest::newRow("windowed beside the main window") << 0 << true;
    QTest::newRow("windowed, screen unknown") << -1 << true;
}

void TestCustomerDisplay::commandLineRoundTrip()
{
    QFETCH(int, screen);
    QFETCH(bool, windowed);
    const QStringList arguments =
        displayArguments(QStringLiteral("tablorix-display-1"), DisplayPlacement{true, screen, windowed});
    QCOMPARE(arguments.first(), QStringLiteral("--customer-display=tablorix-display-1"));
    // An argument in front that has nothing to do with the display shows that the options are
    // found wherever they stand.
    const std::optional<DisplayOptions> options = displayOptions(QStringList{QStringLiteral("-platform")} + arguments);
    QVERIFY(options.has_value());
    QCOMPARE(options->serverName, QStringLiteral("tablorix-display-1"));
    QCOMPARE(options->screen, screen);
    QCOMPARE(options->windowed, windowed);
}

void TestCustomerDisplay::otherArgumentsStartNoDisplay()
{
    QVERIFY(!displayOptions({}).has_value());
    // The windowed switch alone is not enough: without the server's name there is no display to
    // start.
    QVERIFY(!displayOptions({QStringLiteral("--table"), QStringLiteral("--display-windowed")}).has_value());
    // Mode names are matched with their case, and "physical" is the accepted spelling.
    QVERIFY(!connectModeFromText(QStringLiteral("Physical")).has_value());
    // A screen that is no number doesn't refuse the command line; it counts as unknown, -1.
    const auto badScreen =
        displayOptions({QStringLiteral("--customer-display=x"), QStringLiteral("--display-screen=two")});
    QVERIFY(badScreen.has_value());
    QCOMPARE(badScreen->screen, -1);
}

void TestCustomerDisplay::backoffDoublesUpToThirtySeconds()
{
    RestartBackoff backoff;
    QList<qint64> delays;
    // next() takes how long the last display ran and returns the wait before the next start. Runs
    // of 500 ms double it from 1000; the sixth would be 32000 and is held at 30000.
    for (int i = 0; i < 7; ++i)
        delays << backoff.next(ms(500)).count();
    QCOMPARE(delays, (QList<qint64>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    // A run of exactly 60000 ms already counts as clean and brings the wait back to 1000. One of
    // 59999 does not, so the wait doubles to 2000.
    QCOMPARE(backoff.next(ms(60000)).count(), 1000);
    QCOMPARE(backoff.next(ms(59999)).count(), 2000);
}

void TestCustomerDisplay::readyConnectsAndCartReachesTheDisplay()
{
    ServiceFixture f;
    QVERIFY(f.setMode(QStringLiteral("simulate_connected")).isSuccess());
    // The process starts within the setMode() call, before the event loop has turned.
    QCOMPARE(f.display.starts.size(), 1);
    const QStringList arguments = f.display.starts.first();
    QVERIFY(arguments.contains(QStringLiteral("--display-windowed")));
    QVERIFY(arguments.contains(QStringLiteral("--display-screen=0")));
    QCOMPARE(arguments.first(), QStringLiteral("--customer-display=") + f.service->serverName());

    QTRY_COMPARE(f.changes, QList<bool>{true});
    QVERIFY(f.service->isConnected());
    QVERIFY(f.updateCart(cartMessage()).isSuccess());
    QVERIFY(f.updateCart(QVariantMap{{QStringLiteral("screen"), QStringLiteral("idle")}}).isSuccess());
    // Both messages have to arrive, in the order they were sent.
    QTRY_COMPARE(f.display.received.size(), 2);
    QCOMPARE(f.display.received[0].method, QStringLiteral("updateCart"));
    QCOMPARE(f.display.received[0].arguments.toMap(), cartMessage());
    QCOMPARE(f.display.received[1].arguments.toMap().value(QStringLiteral("screen")), QStringLiteral("idle"));

    // The same mode again changes nothing.
    QVERIFY(f.setMode(QStringLiteral("simulate_connected")).isSuccess());
    QCOMPARE(f.display.starts.size(), 1);
}

void TestCustomerDisplay::notConnectedIsAnError()
{
    ServiceFixture f;
    QCOMPARE(f.updateCart(cartMessage()).errorCode(), QStringLiteral("not-connected"));   // no mode yet
    // Started, but it has not said it is ready.
    f.display.sayReady = false;
    QVERIFY(f.setMode(QStringLiteral("simulate_connected")).isSuccess());
    // Waiting for the open socket makes this a different case from the one above: the display is
    // connected, and just its ready frame is missing.
    QTRY_VERIFY(f.display.socket && f.display.socket->state() == QLocalSocket::ConnectedState);
    QCOMPARE(f.updateCart(cartMessage()).errorCode(), QStringLiteral("not-connected"));
    QVERIFY(f.changes.isEmpty());
}

void TestCustomerDisplay::badArgumentsAreRefused()
{
    ServiceFixture f;
    QCOMPARE(f.setMode(QStringLiteral("second_screen")).errorCode(), QStringLiteral("bad-arguments"));
    // The mode is expected as a plain text, so a map holding a valid mode is refused too.
    QCOMPARE(f.setMode(QVariantMap{{QStringLiteral("mode"), QStringLiteral("physical")}}).errorCode(),
             QStringLiteral("bad-arguments"));
    QVERIFY(f.display.starts.isEmpty());

    // Connected first, so that the error below comes from the list and not from a missing display.
    QVERIFY(f.connectDisplay());
    QCOMPARE(f.updateCart(QVariantList{1, 2}).errorCode(), QStringLiteral("bad-arguments"));
}

void TestCustomerDisplay::dropReportsFalseAndRestartsAfterTheDelay()
{
    ServiceFixture f;
    f.setMode(QStringLiteral("simulate_connected"));
    QTRY_COMPARE(f.changes, QList<bool>{true});

    // The display crashes.
    f.display.socket->abort();
    QTRY_COMPARE(f.changes, (QList<bool>{true, false}));
    // The end reaches the service through the event loop, so it is waited for before the manual
    // clock moves.
    QVERIFY(f.displayEnded());
    QCOMPARE(f.updateCart(cartMessage()).errorCode(), QStringLiteral("not-connected"));

    // One millisecond before the first wait of 1000 ms is over, nothing has started; the next step
    // brings it to the exact moment.
    f.clock.advance(ms(999));
    QCOMPARE(f.display.starts.size(), 1);
    f.clock.advance(ms(1));
    QCOMPARE(f.display.starts.size(), 2);
    QTRY_COMPARE(f.changes, (QList<bool>{true, false, true}));
    QVERIFY(f.updateCart(cartMessage()).isSuccess());

    // It crashes again at once: the next wait is twice as long.
    QVERIFY(f.crashDisplay());
    // The manual clock stood still while the display connected, so its run counts as 0 ms and the
    // back-off goes on from 1000 to 2000.
    f.clock.advance(ms(1999));
    QCOMPARE(f.display.starts.size(), 2);
    f.clock.advance(ms(1));
    QCOMPARE(f.display.starts.size(), 3);
    QTRY_COMPARE(f.changes, (QList<bool>{true, false, true, false, true}));
}

void TestCustomerDisplay::cleanMinuteResetsTheDelay()
{
    ServiceFixture f;
    QVERIFY(f.connectDisplay());
    for (int crash = 0; crash < 3; ++crash) {   // waits of 1, 2 and 4 s
        QVERIFY(f.crashDisplay());
        // Four seconds cover the longest of the three waits. What is left over is at most 3 s of
        // running, far from a clean minute, so the back-off keeps growing.
        f.clock.advance(ms(4000));
        QTRY_VERIFY(f.service->isConnected());
    }
    // The first start and one after each of the three crashes.
    QCOMPARE(f.display.starts.size(), 4);
    // A minute's run: the next start waits 1 s again, not 8.
    f.clock.advance(ms(60000));
    QVERIFY(f.crashDisplay());
    f.clock.advance(ms(1000));
    QCOMPARE(f.display.starts.size(), 5);
}

void TestCustomerDisplay::disconnectedModeEndsTheDisplay()
{
    ServiceFixture f;
    QVERIFY(f.connectDisplay());
    QVERIFY(f.setMode(QStringLiteral("simulate_disconnected")).isSuccess());
    // The state changes within the setMode() call, without waiting for the process to end.
    QVERIFY(!f.service->isConnected());
    QTRY_COMPARE(f.changes, (QList<bool>{true, false}));
    QVERIFY(f.displayEnded());   // it left when its socket dropped
    // Two minutes is well past the longest back-off of 30 s, so a restart still planned would show
    // here.
    f.clock.advance(ms(120000));
    QCOMPARE(f.display.starts.size(), 1);

    // Wanted again: it starts at once, with no wait.
    f.setMode(QStringLiteral("simulate_connected"));
    QCOMPARE(f.display.starts.size(), 2);
    QTRY_VERIFY(f.service->isConnected());
}

void TestCustomerDisplay::physicalDisplayFollowsTheScreens()
{
    ServiceFixture f(ScreenLayout{1, 0});
    QVERIFY(f.setMode(QStringLiteral("physical")).isSuccess());
    QVERIFY(f.display.starts.isEmpty());

    f.screens = ScreenLayout{2, 0};
    f.service->screensChanged();
    QCOMPARE(f.display.starts.size(), 1);
    // mid(1) leaves out the server's name. Comparing the whole rest also shows that the display is
    // not started windowed.
    QCOMPARE(f.display.starts.last().mid(1), QStringList{QStringLiteral("--display-screen=1")});
    QTRY_VERIFY(f.service->isConnected());

    // The main window moved to the other screen: the display moves at once.
    f.screens = ScreenLayout{2, 1};
    f.service->screensChanged();
    // The second start comes through the event loop. The manual clock is not moved, so it owes
    // nothing to a back-off wait.
    QTRY_COMPARE(f.display.starts.size(), 2);
    QCOMPARE(f.display.starts.last().mid(1), QStringList{QStringLiteral("--display-screen=0")});
    QTRY_VERIFY(f.service->isConnected());

    f.screens = ScreenLayout{1, 0};
    f.service->screensChanged();
    // With a single screen left, the physical display has no place and counts as disconnected at
    // once.
    QVERIFY(!f.service->isConnected());
    QVERIFY(f.displayEnded());
    f.clock.advance(ms(120000));
    QCOMPARE(f.display.starts.size(), 2);
}

void TestCustomerDisplay::undecodableFrameFromTheDisplayDropsIt()
{
    ServiceFixture f;
    QVERIFY(f.connectDisplay());
    f.display.socket->write(rawFrame("not a stream"));
    QTRY_COMPARE(f.changes, (QList<bool>{true, false}));
    QVERIFY(f.displayEnded());
    f.clock.advance(ms(1000));
    QCOMPARE(f.display.starts.size(), 2);
    QTRY_VERIFY(f.service->isConnected());
}

void TestCustomerDisplay::hungDisplayIsKilled_data()
{
    QTest::addColumn<bool>("toldToGo");   // else its socket dropped
    QTest::addColumn<int>("starts");
    QTest::newRow("told to go: ended for good") << true << 1;
    QTest::newRow("socket dropped: started again") << false << 2;
}

void TestCustomerDisplay::hungDisplayIsKilled()
{
    QFETCH(bool, toldToGo);
    QFETCH(int, starts);
    ServiceFixture f;
    // Set before the display starts, so the socket's drop doesn't end it and the service has to
    // kill it.
    f.display.leavesOnDrop = false;
    QVERIFY(f.connectDisplay());
    if (toldToGo)
        f.setMode(QStringLiteral("simulate_disconnected"));
    else
        f.display.socket->abort();
    QTRY_COMPARE(f.changes, (QList<bool>{true, false}));
    // One millisecond short of the grace period the process still runs; at the full period it is
    // killed.
    f.clock.advance(CustomerDisplayService::kLeaveGrace - ms(1));
    QCOMPARE(f.display.running, 1);
    f.clock.advance(ms(1));
    QVERIFY(f.displayEnded());
    // Enough for the first back-off wait. A display that lost its socket is started again, giving
    // two starts, while one told to go stays at one.
    f.clock.advance(ms(1000));
    QCOMPARE(f.display.starts.size(), starts);
}

void TestCustomerDisplay::linkSaysReadyAndHandsCartsToTheApp()
{
    QLocalServer counter;
    // The process id in the name keeps test runs that overlap from claiming the same server.
    QVERIFY(counter.listen(QStringLiteral("tst-display-link-%1").arg(QCoreApplication::applicationPid())));
    engine::ChannelRegistry registry;
    QList<MethodCall> calls;
    registry.setAppHandler(QString::fromLatin1(engine::channels::kCustomerDisplay),
                           [&](const MethodCall &call, engine::ReplyCallback reply) {
                               calls << call;
                               reply(MethodResult::success());
                           });
    std::optional<int> ended;
    // Declared after the registry, the list and the result its callbacks write to, so it is
    // destroyed before them.
    DisplayLink link(registry, [&](int code) { ended = code; });
    link.connectTo(counter.serverName());

    QTRY_VERIFY(counter.hasPendingConnections());
    // The server object owns this socket, so the test doesn't delete it.
    QLocalSocket *display = counter.nextPendingConnection();
    FrameDecoder decoder;
    QList<Frame> frames;
    // The comma expression reads and feeds anew at each retry and then tests the list. The decoder
    // keeps what has come so far, so the frame may arrive in parts.
    QTRY_VERIFY((decoder.feed(display->readAll(), frames), !frames.isEmpty()));
    QCOMPARE(frames.first().method, QStringLiteral("ready"));

    // The unknown method in the middle is passed over: two calls reach the app, the cart after it
    // is still delivered, and the link stays up.
    display->write(encoded(QStringLiteral("updateCart"), cartMessage()) + encoded(QStringLiteral("rotate"), 90)
                   + encoded(QStringLiteral("updateCart"), QVariantMap{}));
    QTRY_COMPARE(calls.size(), 2);
    QCOMPARE(calls[0].method, QStringLiteral("updateCart"));
    QCOMPARE(calls[0].arguments.toMap(), cartMessage());
    QCOMPARE(calls[1].arguments.toMap(), QVariantMap{});
    QVERIFY(!ended);

    display->disconnectFromServer();
    QTRY_VERIFY(ended.has_value());
    QCOMPARE(*ended, int(DisplayLink::CounterGone));
}

void TestCustomerDisplay::linkEnds_data()
{
    QTest::addColumn<bool>("listen");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no counter") << false << QByteArray() << int(DisplayLink::Unreachable);
    QTest::newRow("undecodable frame") << true << rawFrame("garbage") << int(DisplayLink::BadFrame);
    QByteArray oversize(4, '\0');
    // The four byte header is all that is sent, as the length in it is enough to end the link.
    qToBigEndian(kMaxFrameBytes + 1, oversize.data());
    QTest::newRow("oversize frame") << true << oversize << int(DisplayLink::BadFrame);
}

void TestCustomerDisplay::linkEnds()
{
    QFETCH(bool, listen);
    QFETCH(QByteArray, sent);
    QFETCH(int, exitCode);
    QLocalServer counter;
    // In the row without a counter nobody listens on this name, so the connection itself fails.
    const QString name = QStringLiteral("tst-display-ends-%1").arg(QCoreApplication::applicationPid());
    if (listen)
        QVERIFY(counter.listen(name));
    engine::ChannelRegistry registry;
    std::optional<int> ended;
    DisplayLink link(registry, [&](int code) { ended = code; });
    link.connectTo(name);
    if (listen) {
        QTRY_VERIFY(counter.hasPendingConnections());
        counter.nextPendingConnection()->write(sent);
    }
    // The link reports its end through the callback, for a failed connection as well as for a bad
    // frame, so one wait serves all rows.
    QTRY_VERIFY(ended.has_value());
    QCOMPARE(*ended, exitCode);
}

// Runs the tests under a QCoreApplication, which gives sockets and timers their event loop without
// needing a screen. The screen layouts here are plain numbers.
QTEST_GUILESS_MAIN(TestCustomerDisplay)
#include "tst_customer_display.moc"
