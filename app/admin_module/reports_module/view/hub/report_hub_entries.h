#pragma once

#include "settings/user_permission/permission_types.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
namespace nav {
enum class Id;
}

namespace reports {

struct ReportHolders;

// One tile of the reports hub, in the order the hub shows them.
struct ReportHubEntry {
    // Translation keys, except where `fixedTexts` says they are shown as written.
    QString section;
    QString title;
    bool fixedTexts = false;
    QString icon;
    // The staff right the tile asks for; none: no right of its own.
    std::optional<settings::ReportPermission> permission;
    // Only the administrator login (or a login that is not a staff one) opens it.
    bool needsAdminLogin = false;
    // Only for shops whose currency text is exactly "Rs.".
    bool rupeeShopsOnly = false;
    nav::Id screen;
    // Builds the screen through the registry; call only while `screen` is offered.
    QWidget *(*openScreen)() = nullptr;
    // Readies the shared report state before the screen opens.
    std::function<void(const ReportHolders &)> prepare;
};

// Every tile of the hub, sections in order.
const QList<ReportHubEntry> &reportHubEntries();

// Whether the shop shows the online-payment payout report.
bool isRupeeShop();

// Whether the current login may open the tile's report. Without the
// permission service nobody can vouch for a staff right: denied.
bool mayOpenReport(const ReportHubEntry &entry);

// The payout report is the administrator's: a staff login may neither view
// nor export it. The payout screen asks this before its export too.
bool mayUsePayoutReport();

}   // namespace reports
