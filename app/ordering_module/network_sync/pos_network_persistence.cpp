// The engine's stored state: the peers it has accepted, which decide who
// gets a queue at all, and the outbound queue, one record per event and
// target address. Order events stay queued until their peer acknowledges
// them; the other events leave once written.
#include "ordering_module/network_sync/pos_network_provider.h"

#include "core/local_db/local_store.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace netsync {

using socketdb::PersistentNetworkEvent;
using socketdb::PersistentPeer;

namespace {

// The key travels with the record because deletion goes by key, and because it settles the sending
// order between records of equal time.
struct QueuedRecord {
    localdb::BoxKey key;
    PersistentNetworkEvent record;
};

// Reads the whole box on every call, whatever the address, and returns the matches in the order of
// the box's keys, not by time.
QList<QueuedRecord> recordsFor(const localdb::TypedBox<PersistentNetworkEvent> &box, const QString &address)
{
    QList<QueuedRecord> out;
    for (const localdb::BoxKey &key : box.keys()) {
        std::optional<PersistentNetworkEvent> record = box.get(key);
        if (record && record->targetIp == address)
            out.append(QueuedRecord{key, std::move(*record)});
    }
    return out;
}

// Throws what the reading of a stored event throws.
PosNetworkEvent decodeQueued(const PersistentNetworkEvent &record)
{
    QString error;
    // A parse failure and a value that is not an object are both thrown as PosEventFormatError, so
    // callers handle unreadable text and an invalid event in one catch.
    const std::optional<jsonutil::Json> map = jsonutil::parse(record.eventJson, &error);
    if (!map)
        throw PosEventFormatError(error.toStdString());
    if (!map->is_object())
        throw PosEventFormatError("not an object");
    return PosNetworkEvent::fromJson(*map);
}

} // namespace

// Until openBoxes() has set the flag the wrapper is built on a null box, which is what the `!box`
// tests in the methods below look for.
localdb::TypedBox<PersistentPeer> PosNetworkProvider::peerBox() const
{
    const QString name = QString::fromLatin1(socketdb::kPeerBox);
    return localdb::TypedBox<PersistentPeer>(m_store, name, m_peerBoxOpen ? m_store->box(name) : nullptr);
}

localdb::TypedBox<PersistentNetworkEvent> PosNetworkProvider::queueBox() const
{
    const QString name = QString::fromLatin1(socketdb::kQueueBox);
    return localdb::TypedBox<PersistentNetworkEvent>(m_store, name, m_queueBoxOpen ? m_store->box(name) : nullptr);
}

void PosNetworkProvider::openBoxes()
{
    // The peer box comes first, and a failure ends the loop, so the queue box is not tried without
    // it. The flag is chosen by comparing pointers, so the list must hold the constants themselves
    // and not copies of their text.
    for (const char *name : {socketdb::kPeerBox, socketdb::kQueueBox}) {
        const localdb::Result<localdb::Box *> opened = m_store->openBox(QString::fromLatin1(name));
        if (!opened) {
            log(QStringLiteral("Cannot open box ") + QString::fromLatin1(name) + QStringLiteral(": ") + opened.error());
            return;
        }
        (name == socketdb::kPeerBox ? m_peerBoxOpen : m_queueBoxOpen) = true;
    }
}

// Counts records, not events: one event waiting for three peers counts as three, and those sent
// but not yet acknowledged are included.
int PosNetworkProvider::pendingEventCount() const
{
    return int(queueBox().size());
}

void PosNetworkProvider::hydratePeersFromBox()
{
    for (const PersistentPeer &peer : peerBox().values()) {
        // A row already there is left as it is, so a peer's live status is not overwritten with
        // "Not connected".
        if (std::any_of(m_rows.begin(), m_rows.end(), [&](const PeerInfo &row) { return row.ip == peer.ip; }))
            continue;
        m_rows.append(PeerInfo{peer.ip, PeerStatus::failed, QStringLiteral("Not connected"), peer.deviceType,
                               peer.deviceName, std::nullopt, QString()});
    }
}

// Leaves out disabled peers and repeats. queueEvents() stores nothing for an address that is not
// in this list.
QStringList PosNetworkProvider::persistedIps() const
{
    QStringList out;
    for (const PersistentPeer &peer : peerBox().values()) {
        if (peer.isEnabled && !out.contains(peer.ip))
            out.append(peer.ip);
    }
    return out;
}

