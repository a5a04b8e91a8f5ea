#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <optional>

namespace settings {

// One permission row as the server sends it. For an order row `canView`
// allows the action; for a report row it allows opening the report and
// `canExport` allows exporting it.
struct PermissionItemModel {
    int permissionMasterId = 0;
    QString permissionKey;
    QString permissionName;
    QString moduleName;
    int displayOrder = 0;
    bool canView = false;
    bool canExport = false;

    // Lenient: see the readers in the .cpp.
    static PermissionItemModel fromJson(const jsonutil::Json &json);
    PermissionItemModel copyWith(bool canView, std::optional<bool> canExport = std::nullopt) const;

    friend bool operator==(const PermissionItemModel &, const PermissionItemModel &) = default;
};

// A group of rows in server order. The reply's all-access flags are not
// kept: a group's overall state is always derived from its rows.
struct PermissionGroupModel {
    QList<PermissionItemModel> permissions;

    static PermissionGroupModel fromJson(const jsonutil::Json &json);
    PermissionGroupModel copyWith(QList<PermissionItemModel> rows) const
    {
        return PermissionGroupModel{std::move(rows)};
    }

    friend bool operator==(const PermissionGroupModel &, const PermissionGroupModel &) = default;
};

// The permission table of one staff user.
struct UserPermissionModel {
    int shopId = 0;
    int userId = 0;
    QString userName;
    int userType = 0;
    QString userTypeName;
    bool isCustomized = false;
    PermissionGroupModel orderPermissions;
    PermissionGroupModel reportPermissions;

    static UserPermissionModel fromJson(const jsonutil::Json &json);
    UserPermissionModel copyWith(std::optional<PermissionGroupModel> orderPermissions,
                                 std::optional<PermissionGroupModel> reportPermissions = std::nullopt) const;

    friend bool operator==(const UserPermissionModel &, const UserPermissionModel &) = default;
};

// The body of a save: order rows first, then report rows.
struct SaveUserPermissionRequest {
    QString shopId;
    int userId = 0;
    QList<PermissionItemModel> permissions;

    static SaveUserPermissionRequest fromTable(const UserPermissionModel &table, const QString &shopId);
    jsonutil::Json toJson() const;
};

}   // namespace settings
