#pragma once

// Platform channels without a host: every call the app makes is kept, and
// answered at once with the reply set for its channel, or later by the test.

#include "engine/platform_channels.h"

#include <QHash>
#include <QList>

namespace cfdtest {

class FakeChannels final : public engine::PlatformChannels {
public:
    struct Call {
        QString channel;
        engine::MethodCall call;
    };

    void setPlatformHandler(const QString &, engine::MethodHandler) override {}
    bool hasPlatformHandler(const QString &) const override { return false; }
    void setAppHandler(const QString &channel, engine::MethodHandler handler) override
    {
        appHandlers[channel] = std::move(handler);
    }
    void invokePlatform(const QString &channel, engine::MethodCall call, engine::ReplyCallback reply) override
    {
        calls.append({channel, call});
        if (holdReplies)
            held.append(std::move(reply));
        else
            reply(replies.value(channel, engine::MethodResult::success()));
    }
    void invokeApp(const QString &channel, engine::MethodCall call, engine::ReplyCallback reply) override
    {
        const auto handler = appHandlers.constFind(channel);
        if (handler == appHandlers.cend() || !*handler)
            reply(engine::MethodResult::error(QString::fromLatin1(engine::kChannelNotRegistered), channel));
        else
            (*handler)(call, std::move(reply));
    }

    // What the host would send on the display manager channel.
    engine::MethodResult tellConnected(const QVariant &connected)
    {
        engine::MethodResult result;
        invokeApp(QStringLiteral("pos/display_manager"), {QStringLiteral("connectionChanged"), connected},
                  [&result](const engine::MethodResult &r) { result = r; });
        return result;
    }
    QList<Call> callsOn(const QString &channel) const
    {
        QList<Call> out;
        for (const Call &c : calls)
            if (c.channel == channel)
                out.append(c);
        return out;
    }

    QList<Call> calls;
    QHash<QString, engine::MethodResult> replies;
    QHash<QString, engine::MethodHandler> appHandlers;
    bool holdReplies = false;
    QList<engine::ReplyCallback> held;
};

}   // namespace cfdtest
