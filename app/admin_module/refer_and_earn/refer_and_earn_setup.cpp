/*
 * Makes the refer-and-earn module available to the application. Both controllers are built on the
 * repository taken from the service registry, and the screen's factory takes the controllers from
 * there too. The factories ask getIt() when they run, not when they are registered, so ApiClient
 * has to be obtainable by the first use of the repository.
 */
#include "admin_module/refer_and_earn/refer_and_earn_setup.h"

#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"
#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"
#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "admin_module/refer_and_earn/view/screen/refer_and_earn_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/select_item/select_item_provider.h"
#include "shared/navigation/app_registry.h"

namespace referearn {

void setupReferAndEarn()
{
    auto &services = getIt();
    services.registerLazySingleton<CampaignRepository>(
        [] { return std::make_unique<CampaignRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<ReferAndEarnController>(
        [] { return std::make_unique<ReferAndEarnController>(getIt().get<CampaignRepository>()); });
    services.registerLazySingleton<QrStandeeController>(
        [] { return std::make_unique<QrStandeeController>(getIt().get<CampaignRepository>()); });
    nav::registry().provide<nav::Id::ReferAndEarn>([] {
        // The menu provider is handed on as a pointer. AddCampaignScreen::pickFreeItem() does
        // nothing when it is null, so the rest of the form works without it.
        return new ReferAndEarnScreen({&getIt().get<ReferAndEarnController>(), &getIt().get<QrStandeeController>(),
                                       getIt().find<SelectItemProvider>()});
    });
}

}   // namespace referearn
