#pragma once

#include "settings/user_permission/permission_types.h"
#include "shared/app_bars/chrome_context.h"

#include <functional>

namespace reports {
class ReportFilter;
class ReportStates;
}   // namespace reports

namespace dashboard {

class DashboardProvider;

// What the sales dashboard reads and opens: its own figures, the shared
// report state (period filter and the day's three reports), the user's
// report rights and the app bar's holders. The screen made with no
// arguments takes them from the service registry; tests build their own.
struct DashboardScreenContext {
    DashboardProvider *dashboard = nullptr;
    reports::ReportFilter *filter = nullptr;
    reports::ReportStates *reports = nullptr;
    // Whether the user may open a report (empty: the permission service's
    // answer; none registered denies).
    std::function<bool(settings::ReportPermission)> canViewReport;
    ChromeContext chrome;

    bool mayView(settings::ReportPermission permission) const;

    static DashboardScreenContext fromRegistry();
};

}   // namespace dashboard
