/*
 * Counts the changes of each order, so that a change made on an old copy can be told from one made
 * on the latest. A local change is stamped with the version it was made on and the next one; a
 * received change is compared with the version held, and what is accepted or learned is recorded.
 * Records live in a hash and are copied to a box of the local store. open() comes first: until it
 * succeeds records stay in memory only, and it clears that memory when it loads the box.
 */
#include "ordering_module/network_sync/order_versions.h"

#include "core/local_db/local_store.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_event.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace netsync {

OrderVersions::OrderVersions(localdb::LocalStore &store, Log log) : m_store(store), m_log(std::move(log)) {}

void OrderVersions::open()
{
    const QString name = QString::fromLatin1(socketdb::kOrderVersionBox);
    const localdb::Result<localdb::Box *> opened = m_store.openBox(name);
    if (!opened) {
        // m_open stays false, so record() goes on in memory and skips the box.
        m_log(QStringLiteral("Cannot open box ") + name + QStringLiteral(": ") + opened.error());
        return;
    }
    m_open = true;
    m_versions.clear();
    localdb::TypedBox<QString> box = m_store.box<QString>(name);
    // Long settled orders are not changed any more.
    const qint64 oldest = QDateTime::currentMSecsSinceEpoch() - kKeepMs;
    // Keys are gathered here and removed after the loop in one call. Entries that cannot be read
    // as an object go the same way as those past the 30 days.
    QList<localdb::BoxKey> expired;
    for (const localdb::BoxKey &key : box.keys()) {
        const std::optional<jsonutil::Json> map = jsonutil::parse(box.get(key, QString()));
        if (!map || !map->is_object()) {
            expired.append(key);
            continue;
        }
        Version held;
        held.version = map->value("version", qint64(0));
        held.deleted = map->value("deleted", false);
        held.atMs = map->value("at", qint64(0));
        // A record without this list leaves kotIds as none, meaning unknown, which is not the same
        // as an empty list, meaning no tickets so far.
        if (const auto kots = map->find("kots"); kots != map->end() && kots->is_array()) {
            held.kotIds.emplace();
            for (const jsonutil::Json &id : *kots) {
                if (id.is_string())
                    held.kotIds->append(jsonutil::toQString(id.get<std::string>()));
            }
        }
        if (held.atMs < oldest)
            expired.append(key);
        else
            m_versions.insert(key.text(), held);
    }
    if (!expired.isEmpty())
        box.removeAll(expired);
}

// An unknown order gives version 0, not deleted, which callers treat as never changed.
OrderVersions::Version OrderVersions::of(const QString &orderId) const
{
    return m_versions.value(orderId);
}

// Writes the given version as it is, even when it is lower than the one held; a caller that must
// not go back compares first, as learn() does for snapshots.
void OrderVersions::record(const QString &orderId, qint64 version, bool deleted,
                           const std::optional<jsonutil::Json> &orderMap)
{
    if (orderId.isEmpty())
        return;
    const Version before = of(orderId);
    Version held;
    held.version = version;
    held.deleted = deleted;
    held.atMs = QDateTime::currentMSecsSinceEpoch();
    // A ticket deleted or settled here stays known: a change made elsewhere
    // on an older copy must not bring it back. An order made afresh under a
    // gone one's id starts with none.
    const bool afresh = before.deleted && !deleted;
    if (!afresh)
        held.kotIds = before.kotIds;
    // Tickets are merged, not replaced: with a and b held and a new copy holding b and c, the list
    // becomes a, b, c. Without a copy the held list stays as it was.
    if (orderMap) {
        if (!held.kotIds)
            held.kotIds.emplace();
        for (const QString &id : PosNetworkEvent::kotIdsOf(*orderMap)) {
            if (!held.kotIds->contains(id))
                held.kotIds->append(id);
        }
    } else if (afresh) {
        // The new order's tickets were not given, but none are carried over, so the list is known
        // to be empty.
        held.kotIds.emplace();
    }
    m_versions.insert(orderId, held);
    if (!m_open)
        return;
    jsonutil::Json map = jsonutil::Json::object();
    map["version"] = held.version;
    map["deleted"] = held.deleted;
    map["at"] = held.atMs;
    if (held.kotIds) {
        jsonutil::Json kots = jsonutil::Json::array();
        for (const QString &id : *held.kotIds)
            kots.push_back(jsonutil::str(id));
        map["kots"] = std::move(kots);
    }
    const localdb::Status written =
        m_store.box<QString>(QString::fromLatin1(socketdb::kOrderVersionBox)).put(orderId, jsonutil::dump(map));
    // The hash already has the new version, so a failed write loses it only at the next open().
    if (!written)
        m_log(QStringLiteral("Version write failed for ") + orderId + QStringLiteral(": ") + written.error());
}

