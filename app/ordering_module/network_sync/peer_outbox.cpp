/*
 * Stores outbound events in a box and mirrors them in memory as one ordered queue per target
 * address. queueEvents writes and indexes a record and may hold it until the store reports it
 * synced; release then lifts the hold and flush sends what is free, in order. A sent order event
 * is marked in m_inFlight and keeps its record until dropConfirmed, while other events are deleted
 * once sent. open has to succeed first, since the boxes are reached only after they were opened.
 * The index is tied to the box by m_indexedCount, and a different box size makes checkIndex
 * rebuild it.
 */
#include "ordering_module/network_sync/peer_outbox.h"

#include "core/utils/app_clock.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include "core/local_db/local_store.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace netsync {

using socketdb::PersistentNetworkEvent;
using socketdb::PersistentPeer;

namespace {

// Throws what the reading of a stored event throws.
PosNetworkEvent decodeQueued(const PersistentNetworkEvent &record)
{
    QString error;
    std::optional<jsonutil::Json> map = jsonutil::parse(record.eventJson, &error);
    if (!map)
        throw PosEventFormatError(error.toStdString());
    if (!map->is_object())
        throw PosEventFormatError("not an object");
    // Asked before fromJson, which is handed the map by move and may leave nothing to inspect.
    const bool wireForm = PosNetworkEvent::isWireForm(*map);
    PosNetworkEvent event = PosNetworkEvent::fromJson(std::move(*map));
    // Sent as it is stored, unless its versions change.
    if (wireForm)
        event.line.bytes = record.eventJson.toUtf8();
    return event;
}

// The order an order event is about; empty for the other events.
QString orderOf(const PosNetworkEvent &event)
{
    // The empty result keeps an event out of byOrder, so events that need no acknowledgement never
    // replace one another.
    return PosEventActionX::needsAck(event.action) ? event.orderId.value_or(QString()) : QString();
}

// Whether `a` is a later state of its order than `b`: by the versions the
// main device gave them, else by when they were made.
bool supersedes(const PosNetworkEvent &a, const PosNetworkEvent &b)
{
    // Version 5 beats version 3 whatever the timestamps say. With equal versions, or one missing,
    // the timestamps decide, and a tie goes to `a`, the event that came in later at both call
    // sites.
    const std::optional<qint64> va = a.orderVersion(), vb = b.orderVersion();
    if (va && vb && *va != *vb)
        return *va > *vb;
    return a.timestamp >= b.timestamp;
}

}   // namespace

// The service and the store are kept by reference and must outlive this object. No box is touched
// before open.
PeerOutbox::PeerOutbox(PosNetworkService &service, localdb::LocalStore &store, IsAccepted isAccepted, Log log,
                       QObject *parent)
    : QObject(parent), m_service(service), m_store(store), m_isAccepted(std::move(isAccepted)), m_log(std::move(log))
{
}

localdb::TypedBox<PersistentPeer> PeerOutbox::peerBox() const
{
    // Asked at every broadcast and queue write: the name is made once.
    static const QString name = QString::fromLatin1(socketdb::kPeerBox);
    // Until open has succeeded for this box the wrapper gets a null box, which callers test before
    // they write.
    return localdb::TypedBox<PersistentPeer>(&m_store, name, m_peerBoxOpen ? m_store.box(name) : nullptr);
}

localdb::TypedBox<PersistentNetworkEvent> PeerOutbox::queueBox() const
{
    static const QString name = QString::fromLatin1(socketdb::kQueueBox);
    return localdb::TypedBox<PersistentNetworkEvent>(&m_store, name, m_queueBoxOpen ? m_store.box(name) : nullptr);
}

bool PeerOutbox::open()
{
    // A queued order is on the disk before the order is taken as sent: a
    // power cut must not lose it.
    m_store.setBoxDurability(QString::fromLatin1(socketdb::kQueueBox), localdb::Durability::Full);
    for (const char *name : {socketdb::kPeerBox, socketdb::kQueueBox}) {
        const localdb::Result<localdb::Box *> opened = m_store.openBox(QString::fromLatin1(name));
        if (!opened) {
            m_log(QStringLiteral("Cannot open box ") + QString::fromLatin1(name) + QStringLiteral(": ")
                  + opened.error());
            return false;
        }
        (name == socketdb::kPeerBox ? m_peerBoxOpen : m_queueBoxOpen) = true;
    }
    // Runs after both boxes are open because it reads the queue box.
    indexQueue();
    return true;
}

