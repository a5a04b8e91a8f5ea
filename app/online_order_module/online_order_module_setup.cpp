#include "online_order_module/online_order_module_setup.h"

#include "core/di/service_registry.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_provider.h"

namespace onlineorder {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<OnlineOrderApiClient>([] { return std::make_unique<OnlineOrderApiClient>(); });
    // The desk and the reservations share one client.
    services.registerLazySingleton<OnlineOrderRepository>(
        [] { return std::make_unique<OnlineOrderRepository>(&getIt().get<OnlineOrderApiClient>()); });
    services.registerLazySingleton<ReservationRepository>(
        [] { return std::make_unique<ReservationRepository>(&getIt().get<OnlineOrderApiClient>()); });
    services.registerLazySingleton<OnlineOrderProvider>(
        [] { return std::make_unique<OnlineOrderProvider>(&getIt().get<OnlineOrderRepository>()); });
    // The desk is looked up only when a reservation's status has changed.
    services.registerLazySingleton<ReservationProvider>([] {
        return std::make_unique<ReservationProvider>(&getIt().get<ReservationRepository>(),
                                                     [] { return getIt().get<OnlineOrderProvider>().fetchOrderCount(); });
    });
}

} // namespace onlineorder
