#include "online_order_module/online_order_module_setup.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_manager.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/provider/push_catch_up.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "online_order_module/view/screens/online_order_screen.h"
#include "online_order_module/view/screens/reservation_screen.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/navigation/app_registry.h"

namespace onlineorder {

namespace {

void connectPushChannels(const QString &shopId)
{
    getIt().get<SocketManager>().connectSocket(&getIt().get<PushCatchUp>(), shopId);
}

}   // namespace

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<OnlineOrderApiClient>([] { return std::make_unique<OnlineOrderApiClient>(); });
    // The desk and the reservations share one client.
    services.registerLazySingleton<OnlineOrderRepository>(
        [] { return std::make_unique<OnlineOrderRepository>(&getIt().get<OnlineOrderApiClient>()); });
    services.registerLazySingleton<ReservationRepository>(
        [] { return std::make_unique<ReservationRepository>(&getIt().get<OnlineOrderApiClient>()); });
    services.registerLazySingleton<OnlineOrderProvider>([] {
        auto desk = std::make_unique<OnlineOrderProvider>(&getIt().get<OnlineOrderRepository>());
        // The bars show the push channel's state through the desk.
        SocketManager &channels = getIt().get<SocketManager>();
        desk->setPushChannelOff(channels.isOnlineOrderChannelOff());
        QObject::connect(&channels, &SocketManager::onlineOrderChannelChanged, desk.get(),
                         &OnlineOrderProvider::setPushChannelOff);
        return desk;
    });
    // The desk is looked up only when a reservation's status has changed.
    services.registerLazySingleton<ReservationProvider>([] {
        return std::make_unique<ReservationProvider>(
            &getIt().get<ReservationRepository>(), [] { return getIt().get<OnlineOrderProvider>().fetchOrderCount(); });
    });
    // Pushed orders set to become counter orders go to the active orders.
    services.registerLazySingleton<OnlineOrderPushHandler>([] {
        return std::make_unique<OnlineOrderPushHandler>(
            &getIt().get<OnlineOrderProvider>(), &getIt().get<print::OrderPrinter>(),
            getIt().find<ordering::ActiveOrderProvider>(), getIt().find<ordering::KitchenDisplayProvider>(),
            &getIt().get<OnlineOrderRepository>());
    });
    // The channel's announcements reach the handler through the catch-up,
    // which hands on what a drop of the channel kept from arriving.
    services.registerLazySingleton<PushCatchUp>([] {
        return std::make_unique<PushCatchUp>(&getIt().get<OnlineOrderPushHandler>(),
                                             &getIt().get<OnlineOrderRepository>());
    });

    nav::Registry &registry = nav::registry();
    // The desk: pushed over the ordering screens with a way back, or as the
    // main screen from the back office with the side drawer.
    registry.provide<nav::Id::OnlineOrders>([]() -> QWidget * { return new OnlineOrderScreen(false); });
    registry.provide<nav::Id::OnlineOrdersStandalone>([]() -> QWidget * { return new OnlineOrderScreen(true); });
    registry.provide<nav::Id::TableReservations>([]() -> QWidget * { return new ReservationScreen(true); });
    registry.provide<nav::Id::OpenOnlineOrders>(
        [] { chrome::openOnTop([]() -> QWidget * { return new OnlineOrderScreen(false); }); });
    // The ordering screen's online-orders button shows the New tab's count.
    registry.provide<nav::Id::NewOnlineOrderCount>(
        [] { return getIt().get<OnlineOrderProvider>().orderCount().newOrdersCount; });
    registry.provide<nav::Id::ConnectPushChannels>(&connectPushChannels);
    registry.provide<nav::Id::DisconnectPushChannels>([] { getIt().get<SocketManager>().disconnectSocket(); });
    // A login that failed after dropping the channels connects them again
    // for the stored shop.
    registry.provide<nav::Id::ReconnectPushChannels>([] {
        if (const std::optional<QString> shopId = AppPref::getShopId(); shopId && !shopId->isEmpty())
            connectPushChannels(*shopId);
    });
}

}   // namespace onlineorder
