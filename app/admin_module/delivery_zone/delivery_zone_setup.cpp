#include "admin_module/delivery_zone/delivery_zone_setup.h"

#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"

namespace deliveryzone {

void setupDeliveryZones()
{
    auto &services = getIt();
    services.registerLazySingleton<DeliveryZoneRepository>(
        [] { return std::make_unique<DeliveryZoneRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<DeliveryZoneController>([] {
        return std::make_unique<DeliveryZoneController>(getIt().get<profile::ProfileRepository>(),
                                                        getIt().get<DeliveryZoneRepository>());
    });
}

}   // namespace deliveryzone