void PosNetworkProvider::persistHandshake(const QString &address, const QString &deviceType, const QString &deviceName)
{
    localdb::TypedBox<PersistentPeer> box = peerBox();
    if (!box)
        return;
    localdb::Status written;
    const QList<PersistentPeer> stored = box.values();
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const PersistentPeer &peer) {
        return peer.ip == address;
    });
    if (found == stored.end()) {
        PersistentPeer peer;
        peer.ip = address;
        peer.deviceType = deviceType;
        peer.deviceName = deviceName;
        written = box.add(peer).status();
    } else {
        // Changing a copy of the stored record keeps the fields not set here. A handshake also
        // enables a peer that had been disabled.
        PersistentPeer peer = *found;
        peer.deviceType = deviceType;
        peer.deviceName = deviceName;
        peer.isEnabled = true;
        written = peer.save();
    }
    if (!written)
        log(QStringLiteral("Peer write failed for ") + address + QStringLiteral(": ") + written.error());
    emit changed();
}

// Removes the first record with this address and stops. The peer's row and its queued events are
// not touched here.
void PosNetworkProvider::forgetPeer(const QString &address)
{
    for (const PersistentPeer &peer : peerBox().values()) {
        if (peer.ip == address) {
            peer.deleteFromBox();
            return;
        }
    }
}

void PosNetworkProvider::queueEvents(const QString &address, const QList<PosNetworkEvent> &events)
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box || events.isEmpty() || !persistedIps().contains(address))
        return;
    // Holds the ids already stored for this address and grows as events are taken, so it catches
    // repeats within the call too: with A stored, the events A, B, B leave just one B to add.
    QSet<QString> ids;
    for (const QueuedRecord &queued : recordsFor(box, address))
        ids.insert(queued.record.eventId);
    QList<PosNetworkEvent> kept;
    for (const PosNetworkEvent &event : events) {
        if (!ids.contains(event.eventId)) {
            ids.insert(event.eventId);
            kept.append(event);
        }
    }
    if (kept.isEmpty())
        return;
    // One time for the whole batch, so its records tie in the flush's sort and go out by box key.
    const QDateTime createdAt = QDateTime::currentDateTime();
    for (const PosNetworkEvent &event : std::as_const(kept)) {
        PersistentNetworkEvent record;
        record.eventId = event.eventId;
        record.targetIp = address;
        record.eventJson = jsonutil::dump(event.toJson());
        record.createdAt = createdAt;
        // A failed write is logged and the loop goes on, so the other events of the batch are
        // still stored.
        const localdb::Result<quint32> added = box.add(record);
        if (!added)
            log(QStringLiteral("Queue write failed for ") + address + QStringLiteral(": ") + added.error());
    }
    emit changed();
    // The events are stored first and sent from the queue, so one that cannot be sent now stays
    // for a later flush.
    if (m_handshakes.contains(address))
        flushPendingForPeer(address);
}

// Sends what is queued for a peer that has completed its handshake, oldest first. Records already
// in flight are passed over, so calling this again before an acknowledgement arrives does not send
// them twice.
void PosNetworkProvider::flushPendingForPeer(const QString &address)
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box || box.isEmpty() || !m_handshakes.contains(address))
        return;
    QList<QueuedRecord> records = recordsFor(box, address);
    const QSet<QString> flying = m_inFlight.value(address);
    records.removeIf([&](const QueuedRecord &queued) { return flying.contains(queued.record.eventId); });
    if (records.isEmpty())
        return;
    std::stable_sort(records.begin(), records.end(), [](const QueuedRecord &a, const QueuedRecord &b) {
        if (a.record.createdAt != b.record.createdAt)
            return a.record.createdAt < b.record.createdAt;
        return a.key < b.key;
    });
    log(QStringLiteral("Flushing ") + QString::number(records.size()) + QStringLiteral(" pending events to ")
        + address + QStringLiteral("..."));
    QList<localdb::BoxKey> done;
    for (const QueuedRecord &queued : std::as_const(records)) {
        PosNetworkEvent event;
        // An unreadable record would fail the same way each time, so it is marked for deletion and
        // the records after it still get their turn.
        try {
            event = decodeQueued(queued.record);
        } catch (const std::exception &failure) {
            log(QStringLiteral("Dropping unreadable queued event for ") + address + QStringLiteral(": ")
                + QString::fromStdString(failure.what()));
            done.append(queued.key);
            continue;
        }
        // Stops at the first event that cannot be sent, so later ones do not overtake it. That
        // event and the rest stay queued, while the keys gathered so far are still deleted below.
        if (!m_service->sendTo(address, event))
            break;
        // An order event stays in the box and is only marked as in flight; if that mark is lost,
        // the next flush sends it again. Other events are finished once sent.
        if (PosEventActionX::needsAck(event.action))
            m_inFlight[address].insert(event.eventId);
        else
            done.append(queued.key);
    }
    deleteQueued(done, address);
}

void PosNetworkProvider::deleteQueued(const QList<localdb::BoxKey> &keys, const QString &address)
{
    if (keys.isEmpty())
        return;
    const localdb::Status removed = queueBox().removeAll(keys);
    emit changed();
    if (!removed)
        log(QStringLiteral("Queue delete failed for ") + address + QStringLiteral(": ") + removed.error());
}

