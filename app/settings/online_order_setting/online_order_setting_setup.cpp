/*
 * Hooks the online-order settings into the application: the repository feeds one shared state
 * holder, which both the settings screen and a step of the restaurant login then use.
 */
#include "settings/online_order_setting/online_order_setting_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/repository/online_order_setting_repository.h"
#include "settings/online_order_setting/view/online_order_settings_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"

namespace onlineordersetting {

void setup()
{
    di::ServiceRegistry &services = getIt();
    // The factories look up their dependencies inside the lambda, so the repository is fetched
    // when the state holder is built, not while setup runs.
    services.registerLazySingleton<OnlineOrderSettingRepository>(
        [] { return std::make_unique<OnlineOrderSettingRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<OnlineOrdersSettingsProvider>(
        [] { return std::make_unique<OnlineOrdersSettingsProvider>(getIt().get<OnlineOrderSettingRepository>()); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::OnlineOrderSettings>([]() -> QWidget * {
        // Each run of this factory builds a new screen on the one shared state holder.
        return new OnlineOrderSettingsScreen(getIt().get<OnlineOrdersSettingsProvider>(),
                                             getIt().find<ConnectivityProvider>());
    });
    // The desk counts its orders missed after these minutes; the download
    // keeps the stored minutes when it fails.
    registry.addStep(nav::Phase::RestaurantLogin,
                     nav::reportingStep(nav::steps::restaurant::MissedOrderTime, QStringLiteral("missed-order time"),
                                        [](nav::StepInput) {
                                            // A failed download is caught inside the call, so the
                                            // task ends normally and the failure does not reach
                                            // the step.
                                            return getIt().get<OnlineOrdersSettingsProvider>().getMissedOrderTimeAPI();
                                        }));
}

}   // namespace onlineordersetting
