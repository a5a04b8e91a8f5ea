/*
 * Registers lazy singletons for the repository and provider plus a screen factory; the lambdas
 * look up their dependencies when run, so ApiClient must be registered by first use, not before
 * setup().
 */
#include "support/support_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"
#include "support/support_provider.h"
#include "support/support_repository.h"
#include "support/view/support_ticket_screen.h"

namespace support {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<SupportRepository>(
        [] { return std::make_unique<SupportRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<SupportProvider>(
        [] { return std::make_unique<SupportProvider>(getIt().get<SupportRepository>(), SupportTicketState{}); });
    // Each request builds a new screen on the one shared provider, with the contact details read
    // afresh.
    nav::registry().provide<nav::Id::SupportTicket>([]() -> QWidget * {
        return new SupportTicketScreen(getIt().get<SupportProvider>(), SupportContact::fromSettings());
    });
}

}   // namespace support
