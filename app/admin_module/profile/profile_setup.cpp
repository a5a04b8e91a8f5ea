/*
 * Wires the profile editor into the application's service registry and its navigation. The
 * factories look up their dependencies when they run, so ProfileRepository and GeocodingService
 * must be registered by the time the provider is first made.
 */
#include "admin_module/profile/profile_setup.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "admin_module/profile/view/screen/profile_home_screen.h"
#include "admin_module/profile/view/widget/profile_image_cache.h"
#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

#include <QStandardPaths>

namespace profile {

void setupProfile()
{
    auto &services = getIt();
    services.registerLazySingleton<ProfileProvider>([] {
        return std::make_unique<ProfileProvider>(getIt().get<ProfileRepository>(), &getIt().get<GeocodingService>());
    });
    // The pictures get their own folder below the platform's cache location, apart from other
    // cached files.
    services.registerLazySingleton<ProfileImageCache>([] {
        return std::make_unique<ProfileImageCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                   + QStringLiteral("/profile_pictures"));
    });
    // Each run of this factory makes a new screen, while the provider behind it is the shared one.
    nav::registry().provide<nav::Id::RestaurantProfile>(
        []() -> QWidget * { return new ProfileHomeScreen(getIt().get<ProfileProvider>()); });
}

}   // namespace profile
