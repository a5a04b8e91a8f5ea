/*
 * Connects the offers feature to the service registry and the navigation. Each service is handed
 * over as a factory that looks up its own dependency when it runs, so ApiClient has to be
 * obtainable by then, not yet when setupRealTimeOffers() is called.
 */
#include "admin_module/real_time_offer/real_time_offer_setup.h"

#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"
#include "core/di/service_registry.h"
#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace realtimeoffer {

void setupRealTimeOffers()
{
    auto &services = getIt();
    services.registerLazySingleton<RealTimeOfferRepository>(
        [] { return std::make_unique<RealTimeOfferRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<RealTimeOfferProvider>(
        [] { return std::make_unique<RealTimeOfferProvider>(getIt().get<RealTimeOfferRepository>()); });
    nav::registry().provide<nav::Id::RealTimeOfferHome>([] { return makeOfferHome(); });
}

}   // namespace realtimeoffer
