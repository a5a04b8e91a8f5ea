/*
 * Stands in for the Star SDK where none exists. The factory gives out a stateless object whose
 * operations all end in the same StarSdkError, so calling code needs no platform switch, only its
 * usual error handling.
 */
#include "print_module/service/star_sdk.h"

namespace print {

QString starInterfaceName(StarInterface kind)
{
    switch (kind) {
    case StarInterface::Bluetooth:
        return QStringLiteral("bluetooth");
    case StarInterface::Usb:
        return QStringLiteral("usb");
    case StarInterface::Lan:
        break;
    }
    return QStringLiteral("lan");
}

namespace {

[[noreturn]] void unavailable()
{
    throw StarSdkError(QStringLiteral("unsupported"), QString::fromLatin1(kStarSdkUnavailable));
}

class UnavailableStarSdk final : public StarSdk {
public:
    QCoro::Task<> startDiscovery(QList<StarInterface>, int) override
    {
        // The co_return after it is never reached, but it makes the function a coroutine: the
        // error is stored in the task and surfaces at co_await, not at the call.
        unavailable();
        co_return;
    }
    QCoro::Task<> stopDiscovery() override
    {
        unavailable();
        co_return;
    }
    QCoro::Task<> connect(StarDevice, bool) override
    {
        unavailable();
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        unavailable();
        co_return;
    }
    QCoro::Task<bool> printPdf(QByteArray, int) override
    {
        unavailable();
        co_return false;
    }
    QCoro::Task<> openCashDrawer() override
    {
        unavailable();
        co_return;
    }
    QCoro::Task<StarStatus> getStatus() override
    {
        unavailable();
        co_return StarStatus{};
    }
};

}   // namespace

std::unique_ptr<StarSdk> makeUnavailableStarSdk()
{
    return std::make_unique<UnavailableStarSdk>();
}

}   // namespace print