// Rebuilds the whole index from the box, so every pointer or reference into m_queues is invalid
// afterwards.
void PeerOutbox::indexQueue()
{
    m_queues.clear();
    m_indexedCount = 0;
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box)
        return;
    // Stores of earlier versions kept every change of an order: the latest
    // one stands for them all.
    QList<localdb::BoxKey> superseded;
    for (const localdb::BoxKey &key : box.keys()) {
        std::optional<PersistentNetworkEvent> record = box.get(key);
        if (!record)
            continue;
        QueuedEntry entry;
        entry.key = key;
        entry.eventId = record->eventId;
        entry.createdMs = record->createdAt.toMSecsSinceEpoch();
        // A record that cannot be read stays in the index, to be dropped with
        // a log line when its turn comes; the others still leave.
        try {
            entry.event = decodeQueued(*record);
        } catch (const std::exception &failure) {
            entry.unreadable = QString::fromStdString(failure.what());
        }
        TargetQueue &queue = m_queues[record->targetIp];
        const QString orderId = entry.event ? orderOf(*entry.event) : QString();
        if (!orderId.isEmpty()) {
            if (const auto older = queue.byOrder.constFind(orderId); older != queue.byOrder.cend()) {
                QueuedEntry &kept = queue.entries.at(*older);
                // The record read now wins a tie, as supersedes accepts equal timestamps.
                const bool newer = supersedes(*entry.event, *kept.event);
                PosNetworkEvent &stale = newer ? *kept.event : *entry.event;
                PosNetworkEvent &fresh = newer ? *entry.event : *kept.event;
                // The surviving event stands for both changes, so it starts from the lower base:
                // with bases 4 and 6 it carries 4.
                fresh.setBaseVersion(std::min(stale.baseVersion(), fresh.baseVersion()));
                if (!newer) {
                    superseded.append(key);
                    continue;
                }
                // The key is noted before unindex destroys the entry that `kept` refers to.
                superseded.append(kept.key);
                unindex(record->targetIp, *older);
            }
        }
        indexEntry(record->targetIp, std::move(entry));
    }
    // If this removal fails, the records stay in the box and the next rebuild collapses them
    // again.
    if (!superseded.isEmpty()) {
        const localdb::Status removed = box.removeAll(superseded);
        if (!removed)
            m_log(QStringLiteral("Queue delete failed: ") + removed.error());
    }
    // Taken from the box, not from the entries: records skipped above count too, or checkIndex
    // would rebuild at every call.
    m_indexedCount = box.size();
}

void PeerOutbox::indexEntry(const QString &address, QueuedEntry entry)
{
    TargetQueue &queue = m_queues[address];
    // Events queued in one call share their creation time, so the key breaks the tie: (1000, 7)
    // leaves before (1000, 8).
    const QueueSlot slot{entry.createdMs, entry.key.integer()};
    queue.byEvent.insert(entry.eventId, slot);
    if (entry.event) {
        const QString orderId = orderOf(*entry.event);
        if (!orderId.isEmpty())
            queue.byOrder.insert(orderId, slot);
    }
    queue.entries.insert_or_assign(slot, std::move(entry));
}

void PeerOutbox::unindex(const QString &address, const QueueSlot &slot)
{
    const auto queue = m_queues.find(address);
    if (queue == m_queues.end())
        return;
    const auto found = queue->entries.find(slot);
    if (found == queue->entries.end())
        return;
    const QueuedEntry &entry = found->second;
    // The lookups are cleared only while they still point at this slot. When an order's earlier
    // event is confirmed, byOrder may already lead to its successor and must keep doing so.
    if (queue->byEvent.value(entry.eventId) == slot)
        queue->byEvent.remove(entry.eventId);
    if (entry.event) {
        const QString orderId = orderOf(*entry.event);
        if (!orderId.isEmpty() && queue->byOrder.value(orderId) == slot)
            queue->byOrder.remove(orderId);
    }
    queue->entries.erase(found);
    // An emptied queue is removed altogether, so a TargetQueue reference held across this call may
    // dangle.
    if (queue->entries.empty())
        m_queues.erase(queue);
}

// Code that adds or removes queue records must bring m_indexedCount up to date or call indexQueue.
// Otherwise the next check rebuilds the index and invalidates pointers to its entries.
void PeerOutbox::checkIndex()
{
    if (queueBox().size() != m_indexedCount)
        indexQueue();
}

