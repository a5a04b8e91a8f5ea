/*
 * Wires the login area into two shared registries: services go into the service registry as lazy
 * factories, while screens, the log-out dialog and start-up steps go into the navigation registry.
 * Each service factory looks up its dependencies through getIt() only when it runs, so a provider
 * pulls in its repository, and the repository its ApiClient, on first use. ApiClient therefore has
 * to be registered before one of these services is first asked for, not before setup() runs.
 */
#include "authentication/authentication_setup.h"

#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/data/login_repository.h"
#include "authentication/data/partner_auth_repository.h"
#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/provider/login_provider.h"
#include "authentication/provider/login_steps.h"
#include "authentication/provider/partner_auth_provider.h"
#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login/staff_login_screens.h"
#include "authentication/view/login_view_support.h"
#include "core/analytics/analytics_service.h"
#include "core/di/service_registry.h"
#include "shared/navigation/phase_steps.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace authentication {

namespace {

// Awaits the logged-in check to its end and then reports success without reading a result from it,
// so the check's outcome does not fail the step; an exception from it would still leave through
// the co_await.
QCoro::Task<nav::StepResult> checkDeviceLogin(nav::StepInput input)
{
    auto check = CheckUserLoggedInStatus::checkUserLoggedInStatus(input.caller);
    co_await std::move(check);
    co_return nav::StepResult::success();
}

}   // namespace

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<LoginRepository>(
        [] { return std::make_unique<LoginRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<LoginProvider>(
        [] { return std::make_unique<LoginProvider>(getIt().get<LoginRepository>()); });

    services.registerLazySingleton<PartnerAuthRepository>(
        [] { return std::make_unique<PartnerAuthRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<PartnerAuthProvider>([] {
        // find() gives a pointer and the provider takes it as one, whereas the repository comes by
        // reference from get().
        AnalyticsService *analytics = getIt().find<AnalyticsService>();
        return std::make_unique<PartnerAuthProvider>(getIt().get<PartnerAuthRepository>(), analytics);
    });
    services.registerLazySingleton<PartnerRestaurantRepository>(
        [] { return std::make_unique<PartnerRestaurantRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<AdminForgotPasswordRepository>(
        [] { return std::make_unique<AdminForgotPasswordRepository>(getIt().get<ApiClient>()); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::LandingPage>([] { return new LandingPage; });
    registry.provide<nav::Id::WelcomeDashboard>([] { return new DashboardScreen; });
    registry.provide<nav::Id::CashierLogin>([] { return new CashierLoginScreen; });
    registry.provide<nav::Id::LogOutDialog>([](QWidget *parent, const QString &kind) {
        auto *dialog = new LogOutDialog(kind, parent);
        // open() returns at once, so the dialog has to live on the heap; this attribute makes Qt
        // delete it once it is closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    loginview::provideLoginUi(registry);
    loginview::providePartnerUi(registry);
    // The device login guard of the ordering screen's start.
    registry.addStep(nav::Phase::OrderingStart,
                     {nav::steps::start::DeviceLoginCheck, QStringLiteral("device login check"), &checkDeviceLogin,
                      nav::steps::start::BackgroundLoads, false});
    // The steps receive a getter rather than the provider, so registering them does not build
    // LoginProvider.
    addLoginSteps(registry, []() -> LoginProvider & { return getIt().get<LoginProvider>(); });
}

}   // namespace authentication
