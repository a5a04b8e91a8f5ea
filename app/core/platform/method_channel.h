#pragma once

#include "engine/platform_channels.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace platform {

// The channels the host handed to the app at start; tests bind their own
// registry with fake services.
void bindChannels(engine::PlatformChannels *channels);
engine::PlatformChannels *boundChannels();

// One named channel to a platform service of the host.
class MethodChannel {
public:
    explicit MethodChannel(QString name, engine::PlatformChannels *channels = nullptr);

    const QString &name() const { return m_name; }

    // The service's reply; an error when no service is bound to the channel.
    QCoro::Task<engine::MethodResult> invokeMethod(QString method, QVariant arguments = {}) const;

    // Answers calls the host makes into the app on this channel.
    void setMethodCallHandler(std::function<engine::MethodResult(const engine::MethodCall &)> handler) const;

private:
    QString m_name;
    engine::PlatformChannels *m_channels;
};

}   // namespace platform
