/*
 * Builds, writes and reads the events that terminals send each other. The named constructors fill
 * a payload and go through make(), which supplies id and time; toJson() and toLine() give the wire
 * form, and fromJson() checks a received map before turning it back into an event. The accessors
 * read the payload leniently, so a missing or odd entry gives an empty or absent result instead of
 * an error. The version setters change the payload and patch the cached line with it, so
 * wireLine() can send the line without writing the order map again. Member names and their order
 * are shared by toLine(), isWireForm() and withPayload() and must change together.
 */
#include "ordering_module/network_sync/pos_network_event.h"
#include "core/utils/app_clock.h"

#include "core/utils/text_form.h"

#include <QUuid>

#include <limits>

namespace netsync {

namespace {

using jsonutil::Json;

// Entries without a text form are skipped, so the result can be shorter than the list. A missing
// key or a value that is not a list gives an empty result.
QStringList textsOf(const Json &payload, std::string_view key)
{
    QStringList out;
    const Json &list = textform::at(payload, key);
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (const std::optional<QString> text = textform::textOf(entry))
            out.append(*text);
    }
    return out;
}

// Starts from an explicit array so that no texts are written as [] and not as null: fromJson()
// refuses a table action whose "tableNos" is not an array.
Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(jsonutil::str(text));
    return list;
}

PosNetworkEvent tablesEvent(PosEventAction action, const QString &sourceDeviceId, const QStringList &tableNos)
{
    Json payload = Json::object();
    payload["tableNos"] = textList(tableNos);
    return PosNetworkEvent::make(action, sourceDeviceId, {}, std::nullopt, std::nullopt, std::move(payload));
}

// The text form of a present value, none when missing or null.
std::optional<QString> presentText(const Json &map, std::string_view key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::textOf(value);
}

[[noreturn]] void formatError(const QString &message)
{
    throw PosEventFormatError(message.toStdString());
}

// The furthest a timestamp may lie from the epoch, before or after it, the limit itself included:
// 100,000,000 days of 86,400,000 ms.
constexpr qint64 kTimestampLimitMs = 8'640'000'000'000'000LL;

}   // namespace

