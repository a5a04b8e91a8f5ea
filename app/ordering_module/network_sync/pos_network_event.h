#pragma once

#include "core/utils/json_utils.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace netsync {

// The kinds of terminal-sync event, in their wire order.
enum class PosEventAction {
    upsertOrder,
    deleteOrder,
    handshake,
    removePeer,
    orderAck,
    tableSummary,
    snapshot,
    mergeTables,
    unmergeTables,
    holdTables,
    releaseTables,
    captainLogin,
    captainLogout,
    connectionRejected,
};

// "upsertOrder" and so on.
QString posEventActionName(PosEventAction action);

namespace PosEventActionX {
// Exact, case-sensitive match of the wire text.
std::optional<PosEventAction> fromKey(const QString &text);
// The order and table actions: relayed by the main device, remembered for
// re-sending and queued for peers out of reach.
bool shouldRelay(PosEventAction action);
// Upserts and deletes: kept for their peer until it acknowledges them, since
// a half-open link can swallow them long after they were written.
bool needsAck(PosEventAction action);
}   // namespace PosEventActionX

// A line that is JSON but not a readable event.
class PosEventFormatError : public std::runtime_error {
public:
    explicit PosEventFormatError(const std::string &message) : std::runtime_error(message) {}
};

// The text of an event on the wire. Not part of what the event says: two
// events are equal whatever their lines.
struct PosEventLine {
    QByteArray bytes;
    bool operator==(const PosEventLine &) const { return true; }
};

// One terminal-sync event: who sent it, what it does, and the order map or
// order id it is about.
struct PosNetworkEvent {
    QString eventId;
    PosEventAction action = PosEventAction::upsertOrder;
    std::optional<jsonutil::Json> orderMap;
    std::optional<QString> orderId;
    // Null when the event has none; the key is then left off the wire.
    jsonutil::Json payload;
    QString sourceDeviceId;
    QDateTime timestamp;
    // The event's line in the form toLine() writes, when one is at hand: the
    // one an order event was read from, or a queued event was stored as. It
    // goes out in place of writing the order map again. The version setters
    // keep it in step; a change to any other member must clear it.
    PosEventLine line;

    // A new event: a fresh id and now unless given.
    static PosNetworkEvent make(PosEventAction action, const QString &sourceDeviceId, const QString &eventId = {},
                                std::optional<QString> orderId = std::nullopt,
                                std::optional<jsonutil::Json> orderMap = std::nullopt, jsonutil::Json payload = {},
                                QDateTime timestamp = {});

    // The order id is the map's "orderId".
    static PosNetworkEvent upsert(const QString &sourceDeviceId, const jsonutil::Json &orderMap);
    static PosNetworkEvent upsert(const QString &sourceDeviceId, jsonutil::Json &&orderMap);
    static PosNetworkEvent remove(const QString &sourceDeviceId, const QString &orderId);
    static PosNetworkEvent snapshot(const QString &sourceDeviceId, const QStringList &heldTables,
                                    const QList<QStringList> &mergeGroups, const QList<jsonutil::Json> &orders,
                                    const QList<jsonutil::Json> &summaries);
    static PosNetworkEvent rejected(const QString &sourceDeviceId, const QString &reason);
    static PosNetworkEvent orderAck(const QString &sourceDeviceId, const PosNetworkEvent &acknowledged);
    // The answer to an order event that the receiver will never take: an
    // acknowledgement, so that the sender stops sending it, with payload
    // "refused" naming why (a device of an earlier version takes it as a
    // plain acknowledgement). `knownKotIds`, payload "kotIds", are the
    // tickets the receiver has had in that order, when it tells them.
    static PosNetworkEvent refusal(const QString &sourceDeviceId, const PosNetworkEvent &refused, const QString &reason,
                                   const std::optional<QStringList> &knownKotIds = {});
    static PosNetworkEvent tableSummary(const QString &sourceDeviceId, const jsonutil::Json &summaryMap);
    static PosNetworkEvent removePeer(const QString &sourceDeviceId);
    static PosNetworkEvent holdTables(const QString &sourceDeviceId, const QStringList &tableNos);
    static PosNetworkEvent releaseTables(const QString &sourceDeviceId, const QStringList &tableNos);
    static PosNetworkEvent unmergeTables(const QString &sourceDeviceId, const QStringList &tableNos);

    jsonutil::Json toJson() const;
    // The compact text of toJson(), written without copying the order map
    // and payload into a map of their own first.
    QByteArray toLine() const;
    // `line` when set, else toLine().
    QByteArray wireLine() const { return line.bytes.isEmpty() ? toLine() : line.bytes; }
    // Whether a read map has the members toLine() writes, in its order, and
    // no others: its text then reads back as the event it makes.
    static bool isWireForm(const jsonutil::Json &map);
    // Throws PosEventFormatError with the reason a line is dropped. From a
    // map of its own the order map and payload are moved, not copied.
    static PosNetworkEvent fromJson(const jsonutil::Json &map);
    static PosNetworkEvent fromJson(jsonutil::Json &&map);

    // Payload "tableNos"; empty when missing or not a list.
    QStringList tableNos() const;
    // Payload "holdTables" likewise.
    QStringList holdTableNos() const;
    // Payload "orders": the order maps among its entries.
    QList<jsonutil::Json> snapshotOrders() const;
    // Payload "mergeGroups": the lists among its entries, as texts.
    QList<QStringList> mergeGroups() const;
    // Payload "ackEventId" of an acknowledgement.
    QString ackEventId() const;
    // Payload "refused" of an acknowledgement; empty when it was taken.
    QString refusalReason() const;
    // Payload "kotIds" of a refusal; none when it tells none.
    std::optional<QStringList> knownKotIds() const;
    // The ticket ids of an order map ("kot_list" entries' "kot_id").
    static QStringList kotIdsOf(const jsonutil::Json &orderMap);
    // Of an order event: payload "orderVersion", the order's version after
    // this change, and "baseVersion", the one it was made on. None when
    // missing (a device of an earlier version sent it); setting none removes
    // the key.
    std::optional<qint64> orderVersion() const;
    std::optional<qint64> baseVersion() const;
    void setOrderVersion(std::optional<qint64> version);
    void setBaseVersion(std::optional<qint64> version);
    // Payload "orderVersions" of a snapshot: order id to version.
    QHash<QString, qint64> snapshotVersions() const;

    bool operator==(const PosNetworkEvent &other) const = default;
};

}   // namespace netsync
