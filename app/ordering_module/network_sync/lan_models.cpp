/*
 * Holds the small values that devices exchange or show about each other, and turns them into JSON
 * maps and back. Role names pass through one pair of functions, which the handshake uses in both
 * directions. A handshake read from a map falls back to defaults where a field gives nothing
 * usable, while a table summary or a main device address comes back as none when its essential
 * part is missing. The copy helpers return a changed copy and leave the original alone.
 */
#include "ordering_module/network_sync/lan_models.h"

#include "core/utils/app_utils.h"
#include "core/utils/text_form.h"

#include <QRegularExpression>

namespace netsync {

using jsonutil::Json;

namespace LanRoleX {

QString key(LanRole role)
{
    switch (role) {
    case LanRole::main:
        return QStringLiteral("main");
    case LanRole::posTerminal:
        return QStringLiteral("posTerminal");
    case LanRole::captain:
        return QStringLiteral("captain");
    }
    return QString();
}

// Tries each role against key(), so the words are spelled in one place only. The match is exact:
// "Main" gives none. A role added to the enum has to be added to this list too, or its key will
// not be read back.
std::optional<LanRole> fromKey(const QString &text)
{
    for (LanRole role : {LanRole::main, LanRole::posTerminal, LanRole::captain}) {
        if (key(role) == text)
            return role;
    }
    return std::nullopt;
}

}   // namespace LanRoleX

Json DeviceHandshake::toMap() const
{
    Json map = Json::object();
    map["deviceType"] = jsonutil::str(deviceType);
    map["deviceName"] = jsonutil::str(deviceName);
    map["deviceId"] = jsonutil::str(deviceId);
    map["shopId"] = jsonutil::str(shopId);
    map["role"] = jsonutil::str(LanRoleX::key(role));
    map["captainUserId"] = jsonutil::str(captainUserId);
    map["captainName"] = jsonutil::str(captainName);
    map["protocolVersion"] = protocolVersion;
    // Left off when false: the handshake reads as it always did.
    if (heartbeats)
        map["heartbeats"] = true;
    return map;
}

// Without a map it reads an empty object, so the result is a default handshake. The type and name
// pass the struct's own defaults as fallback, and an unknown role becomes posTerminal.
DeviceHandshake DeviceHandshake::fromMap(const std::optional<Json> &map)
{
    const Json source = map.value_or(Json::object());
    DeviceHandshake out;
    out.deviceType = textform::text(source, "deviceType", out.deviceType);
    out.deviceName = textform::text(source, "deviceName", out.deviceName);
    out.deviceId = textform::text(source, "deviceId");
    out.shopId = textform::text(source, "shopId");
    out.role = LanRoleX::fromKey(textform::text(source, "role")).value_or(LanRole::posTerminal);
    out.captainUserId = textform::text(source, "captainUserId");
    out.captainName = textform::text(source, "captainName");
    // The version is parsed from its text; text that is no integer, such as "two", counts as
    // version 1.
    bool ok = false;
    const int version = textform::text(source, "protocolVersion").toInt(&ok);
    out.protocolVersion = ok ? version : 1;
    out.heartbeats = textform::flag(source, "heartbeats");
    return out;
}

DeviceHandshake DeviceHandshake::copyWith(const QString &newCaptainName, const QString &newCaptainUserId) const
{
    DeviceHandshake copy = *this;
    copy.captainName = newCaptainName;
    copy.captainUserId = newCaptainUserId;
    return copy;
}

// None means no change, so this cannot clear an error the row already has. An empty captain name
// that is given does replace the old one.
PeerInfo PeerInfo::copyWith(std::optional<PeerStatus> newStatus, std::optional<QString> newError,
                            std::optional<QString> newCaptainName) const
{
    PeerInfo copy = *this;
    if (newStatus)
        copy.status = *newStatus;
    if (newError)
        copy.error = newError;
    if (newCaptainName)
        copy.captainName = *newCaptainName;
    return copy;
}

std::optional<TableSummary> TableSummary::fromOrderMap(const std::optional<Json> &orderMap)
{
    if (!orderMap)
        return std::nullopt;
    const Json &details = textform::at(*orderMap, "order_details_map");
    if (!details.is_object())
        return std::nullopt;
    // Text that is no number makes toInt() return 0, so it is turned away just like another
    // delivery method.
    bool ok = false;
    if (textform::text(details, "delivery_method_id").toInt(&ok) != 2 || !ok)
        return std::nullopt;
    // One order can hold several tables: "4, ,7" becomes the tables 4 and 7, since blank pieces
    // are dropped. With no piece left there is no table to show, and the result is none.
    TableSummary summary;
    for (const QString &piece : textform::text(details, "table_no").split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty())
            summary.tableNos.append(piece.trimmed());
    }
    if (summary.tableNos.isEmpty())
        return std::nullopt;
    summary.ownerId = textform::text(*orderMap, "captainUserId");
    summary.orderId = textform::text(*orderMap, "orderId");
    // A null total counts as 0, but any other value that is not a number throws, so callers must
    // be ready for a MapFormError.
    const Json &total = textform::at(*orderMap, "order_total_amount");
    if (!total.is_null() && !total.is_number())
        throw textform::MapFormError("order_total_amount is not a number");
    summary.total = total.is_number() ? total.get<double>() : 0;
    summary.ownerName = summary.ownerId.isEmpty() ? QString() : textform::text(*orderMap, "captainName");
    // The least finished ticket decides the table's status. Cooking and Ready to Serve together
    // give cooking; Ready to Serve beside some other status gives readyToServe; served remains
    // when neither is found. An order without tickets counts as cooking.
    QStringList statuses;
    const Json &kots = textform::at(*orderMap, "kot_list");
    if (kots.is_array()) {
        for (const Json &kot : kots) {
            if (kot.is_object())
                statuses.append(textform::text(kot, "status").trimmed());
        }
    }
    if (statuses.isEmpty() || statuses.contains(QStringLiteral("Cooking")))
        summary.status = QStringLiteral("cooking");
    else if (statuses.contains(QStringLiteral("Ready to Serve")))
        summary.status = QStringLiteral("readyToServe");
    else
        summary.status = QStringLiteral("served");
    return summary;
}

