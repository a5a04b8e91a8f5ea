#include "admin_module/delivery_zone/delivery_zone_setup.h"

#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/manage_delivery_zone_view.h"
#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

#include <QStandardPaths>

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
    services.registerLazySingleton<ZoneTileCache>([] {
        auto tiles = std::make_unique<ZoneTileCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                     + QStringLiteral("/map_tiles"));
        // Tile servers ask their callers to name themselves.
        tiles->setUserAgent(QByteArrayLiteral("com.quenvarlabs.tablorix.pos"));
        return tiles;
    });
    nav::registry().provide<nav::Id::ManageDeliveryZone>([] {
        return new ManageDeliveryZoneView({&getIt().get<DeliveryZoneController>(), &getIt().get<ZoneTileCache>()});
    });
}

}   // namespace deliveryzone
