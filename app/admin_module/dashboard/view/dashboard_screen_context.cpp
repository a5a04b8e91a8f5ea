#include "admin_module/dashboard/view/dashboard_screen_context.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/controller/report_states.h"
#include "core/di/service_registry.h"
#include "settings/user_permission/permission_service.h"

namespace dashboard {

bool DashboardScreenContext::mayView(settings::ReportPermission permission) const
{
    if (canViewReport)
        return canViewReport(permission);
    settings::PermissionService *permissions = getIt().find<settings::PermissionService>();
    return permissions && permissions->canViewReport(permission);
}

DashboardScreenContext DashboardScreenContext::fromRegistry()
{
    di::ServiceRegistry &registry = getIt();
    DashboardScreenContext context;
    context.dashboard = &registry.get<DashboardProvider>();
    context.filter = &registry.get<reports::ReportFilter>();
    context.reports = &registry.get<reports::ReportStates>();
    if (registry.isRegistered<ChromeContext>())
        context.chrome = registry.get<ChromeContext>();
    return context;
}

}   // namespace dashboard
