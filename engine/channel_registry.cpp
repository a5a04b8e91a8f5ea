#include "engine/channel_registry.h"

#include <QTimer>

namespace engine {

ChannelRegistry::ChannelRegistry() = default;
ChannelRegistry::~ChannelRegistry() = default;

void ChannelRegistry::setPlatformHandler(const QString &channel, MethodHandler handler)
{
    if (!handler) {
        m_platform.remove(channel);
        m_platformOrder.removeAll(channel);
        return;
    }
    if (!m_platform.contains(channel))
        m_platformOrder.append(channel);
    m_platform.insert(channel, std::move(handler));
}

bool ChannelRegistry::hasPlatformHandler(const QString &channel) const
{
    return m_platform.contains(channel);
}

void ChannelRegistry::setAppHandler(const QString &channel, MethodHandler handler)
{
    if (handler)
        m_app.insert(channel, std::move(handler));
    else
        m_app.remove(channel);
}

void ChannelRegistry::invokePlatform(const QString &channel, MethodCall call, ReplyCallback reply)
{
    dispatch(m_platform, channel, std::move(call), std::move(reply));
}

void ChannelRegistry::invokeApp(const QString &channel, MethodCall call, ReplyCallback reply)
{
    dispatch(m_app, channel, std::move(call), std::move(reply));
}

void ChannelRegistry::dispatch(const QHash<QString, MethodHandler> &handlers, const QString &channel, MethodCall call,
                               ReplyCallback reply)
{
    // The handler is looked up at delivery, not at the call, so that a
    // service registered in the same turn of the loop still answers.
    QTimer::singleShot(0, &m_context, [this, &handlers, channel, call = std::move(call), reply = std::move(reply)]() {
        const auto it = handlers.constFind(channel);
        // Replies travel back as messages too, on a later turn, so that a
        // caller resuming on its reply never runs ahead of a pending frame.
        ReplyCallback answer = [this, reply](const MethodResult &result) {
            if (reply)
                QTimer::singleShot(0, &m_context, [reply, result] { reply(result); });
        };
        if (it == handlers.constEnd()) {
            answer(MethodResult::error(
                QString::fromLatin1(kChannelNotRegistered),
                QStringLiteral("no platform service is registered on channel \"%1\"").arg(channel)));
            return;
        }
        // Copy: the handler may replace itself while it runs.
        const MethodHandler handler = it.value();
        handler(call, answer);
    });
}

}   // namespace engine