// With version 4 held, the event gets base 4 and version 5, and 5 is recorded at once, so the next
// local change builds on it. An upsert after a deletion gets base 0 and version 1.
void OrderVersions::stamp(PosNetworkEvent &event)
{
    if (!PosEventActionX::needsAck(event.action) || !event.orderId || event.orderId->isEmpty())
        return;
    const Version held = of(*event.orderId);
    // An order made under the id of one that is gone starts afresh (the
    // counters behind the ids can be set back at a sign-in).
    const qint64 base = held.deleted && event.action == PosEventAction::upsertOrder ? 0 : held.version;
    event.setBaseVersion(base);
    event.setOrderVersion(base + 1);
    record(*event.orderId, base + 1, event.action == PosEventAction::deleteOrder, event.orderMap);
}

// With version 5 held, a change on base 4 is stale, while one on base 5 is taken and numbered 6. A
// stale event is left unchanged. Nothing is recorded here: the caller has to record a taken event.
std::optional<OrderVersions::Version> OrderVersions::staleAgainst(PosNetworkEvent &event) const
{
    const Version held = of(event.orderId.value_or(QString()));
    const std::optional<qint64> base = event.baseVersion();
    // A device of an earlier version sends no versions: its change is taken,
    // unless the order is gone. A change made on no copy at all (base 0) is
    // a new order under a settled one's id.
    const bool stale =
        held.deleted ? !base || *base > 0 || event.action == PosEventAction::deleteOrder : base && *base < held.version;
    if (stale)
        return held;
    // The larger number wins, so versions never step back: an upsert stamped 1 for an order
    // deleted at version 5 becomes 6, and an order unknown here keeps the higher number its sender
    // gave it.
    event.setOrderVersion(std::max(event.orderVersion().value_or(0), held.version + 1));
    return std::nullopt;
}

void OrderVersions::learn(const PosNetworkEvent &event)
{
    if (event.action == PosEventAction::snapshot) {
        const QHash<QString, qint64> versions = event.snapshotVersions();
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            // A snapshot only moves versions forward, so an order deleted here stays deleted
            // unless the snapshot has a higher version for it.
            if (it.value() > of(it.key()).version)
                record(it.key(), it.value(), false);
        }
        return;
    }
    if (!PosEventActionX::needsAck(event.action) || !event.orderId)
        return;
    if (const std::optional<qint64> version = event.orderVersion())
        record(*event.orderId, *version, event.action == PosEventAction::deleteOrder, event.orderMap);
    else if (event.action == PosEventAction::deleteOrder)
        record(*event.orderId, of(*event.orderId).version, true);
}

jsonutil::Json OrderVersions::versionsOf(const QList<jsonutil::Json> &orders) const
{
    jsonutil::Json versions = jsonutil::Json::object();
    for (const jsonutil::Json &order : orders) {
        const QString id = textform::text(order, "orderId");
        // Orders without an id or a recorded version are left out, so a receiver never gets a
        // version of 0.
        if (const Version held = of(id); !id.isEmpty() && held.version > 0)
            versions[id.toStdString()] = held.version;
    }
    return versions;
}

}   // namespace netsync
