/*
 * Asks the host over a method channel whether this process is the first copy, and passes the
 * arguments of later starts to a callback. The handler is installed before the question is sent,
 * so a later start announced right after the answer finds it in place.
 */
#include "startup/single_instance_manager.h"

#include "core/platform/method_channel.h"
#include "engine/channel_names.h"

#include <stdexcept>

namespace {
// Kept out of the coroutine: GCC 12 cannot compile QStringLiteral inside one.
QVariantMap ensureArguments(const QStringList &arguments)
{
    return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(SingleInstanceManager::kChannelName)},
                       {QStringLiteral("arguments"), arguments}};
}

// A failed reply throws, so it is not mistaken for a second copy. A reply without "isFirst" reads
// as false.
bool isFirstCopy(const engine::MethodResult &reply)
{
    if (!reply.isSuccess())
        throw std::runtime_error(reply.errorMessage().toStdString());
    return reply.value().toMap().value(QStringLiteral("isFirst")).toBool();
}
}   // namespace

QCoro::Task<bool> SingleInstanceManager::initialize(QStringList arguments,
                                                    std::function<void(const QStringList &)> onSecondInstance)
{
    const platform::MethodChannel channel(QString::fromLatin1(engine::channels::kSingleInstance));
    channel.setMethodCallHandler([onSecondInstance = std::move(onSecondInstance)](const engine::MethodCall &call) {
        if (call.method != QLatin1String("onSecondInstance"))
            return engine::MethodResult::notImplemented(call.method);
        // An empty callback is allowed: the announcement is then still answered with success.
        if (onSecondInstance)
            onSecondInstance(call.arguments.toMap().value(QStringLiteral("arguments")).toStringList());
        return engine::MethodResult::success();
    });
    const engine::MethodResult reply =
        co_await channel.invokeMethod(QString::fromLatin1("ensureSingleInstance"), ensureArguments(arguments));
    co_return isFirstCopy(reply);
}