// These texts go on the wire and fromKey() searches them, so changing one breaks the exchange with
// devices that still use the old text. Each must be unique, since fromKey() returns the first
// match.
QString posEventActionName(PosEventAction action)
{
    switch (action) {
    case PosEventAction::upsertOrder:
        return QStringLiteral("upsertOrder");
    case PosEventAction::deleteOrder:
        return QStringLiteral("deleteOrder");
    case PosEventAction::handshake:
        return QStringLiteral("handshake");
    case PosEventAction::removePeer:
        return QStringLiteral("removePeer");
    case PosEventAction::orderAck:
        return QStringLiteral("orderAck");
    case PosEventAction::tableSummary:
        return QStringLiteral("tableSummary");
    case PosEventAction::snapshot:
        return QStringLiteral("snapshot");
    case PosEventAction::mergeTables:
        return QStringLiteral("mergeTables");
    case PosEventAction::unmergeTables:
        return QStringLiteral("unmergeTables");
    case PosEventAction::holdTables:
        return QStringLiteral("holdTables");
    case PosEventAction::releaseTables:
        return QStringLiteral("releaseTables");
    case PosEventAction::captainLogin:
        return QStringLiteral("captainLogin");
    case PosEventAction::captainLogout:
        return QStringLiteral("captainLogout");
    case PosEventAction::connectionRejected:
        return QStringLiteral("connectionRejected");
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new action has no name.
    return QString();
}

namespace PosEventActionX {

// Tries the actions from 0 up to connectionRejected. The enumerators must therefore stay without
// gaps and connectionRejected must stay last: an action added after it would have a name but never
// be recognised here.
std::optional<PosEventAction> fromKey(const QString &text)
{
    for (int i = 0; i <= int(PosEventAction::connectionRejected); ++i) {
        if (posEventActionName(PosEventAction(i)) == text)
            return PosEventAction(i);
    }
    return std::nullopt;
}

bool shouldRelay(PosEventAction action)
{
    switch (action) {
    case PosEventAction::upsertOrder:
    case PosEventAction::deleteOrder:
    case PosEventAction::mergeTables:
    case PosEventAction::unmergeTables:
    case PosEventAction::holdTables:
    case PosEventAction::releaseTables:
        return true;
    // A new action is not relayed until it is listed above.
    default:
        return false;
    }
}

// Also decides how long a queued record lives: flushPendingForPeer() keeps such an event after
// sending it, until dropConfirmed() removes it.
bool needsAck(PosEventAction action)
{
    return action == PosEventAction::upsertOrder || action == PosEventAction::deleteOrder;
}

}   // namespace PosEventActionX

PosNetworkEvent PosNetworkEvent::make(PosEventAction action, const QString &sourceDeviceId, const QString &eventId,
                                      std::optional<QString> orderId, std::optional<Json> orderMap, Json payload,
                                      QDateTime timestamp)
{
    PosNetworkEvent event;
    // The empty id the named constructors pass asks for a new one. fromJson() passes the id it
    // read, so a received event keeps its identity and can be matched by acknowledgements and
    // duplicate checks.
    event.eventId = eventId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : eventId;
    event.action = action;
    event.orderMap = std::move(orderMap);
    event.orderId = std::move(orderId);
    event.payload = std::move(payload);
    event.sourceDeviceId = sourceDeviceId;
    // A default QDateTime is invalid and so stands for "now".
    event.timestamp = timestamp.isValid() ? timestamp : appclock::now();
    return event;
}

PosNetworkEvent PosNetworkEvent::upsert(const QString &sourceDeviceId, const Json &orderMap)
{
    return make(PosEventAction::upsertOrder, sourceDeviceId, {}, presentText(orderMap, "orderId"), orderMap);
}

PosNetworkEvent PosNetworkEvent::upsert(const QString &sourceDeviceId, Json &&orderMap)
{
    // Read before the call below: the order in which arguments are evaluated is not fixed, so
    // inside it the map could be moved away before its id was read.
    std::optional<QString> orderId = presentText(orderMap, "orderId");
    return make(PosEventAction::upsertOrder, sourceDeviceId, {}, std::move(orderId), std::move(orderMap));
}

// The id should not be empty, since fromJson() refuses a deleteOrder without one on the receiving
// side.
PosNetworkEvent PosNetworkEvent::remove(const QString &sourceDeviceId, const QString &orderId)
{
    return make(PosEventAction::deleteOrder, sourceDeviceId, {}, orderId);
}

PosNetworkEvent PosNetworkEvent::snapshot(const QString &sourceDeviceId, const QStringList &heldTables,
                                          const QList<QStringList> &mergeGroups, const QList<Json> &orders,
                                          const QList<Json> &summaries)
{
    Json payload = Json::object();
    // Set before the loop so that a snapshot without orders still carries an empty list. The other
    // lists are handled likewise.
    payload["orders"] = Json::array();
    for (const Json &order : orders)
        payload["orders"].push_back(order);
    payload["summaries"] = Json::array();
    for (const Json &summary : summaries)
        payload["summaries"].push_back(summary);
    payload["mergeGroups"] = Json::array();
    for (const QStringList &group : mergeGroups)
        payload["mergeGroups"].push_back(textList(group));
    // The key differs from the "tableNos" of the table actions, so a snapshot's held tables are
    // read with holdTableNos(), not tableNos().
    payload["holdTables"] = textList(heldTables);
    return make(PosEventAction::snapshot, sourceDeviceId, {}, std::nullopt, std::nullopt, std::move(payload));
}

PosNetworkEvent PosNetworkEvent::rejected(const QString &sourceDeviceId, const QString &reason)
{
    Json payload = Json::object();
    payload["reason"] = jsonutil::str(reason);
    return make(PosEventAction::connectionRejected, sourceDeviceId, {}, std::nullopt, std::nullopt, std::move(payload));
}

// The acknowledgement is an event with an id of its own. The id of the event it answers travels in
// the payload, and the order id is repeated from that event.
PosNetworkEvent PosNetworkEvent::orderAck(const QString &sourceDeviceId, const PosNetworkEvent &acknowledged)
{
    Json payload = Json::object();
    payload["ackEventId"] = jsonutil::str(acknowledged.eventId);
    return make(PosEventAction::orderAck, sourceDeviceId, {}, acknowledged.orderId, std::nullopt, std::move(payload));
}

PosNetworkEvent PosNetworkEvent::refusal(const QString &sourceDeviceId, const PosNetworkEvent &refused,
                                         const QString &reason, const std::optional<QStringList> &knownKotIds)
{
    PosNetworkEvent answer = orderAck(sourceDeviceId, refused);
    answer.payload["refused"] = jsonutil::str(reason);
    // None and an empty list are different answers: none leaves "kotIds" out, while an empty list
    // is written as [] and read back by knownKotIds() as a list with no tickets.
    if (knownKotIds) {
        Json ids = Json::array();
        for (const QString &id : *knownKotIds)
            ids.push_back(jsonutil::str(id));
        answer.payload["kotIds"] = std::move(ids);
    }
    return answer;
}

// The whole summary map becomes the payload and the order map stays unset; only the order id is
// lifted out of it.
PosNetworkEvent PosNetworkEvent::tableSummary(const QString &sourceDeviceId, const Json &summaryMap)
{
    return make(PosEventAction::tableSummary, sourceDeviceId, {}, textform::text(summaryMap, "orderId"), std::nullopt,
                summaryMap);
}

PosNetworkEvent PosNetworkEvent::removePeer(const QString &sourceDeviceId)
{
    return make(PosEventAction::removePeer, sourceDeviceId);
}

PosNetworkEvent PosNetworkEvent::holdTables(const QString &sourceDeviceId, const QStringList &tableNos)
{
    return tablesEvent(PosEventAction::holdTables, sourceDeviceId, tableNos);
}

PosNetworkEvent PosNetworkEvent::releaseTables(const QString &sourceDeviceId, const QStringList &tableNos)
{
    return tablesEvent(PosEventAction::releaseTables, sourceDeviceId, tableNos);
}

PosNetworkEvent PosNetworkEvent::unmergeTables(const QString &sourceDeviceId, const QStringList &tableNos)
{
    return tablesEvent(PosEventAction::unmergeTables, sourceDeviceId, tableNos);
}

Json PosNetworkEvent::toJson() const
{
    Json map = Json::object();
    map["event_id"] = jsonutil::str(eventId);
    map["action"] = jsonutil::str(posEventActionName(action));
    // Written as null when there is no order map, not left off: isWireForm() expects this key in
    // every event, and only "payload" may be absent.
    map["order_map"] = orderMap ? *orderMap : Json();
    map["order_id"] = textform::optionalText(orderId);
    if (!payload.is_null())
        map["payload"] = payload;
    map["source_device_id"] = jsonutil::str(sourceDeviceId);
    // QDateTime holds whole milliseconds, so this is the floor already.
    map["timestamp"] = timestamp.toMSecsSinceEpoch();
    return map;
}

QByteArray PosNetworkEvent::toLine() const
{
    // The members in toJson()'s order, as dump() joins them: no spaces.
    QByteArray line;
    // The first call opens the object and later ones put a comma first, giving
    // {"event_id":"a","action":"handshake" after two members. Keys are copied as they are, so they
    // must need no JSON escaping.
    const auto member = [&line](const char *key, const Json &value) {
        line += line.isEmpty() ? "{\"" : ",\"";
        line += key;
        line += "\":";
        line += jsonutil::dumpBytes(value);
    };
    member("event_id", jsonutil::str(eventId));
    member("action", jsonutil::str(posEventActionName(action)));
    // Written from where it is: the order map is the bulk of the line.
    static const Json none;
    // Both choices are existing const objects, so the expression yields a reference. A temporary
    // Json() in place of `none` would make it copy the whole order map.
    member("order_map", orderMap ? *orderMap : none);
    member("order_id", textform::optionalText(orderId));
    if (!payload.is_null())
        member("payload", payload);
    member("source_device_id", jsonutil::str(sourceDeviceId));
    member("timestamp", Json(timestamp.toMSecsSinceEpoch()));
    line += '}';
    return line;
}

bool PosNetworkEvent::isWireForm(const Json &map)
{
    static constexpr std::string_view kMembers[] = {"event_id", "action",           "order_map", "order_id",
                                                    "payload",  "source_device_id", "timestamp"};
    if (!map.is_object())
        return false;
    // Seven members can only be the full set and six the set without payload; the loop below then
    // checks each name in its place.
    const bool hasPayload = map.size() == 7;
    if (!hasPayload && map.size() != 6)
        return false;
    std::size_t at = 0;
    // With six members, positions 0 to 3 are compared as they stand. The fifth member finds `at`
    // at 4, the place of "payload", and moves on to 5, "source_device_id"; the last is compared
    // with 6, "timestamp".
    for (auto it = map.begin(); it != map.end(); ++it, ++at) {
        // Without a payload the key is left off.
        if (!hasPayload && at == 4)
            ++at;
        if (it.key() != kMembers[at])
            return false;
    }
    // A payload that is present but null is turned down, since toLine() leaves the key off in that
    // case and the texts would differ.
    return !hasPayload || !map.at("payload").is_null();
}

PosNetworkEvent PosNetworkEvent::fromJson(const Json &map)
{
    Json copy = map;
    return fromJson(std::move(copy));
}

// All checks come before the first move, so when this throws the caller's map is still whole. The
// event returned has no cached line; a caller that wants one sets it afterwards.
PosNetworkEvent PosNetworkEvent::fromJson(Json &&map)
{
    const QString eventId = presentText(map, "event_id").value_or(QString());
    if (eventId.isEmpty())
        formatError(QStringLiteral("missing event_id"));
    // A missing action is looked up as an empty text, which no action has, and is reported as
    // "null".
    const std::optional<QString> actionText = presentText(map, "action");
    const std::optional<PosEventAction> action = PosEventActionX::fromKey(actionText.value_or(QString()));
    if (!actionText || !action)
        formatError(QStringLiteral("unknown action: ") + actionText.value_or(QStringLiteral("null")));
    const Json &orderMap = textform::at(map, "order_map");
    if (!orderMap.is_null() && !orderMap.is_object())
        formatError(QStringLiteral("order_map is not an object"));
    const Json &payload = textform::at(map, "payload");
    if (!payload.is_null() && !payload.is_object())
        formatError(QStringLiteral("payload is not an object"));
    const QString name = posEventActionName(*action);
    if (*action == PosEventAction::upsertOrder && textform::at(orderMap, "orderId").is_null())
        formatError(QStringLiteral("upsertOrder without order_map.orderId"));
    if (*action == PosEventAction::deleteOrder && presentText(map, "order_id").value_or(QString()).isEmpty())
        formatError(QStringLiteral("deleteOrder without order_id"));
    const bool tablesAction = *action == PosEventAction::mergeTables || *action == PosEventAction::unmergeTables
                              || *action == PosEventAction::holdTables || *action == PosEventAction::releaseTables;
    // Only the presence of the list is required. It may be empty, and entries without a text form
    // are dropped later by tableNos().
    if (tablesAction && !textform::at(payload, "tableNos").is_array())
        formatError(name + QStringLiteral(" without payload.tableNos"));

    // Stands when the event carries no timestamp or a null one.
    QDateTime timestamp = appclock::now();
    const Json &stamp = textform::at(map, "timestamp");
    if (!stamp.is_null()) {
        if (!stamp.is_number_integer())
            formatError(QStringLiteral("timestamp is not an integer"));
        // A value past qint64 reads as unsigned.
        const bool tooLarge = stamp.is_number_unsigned() && stamp.get<quint64>() > quint64(kTimestampLimitMs);
        // The 0 only fills in for a value that must not be read as signed; `tooLarge` still
        // refuses it. For example 9,000,000,000,000,000 is past the limit and is refused, while a
        // negative value is held as signed and meets the lower bound.
        const qint64 ms = tooLarge ? 0 : stamp.get<qint64>();
        if (tooLarge || ms > kTimestampLimitMs || ms < -kTimestampLimitMs)
            formatError(QStringLiteral("timestamp out of range"));
        timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    }
    // The event's own order id wins over the one in the order map. Both are read here because
    // `orderMap` refers into `map`, whose content is moved out below.
    std::optional<QString> orderId = presentText(map, "order_id");
    if (!orderId)
        orderId = presentText(orderMap, "orderId");
    const QString source = presentText(map, "source_device_id").value_or(QString());
    // Checked above to be an object or null: taken out of the map whole.
    std::optional<Json> ownMap;
    // The key exists, as its value is not null, so the lookup adds no member to the map while
    // `payload` still refers into it.
    if (!orderMap.is_null())
        ownMap = std::move(map["order_map"]);
    Json ownPayload = payload.is_null() ? Json() : std::move(map["payload"]);
    return make(*action, source, eventId, std::move(orderId), std::move(ownMap), std::move(ownPayload), timestamp);
}

QStringList PosNetworkEvent::tableNos() const
{
    return textsOf(payload, "tableNos");
}

QStringList PosNetworkEvent::holdTableNos() const
{
    return textsOf(payload, "holdTables");
}

QList<Json> PosNetworkEvent::snapshotOrders() const
{
    QList<Json> out;
    const Json &list = textform::at(payload, "orders");
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

QList<QStringList> PosNetworkEvent::mergeGroups() const
{
    QList<QStringList> out;
    const Json &list = textform::at(payload, "mergeGroups");
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (!entry.is_array())
            continue;
        QStringList group;
        for (const Json &no : entry) {
            if (const std::optional<QString> text = textform::textOf(no))
                group.append(*text);
        }
        // A list that yields no texts is kept as an empty group, so callers must expect one.
        out.append(group);
    }
    return out;
}

QString PosNetworkEvent::ackEventId() const
{
    return textform::text(payload, "ackEventId");
}

QString PosNetworkEvent::refusalReason() const
{
    return textform::text(payload, "refused");
}

// Unlike textsOf(), this takes only entries that are JSON strings. No "kotIds" list at all gives
// none, which differs from a list that is empty.
std::optional<QStringList> PosNetworkEvent::knownKotIds() const
{
    const Json &ids = textform::at(payload, "kotIds");
    if (!ids.is_array())
        return std::nullopt;
    QStringList out;
    for (const Json &id : ids) {
        if (id.is_string())
            out.append(jsonutil::toQString(id.get<std::string>()));
    }
    return out;
}

// Ids come in the order of the list and repeats are kept. Entries that are not objects or have no
// id are passed over.
QStringList PosNetworkEvent::kotIdsOf(const Json &orderMap)
{
    QStringList out;
    const Json &kots = textform::at(orderMap, "kot_list");
    if (!kots.is_array())
        return out;
    for (const Json &kot : kots) {
        if (kot.is_object()) {
            const QString id = textform::text(kot, "kot_id");
            if (!id.isEmpty())
                out.append(id);
        }
    }
    return out;
}

namespace {

std::optional<qint64> versionAt(const Json &payload, std::string_view key)
{
    const Json &value = textform::at(payload, key);
    if (!value.is_number_integer())
        return std::nullopt;
    // A number above the largest qint64 would change its value in the conversion, so it counts as
    // no version: 9223372036854775807 is returned, 9223372036854775808 gives none.
    return value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())
               ? std::nullopt
               : std::optional<qint64>(value.get<qint64>());
}

// `line` is the text of `event` with `before` as its payload: the same text
// with the event's payload now, the order map not written again. Empty when
// the line's end is not as toLine() writes it.
QByteArray withPayload(const QByteArray &line, const PosNetworkEvent &event, const Json &before)
{
    // Must match byte for byte what toLine() writes after the payload, which is why only payload
    // changes can be patched here.
    QByteArray tail = ",\"source_device_id\":" + jsonutil::dumpBytes(jsonutil::str(event.sourceDeviceId))
                      + ",\"timestamp\":" + QByteArray::number(event.timestamp.toMSecsSinceEpoch()) + '}';
    const QByteArray old = before.is_null() ? QByteArray() : ",\"payload\":" + jsonutil::dumpBytes(before);
    // The size is tested before slicing, since sliced() requires its range to lie inside the text.
    // If the old payload is not found right before the tail, the empty result makes wireLine()
    // write the event anew.
    if (!line.endsWith(tail) || line.size() < tail.size() + old.size()
        || QByteArrayView(line).sliced(line.size() - tail.size() - old.size(), old.size()) != old)
        return {};
    // Keeps everything up to the old payload. A line ending in ,"payload":{"baseVersion":3} and
    // the tail is cut before that comma, then gets the new payload, if any, and the same tail.
    QByteArray out = line.left(line.size() - tail.size() - old.size());
    if (!event.payload.is_null())
        out += ",\"payload\":" + jsonutil::dumpBytes(event.payload);
    return out + tail;
}

void setVersionAt(PosNetworkEvent &event, const char *key, std::optional<qint64> version)
{
    Json &payload = event.payload;
    // Equal versions alone are not enough when removing: versionAt() also gives none for a key
    // holding, say, a text, and that key must still be erased.
    if (versionAt(payload, key) == version && (version || !payload.is_object() || !payload.contains(key)))
        return;
    // Taken before the payload changes, because withPayload() looks for the old text in the line.
    // Without a cached line the copy is spared.
    const Json before = event.line.bytes.isEmpty() ? Json() : payload;
    if (version) {
        if (!payload.is_object())
            payload = Json::object();
        payload[key] = *version;
    } else if (payload.is_object()) {
        payload.erase(key);
        // An emptied payload becomes null so that its key leaves the wire: removing the version
        // from {"orderVersion":4} gives an event with no payload, not one with {}.
        if (payload.empty())
            payload = Json();
    }
    // The result may be empty, which drops the cached line rather than leaving one that disagrees
    // with the payload.
    if (!event.line.bytes.isEmpty())
        event.line.bytes = withPayload(event.line.bytes, event, before);
}

}   // namespace

std::optional<qint64> PosNetworkEvent::orderVersion() const
{
    return versionAt(payload, "orderVersion");
}

std::optional<qint64> PosNetworkEvent::baseVersion() const
{
    return versionAt(payload, "baseVersion");
}

void PosNetworkEvent::setOrderVersion(std::optional<qint64> version)
{
    setVersionAt(*this, "orderVersion", version);
}

void PosNetworkEvent::setBaseVersion(std::optional<qint64> version)
{
    setVersionAt(*this, "baseVersion", version);
}

// Entries whose value is not an integer that fits qint64 are left out, so an order missing from
// the result has no known version.
QHash<QString, qint64> PosNetworkEvent::snapshotVersions() const
{
    QHash<QString, qint64> out;
    const Json &map = textform::at(payload, "orderVersions");
    if (!map.is_object())
        return out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (const std::optional<qint64> version = versionAt(map, it.key()))
            out.insert(QString::fromStdString(it.key()), *version);
    }
    return out;
}

}   // namespace netsync
