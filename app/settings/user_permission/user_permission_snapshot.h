#pragma once

#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"
#include "settings/user_permission/user_permission_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace settings {

// View and export flags of one report.
struct ReportAccess {
    bool canView = false;
    bool canExport = false;

    // Only the boolean true counts as allowed.
    static ReportAccess fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ReportAccess &, const ReportAccess &) = default;
};

// The rules of one user of one shop, as the checks read them. The access
// lists keep the server's order; a key appears once.
struct UserPermissionSnapshot {
    QString shopId;
    int userId = 0;
    QDateTime fetchedAt;   // local time; nothing expires a snapshot by it
    QList<std::pair<QString, bool>> orderAccess;
    QList<std::pair<QString, ReportAccess>> reportAccess;

    std::optional<bool> orderAccessOf(const QString &key) const;
    std::optional<ReportAccess> reportAccessOf(const QString &key) const;
    void setOrderAccess(const QString &key, bool allowed);
    void setReportAccess(const QString &key, ReportAccess access);

    // The ids given here, not those of the table, name the snapshot.
    static UserPermissionSnapshot fromModel(const UserPermissionModel &table, const QString &shopId, int userId,
                                            const QDateTime &now = appclock::now());

    // The stored form. fromJson throws textform::MapFormError when the text
    // cannot be read as a whole (an access that is not an object, a report
    // entry that is not an object, a user id that is not an integer).
    static UserPermissionSnapshot fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const UserPermissionSnapshot &, const UserPermissionSnapshot &) = default;
};

}   // namespace settings