int PeerOutbox::pendingEventCount() const
{
    // Counts held, unreadable and in-flight records as well, since all of them are still in the
    // box.
    return int(queueBox().size());
}

QList<PeerInfo> PeerOutbox::storedPeerRows() const
{
    QList<PeerInfo> rows;
    // Disabled peers are listed here too, unlike in persistedIps.
    for (const PersistentPeer &peer : peerBox().values()) {
        rows.append(PeerInfo{peer.ip, PeerStatus::failed, QStringLiteral("Not connected"), peer.deviceType,
                             peer.deviceName, std::nullopt, QString()});
    }
    return rows;
}

QStringList PeerOutbox::persistedIps() const
{
    const localdb::TypedBox<PersistentPeer> box = peerBox();
    // Read again only when the box changed: every broadcast asks.
    if (m_peerCacheValid && box.size() == m_peerCacheSize)
        return m_peerCache;
    m_peerCache.clear();
    for (const PersistentPeer &peer : box.values()) {
        // An address stored twice is listed once, at its first place.
        if (peer.isEnabled && !m_peerCache.contains(peer.ip))
            m_peerCache.append(peer.ip);
    }
    m_peerCacheSize = box.size();
    m_peerCacheValid = true;
    return m_peerCache;
}

void PeerOutbox::persistHandshake(const QString &address, const QString &deviceType, const QString &deviceName)
{
    localdb::TypedBox<PersistentPeer> box = peerBox();
    if (!box)
        return;
    // Updating a stored peer leaves the box size unchanged, so the size test in persistedIps would
    // miss it.
    m_peerCacheValid = false;
    localdb::Status written;
    const QList<PersistentPeer> stored = box.values();
    const auto found =
        std::find_if(stored.begin(), stored.end(), [&](const PersistentPeer &peer) { return peer.ip == address; });
    if (found == stored.end()) {
        PersistentPeer peer;
        peer.ip = address;
        peer.deviceType = deviceType;
        peer.deviceName = deviceName;
        written = box.add(peer).status();
    } else {
        PersistentPeer peer = *found;
        peer.deviceType = deviceType;
        peer.deviceName = deviceName;
        // A new handshake enables a disabled peer again, which lets queueEvents queue for it.
        peer.isEnabled = true;
        written = peer.save();
    }
    if (!written)
        m_log(QStringLiteral("Peer write failed for ") + address + QStringLiteral(": ") + written.error());
    emit changed();
}

// Removes the first record with this address and leaves its queued events alone; those go through
// dropQueueOf.
void PeerOutbox::forgetPeer(const QString &address)
{
    m_peerCacheValid = false;
    for (const PersistentPeer &peer : peerBox().values()) {
        if (peer.ip == address) {
            peer.deleteFromBox();
            return;
        }
    }
}

void PeerOutbox::dropQueueOf(const QString &address)
{
    checkIndex();
    const auto queue = m_queues.constFind(address);
    if (queue == m_queues.cend())
        return;
    // The keys are copied out first because deleteQueued erases the entries walked here.
    QList<localdb::BoxKey> keys;
    for (const auto &[slot, entry] : queue->entries)
        keys.append(entry.key);
    m_inFlight.remove(address);
    deleteQueued(keys, address);
}

