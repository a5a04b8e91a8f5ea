/*
 * Carries printer calls from a static front to whichever client the service registry holds, and
 * from the channel client on to the host. The front looks the client up on each call and hands
 * back its task, or a ready-made negative answer when there is none. The channel client packs
 * arguments into a named map and accepts a reply only if it has the expected type.
 */
#include "marlowen_printer/marlowen_printer.h"

#include "core/di/service_registry.h"
#include "core/platform/method_channel.h"

#include <QDebug>
#include <QVariantMap>

namespace {

const platform::MethodChannel &channel()
{
    // Built on first use and shared by the calls of the channel client.
    static const platform::MethodChannel c(QStringLiteral("marlowen_printer"));
    return c;
}

MarlowenPrinterPlatform *registeredPlatform()
{
    MarlowenPrinterPlatform *platform = getIt().find<MarlowenPrinterPlatform>();
    if (!platform)
        qWarning() << "Marlowen printer: no client of the plug-in is registered";
    return platform;
}

// Wraps a plain value in a task, because the MarlowenPrinter functions are ordinary functions, not
// coroutines, and must return a task on each path.
template<typename T>
QCoro::Task<T> answer(T value)
{
    co_return value;
}

QCoro::Task<> nothing()
{
    // This statement is what makes the function a coroutine; without it no task would be produced.
    co_return;
}

// The type check comes before toBool() because QVariant would also convert a number such as 1 or
// the text "true" to true.
bool trueReply(const engine::MethodResult &reply)
{
    return reply.isSuccess() && reply.value().typeId() == QMetaType::Bool && reply.value().toBool();
}

}   // namespace

QCoro::Task<bool> MethodChannelMarlowenPrinter::connect(QString address)
{
    const QVariantMap arguments{{QString::fromLatin1("address"), address}};
    co_return trueReply(co_await channel().invokeMethod(QString::fromLatin1("connectPrinter"), arguments));
}

QCoro::Task<bool> MethodChannelMarlowenPrinter::printRawBytes(QByteArray bytes)
{
    const QVariantMap arguments{{QString::fromLatin1("bytes"), bytes}};
    co_return trueReply(co_await channel().invokeMethod(QString::fromLatin1("printRawBytes"), arguments));
}

QCoro::Task<std::optional<QString>> MethodChannelMarlowenPrinter::resolveAddress(QString address)
{
    const QVariantMap arguments{{QString::fromLatin1("address"), address}};
    const engine::MethodResult reply =
        co_await channel().invokeMethod(QString::fromLatin1("resolveAddress"), arguments);
    // Without the type check, toString() would turn a null reply into an empty string, which a
    // caller could take for a resolved address.
    if (!reply.isSuccess() || reply.value().typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return reply.value().toString();
}

QCoro::Task<> MethodChannelMarlowenPrinter::disconnect()
{
    // The reply is dropped, so a caller learns that the call ended, not whether the connection
    // closed.
    co_await channel().invokeMethod(QString::fromLatin1("closeConnection"));
}

QCoro::Task<bool> MarlowenPrinter::connect(QString address)
{
    if (MarlowenPrinterPlatform *platform = registeredPlatform())
        return platform->connect(std::move(address));
    return answer(false);
}

QCoro::Task<bool> MarlowenPrinter::printRawBytes(QByteArray bytes)
{
    if (MarlowenPrinterPlatform *platform = registeredPlatform())
        return platform->printRawBytes(std::move(bytes));
    return answer(false);
}

QCoro::Task<std::optional<QString>> MarlowenPrinter::resolveAddress(QString address)
{
    if (MarlowenPrinterPlatform *platform = registeredPlatform())
        return platform->resolveAddress(std::move(address));
    return answer(std::optional<QString>());
}

QCoro::Task<> MarlowenPrinter::disconnect()
{
    if (MarlowenPrinterPlatform *platform = registeredPlatform())
        return platform->disconnect();
    return nothing();
}
