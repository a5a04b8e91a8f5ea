/*
 * Carries a later start's arguments to the running copy over a local socket. The sender blocks for
 * each step, with its own timeout, and puts the arguments on one line of JSON; the receiver turns
 * that line back into a list.
 */
#include "engine/instance_handoff.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>

namespace engine::instance {

namespace {
constexpr int kHandOffTimeoutMs = 2000;
}

QString activationServerName(const QString &name)
{
#if defined(_WIN32)
    return name;
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime.isEmpty() ? QDir::tempPath() : runtime).filePath(name + QStringLiteral(".instance"));
#endif
}

bool handOff(const QString &server, const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(kHandOffTimeoutMs))
        return false;
    const QJsonObject message{{QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}};
    // Compact JSON escapes line breaks inside strings, so the newline added here is the only one
    // and marks the end of the message.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    const bool written = socket.waitForBytesWritten(kHandOffTimeoutMs);
    socket.disconnectFromServer();
    // With nothing left to send the socket may already be closed, and waiting on an unconnected
    // socket only draws a Qt warning.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kHandOffTimeoutMs);
    return written;
}

QStringList announcedArguments(const QByteArray &line)
{
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    return message.value(QStringLiteral("arguments")).toVariant().toStringList();
}

}   // namespace engine::instance
