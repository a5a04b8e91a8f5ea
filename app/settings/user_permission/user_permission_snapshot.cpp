/*
 * Reduces a loaded permission table to access rules looked up by key, and converts those rules to
 * and from their stored JSON. Both ways of building a snapshot fill the lists through the setters,
 * which keep each key unique. Reading is strict about structure and throws when a container or
 * entry has the wrong type, but a flag that is not a boolean becomes a denial and an unreadable
 * time becomes the epoch.
 */
#include "settings/user_permission/user_permission_snapshot.h"

#include "core/utils/text_form.h"

#include <QTimeZone>

namespace settings {

namespace {

using Json = jsonutil::Json;

// Numbers and texts such as 1 or "true" are not accepted here, unlike in the server's table,
// because toJson writes real booleans.
bool isTrue(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    return value.is_boolean() && value.get<bool>();
}

// Missing or null: empty; anything else but an object: unreadable.
const Json &accessObject(const Json &json, const char *key)
{
    // Static, so that the returned reference stays valid after the call.
    static const Json empty = Json::object();
    const Json &value = textform::at(json, key);
    if (value.is_null())
        return empty;
    if (!value.is_object())
        throw textform::MapFormError(std::string("\"") + key + "\" is not an object");
    return value;
}

// As the zone is not written, the text is read back in whatever zone the device has then; after a
// zone change it names a different instant.
QString fetchedAtText(const QDateTime &time)
{
    // Local time without a zone suffix, always with milliseconds.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// A text without an offset is taken as local time, while one with "Z" or an offset is converted to
// it.
QDateTime parseFetchedAt(const Json &value)
{
    const QString text = textform::textOr(value);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A bad time does not throw, so the access rules stored beside it remain usable.
    if (!parsed.isValid())
        return QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    return parsed.toLocalTime();
}

}   // namespace

ReportAccess ReportAccess::fromJson(const Json &json)
{
    return ReportAccess{isTrue(json, "can_view"), isTrue(json, "can_export")};
}

Json ReportAccess::toJson() const
{
    return Json{{"can_view", canView}, {"can_export", canExport}};
}

// An unknown key gives nullopt, which differs from false, a key that is known and denied. The
// caller has to decide what an unknown key means.
std::optional<bool> UserPermissionSnapshot::orderAccessOf(const QString &key) const
{
    for (const auto &[name, allowed] : orderAccess) {
        if (name == key)
            return allowed;
    }
    return std::nullopt;
}

std::optional<ReportAccess> UserPermissionSnapshot::reportAccessOf(const QString &key) const
{
    for (const auto &[name, access] : reportAccess) {
        if (name == key)
            return access;
    }
    return std::nullopt;
}

// A repeated key keeps its first position and takes the last value: a=true, b=true, then a=false
// leaves a=false, b=true.
void UserPermissionSnapshot::setOrderAccess(const QString &key, bool allowed)
{
    for (auto &entry : orderAccess) {
        if (entry.first == key) {
            entry.second = allowed;
            return;
        }
    }
    // Reached only when the key is absent. Appending to the list directly elsewhere could add a
    // second entry that the lookups never find, as they stop at the first match.
    orderAccess.append({key, allowed});
}

void UserPermissionSnapshot::setReportAccess(const QString &key, ReportAccess access)
{
    for (auto &entry : reportAccess) {
        if (entry.first == key) {
            entry.second = access;
            return;
        }
    }
    reportAccess.append({key, access});
}

// Order rows contribute just their view flag and report rows both flags. If two rows share a key,
// the later one wins.
UserPermissionSnapshot UserPermissionSnapshot::fromModel(const UserPermissionModel &table, const QString &shopId,
                                                         int userId, const QDateTime &now)
{
    UserPermissionSnapshot snapshot;
    snapshot.shopId = shopId;
    snapshot.userId = userId;
    snapshot.fetchedAt = now;
    for (const PermissionItemModel &row : table.orderPermissions.permissions)
        snapshot.setOrderAccess(row.permissionKey, row.canView);
    for (const PermissionItemModel &row : table.reportPermissions.permissions)
        snapshot.setReportAccess(row.permissionKey, ReportAccess{row.canView, row.canExport});
    return snapshot;
}

UserPermissionSnapshot UserPermissionSnapshot::fromJson(const Json &json)
{
    UserPermissionSnapshot snapshot;
    snapshot.shopId = textform::text(json, "shop_id");

    const Json &userId = textform::at(json, "user_id");
    // A missing or null id leaves the default 0; any other value has to pass the strict integer
    // reader.
    if (!userId.is_null()) {
        snapshot.userId = textform::strictInteger(userId, "user_id");
    }

    snapshot.fetchedAt = parseFetchedAt(textform::at(json, "fetched_at"));

    const Json &orders = accessObject(json, "order_access");
    // An order flag that is not a boolean is stored as denied instead of being skipped, so its key
    // stays known to orderAccessOf.
    for (auto it = orders.begin(); it != orders.end(); ++it)
        snapshot.setOrderAccess(jsonutil::toQString(it.key()), it.value().is_boolean() && it.value().get<bool>());

    const Json &reports = accessObject(json, "report_access");
    for (auto it = reports.begin(); it != reports.end(); ++it) {
        // One malformed report entry rejects the whole snapshot, whereas a malformed order flag
        // merely denies that key.
        if (!it.value().is_object())
            throw textform::MapFormError("a report access entry is not an object");
        snapshot.setReportAccess(jsonutil::toQString(it.key()), ReportAccess::fromJson(it.value()));
    }
    return snapshot;
}

Json UserPermissionSnapshot::toJson() const
{
    // Starting from objects makes empty lists be stored as {}, which accessObject reads back as
    // empty.
    Json orders = Json::object();
    for (const auto &[key, allowed] : orderAccess)
        orders[jsonutil::toStd(key)] = allowed;
    Json reports = Json::object();
    for (const auto &[key, access] : reportAccess)
        reports[jsonutil::toStd(key)] = access.toJson();
    Json json = Json::object();
    json["shop_id"] = jsonutil::toStd(shopId);
    json["user_id"] = userId;
    json["fetched_at"] = jsonutil::toStd(fetchedAtText(fetchedAt));
    json["order_access"] = std::move(orders);
    json["report_access"] = std::move(reports);
    return json;
}

}   // namespace settings
