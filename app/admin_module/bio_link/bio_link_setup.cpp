/*
 * Connects the link page editor to the rest of the app. One BioLinkRepository is registered for
 * five state holders, which all receive that same object, and the navigation gets a factory for
 * the home screen. Nothing is resolved while the setup runs: every lookup sits inside a lambda, so
 * ApiClient has to be registered by the time the first of these factories is called, not before
 * the setup.
 */
#include "admin_module/bio_link/bio_link_setup.h"

#include "admin_module/bio_link/controller/bio_link_item_provider.h"
#include "admin_module/bio_link/controller/bio_link_provider.h"
#include "admin_module/bio_link/controller/bio_link_testimonials_provider.h"
#include "admin_module/bio_link/controller/career_provider.h"
#include "admin_module/bio_link/controller/faq_provider.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "admin_module/bio_link/view/screen/bio_link_home_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace biolink {

void setupBioLink()
{
    auto &services = getIt();
    services.registerLazySingleton<BioLinkRepository>(
        [] { return std::make_unique<BioLinkRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<BioLinkProvider>(
        [] { return std::make_unique<BioLinkProvider>(getIt().get<BioLinkRepository>()); });
    services.registerLazySingleton<BioLinkItemProvider>(
        [] { return std::make_unique<BioLinkItemProvider>(getIt().get<BioLinkRepository>()); });
    services.registerLazySingleton<CareerProvider>(
        [] { return std::make_unique<CareerProvider>(getIt().get<BioLinkRepository>()); });
    services.registerLazySingleton<BioLinkTestimonialsProvider>(
        [] { return std::make_unique<BioLinkTestimonialsProvider>(getIt().get<BioLinkRepository>()); });
    services.registerLazySingleton<FaqProvider>(
        [] { return std::make_unique<FaqProvider>(getIt().get<BioLinkRepository>()); });
    // The screen is created with new on each call of the factory, while the provider comes from
    // the registry, so its state outlasts a closed screen.
    nav::registry().provide<nav::Id::BioLink>([] { return new BioLinkHomeScreen(getIt().get<BioLinkProvider>()); });
}

}   // namespace biolink
