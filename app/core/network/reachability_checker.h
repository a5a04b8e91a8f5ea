#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

enum class ReachabilityStatus { Connected, Disconnected };

// Answers whether the internet is reachable now, and while anything listens
// to statusChanged() re-checks on its own, emitting a status only when it
// differs from the last one seen.
class ReachabilityChecker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A fresh probe; false when it fails in any way.
    virtual QCoro::Task<bool> hasInternetAccess() = 0;

signals:
    void statusChanged(ReachabilityStatus status);

protected:
    // Emits statusChanged() when `status` differs from the last one seen.
    void report(ReachabilityStatus status);
    // Called when the first listener connects and when the last one leaves.
    virtual void listeningChanged(bool listening) { Q_UNUSED(listening); }
    bool isListened() const { return m_listeners > 0; }

    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    int m_listeners = 0;
    bool m_seen = false;
    ReachabilityStatus m_last = ReachabilityStatus::Connected;
};

// Probes by opening a TCP connection to the back end's main endpoint (the
// host this program needs), re-checking every `interval` while listened to and
// whenever the system reports a change of network.
class ProbeReachabilityChecker final : public ReachabilityChecker {
    Q_OBJECT

public:
    explicit ProbeReachabilityChecker(QObject *parent = nullptr);

    QCoro::Task<bool> hasInternetAccess() override;

    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_probeTimeout = timeout; }

protected:
    void listeningChanged(bool listening) override;

private:
    QCoro::Task<> recheck();

    QTimer m_timer;
    std::chrono::milliseconds m_probeTimeout{5000};
};