Json TableSummary::toMap() const
{
    Json map = Json::object();
    map["orderId"] = jsonutil::str(orderId);
    Json tables = Json::array();
    for (const QString &no : tableNos)
        tables.push_back(jsonutil::str(no));
    map["tableNos"] = std::move(tables);
    map["status"] = jsonutil::str(status);
    // Money on the wire as money: a sum of lines is no 11.209999999999999.
    // Three decimals hold every shop's amounts.
    map["total"] = AppUtils::roundPrice(total, 3);
    map["ownerId"] = jsonutil::str(ownerId);
    map["ownerName"] = jsonutil::str(ownerName);
    return map;
}

std::optional<MainDeviceAddress> MainDeviceAddress::parse(const QString &text)
{
    static const QRegularExpression ipv4(
        QStringLiteral(R"(\b((?:25[0-5]|2[0-4]\d|1?\d?\d)(?:\.(?:25[0-5]|2[0-4]\d|1?\d?\d)){3})\b)"));
    const auto firstMatch = [](const QString &in) -> std::optional<QString> {
        const QRegularExpressionMatch match = ipv4.match(in);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1);
    };
    const QString trimmed = text.trimmed();
    // The QR form is tried first because only it carries a shop id. Once the type matches, a
    // missing address ends the search with none. Other JSON, or text that is not JSON, goes on to
    // the plain search below, which leaves the shop id empty.
    const std::optional<Json> decoded = jsonutil::parse(trimmed);
    if (decoded && decoded->is_object() && textform::text(*decoded, "type") == QLatin1String("tablorix-main")) {
        const std::optional<QString> ip = firstMatch(textform::text(*decoded, "ip"));
        if (!ip)
            return std::nullopt;
        return MainDeviceAddress{*ip, textform::text(*decoded, "shopId")};
    }
    const std::optional<QString> ip = firstMatch(trimmed);
    if (!ip)
        return std::nullopt;
    return MainDeviceAddress{*ip, QString()};
}

// Writes the form that parse() recognises: the type text must stay the same in both methods, or a
// scanned code would be read as plain text and lose its shop id.
QString MainDeviceAddress::toQr() const
{
    Json map = Json::object();
    map["type"] = "tablorix-main";
    map["ip"] = jsonutil::str(ip);
    map["shopId"] = jsonutil::str(shopId);
    map["v"] = 2;
    return jsonutil::dump(map);
}

}   // namespace netsync
