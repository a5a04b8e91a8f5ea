/*
 * Gathers the services the back-office home reads and answers its shop mode questions, preferring
 * an injected shopMode over the stored preference.
 */
#include "admin_module/admin_dashboard/admin_dashboard_context.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/update_checker/update_provider.h"
#include "settings/provider/setting_provider.h"

qint64 AdminDashboardContext::currentShopMode() const
{
    return shopMode ? shopMode() : AppPref::getPosMode();
}

bool AdminDashboardContext::isPosOrHybridMode() const
{
    // Read once, so both comparisons judge the same value: 0 and 2 pass, 1 fails.
    const qint64 mode = currentShopMode();
    return mode == 0 || mode == 2;
}

AdminDashboardContext AdminDashboardContext::fromRegistry()
{
    di::ServiceRegistry &registry = getIt();
    AdminDashboardContext context;
    // Unregistered services are skipped, leaving update and settings null, so readers must test
    // them.
    if (registry.isRegistered<ChromeContext>())
        context.chrome = registry.get<ChromeContext>();
    if (registry.isRegistered<UpdateProvider>())
        context.update = &registry.get<UpdateProvider>();
    if (registry.isRegistered<settings::SettingProvider>())
        context.settings = &registry.get<settings::SettingProvider>();
    return context;
}