void PeerOutbox::queueEvents(const QString &address, QList<PosNetworkEvent> events, bool relayed)
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    // Only an enabled stored peer gets a queue; events for any other address are not kept.
    if (!box || events.isEmpty() || !persistedIps().contains(address))
        return;
    checkIndex();
    // A copy taken once: the events added below are not on the wire yet, so it stays right for the
    // whole loop.
    const QSet<QString> flying = m_inFlight.value(address);
    const QDateTime createdAt = appclock::now();
    bool added = false;
    QStringList held;
    // One sync, off this thread, for the records written here.
    const localdb::LocalStore::DeferredSyncs deferred(m_store);
    for (PosNetworkEvent &event : events) {
        TargetQueue &queue = m_queues[address];
        // An order event keeps its record after it is sent, so one handed back is usually found
        // here and gets no second record.
        if (queue.byEvent.contains(event.eventId))
            continue;
        const QString orderId = orderOf(event);
        // Holds a copy of the slot, as the replacement happens only after the new record is
        // written.
        std::optional<QueueSlot> replaced;
        if (const auto older = queue.byOrder.constFind(orderId); !orderId.isEmpty() && older != queue.byOrder.cend()) {
            // byOrder leads only to readable entries, so kept.event can be dereferenced.
            const QueuedEntry &kept = queue.entries.at(*older);
            // One on the wire is answered on its own; the new one follows it.
            if (!flying.contains(kept.eventId)) {
                // An event handed back from a lost link may be older than the queued one.
                if (!supersedes(event, *kept.event))
                    continue;
                // Has to come before wireLine below, so that the stored text already carries the
                // lower base.
                event.setBaseVersion(std::min(event.baseVersion(), kept.event->baseVersion()));
                replaced = *older;
            }
        }
        PersistentNetworkEvent record;
        record.eventId = event.eventId;
        record.targetIp = address;
        // Written once: the queue sends the stored text.
        event.line.bytes = event.wireLine();
        record.eventJson = QString::fromUtf8(event.line.bytes);
        record.createdAt = createdAt;
        // The new record is written before the old one is removed. If the write fails, the older
        // event stays queued; if the process stops in between, both records remain and indexQueue
        // keeps the later.
        const localdb::Result<quint32> written = box.add(record);
        if (!written) {
            m_log(QStringLiteral("Queue write failed for ") + address + QStringLiteral(": ") + written.error());
            continue;
        }
        added = true;
        if (replaced) {
            // Copied before unindex frees the entry. unindex may also remove the whole target
            // queue, so `queue` is not used after it and indexEntry looks it up again.
            const localdb::BoxKey oldKey = queue.entries.at(*replaced).key;
            unindex(address, *replaced);
            if (const localdb::Status removed = box.remove(oldKey); !removed)
                m_log(QStringLiteral("Queue delete failed for ") + address + QStringLiteral(": ") + removed.error());
        }
        QueuedEntry entry;
        entry.key = localdb::BoxKey(written.value());
        entry.eventId = event.eventId;
        entry.createdMs = createdAt.toMSecsSinceEpoch();
        entry.held = !relayed;
        // Only the ids are collected for the callback, because an entry may be replaced or dropped
        // before the sync ends.
        if (entry.held)
            held.append(entry.eventId);
        entry.event = std::move(event);
        indexEntry(address, std::move(entry));
    }
    // Matches the count to the records just written, or the flush below would rebuild the index
    // and lose the held marks.
    m_indexedCount = box.size();
    if (!added)
        return;
    // The guarded pointer turns null if the outbox is destroyed before the callback runs.
    m_store.whenOnDisk([self = QPointer<PeerOutbox>(this), address, held](bool synced) {
        if (!self)
            return;
        if (!synced)
            self->m_log(QStringLiteral("Queue sync failed for ") + address
                        + QStringLiteral(": the events are sent, but a power cut may lose them"));
        // The hold ends after a failed sync too. Otherwise flush would stop at these entries and
        // the rest of the queue would wait behind them.
        self->release(address, held);
    });
    emit changed();
    // Relayed events can leave at once, provided no held entry stands before them.
    if (m_isAccepted(address))
        flush(address);
}

bool PeerOutbox::holdsEvents(const QString &address) const
{
    const auto queue = m_queues.constFind(address);
    return queue != m_queues.cend()
           && std::any_of(queue->entries.begin(), queue->entries.end(),
                          [](const auto &slotAndEntry) { return slotAndEntry.second.held; });
}

// Ids that have left the queue meanwhile are skipped. An event that replaced one of them waits for
// the callback of its own write.
void PeerOutbox::release(const QString &address, const QStringList &eventIds)
{
    if (eventIds.isEmpty())
        return;
    const auto queue = m_queues.find(address);
    if (queue == m_queues.end())
        return;
    for (const QString &eventId : eventIds) {
        if (const auto slot = queue->byEvent.constFind(eventId); slot != queue->byEvent.cend())
            queue->entries.at(*slot).held = false;
    }
    if (m_isAccepted(address))
        flush(address);
}

