#pragma once

#include "engine/platform_channels.h"

#include <QHash>
#include <QObject>

namespace engine {

// The host's implementation of the channel registry; tests use it directly
// with fake platform handlers.
class ChannelRegistry final : public PlatformChannels {
public:
    ChannelRegistry();
    ~ChannelRegistry() override;

    void setPlatformHandler(const QString &channel, MethodHandler handler) override;
    bool hasPlatformHandler(const QString &channel) const override;
    void setAppHandler(const QString &channel, MethodHandler handler) override;

    void invokePlatform(const QString &channel, MethodCall call, ReplyCallback reply) override;
    void invokeApp(const QString &channel, MethodCall call, ReplyCallback reply) override;

    // Registration order of the platform handlers, for diagnostics.
    QStringList platformChannels() const { return m_platformOrder; }

private:
    void dispatch(const QHash<QString, MethodHandler> &handlers, const QString &channel, MethodCall call,
                  ReplyCallback reply);

    QHash<QString, MethodHandler> m_platform;
    QHash<QString, MethodHandler> m_app;
    QStringList m_platformOrder;
    // Pending deliveries are bound to this object, so none runs after the
    // registry is gone.
    QObject m_context;
};

}   // namespace engine
