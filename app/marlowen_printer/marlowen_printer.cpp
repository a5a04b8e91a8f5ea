#include "marlowen_printer/marlowen_printer.h"

#include "core/platform/method_channel.h"

#include <QVariantMap>

namespace {

const platform::MethodChannel &channel()
{
    static const platform::MethodChannel c(QStringLiteral("marlowen_printer"));
    return c;
}

std::unique_ptr<MarlowenPrinterPlatform> &current()
{
    static std::unique_ptr<MarlowenPrinterPlatform> platform = std::make_unique<MethodChannelMarlowenPrinter>();
    return platform;
}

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
    if (!reply.isSuccess() || reply.value().typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return reply.value().toString();
}

QCoro::Task<> MethodChannelMarlowenPrinter::disconnect()
{
    co_await channel().invokeMethod(QString::fromLatin1("closeConnection"));
}

MarlowenPrinterPlatform &MarlowenPrinter::instance()
{
    return *current();
}

void MarlowenPrinter::setInstance(std::unique_ptr<MarlowenPrinterPlatform> platform)
{
    current() = platform ? std::move(platform) : std::make_unique<MethodChannelMarlowenPrinter>();
}
