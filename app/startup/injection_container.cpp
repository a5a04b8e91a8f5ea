// The composition root's one entry: every module's setup in the order the
// modules are built, then the wiring of modules that must not know each
// other, then the list of what is not built yet.
#include "startup/composition_root.h"
#include "startup/process_start.h"

#include "ManageTable/manage_table_setup.h"
#include "admin_module/admin_module_setup.h"
#include "authentication/authentication_setup.h"
#include "authentication/onboarding/onboarding_setup.h"
#include "cfd/cfd_setup.h"
#include "core/analytics/analytics_service.h"
#include "core/core_setup.h"
#include "core/di/service_registry.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "customization/customization_setup.h"
#include "end_day_report_module/end_day_report_setup.h"
#include "localization/localization_setup.h"
#include "online_order_module/online_order_module_setup.h"
#include "ordering_module/ordering_module_setup.h"
#include "print_module/print_module_setup.h"
#include "settings/settings_setup.h"
#include "shared/navigation/app_registry.h"
#include "shared/shared_setup.h"
#include "weight_scale/weight_scale_setup.h"

#include <exception>

namespace {

void registerReadyInstances() {}

// The list lives inside the function, so it is built on first use and then shared by runGuarded,
// which appends to it, and failedSetups, which reads it.
QStringList &failures()
{
    static QStringList names;
    return names;
}

// Takes a plain function pointer, so a setup that needs arguments has to be wrapped in a lambda
// without captures. If cfd::setup throws "no port", the list gains "customer display" and the log
// gets "Failed to register customer display: no port:::".
void runGuarded(void (*setup)(), const char *name)
{
    try {
        setup();
    } catch (const std::exception &error) {
        // Recorded before the logging, so the name is kept whatever happens while the report is
        // made.
        failures().append(QLatin1String(name));
        // One failing setup must not leave the rest of the program without its services.
        const QString shopId = AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
        ErrorLogger::logError(
            process_start::failureMessage(QStringLiteral("Failed to register %1: ").arg(QLatin1String(name)),
                                          QString::fromUtf8(error.what())),
            QStringLiteral("setupDependencyInjection ") + shopId);
    }
}

}   // namespace

// Returns a copy in the order the setups ran; it is empty before the set-up has run and when no
// setup failed.
QStringList failedSetups()
{
    return failures();
}

void setupDependencyInjection()
{
    // A registered AnalyticsService is the mark of an earlier set-up, so nothing that runs before
    // this function may register it. The throw is outside runGuarded and therefore reaches the
    // caller.
    if (getIt().isRegistered<AnalyticsService>())
        throw di::RegistryError("the service registry is already set up");

    runGuarded(&core::setup, "core");
    runGuarded(&localization::setup, "localization");
    runGuarded(&shared::setup, "shared");
    runGuarded(&printmodule::setup, "print module");
    runGuarded(&weightscale::setup, "weight scale");
    runGuarded(&onlineorder::setup, "online orders");
    runGuarded(&cfd::setup, "customer display");
    runGuarded(&ordering::setup, "ordering");
    runGuarded(&managetable::setup, "tables");
    runGuarded(&settings::setup, "settings");
    runGuarded(&admin::setup, "admin");
    runGuarded(&authentication::setup, "authentication");
    runGuarded(&onboarding::setup, "onboarding");
    runGuarded(&endday::setup, "end of day");
    runGuarded(&customization::setup, "customization");
    runGuarded(&registerReadyInstances, "ready instances");
    runGuarded(&wireChrome, "screen chrome");
    runGuarded(&wireProgramExit, "program exit");
    // Marking tries each entry before it throws, so stale entries arrive here as one joined error,
    // recorded under this single name.
    runGuarded([] { markNotBuilt(nav::registry()); }, "not-built list");
}
