#include "print_module/service/lan_printer_socket.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <stdexcept>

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

} // namespace

quint16 lanPortOf(const QString &text)
{
    bool ok = false;
    const uint parsed = text.trimmed().toUInt(&ok);
    return ok && parsed > 0 && parsed <= 65535 ? quint16(parsed) : quint16(9100);
}

QCoro::Task<> sendOverTcp(QString host, quint16 port, QByteArray bytes, LanTimeouts timeouts)
{
    QTcpSocket socket;
    const bool connected = co_await qCoro(socket).connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol, timeouts.connect);
    if (!connected) {
        const QString reason = socket.error() == QAbstractSocket::UnknownSocketError || socket.state() != QAbstractSocket::UnconnectedState
                                   ? QStringLiteral("Connection timed out")
                                   : socket.errorString();
        socket.abort();
        throw std::runtime_error(reason.toStdString());
    }
    // A small kernel buffer, so that bytes count as sent only once the
    // printer is taking them, and a printer that stops reading shows.
    socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
    const QDeadlineTimer deadline(timeouts.send);
    if (socket.write(bytes) != bytes.size())
        throw std::runtime_error(socket.errorString().toStdString());
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired())
            timedOut(socket, "writing", timeouts.send);
        const auto written = co_await qCoro(socket).waitForBytesWritten(left(deadline));
        if (!written && socket.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error(socket.errorString().toStdString());
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired() || !co_await qCoro(socket).waitForDisconnected(left(deadline)))
            timedOut(socket, "closing", timeouts.send);
    }
}

QCoro::Task<bool> canConnectOverTcp(QString host, quint16 port, std::chrono::milliseconds limit)
{
    QTcpSocket socket;
    const QDeadlineTimer deadline(limit);
    socket.connectToHost(host, port);
    // A refused connection answers at once; only silence waits out the limit.
    while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired())
        co_await qCoro(&socket, &QAbstractSocket::stateChanged, left(deadline));
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    co_return connected;
}

} // namespace print
