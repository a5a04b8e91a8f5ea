#include "startup/composition_root.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_manager.h"
#include "online_order_module/provider/online_order_provider.h"
#include "print_module/controller/printer_provider.h"
#include "shared/navigation/app_registry.h"

namespace {

void connectPushChannels(const QString &shopId)
{
    // The order store cannot take pushed orders yet; the channels run without it.
    SocketManager::instance().connectSocket(&getIt().get<OnlineOrderProvider>(), nullptr, &getIt().get<PrinterProvider>(),
                                            shopId);
}

} // namespace

void providePushChannels(nav::Registry &registry)
{
    registry.provide<nav::Id::ConnectPushChannels>(&connectPushChannels);
    registry.provide<nav::Id::DisconnectPushChannels>([] { SocketManager::instance().disconnectSocket(); });
    // A login that failed after dropping the channels connects them again
    // for the stored shop.
    registry.provide<nav::Id::ReconnectPushChannels>([] {
        if (const std::optional<QString> shopId = AppPref::getShopId(); shopId && !shopId->isEmpty())
            connectPushChannels(*shopId);
    });
}
