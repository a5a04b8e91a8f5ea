// Single-instance activation: the first start listens on a local socket (a
// named pipe on Windows) under the channel's name; a later start hands its
// arguments to it and ends.
#include "host_probe.h"
#include "platform_host.h"
#include "register_platform_services.h"
#include "service_args.h"

#include "engine/channel_names.h"
#include "engine/instance_handoff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <memory>

using engine::MethodCall;
using engine::MethodResult;
using engine::ReplyCallback;

namespace {

class SingleInstanceService : public QObject {
public:
    SingleInstanceService(engine::ChannelRegistry &channels, PlatformHost &host) : m_channels(channels), m_host(host) {}

    void handle(const MethodCall &call, const ReplyCallback &reply)
    {
        if (call.method != QLatin1String("ensureSingleInstance"))
            return reply(MethodResult::notImplemented(call.method));
        const QVariantMap args = service_args::map(call);
        const QString name = args.value(QStringLiteral("name")).toString();
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            return reply(service_args::badArguments(call.method, QStringLiteral("a plain instance name is required")));
        if (m_server)
            return reply(MethodResult::success(QVariantMap{{QStringLiteral("isFirst"), true}}));

        const QString server = engine::instance::activationServerName(name);
        // A running copy answers on the name: hand over and end.
        if (engine::instance::handOff(server, args.value(QStringLiteral("arguments")).toStringList())) {
            reply(MethodResult::success(QVariantMap{{QStringLiteral("isFirst"), false}}));
            m_host.endProcess(0);
            return;
        }
        // Nobody answers: the name is free, or a socket is left by a copy that crashed.
        if (!listen(server)) {
            QLocalServer::removeServer(server);
            if (!listen(server))
                return reply(
                    MethodResult::error(QStringLiteral("listen-failed"),
                                        QStringLiteral("cannot listen for other starts: %1").arg(m_lastError)));
        }
        reply(MethodResult::success(QVariantMap{{QStringLiteral("isFirst"), true}}));
    }

private:
    bool listen(const QString &server)
    {
        auto instance = std::make_unique<QLocalServer>(this);
        // The runtime folder is the user's own; no socket options, so that an
        // existing socket makes listen fail instead of being replaced.
        if (!instance->listen(server)) {
            m_lastError = instance->errorString();
            return false;
        }
        connect(instance.get(), &QLocalServer::newConnection, this, [this] { accept(); });
        m_server = instance.release();
        return true;
    }

    void accept()
    {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                announce(socket->readLine());
                socket->disconnectFromServer();
            });
        }
    }

    void announce(const QByteArray &line)
    {
        const QStringList arguments = engine::instance::announcedArguments(line);
        host_probe::report(
            QStringLiteral("second-instance ")
            + QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact)));
        m_channels.invokeApp(
            QString::fromLatin1(engine::channels::kSingleInstance),
            MethodCall{QStringLiteral("onSecondInstance"), QVariantMap{{QStringLiteral("arguments"), arguments}}}, {});
    }

    engine::ChannelRegistry &m_channels;
    PlatformHost &m_host;
    QPointer<QLocalServer> m_server;
    QString m_lastError;
};

}   // namespace

void RegisterSingleInstanceService(engine::ChannelRegistry &channels, PlatformHost &host)
{
    auto service = std::make_shared<SingleInstanceService>(channels, host);
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kSingleInstance),
        [service](const MethodCall &call, ReplyCallback reply) { service->handle(call, reply); });
}
