#pragma once

#include "customer_display/display_frames.h"
#include "customer_display/display_policy.h"

#include "engine/platform_channels.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace customer_display {

// A display process as the service sees it. The real one is this program
// started in display mode; tests stand in a client of their own.
class DisplayProcess {
public:
    virtual ~DisplayProcess() = default;
    // `ended` runs once, when the process ends or could not start.
    virtual void start(const QStringList &arguments, std::function<void()> ended) = 0;
    // Ends it without waiting for it to leave by itself; `ended` still follows.
    virtual void kill() = 0;
};

struct ScreenLayout {
    int count = 0;
    int mainWindowScreen = -1;
};

// What the service takes from its surroundings, so that tests run it with
// no child process, no screens and no waiting. Left empty, each is the real one.
struct ServiceSeams {
    std::function<std::unique_ptr<DisplayProcess>()> newProcess;
    std::function<ScreenLayout()> screens;
    std::function<std::chrono::milliseconds()> now;   // a steady clock
    std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
};

// The counter's side of the customer display: shows or hides the display
// process by the connect mode and the screens, listens for it on a local
// socket, starts it again when it ends while wanted, tells the app whether
// a display is connected and carries its messages there.
class CustomerDisplayService : public QObject {
public:
    using ms = std::chrono::milliseconds;

    // How long a display that was told to go may take before it is killed.
    static constexpr ms kLeaveGrace{2000};

    explicit CustomerDisplayService(engine::PlatformChannels &channels, ServiceSeams seams = {});
    ~CustomerDisplayService() override;

    // "pos/customer_display": "updateCart".
    void handleDisplayCall(const engine::MethodCall &call, const engine::ReplyCallback &reply);
    // "pos/display_manager": "setConnectMode".
    void handleManagerCall(const engine::MethodCall &call, const engine::ReplyCallback &reply);
    // Reads the screens again and moves, starts or ends the display to match.
    void screensChanged();

    bool isConnected() const { return m_connected; }
    // Empty until a display was first wanted.
    QString serverName() const;

private:
    void reconcile();
    DisplayPlacement wantedPlacement() const;
    bool listen();
    void startProcess(const DisplayPlacement &placement);
    void stopProcess();
    void processEnded(quint64 id);
    void scheduleRestart(ms delay);
    void killLater();
    void acceptConnections();
    void readSocket();
    void dropSocket();
    void loseDisplay();
    void setConnected(bool connected);

    engine::PlatformChannels &m_channels;
    ServiceSeams m_seams;
    ConnectMode m_mode = ConnectMode::SimulateDisconnected;
    RestartBackoff m_backoff;

    QLocalServer *m_server = nullptr;
    QPointer<QLocalSocket> m_socket;
    FrameDecoder m_decoder;
    bool m_connected = false;

    std::shared_ptr<DisplayProcess> m_process;
    quint64 m_processId = 0;
    DisplayPlacement m_placement;
    ms m_startedAt{0};
    bool m_leaving = false;         // told to go; its connection is refused
    bool m_restartAtOnce = false;   // moved to another screen: no back-off
    quint64 m_restartTicket = 0;
    bool m_restartPending = false;
};

}   // namespace customer_display
