/*
 * Tells whether the back end can be reached and informs listeners of changes. Qt's connect and
 * disconnect notifications keep a count of listeners to statusChanged(); the first starts a timer
 * and an immediate probe, and the timer stops when the count returns to zero. recheck() awaits a
 * TCP connection attempt to the main endpoint and passes the result to report(), which drops
 * repeats.
 */
#include "core/network/reachability_checker.h"

#include "core/network/api_client.h"

#include <QCoro/QCoroSignal>
#include <QMetaMethod>
#include <QNetworkInformation>
#include <QPointer>
#include <QTcpSocket>

namespace {

// Carries the first answer of a probe.
class ProbeOutcome : public QObject {
    Q_OBJECT

signals:
    void decided(bool reachable);
};

}   // namespace

void ReachabilityChecker::report(ReachabilityStatus status)
{
    // m_seen lets the first status through even when it equals the initial value of m_last,
    // Connected.
    if (m_seen && status == m_last)
        return;
    m_seen = true;
    m_last = status;
    emit statusChanged(status);
}

void ReachabilityChecker::connectNotify(const QMetaMethod &signal)
{
    // The count is raised only for this signal, and only the step from 0 to 1 starts the
    // listening.
    if (signal == QMetaMethod::fromSignal(&ReachabilityChecker::statusChanged) && m_listeners++ == 0)
        listeningChanged(true);
}

void ReachabilityChecker::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid method: a disconnect of everything at once.
    if ((!signal.isValid() || signal == QMetaMethod::fromSignal(&ReachabilityChecker::statusChanged))
        && m_listeners > 0) {
        m_listeners = signal.isValid() ? m_listeners - 1 : 0;
        if (m_listeners == 0)
            listeningChanged(false);
    }
}

ProbeReachabilityChecker::ProbeReachabilityChecker(QObject *parent) : ReachabilityChecker(parent)
{
    m_timer.setInterval(std::chrono::seconds(15));
    connect(&m_timer, &QTimer::timeout, this, [this] { recheck(); });
    // Without a backend for this platform the timer alone drives the re-checks.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this, [this] {
            if (isListened())
                recheck();
        });
    }
}

QCoro::Task<bool> ProbeReachabilityChecker::hasInternetAccess()
{
    const QUrl target = serverSettings().baseUrl(ApiEndpoint::Main);
    const QString host = target.host();
    const quint16 port = quint16(target.port(target.scheme() == QLatin1String("https") ? 443 : 80));

    // Ends at the first of: connected, refused (or any error), time-out.
    QTcpSocket socket;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Declared after the socket and the timer, so it is destroyed first and takes its connections
    // to them along.
    ProbeOutcome outcome;
    QObject::connect(&socket, &QTcpSocket::connected, &outcome, [&outcome] { emit outcome.decided(true); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &outcome, [&outcome] { emit outcome.decided(false); });
    QObject::connect(&deadline, &QTimer::timeout, &outcome, [&outcome] { emit outcome.decided(false); });
    auto deciding = qCoro(&outcome, &ProbeOutcome::decided);   // listening before the socket can answer
    deadline.start(m_probeTimeout);
    socket.connectToHost(host, port);
    const bool connected = co_await std::move(deciding);
    socket.abort();
    co_return connected;
}

void ProbeReachabilityChecker::listeningChanged(bool listening)
{
    if (listening) {
        m_timer.start();
        // Gives the first listener a status without waiting for a whole interval.
        recheck();
    } else {
        m_timer.stop();
    }
}

QCoro::Task<> ProbeReachabilityChecker::recheck()
{
    // The checker may be destroyed during the probe. A probe still running when the timer stops
    // does report, which keeps the last status current.
    QPointer<ProbeReachabilityChecker> self(this);
    auto probing = hasInternetAccess();
    const bool reachable = co_await std::move(probing);
    if (self)
        self->report(reachable ? ReachabilityStatus::Connected : ReachabilityStatus::Disconnected);
}

#include "reachability_checker.moc"
