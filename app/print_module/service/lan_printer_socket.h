#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class QTcpSocket;

namespace print {

struct LanTimeouts {
    std::chrono::milliseconds connect{5000};
    // Bounds writing, flushing and closing together: a printer that takes
    // the connection and stops reading must not hold the line for ever.
    std::chrono::milliseconds send{20000};
};

// The TCP port a saved printer names: 9100 unless the text is a port number.
quint16 lanPortOf(const QString &text);

// Raw TCP to a network printer: connect, write every byte, close. Throws
// std::runtime_error with the socket's reason, or with the time-out.
QCoro::Task<> sendOverTcp(QString host, quint16 port, QByteArray bytes, LanTimeouts timeouts);

// Connects within the limit; true once connected. A refused connection
// answers at once; only silence waits out the limit.
QCoro::Task<bool> connectWithin(QTcpSocket &socket, const QString &host, quint16 port, std::chrono::milliseconds limit);

// Whether a printer takes a connection at the address; closes it at once.
QCoro::Task<bool> canConnectOverTcp(QString host, quint16 port, std::chrono::milliseconds limit);

}   // namespace print
