/*
 * Converts the decoded JSON of a permission reply into value structs, and a table back into the
 * body of a save. Reading runs from table to group to row, and the number, flag and object readers
 * below replace an unusable value by 0, false or an empty object. Edits go through the copyWith
 * methods, which leave the source struct untouched.
 */
#include "settings/user_permission/user_permission_model.h"

#include "core/utils/text_form.h"

namespace settings {

namespace {

using Json = jsonutil::Json;

// The permission table is read leniently: the server has sent numbers as
// texts and flags as 1 or "true", and a row it garbles must not cost the
// user the rest of the table.
int toInt(const Json &json, const char *key)
{
    // A missing or unreadable number becomes 0, so a caller cannot tell it from a real 0.
    return textform::intOf(textform::at(json, key)).value_or(0);
}

// Anything not recognised as true counts as false, so a garbled flag denies the permission: 2,
// "TRUE" and null all give false.
bool toBool(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() == 1.0;
    if (value.is_string()) {
        // get_ref avoids a copy of the text; it needs the string check above, as it throws on
        // another type.
        const std::string &text = value.get_ref<const std::string &>();
        return text == "1" || text == "true";
    }
    return false;
}

// The result may refer into `json`, so it must not be used after that value is gone. The fallback
// is static because a reference to a local would dangle.
const Json &toObject(const Json &json, const char *key)
{
    static const Json empty = Json::object();
    const Json &value = textform::at(json, key);
    return value.is_object() ? value : empty;
}

}   // namespace

PermissionItemModel PermissionItemModel::fromJson(const Json &json)
{
    PermissionItemModel row;
    row.permissionMasterId = toInt(json, "permission_master_id");
    row.permissionKey = textform::text(json, "permission_key");
    row.permissionName = textform::text(json, "permission_name");
    row.moduleName = textform::text(json, "module_name");
    row.displayOrder = toInt(json, "display_order");
    row.canView = toBool(json, "can_view");
    row.canExport = toBool(json, "can_export");
    return row;
}

// An omitted canExport keeps the row's own flag. The rule linking view and export is not applied
// here; the provider does that.
PermissionItemModel PermissionItemModel::copyWith(bool canView, std::optional<bool> canExport) const
{
    PermissionItemModel copy = *this;
    copy.canView = canView;
    if (canExport)
        copy.canExport = *canExport;
    return copy;
}

PermissionGroupModel PermissionGroupModel::fromJson(const Json &json)
{
    PermissionGroupModel group;
    const Json &rows = textform::at(json, "permissions");
    if (!rows.is_array())
        return group;
    // Entries that are not objects are skipped and the rest keep their order: [row, 7, row] gives
    // two rows.
    for (const Json &row : rows) {
        if (row.is_object())
            group.permissions.append(PermissionItemModel::fromJson(row));
    }
    return group;
}

UserPermissionModel UserPermissionModel::fromJson(const Json &json)
{
    UserPermissionModel table;
    table.shopId = toInt(json, "shop_id");
    table.userId = toInt(json, "user_id");
    table.userName = textform::text(json, "user_name");
    table.userType = toInt(json, "user_type");
    table.userTypeName = textform::text(json, "user_type_name");
    table.isCustomized = toBool(json, "is_customized");
    table.orderPermissions = PermissionGroupModel::fromJson(toObject(json, "order_permissions"));
    table.reportPermissions = PermissionGroupModel::fromJson(toObject(json, "report_permissions"));
    return table;
}

UserPermissionModel UserPermissionModel::copyWith(std::optional<PermissionGroupModel> orderPermissions,
                                                  std::optional<PermissionGroupModel> reportPermissions) const
{
    UserPermissionModel copy = *this;
    if (orderPermissions)
        copy.orderPermissions = std::move(*orderPermissions);
    if (reportPermissions)
        copy.reportPermissions = std::move(*reportPermissions);
    return copy;
}

// The shop id is the text given by the caller, not the number held in the table; the user id does
// come from the table.
SaveUserPermissionRequest SaveUserPermissionRequest::fromTable(const UserPermissionModel &table, const QString &shopId)
{
    SaveUserPermissionRequest request;
    request.shopId = shopId;
    request.userId = table.userId;
    // The whole table is sent, not just the changed rows: 2 order rows and 3 report rows give 5
    // entries.
    request.permissions = table.orderPermissions.permissions + table.reportPermissions.permissions;
    return request;
}

Json SaveUserPermissionRequest::toJson() const
{
    // Starting from an array makes an empty list go out as [] and not as null.
    Json rows = Json::array();
    for (const PermissionItemModel &row : permissions)
        rows.push_back(Json{{"permission_master_id", row.permissionMasterId},
                            {"can_view", row.canView},
                            {"can_export", row.canExport}});
    Json body = Json::object();
    body["shop_id"] = jsonutil::toStd(shopId);
    body["user_id"] = userId;
    body["permissions"] = std::move(rows);
    return body;
}

}   // namespace settings