// Picks the free entries first, sends them in order and deletes the finished ones at the end. It
// does nothing for a peer that is not accepted, so the events stay for a later flush.
void PeerOutbox::flush(const QString &address)
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box || box.isEmpty() || !m_isAccepted(address))
        return;
    checkIndex();
    const auto queue = m_queues.constFind(address);
    if (queue == m_queues.cend())
        return;
    const QSet<QString> flying = m_inFlight.value(address);
    QList<const QueuedEntry *> waiting;
    // With E1 free, E2 held and E3 relayed, only E1 is picked; E3 waits until E2 is released.
    for (const auto &[slot, entry] : queue->entries) {
        // The queue leaves in its order: nothing overtakes a held event.
        if (entry.held)
            break;
        if (!flying.contains(entry.eventId))
            waiting.append(&entry);
    }
    if (waiting.isEmpty())
        return;
    m_log(QStringLiteral("Flushing ") + QString::number(waiting.size()) + QStringLiteral(" pending events to ")
          + address + QStringLiteral("..."));
    // Deletion waits until the loop is over, because `waiting` points into the entries that
    // deleteQueued erases.
    QList<localdb::BoxKey> done;
    for (const QueuedEntry *entry : std::as_const(waiting)) {
        if (!entry->event) {
            m_log(QStringLiteral("Dropping unreadable queued event for ") + address + QStringLiteral(": ")
                  + entry->unreadable);
            done.append(entry->key);
            continue;
        }
        // A failed send ends the round, so no later event overtakes this one; it and the rest stay
        // queued and unmarked.
        if (!m_service.sendTo(address, *entry->event))
            break;
        // An order event keeps its record until dropConfirmed and is only marked, so that another
        // flush on this link does not repeat it. Other events are finished once sent.
        if (PosEventActionX::needsAck(entry->event->action))
            m_inFlight[address].insert(entry->eventId);
        else
            done.append(entry->key);
    }
    deleteQueued(done, address);
}

void PeerOutbox::deleteQueued(const QList<localdb::BoxKey> &keys, const QString &address)
{
    if (keys.isEmpty())
        return;
    if (const auto queue = m_queues.find(address); queue != m_queues.end()) {
        QSet<quint32> gone;
        for (const localdb::BoxKey &key : keys)
            gone.insert(key.integer());
        // The slots are gathered first, since unindex erases from the map being walked and may
        // drop the queue itself.
        QList<QueueSlot> places;
        for (const auto &[slot, entry] : queue->entries) {
            if (gone.contains(entry.key.integer()))
                places.append(slot);
        }
        for (const QueueSlot &slot : std::as_const(places))
            unindex(address, slot);
    }
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    // Declared outside the block so that the result outlives the deferral, which ends before
    // whenOnDisk is called.
    localdb::Status removed;
    {
        // A removal lost to a power cut only sends the event once more.
        const localdb::LocalStore::DeferredSyncs deferred(m_store);
        removed = box.removeAll(keys);
    }
    m_store.whenOnDisk(nullptr);
    // Set before the signal, so a slot that calls back into the outbox does not set off a rebuild.
    m_indexedCount = box.size();
    emit changed();
    if (!removed)
        m_log(QStringLiteral("Queue delete failed for ") + address + QStringLiteral(": ") + removed.error());
}

void PeerOutbox::dropConfirmed(const QString &address, const QString &eventId)
{
    // The mark goes even when the record is already gone, as after a clear or a collapse.
    if (const auto flight = m_inFlight.find(address); flight != m_inFlight.end())
        flight->remove(eventId);
    // The key is copied into the list, so the entry may be freed during the call.
    if (const QueuedEntry *entry = entryOf(address, eventId))
        deleteQueued({entry->key}, address);
}

// The pointer is good only until the entry is erased or the index rebuilt, so use it at once.
const PeerOutbox::QueuedEntry *PeerOutbox::entryOf(const QString &address, const QString &eventId)
{
    checkIndex();
    const auto queue = m_queues.constFind(address);
    if (queue == m_queues.cend())
        return nullptr;
    const auto slot = queue->byEvent.constFind(eventId);
    return slot == queue->byEvent.cend() ? nullptr : &queue->entries.at(*slot);
}

QList<PosNetworkEvent> PeerOutbox::queuedOrderEventsFor(const QString &address)
{
    checkIndex();
    QList<PosNetworkEvent> out;
    const auto queue = m_queues.constFind(address);
    if (queue == m_queues.cend())
        return out;
    for (const auto &[slot, entry] : queue->entries) {
        // Held and in-flight order events are included; unreadable records are not.
        if (entry.event && PosEventActionX::needsAck(entry.event->action))
            out.append(*entry.event);
    }
    return out;
}

