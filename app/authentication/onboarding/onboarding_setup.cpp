/*
 * Joins the sign-up's parts at start-up: factories for the repositories and state holders go into
 * the service registry, and factories for the screens into the navigation registry. Each factory
 * looks up what it needs when it runs, so a state holder pulls in its repository, and that the
 * ApiClient. The ApiClient is not registered here and must be available by then.
 */
#include "authentication/onboarding/onboarding_setup.h"

#include "authentication/onboarding/controller/onboarding_questions_provider.h"
#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/repository/onboarding_questions_repository.h"
#include "authentication/onboarding/repository/onboarding_signup_repository.h"
#include "authentication/onboarding/view/mobile_onboarding_screen.h"
#include "authentication/onboarding/view/onboarding_questions_screen.h"
#include "authentication/onboarding/view/restaurant_onboarding_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace onboarding {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<OnboardingSignupRepository>(
        [] { return std::make_unique<OnboardingSignupRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<OnboardingSignupProvider>(
        [] { return std::make_unique<OnboardingSignupProvider>(getIt().get<OnboardingSignupRepository>()); });
    services.registerLazySingleton<OnboardingQuestionsRepository>(
        [] { return std::make_unique<OnboardingQuestionsRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<OnboardingQuestionsProvider>(
        [] { return std::make_unique<OnboardingQuestionsProvider>(getIt().get<OnboardingQuestionsRepository>()); });

    nav::Registry &registry = nav::registry();
    // These factories return a widget made without a parent, so ownership passes to whoever calls
    // them.
    registry.provide<nav::Id::MobileOnboarding>([] { return new MobileOnboardingScreen; });
    registry.provide<nav::Id::RestaurantOnboarding>([]() -> QWidget * { return new RestaurantOnboardingScreen; });
    // This screen is handed its state holder by reference, so the holder must outlive it; the two
    // screens above are built without arguments.
    registry.provide<nav::Id::OnboardingQuestions>(
        [] { return new OnboardingQuestionsScreen(getIt().get<OnboardingQuestionsProvider>()); });
}

}   // namespace onboarding