// Ends the wait for an acknowledged event: the in-flight mark goes first, then every stored copy
// for this address. An id that matches no record deletes nothing.
void PosNetworkProvider::dropConfirmed(const QString &address, const QString &eventId)
{
    if (const auto flight = m_inFlight.find(address); flight != m_inFlight.end())
        flight->remove(eventId);
    QList<localdb::BoxKey> confirmed;
    for (const QueuedRecord &queued : recordsFor(queueBox(), address)) {
        if (queued.record.eventId == eventId)
            confirmed.append(queued.key);
    }
    deleteQueued(confirmed, address);
}

// Includes events in flight, since they are not yet acknowledged. They come in box order, without
// the sort by time that a flush does.
QList<PosNetworkEvent> PosNetworkProvider::queuedOrderEventsFor(const QString &address) const
{
    QList<PosNetworkEvent> out;
    for (const QueuedRecord &queued : recordsFor(queueBox(), address)) {
        try {
            PosNetworkEvent event = decodeQueued(queued.record);
            if (PosEventActionX::needsAck(event.action))
                out.append(std::move(event));
        } catch (const std::exception &) {
            // Dropped with its log line at the next flush.
        }
    }
    return out;
}

// Points all stored state at one address: every queued event is moved to it, the peer box is
// reduced to it, and it becomes the single row, with the main role.
void PosNetworkProvider::retargetPersistenceTo(const QString &address)
{
    // The marks belong to the old addresses. Clearing them lets the moved order events be sent to
    // the new one.
    m_inFlight.clear();
    localdb::TypedBox<PersistentNetworkEvent> queue = queueBox();
    if (queue) {
        QSet<QString> ids;
        for (const QueuedRecord &queued : recordsFor(queue, address))
            ids.insert(queued.record.eventId);
        QList<localdb::BoxKey> duplicates;
        for (const localdb::BoxKey &key : queue.keys()) {
            std::optional<PersistentNetworkEvent> record = queue.get(key);
            if (!record || record->targetIp == address)
                continue;
            // The same event may be queued for several old addresses. With A stored for two of
            // them, the first record is moved and the second deleted, so the new target gets A
            // once.
            if (ids.contains(record->eventId)) {
                duplicates.append(key);
                continue;
            }
            ids.insert(record->eventId);
            record->targetIp = address;
            const localdb::Status moved = queue.put(key, *record);
            if (!moved)
                log(QStringLiteral("Queue write failed for ") + address + QStringLiteral(": ") + moved.error());
        }
        if (!duplicates.isEmpty())
            queue.removeAll(duplicates);
    }
    localdb::TypedBox<PersistentPeer> peers = peerBox();
    if (peers) {
        peers.clear();
        PersistentPeer peer;
        peer.ip = address;
        peer.deviceType = QStringLiteral("Unknown");
        peers.add(peer);
    }
    m_rows = {PeerInfo{address, PeerStatus::failed, QStringLiteral("Not connected"), QStringLiteral("Unknown"),
                       QString(), LanRole::main, QString()}};
}

// On a device that is not the main one, a reconnect is tried first, since a flush does nothing for
// an address without a handshake.
QCoro::Task<> PosNetworkProvider::processPendingEvents()
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box || box.isEmpty())
        co_return;
    log(QStringLiteral("Processing ") + QString::number(box.size()) + QStringLiteral(" pending events..."));
    if (m_role != LanRole::main) {
        // The provider may be destroyed while the coroutine is suspended. After the wait no member
        // may be used until this pointer has been checked.
        QPointer<PosNetworkProvider> self(this);
        co_await tickReconnect();
        if (!self)
            co_return;
    }
    // The box is read again because the queue may have changed during the wait. The targets are
    // gathered before any flush, as flushing deletes records.
    QStringList targets;
    for (const PersistentNetworkEvent &record : queueBox().values()) {
        if (!targets.contains(record.targetIp))
            targets.append(record.targetIp);
    }
    for (const QString &target : std::as_const(targets))
        flushPendingForPeer(target);
}

// Discards the queue of every peer, including order events still waiting for an acknowledgement;
// these are not sent again from here.
void PosNetworkProvider::clearPendingSync()
{
    localdb::TypedBox<PersistentNetworkEvent> box = queueBox();
    if (!box)
        return;
    const localdb::Status cleared = box.clear();
    if (!cleared)
        log(QStringLiteral("Queue delete failed: ") + cleared.error());
    // Done even when clearing the box failed, so records left behind count as unsent and go out
    // with a later flush.
    m_inFlight.clear();
    log(QStringLiteral("Cleared all pending sync events manually."));
    emit changed();
}

} // namespace netsync
