#include "print_module/service/lan_printer_socket.h"

#include "core/utils/signal_wait.h"

#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <stdexcept>

#if defined(Q_OS_LINUX)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#elif defined(Q_OS_DARWIN)
#include <sys/socket.h>
#endif

namespace print {

namespace {

std::chrono::milliseconds left(const QDeadlineTimer &deadline)
{
    return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

[[noreturn]] void timedOut(QTcpSocket &socket, const char *stage, std::chrono::milliseconds limit)
{
    socket.abort();
    throw std::runtime_error(QStringLiteral("Printer did not take the data (%1 timed out after %2 s)")
                                 .arg(QLatin1String(stage), QString::number(limit.count() / 1000.0))
                                 .toStdString());
}

// The bytes the kernel still holds for the printer: not yet sent, or sent
// and not yet acknowledged. Where the system cannot tell, none.
qint64 unacknowledgedBytes(const QTcpSocket &socket)
{
    const qintptr handle = socket.socketDescriptor();
    if (handle < 0)
        return 0;
#if defined(Q_OS_LINUX)
    int queued = 0;
    if (::ioctl(int(handle), SIOCOUTQ, &queued) == 0)
        return queued;
#elif defined(Q_OS_DARWIN)
    int queued = 0;
    socklen_t size = sizeof queued;
    if (::getsockopt(int(handle), SOL_SOCKET, SO_NWRITE, &queued, &size) == 0)
        return queued;
#endif
    return 0;
}

// How often the kernel's queue is looked at once Qt has handed it every byte.
constexpr std::chrono::milliseconds kDrainPoll{5};

}   // namespace

QCoro::Task<bool> connectWithin(QTcpSocket &socket, const QString &host, quint16 port, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    socket.connectToHost(host, port);
    while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired())
        co_await waitForSignal(&socket, &QAbstractSocket::stateChanged, left(deadline));
    co_return socket.state() == QAbstractSocket::ConnectedState;
}

quint16 lanPortOf(const QString &text)
{
    bool ok = false;
    const uint parsed = text.trimmed().toUInt(&ok);
    return ok && parsed > 0 && parsed <= 65535 ? quint16(parsed) : quint16(9100);
}

QCoro::Task<> sendOverTcp(QString host, quint16 port, QByteArray bytes, LanTimeouts timeouts)
{
    QTcpSocket socket;
    if (!co_await connectWithin(socket, host, port, timeouts.connect)) {
        const QString reason =
            socket.error() == QAbstractSocket::UnknownSocketError || socket.state() != QAbstractSocket::UnconnectedState
                ? QStringLiteral("Connection timed out")
                : socket.errorString();
        socket.abort();
        throw std::runtime_error(reason.toStdString());
    }
    // A small kernel buffer, so that a printer that stops reading shows soon.
    socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
    const QDeadlineTimer deadline(timeouts.send);
    if (socket.write(bytes) != bytes.size())
        throw std::runtime_error(socket.errorString().toStdString());
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired())
            timedOut(socket, "writing", timeouts.send);
        const bool written = co_await waitForSignal(&socket, &QAbstractSocket::bytesWritten, left(deadline));
        if (!written && socket.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error(socket.errorString().toStdString());
    }
    // A copy is printed once the printer has taken every byte: closing with
    // bytes still queued in the kernel would count a printer that never
    // reads as done. A printer that drops the connection while bytes are
    // queued has not taken them.
    for (qint64 queued = unacknowledgedBytes(socket); queued > 0; queued = unacknowledgedBytes(socket)) {
        if (deadline.hasExpired())
            timedOut(socket, "writing", timeouts.send);
        co_await QCoro::sleepFor(std::min(kDrainPoll, left(deadline)));
        if (socket.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error(socket.errorString().toStdString());
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired() || !co_await waitForSignal(&socket, &QAbstractSocket::disconnected, left(deadline)))
            timedOut(socket, "closing", timeouts.send);
    }
}

QCoro::Task<bool> canConnectOverTcp(QString host, quint16 port, std::chrono::milliseconds limit)
{
    QTcpSocket socket;
    const bool connected = co_await connectWithin(socket, host, port, limit);
    socket.abort();
    co_return connected;
}

}   // namespace print
