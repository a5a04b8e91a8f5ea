/*
 * Wires the programme together: the screen takes the provider, the provider the repository, and
 * the repository the ApiClient. Each factory fetches what it needs when it runs, so the ApiClient
 * must be registered by then.
 */
#include "admin_module/restaurant_refer/restaurant_refer_setup.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"
#include "admin_module/restaurant_refer/view/screen/restaurant_refer_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace restaurantrefer {

void setupRestaurantRefer()
{
    auto &services = getIt();
    services.registerLazySingleton<RestaurantReferRepository>(
        [] { return std::make_unique<RestaurantReferRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<RestaurantReferProvider>(
        [] { return std::make_unique<RestaurantReferProvider>(getIt().get<RestaurantReferRepository>()); });
    // Each run of this factory makes a new screen, while the provider behind it is shared.
    nav::registry().provide<nav::Id::RestaurantRefer>(
        [] { return new RestaurantReferScreen(getIt().get<RestaurantReferProvider>()); });
}

}   // namespace restaurantrefer
