/*
 * Ties the dashboard into two registries: the service registry gets factories that chain the
 * provider to the repository and the repository to the ApiClient, and the navigation registry gets
 * a factory that makes a new screen at each call.
 */
#include "admin_module/dashboard/dashboard_setup.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/dashboard/repository/dashboard_repository.h"
#include "admin_module/dashboard/view/dashboard_overview_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace dashboard {

void setupDashboard()
{
    di::ServiceRegistry &services = getIt();
    // The factories look up what they need when they run, not here, so the provider could be
    // registered before the repository.
    services.registerLazySingleton<DashboardRepository>(
        [] { return std::make_unique<DashboardRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<DashboardProvider>(
        [] { return std::make_unique<DashboardProvider>(getIt().get<DashboardRepository>()); });
    nav::registry().provide<nav::Id::SalesDashboard>([]() -> QWidget * { return new DashboardOverviewScreen; });
}

}   // namespace dashboard
