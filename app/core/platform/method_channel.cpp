/*
 * Lets a coroutine await a reply from the channel registry, and registers handlers for calls
 * coming the other way. A MethodChannel uses the registry given to its constructor, or else the
 * one set by bindChannels(), looked up at each call so that a channel may be made before the
 * binding.
 */
#include "core/platform/method_channel.h"

#include <QObject>

#include <memory>

namespace platform {

namespace {
// Not owned, and null until bound; whoever binds a registry keeps it alive while channels use it.
engine::PlatformChannels *g_channels = nullptr;

// Turns the registry's callback into something a coroutine can await.
class ReplyAwaiter {
public:
    ReplyAwaiter(engine::PlatformChannels *channels, QString channel, engine::MethodCall call)
        : m_channels(channels), m_channel(std::move(channel)), m_call(std::move(call))
    {
    }

    // Without a registry the coroutine does not suspend, so await_suspend() never meets the null
    // pointer and await_resume() finds no result and returns the error.
    bool await_ready() const noexcept { return m_channels == nullptr; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The result is stored before resuming because await_resume() reads it. Resuming may run
        // the coroutine to its end and destroy this awaiter, so nothing may touch a member
        // afterwards.
        m_channels->invokePlatform(m_channel, std::move(m_call), [this, awaiting](const engine::MethodResult &r) {
            m_result = r;
            awaiting.resume();
        });
    }

    engine::MethodResult await_resume()
    {
        if (!m_result)
            return engine::MethodResult::error(QString::fromLatin1(engine::kChannelNotRegistered),
                                               QStringLiteral("no platform channels are bound"));
        return *m_result;
    }

private:
    engine::PlatformChannels *m_channels;
    QString m_channel;
    engine::MethodCall m_call;
    std::optional<engine::MethodResult> m_result;
};

}   // namespace

void bindChannels(engine::PlatformChannels *channels)
{
    g_channels = channels;
}

engine::PlatformChannels *boundChannels()
{
    return g_channels;
}

MethodChannel::MethodChannel(QString name, engine::PlatformChannels *channels)
    : m_name(std::move(name)), m_channels(channels)
{
}

QCoro::Task<engine::MethodResult> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    engine::PlatformChannels *channels = m_channels ? m_channels : g_channels;
    // A named awaiter: GCC 12 destroys temporaries inside a co_await expression twice.
    engine::MethodCall call{std::move(method), std::move(arguments)};
    ReplyAwaiter awaiter(channels, m_name, std::move(call));
    co_return co_await awaiter;
}

void MethodChannel::setMethodCallHandler(std::function<engine::MethodResult(const engine::MethodCall &)> handler) const
{
    engine::PlatformChannels *channels = m_channels ? m_channels : g_channels;
    if (!channels)
        return;
    // An empty handler clears the registration; wrapped in the lambda below, it would throw when
    // called.
    if (!handler) {
        channels->setAppHandler(m_name, {});
        return;
    }
    channels->setAppHandler(
        m_name, [handler = std::move(handler)](const engine::MethodCall &call, const engine::ReplyCallback &reply) {
            reply(handler(call));
        });
}

}   // namespace platform