void PeerOutbox::retargetTo(const QString &address)
{
    // The marks belong to links with the earlier addresses; without them, everything goes again to
    // the new one.
    m_inFlight.clear();
    localdb::TypedBox<PersistentNetworkEvent> queue = queueBox();
    if (queue) {
        // The ids already queued for the target are collected in a pass of their own, because its
        // record may come after a duplicate. With X at key 1 for an old address and at key 2 for
        // the new one, key 1 is removed and key 2 stays.
        QSet<QString> ids;
        for (const localdb::BoxKey &key : queue.keys()) {
            std::optional<PersistentNetworkEvent> record = queue.get(key);
            if (record && record->targetIp == address)
                ids.insert(record->eventId);
        }
        QList<localdb::BoxKey> duplicates;
        for (const localdb::BoxKey &key : queue.keys()) {
            std::optional<PersistentNetworkEvent> record = queue.get(key);
            if (!record || record->targetIp == address)
                continue;
            if (ids.contains(record->eventId)) {
                duplicates.append(key);
                continue;
            }
            // An event queued for two earlier addresses is thereby moved once, and its second
            // record becomes a duplicate.
            ids.insert(record->eventId);
            record->targetIp = address;
            // Written under the same key with its creation time unchanged, so the event keeps its
            // place in the order.
            const localdb::Status moved = queue.put(key, *record);
            if (!moved)
                m_log(QStringLiteral("Queue write failed for ") + address + QStringLiteral(": ") + moved.error());
        }
        if (!duplicates.isEmpty())
            queue.removeAll(duplicates);
        // Moving records can leave the box size unchanged, so checkIndex would not notice. The
        // rebuild also leaves one event per order where several queues were merged.
        indexQueue();
    }
    localdb::TypedBox<PersistentPeer> peers = peerBox();
    if (peers) {
        // Replacing one stored peer by another keeps the size at 1, so the cache has to be
        // invalidated explicitly.
        m_peerCacheValid = false;
        peers.clear();
        PersistentPeer peer;
        peer.ip = address;
        peer.deviceType = QStringLiteral("Unknown");
        peers.add(peer);
    }
}

void PeerOutbox::flushAll()
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box || box.isEmpty())
        return;
    m_log(QStringLiteral("Processing ") + QString::number(box.size()) + QStringLiteral(" pending events..."));
    checkIndex();
    // A copy of the addresses, because flush can remove an emptied queue from m_queues.
    const QStringList targets = m_queues.keys();
    for (const QString &target : targets)
        flush(target);
}

void PeerOutbox::clear()
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box)
        return;
    const localdb::Status cleared = box.clear();
    if (!cleared)
        m_log(QStringLiteral("Queue delete failed: ") + cleared.error());
    m_inFlight.clear();
    // Reads the box again rather than just emptying the index, so records left by a failed clear
    // stay known.
    indexQueue();
    m_log(QStringLiteral("Cleared all pending sync events manually."));
    emit changed();
}

void PeerOutbox::handBack(const QString &address, const QList<PosNetworkEvent> &events)
{
    // The marks go first: queueEvents then no longer sees these events as on the wire, and a later
    // flush may send them again.
    QSet<QString> &flight = m_inFlight[address];
    for (const PosNetworkEvent &event : events)
        flight.remove(event.eventId);
    // Adds only the events whose records were already deleted. They are held until synced, like
    // new ones.
    queueEvents(address, events);
}

void PeerOutbox::clearInFlight(const QString &address)
{
    // Only the marks go; the records stay queued, and nothing is sent until the next flush.
    m_inFlight.remove(address);
}

void PeerOutbox::clearInFlight()
{
    m_inFlight.clear();
}

std::optional<PosNetworkEvent> PeerOutbox::queued(const QString &address, const QString &eventId)
{
    const QueuedEntry *entry = entryOf(address, eventId);
    // Returns a copy, which stays valid when the entry leaves the queue.
    return entry ? entry->event : std::nullopt;
}

std::optional<jsonutil::Json> PeerOutbox::collapseOrder(const QString &address, const QString &orderId,
                                                        const QString &keptEventId)
{
    checkIndex();
    const auto queue = m_queues.constFind(address);
    if (queue == m_queues.cend())
        return std::nullopt;
    std::optional<jsonutil::Json> latest;
    QList<localdb::BoxKey> others;
    for (const auto &[place, entry] : queue->entries) {
        if (!entry.event || entry.event->orderId != orderId || !PosEventActionX::needsAck(entry.event->action))
            continue;
        // Entries are walked in queue order, so the last match remains. With E1, E2 and E3 queued
        // and E1 kept, the result is the order of E3, while E2 and E3 are deleted.
        latest = entry.event->orderMap;
        if (entry.eventId != keptEventId)
            others.append(entry.key);
    }
    // Runs after the walk, as it erases entries; `latest` is a copy and survives it.
    deleteQueued(others, address);
    return latest;
}

}   // namespace netsync
