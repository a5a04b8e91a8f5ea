#include "customization/customization_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "customization/notification/pos_notification_provider.h"

namespace customization {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<PosNotificationProvider>(
        [] { return std::make_unique<PosNotificationProvider>(getIt().get<ApiClient>()); });
    services.registerPartOf<settings::NotificationDeviceSource, PosNotificationProvider>(
        [](PosNotificationProvider &provider) -> settings::NotificationDeviceSource & { return provider; });
}

}   // namespace customization
