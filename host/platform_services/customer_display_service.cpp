// The customer display, counter side: the display runs as a process of its
// own, this program in display mode, so that a display that fails never
// takes the counter with it. It reaches back over a local socket that only
// this user can open.
#include "customer_display_service.h"

#include "platform_host.h"
#include "register_platform_services.h"
#include "service_args.h"
#include "win32_window.h"

#include "engine/channel_names.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

using engine::MethodCall;
using engine::MethodResult;
using engine::ReplyCallback;

namespace customer_display {

namespace {

// This program in display mode; its debug output goes with the counter's.
class ProgramDisplayProcess final : public DisplayProcess {
public:
    ~ProgramDisplayProcess() override
    {
        // The waits below can deliver the finished signal; with the connections cut, no `ended`
        // callback runs out of a destructor.
        QObject::disconnect(&m_process, nullptr, nullptr, nullptr);
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Its socket has gone, so it is on its way out; one that hangs is ended.
        if (!m_process.waitForFinished(1500)) {
            // In the worst case the destructor blocks for 1500 + 1000 ms, so about two and a half
            // seconds.
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    void start(const QStringList &arguments, std::function<void()> ended) override
    {
        m_ended = std::move(ended);
        QObject::connect(&m_process, &QProcess::finished, &m_process, [this] { end(); });
        QObject::connect(&m_process, &QProcess::errorOccurred, &m_process, [this](QProcess::ProcessError error) {
            // A failed start is the one error that no finished signal follows, so it has to report
            // the end itself. A crash also arrives here but is left to finished.
            if (error == QProcess::FailedToStart) {
                qWarning().noquote() << "Customer display: cannot start:" << m_process.errorString();
                end();
            }
        });
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }

    void kill() override
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.kill();
    }

private:
    void end()
    {
        // The callback is taken out before it is called, which keeps it to one run and keeps it
        // alive while it runs, even if the caller lets go of this object.
        if (auto ended = std::exchange(m_ended, {}))
            ended();
    }

    QProcess m_process;
    std::function<void()> m_ended;
};

// The process id keeps two running counters apart, and the random part, padded to eight hex
// digits, makes the name differ from run to run: process 4321 with the number 255 gives
// "tablorix-display-4321-000000ff".
QString newServerName()
{
    return QStringLiteral("tablorix-display-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

}   // namespace

// Fills each seam left empty, so the other methods call them without checking. The default screen
// seam takes the main window to be on screen 0; RegisterCustomerDisplayService passes one that
// looks it up.
CustomerDisplayService::CustomerDisplayService(engine::PlatformChannels &channels, ServiceSeams seams)
    : m_channels(channels), m_seams(std::move(seams))
{
    if (!m_seams.newProcess)
        m_seams.newProcess = [] { return std::make_unique<ProgramDisplayProcess>(); };
    if (!m_seams.screens)
        m_seams.screens = [] { return ScreenLayout{int(QGuiApplication::screens().size()), 0}; };
    if (!m_seams.now)
        m_seams.now = [] {
            return std::chrono::duration_cast<ms>(std::chrono::steady_clock::now().time_since_epoch());
        };
    if (!m_seams.after)
        m_seams.after = [this](ms delay, std::function<void()> callback) {
            // With the service as its context, the timer is dropped when the service is destroyed.
            QTimer::singleShot(delay, this, std::move(callback));
        };
}

CustomerDisplayService::~CustomerDisplayService()
{
    // The counter is closing: the display sees its socket drop and leaves;
    // the process's own end waits for that. The app hears nothing more.
    ++m_restartTicket;
    // Raising both counters turns timers and `ended` callbacks that are still under way into
    // no-ops, because each compares the number it was given with the current one.
    ++m_processId;
    if (m_socket) {
        // Disconnected first, since abort would otherwise signal the loss and lead through
        // loseDisplay to a message to the app. The socket must go before the process is released,
        // whose destructor waits for it to leave.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    m_process.reset();
}

QString CustomerDisplayService::serverName() const
{
    return m_server ? m_server->serverName() : QString();
}

// Encodes one cart update and hands it to the socket. Success means that the socket took the
// bytes, not that the display has shown them.
void CustomerDisplayService::handleDisplayCall(const MethodCall &call, const ReplyCallback &reply)
{
    if (call.method != QLatin1String("updateCart"))
        return reply(MethodResult::notImplemented(call.method));
    if (call.arguments.typeId() != QMetaType::QVariantMap)
        return reply(service_args::badArguments(call.method, QStringLiteral("a display message map is required")));
    if (!m_connected || !m_socket)
        return reply(
            MethodResult::error(QStringLiteral("not-connected"), QStringLiteral("no customer display is connected")));
    const EncodedFrame frame = encodeFrame(Frame{call.method, call.arguments});
    if (frame.error == FrameError::TooLarge)
        return reply(MethodResult::error(QStringLiteral("message-too-large"),
                                         QStringLiteral("the display message is over the frame limit")));
    if (frame.error != FrameError::None)
        return reply(service_args::badArguments(call.method, QStringLiteral("the message holds a value not carried")));
    if (m_socket->write(frame.bytes) < 0)
        return reply(MethodResult::error(QStringLiteral("not-connected"), m_socket->errorString()));
    reply(MethodResult::success());
}

// Stores the mode and brings the display in line with it. The reply doesn't wait for a display:
// the app learns of that later through connectionChanged. A text that names no mode leaves the
// current one as it was.
void CustomerDisplayService::handleManagerCall(const MethodCall &call, const ReplyCallback &reply)
{
    if (call.method != QLatin1String("setConnectMode"))
        return reply(MethodResult::notImplemented(call.method));
    const std::optional<ConnectMode> mode =
        call.arguments.typeId() == QMetaType::QString ? connectModeFromText(call.arguments.toString()) : std::nullopt;
    if (!mode)
        return reply(service_args::badArguments(
            call.method, QStringLiteral("\"physical\", \"simulate_connected\" or \"simulate_disconnected\"")));
    m_mode = *mode;
    reconcile();
    reply(MethodResult::success());
}

void CustomerDisplayService::screensChanged()
{
    reconcile();
}

DisplayPlacement CustomerDisplayService::wantedPlacement() const
{
    const ScreenLayout screens = m_seams.screens();
    return placeDisplay(m_mode, screens.count, screens.mainWindowScreen);
}

// The one place that compares what is wanted with what runs; mode changes, screen changes and the
// restart timer all come through here. It can be called at any time and does nothing when the
// display already matches. A running process is never replaced directly: it is told to go, and
// processEnded starts the next.
void CustomerDisplayService::reconcile()
{
    const DisplayPlacement wanted = wantedPlacement();
    if (!wanted.shown) {
        // Makes a restart timer that is still running find an old ticket and do nothing.
        ++m_restartTicket;
        m_restartPending = false;
        m_restartAtOnce = false;
        m_backoff.reset();
        stopProcess();
        return;
    }
    if (m_process) {
        // A display can be wanted again while the last one is still leaving. That one can't be
        // called back, as its socket is dropped and its kill is set, so a new one has to follow
        // it.
        if (m_leaving || m_placement != wanted) {
            // Gone to another screen, or told to go before: the next one
            // starts as soon as this one has left.
            m_restartAtOnce = true;
            stopProcess();
        }
        return;
    }
    // A start waiting out its delay takes the placement of its own time.
    if (!m_restartPending)
        startProcess(wanted);
}

// The server is made on the first need and then kept, so each restarted display connects to the
// same name.
bool CustomerDisplayService::listen()
{
    if (m_server)
        return true;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = newServerName();
    if (!server->listen(name)) {
        // A socket file left by a counter that died under the same name.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            qWarning().noquote() << "Customer display: cannot listen on" << name << ":" << server->errorString();
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
    m_server = server;
    return true;
}

void CustomerDisplayService::startProcess(const DisplayPlacement &placement)
{
    if (!listen()) {
        // A failed listen counts as a run of zero length, so the attempts are spaced by the same
        // back-off as a display that ends at once.
        scheduleRestart(m_backoff.next(ms(0)));
        return;
    }
    // All of this is set before start(), because the process may report its end within that call
    // and processEnded reads the id, the start time and m_process.
    m_placement = placement;
    m_leaving = false;
    m_startedAt = m_seams.now();
    // Each process gets its own number, so a late callback can't touch its successor: a kill timer
    // set for process 3 finds 4 here and does nothing.
    const quint64 id = ++m_processId;
    m_process = m_seams.newProcess();
    // Kept alive through its own call: a stand-in may end within start().
    const std::shared_ptr<DisplayProcess> process = m_process;
    QPointer<CustomerDisplayService> self(this);
    process->start(displayArguments(m_server->serverName(), placement), [self, id] {
        if (self)
            self->processEnded(id);
    });
}

// Dropping the socket is what tells the display to leave. m_leaving makes repeated calls harmless:
// the first sets the kill timer and later ones add none.
void CustomerDisplayService::stopProcess()
{
    dropSocket();
    if (m_process && !m_leaving) {
        m_leaving = true;
        killLater();
    }
}

void CustomerDisplayService::killLater()
{
    // Without its socket the display leaves by itself; one that hangs is ended.
    const quint64 id = m_processId;
    QPointer<CustomerDisplayService> self(this);
    m_seams.after(kLeaveGrace, [self, id] {
        if (self && self->m_process && self->m_processId == id)
            self->m_process->kill();
    });
}

// Handles the end of the current process, whether it was told to go, failed or never started. It
// leaves three ways: nothing if no display is wanted, a start at once if a replacement was asked
// for, or else a start after the back-off.
void CustomerDisplayService::processEnded(quint64 id)
{
    // m_process is emptied just below, so a second report for the same id stops here too.
    if (id != m_processId || !m_process)
        return;
    // Freed on a later turn: this may run inside the process's own call.
    QTimer::singleShot(0, this, [ended = std::exchange(m_process, {})] {});
    const ms ranFor = m_seams.now() - m_startedAt;
    m_leaving = false;
    dropSocket();

    // Worked out afresh, because the mode or the screens may have changed while the process was on
    // its way out.
    const DisplayPlacement wanted = wantedPlacement();
    if (!wanted.shown) {
        m_restartAtOnce = false;
        return;
    }
    // The flag is cleared as it is read, so it excuses one end from the back-off and not the ones
    // after it.
    if (std::exchange(m_restartAtOnce, false)) {
        startProcess(wanted);
        return;
    }
    const ms delay = m_backoff.next(ranFor);
    qDebug().noquote() << "Customer display: the display ended; started again in" << delay.count() << "ms";
    scheduleRestart(delay);
}

// Only the newest ticket counts. If a start is set with ticket 5 and the display is then hidden,
// reconcile raises the ticket to 6 and the timer, still holding 5, returns without starting
// anything.
void CustomerDisplayService::scheduleRestart(ms delay)
{
    const quint64 ticket = ++m_restartTicket;
    m_restartPending = true;
    QPointer<CustomerDisplayService> self(this);
    m_seams.after(delay, [self, ticket] {
        if (!self || self->m_restartTicket != ticket)
            return;
        // Must be cleared before reconcile, which starts nothing while a restart is pending.
        self->m_restartPending = false;
        self->reconcile();
    });
}

void CustomerDisplayService::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // One display at a time, and only while one is wanted.
        if (m_socket || !m_process || m_leaving) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        // A fresh decoder, so that half a frame left from an earlier connection isn't joined to
        // the first bytes of this one.
        m_decoder = FrameDecoder();
        connect(socket, &QLocalSocket::readyRead, this, [this] { readSocket(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] { loseDisplay(); });
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            readSocket();
    }
}

void CustomerDisplayService::readSocket()
{
    if (!m_socket)
        return;
    QList<Frame> frames;
    const FrameError error = m_decoder.feed(m_socket->readAll(), frames);
    // Frames decoded ahead of a bad one are still handled before the error ends the connection.
    for (const Frame &frame : std::as_const(frames)) {
        // An open socket isn't enough: the display counts as connected from its "ready" on, and
        // until then updateCart is answered with not-connected.
        if (frame.method == QLatin1String("ready"))
            setConnected(true);
        else
            qDebug().noquote() << "Customer display: unknown method from the display:" << frame.method;
    }
    if (error != FrameError::None) {
        qWarning().noquote() << "Customer display: dropped after" << frameErrorText(error);
        loseDisplay();
    }
}

// Reached when the socket closes or its data can't be decoded. Unlike stopProcess it leaves
// m_leaving unset, so a reconcile with the same placement doesn't ask for a start at once and the
// next display waits out the back-off.
void CustomerDisplayService::loseDisplay()
{
    dropSocket();
    // Without its socket the display leaves; the restart follows its end.
    if (m_process && !m_leaving)
        killLater();
}

void CustomerDisplayService::dropSocket()
{
    if (QLocalSocket *socket = m_socket.data()) {
        // The order matters: the pointer is cleared and the signals are cut before abort, which
        // would otherwise report the loss and come back in through loseDisplay. Deletion is put
        // off because this can run inside one of the socket's own signals.
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    setConnected(false);
}

// Tells the app about changes only. Losing the socket and then the process drops the connection
// twice, but the app gets one message.
void CustomerDisplayService::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    m_channels.invokeApp(QString::fromLatin1(engine::channels::kDisplayManager),
                         MethodCall{QStringLiteral("connectionChanged"), connected}, {});
}

}   // namespace customer_display

void RegisterCustomerDisplayService(engine::ChannelRegistry &channels, PlatformHost &host)
{
    using namespace customer_display;
    ServiceSeams seams;
    // The host is held by reference and must outlive the handlers. A window whose screen isn't in
    // the list gives -1, the same value as ScreenLayout's default.
    seams.screens = [&host] {
        const QList<QScreen *> screens = QGuiApplication::screens();
        return ScreenLayout{int(screens.size()), int(screens.indexOf(host.window().Screen()))};
    };
    // The two handlers share ownership, so the service lives until both have been let go.
    auto service = std::make_shared<CustomerDisplayService>(channels, std::move(seams));
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kCustomerDisplay),
        [service](const MethodCall &call, ReplyCallback reply) { service->handleDisplayCall(call, reply); });
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kDisplayManager),
        [service](const MethodCall &call, ReplyCallback reply) { service->handleManagerCall(call, reply); });
    if (qGuiApp) {
        // Read once the screen list has settled: a screen on its way out may
        // still be listed while its signal runs.
        const QPointer<CustomerDisplayService> target(service.get());
        auto follow = [target] {
            QTimer::singleShot(0, target.data(), [target] {
                if (target)
                    target->screensChanged();
            });
        };
        // The service is the context of both connections, so they end with it; the weak pointer
        // covers the turn between the signal and the delayed call.
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, service.get(), follow);
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, service.get(), follow);
    }
}
