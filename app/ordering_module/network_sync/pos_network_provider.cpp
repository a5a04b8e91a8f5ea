#include "ordering_module/network_sync/pos_network_provider.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "ordering_module/network_sync/captain_view.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include <stdexcept>
#include <utility>

namespace netsync {

using namespace std::chrono_literals;

std::chrono::milliseconds PosNetworkProvider::reconnectInterval = 10s;
std::chrono::milliseconds PosNetworkProvider::shopCheckInterval = 1s;

namespace {

PosNetworkProvider *&currentEngine()
{
    static PosNetworkProvider *engine = nullptr;
    return engine;
}

// A connect whose failure nobody waits for.
QCoro::Task<> connectQuietly(QPointer<PosNetworkService> service, QString address)
{
    try {
        co_await service->connectTo(address);
    } catch (const std::exception &) {
    }
}

// All of an event but its order map (and line).
PosNetworkEvent withoutOrderMap(const PosNetworkEvent &event)
{
    return PosNetworkEvent::make(event.action, event.sourceDeviceId, event.eventId, event.orderId, std::nullopt,
                                 event.payload, event.timestamp);
}

}   // namespace

PosNetworkProvider::PosNetworkProvider(PosNetworkService *service, localdb::LocalStore *store, QObject *parent)
    : QObject(parent), m_service(service ? service : &PosNetworkService::instance()),
      m_store(store ? store : &getIt().get<localdb::LocalStore>())
{
    m_service->onEvent = [this](PosNetworkEvent &&event, const QString &address) {
        onEvent(std::move(event), address);
    };
    m_service->onDuplicate = [this](const PosNetworkEvent &event, const QString &address) {
        onDuplicate(event, address);
    };
    m_service->onPeersChanged = [this](const QStringList &connected) { onPeersChanged(connected); };
    m_service->onRequeue = [this](const QString &address, const QList<PosNetworkEvent> &events) {
        // They were written to a connection that is gone: send them again.
        QSet<QString> &flight = m_inFlight[address];
        for (const PosNetworkEvent &event : events)
            flight.remove(event.eventId);
        queueEvents(address, events);
    };
    m_service->onLog = [this](const QString &text) { log(text); };
    // Sign-ins come by many ways; while a link waits for one, the shop is
    // looked at again and again.
    m_shopTimer = new QTimer(this);
    m_shopTimer->setInterval(shopCheckInterval);
    connect(m_shopTimer, &QTimer::timeout, this, &PosNetworkProvider::shopChanged);
    currentEngine() = this;
}

PosNetworkProvider::~PosNetworkProvider()
{
    if (currentEngine() == this)
        currentEngine() = nullptr;
    m_service->onEvent = nullptr;
    m_service->onDuplicate = nullptr;
    m_service->onPeersChanged = nullptr;
    m_service->onRequeue = nullptr;
    m_service->onLog = nullptr;
}

PosNetworkProvider *PosNetworkProvider::current()
{
    return currentEngine();
}

void PosNetworkProvider::log(const QString &text)
{
    m_log.append(QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ")
                 + text);
    while (m_log.size() > kLogLimit)
        m_log.removeFirst();
}

QString PosNetworkProvider::shopId() const
{
    return m_orders ? m_orders->shopId() : QString();
}

bool PosNetworkProvider::canStart()
{
    if (m_orders)
        return true;
    const QString reason = QStringLiteral("Not started: no order store to apply and read the orders");
    qWarning().noquote() << "[PosNetwork] " + reason;
    log(reason);
    emit changed();
    return false;
}

bool PosNetworkProvider::isRunning() const
{
    return m_role == LanRole::main ? m_service->isListening() : m_terminalActive;
}

void PosNetworkProvider::addApplier(PosEventAction action, Applier applier)
{
    m_appliers[action].push_back(std::move(applier));
}

QCoro::Task<> PosNetworkProvider::load()
{
    if (!canStart())
        co_return;
    openBoxes();
    if (!m_peerBoxOpen || !m_queueBoxOpen)
        co_return;
    try {
        const std::optional<LanRole> stored = LanRoleX::fromKey(AppPref::getLanRole().value_or(QString()));
        m_role = stored.value_or(LanRole::main);
        m_hasChosenRole = stored.has_value();
        m_mainDeviceIp = AppPref::getMainDeviceIp();
    } catch (const std::exception &failure) {
        log(QStringLiteral("Failed to load: ") + QString::fromStdString(failure.what()));
        co_return;
    }
    openVersions();
    hydratePeersFromBox();
    m_lastShop = shopId();
    m_ready = true;
    emit changed();
    co_await startServer();
}

QCoro::Task<> PosNetworkProvider::startServer()
{
    if (isRunning() || m_starting || !canStart())
        co_return;
    m_starting = true;
    emit changed();
    QPointer<PosNetworkProvider> self(this);
    try {
        if (m_role == LanRole::main) {
            co_await m_service->startServer();
        } else {
            m_service->loadLocalIp();
            m_terminalActive = true;
            tickReconnect();
            startReconnectTimer();
        }
        if (self)
            hydratePeersFromBox();
    } catch (const std::exception &failure) {
        if (self)
            log(QStringLiteral("Failed to start: ") + QString::fromStdString(failure.what()));
    }
    if (!self)
        co_return;
    m_starting = false;
    emit changed();
}

QCoro::Task<> PosNetworkProvider::stopServer()
{
    stopReconnectTimer();
    m_terminalActive = false;
    QPointer<PosNetworkProvider> self(this);
    co_await m_service->stopServer();
    if (!self)
        co_return;
    m_handshakes.clear();
    for (PeerInfo &row : m_rows) {
        if (row.status != PeerStatus::failed)
            row = row.copyWith(PeerStatus::failed, QStringLiteral("Server stopped"));
    }
    m_knownConnected.clear();
    m_inFlight.clear();
    m_waitingForShop.clear();
    emit changed();
}

QCoro::Task<> PosNetworkProvider::useAsMainDevice()
{
    const QString former = m_mainDeviceIp;
    co_await stopServer();
    m_role = LanRole::main;
    m_hasChosenRole = true;
    m_rejectionReason.reset();
    m_duplicateMainIp.reset();
    co_await AppPref::setLanRole(LanRoleX::key(LanRole::main));
    co_await startServer();
    // A former main device that still runs answers with a duplicateMain
    // rejection, so both devices show the conflict.
    if (!former.isEmpty()) {
        m_probeIp = former;
        connectQuietly(QPointer<PosNetworkService>(m_service), former);
    }
}

QCoro::Task<> PosNetworkProvider::connectToMainDevice(QString address)
{
    address = address.trimmed();
    if (address.isEmpty())
        co_return;
    co_await stopServer();
    m_role = LanRole::posTerminal;
    m_hasChosenRole = true;
    m_mainDeviceIp = address;
    m_rejectionReason.reset();
    m_duplicateMainIp.reset();
    co_await AppPref::setLanRole(LanRoleX::key(LanRole::posTerminal));
    co_await AppPref::setMainDeviceIp(address);
    retargetPersistenceTo(address);
    co_await startServer();
}

void PosNetworkProvider::startReconnectTimer()
{
    stopReconnectTimer();
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(reconnectInterval);
    connect(m_reconnectTimer, &QTimer::timeout, this, [this] { tickReconnect(); });
    m_reconnectTimer->start();
}

void PosNetworkProvider::stopReconnectTimer()
{
    if (!m_reconnectTimer)
        return;
    m_reconnectTimer->stop();
    m_reconnectTimer->deleteLater();
    m_reconnectTimer = nullptr;
}

bool PosNetworkProvider::isCutOff() const
{
    // A refusal for want of a shop ends with a sign-in; the others need the
    // user (a role chosen again, or "Sync now").
    return m_rejectionReason && *m_rejectionReason != QLatin1String("noShop");
}

QCoro::Task<> PosNetworkProvider::retryMainDevice()
{
    const QString target = m_mainDeviceIp;
    if (m_role == LanRole::main || target.isEmpty())
        co_return;
    if (!m_terminalActive) {
        co_await startServer();
        co_return;
    }
    // A link kept open after a refusal is asked again.
    if (m_service->connectedIps().contains(target) && !m_handshakes.contains(target)) {
        sendOwnHandshake(target);
        co_return;
    }
    co_await tickReconnect();
}

void PosNetworkProvider::shopChanged()
{
    if (m_waitingForShop.isEmpty() && m_rejectionReason != QStringLiteral("noShop"))
        m_shopTimer->stop();
    const QString shop = shopId();
    if (shop == m_lastShop)
        return;
    m_lastShop = shop;
    if (shop.isEmpty())
        return;
    if (m_role == LanRole::main) {
        // The refused terminal answers the handshake with its own again.
        const QSet<QString> waiting = std::exchange(m_waitingForShop, {});
        for (const QString &address : waiting) {
            if (m_service->connectedIps().contains(address))
                sendOwnHandshake(address);
        }
        return;
    }
    if (m_rejectionReason == QStringLiteral("noShop")) {
        m_rejectionReason.reset();
        emit changed();
    }
    if (!isCutOff())
        retryMainDevice();
}

QCoro::Task<> PosNetworkProvider::tickReconnect()
{
    const QString target = m_mainDeviceIp;
    if (m_role == LanRole::main || !m_terminalActive || target.isEmpty() || isCutOff()
        || m_connectingIps.contains(target))
        co_return;
    if (m_service->connectedIps().contains(target)) {
        // Refused until a side signs in: ask again on the same link.
        if (m_rejectionReason && !m_handshakes.contains(target))
            sendOwnHandshake(target);
        co_return;
    }
    m_connectingIps.insert(target);
    setPeerStatus(target, PeerStatus::connecting, QString());
    QPointer<PosNetworkProvider> self(this);
    bool failed = false;
    try {
        co_await m_service->connectTo(target);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        setPeerStatus(target, PeerStatus::failed, QStringLiteral("Unreachable"));
    m_connectingIps.remove(target);
}

QCoro::Task<> PosNetworkProvider::removePeer(QString address)
{
    if (m_service->connectedIps().contains(address)) {
        m_service->sendTo(address, PosNetworkEvent::removePeer(localIp()));
        QPointer<PosNetworkProvider> self(this);
        co_await QCoro::sleepFor(100ms);
        if (!self)
            co_return;
    }
    internalRemovePeer(address, true);
}

void PosNetworkProvider::internalRemovePeer(const QString &address, bool dropQueue)
{
    m_service->disconnect(address);
    m_handshakes.remove(address);
    m_waitingForShop.remove(address);
    removeRows(address);
    forgetPeer(address);
    if (dropQueue)
        dropQueueOf(address);
    emit changed();
}

void PosNetworkProvider::dispose()
{
    stopReconnectTimer();
    m_service->stopServer();
    blockSignals(true);
}

void PosNetworkProvider::setRow(const PeerInfo &row)
{
    for (PeerInfo &existing : m_rows) {
        if (existing.ip == row.ip) {
            existing = row;
            return;
        }
    }
    m_rows.append(row);
}

void PosNetworkProvider::removeRows(const QString &address)
{
    m_rows.removeIf([&](const PeerInfo &row) { return row.ip == address; });
}

void PosNetworkProvider::setPeerStatus(const QString &address, PeerStatus status, const QString &error)
{
    for (PeerInfo &row : m_rows) {
        if (row.ip == address) {
            row = row.copyWith(status, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
            emit changed();
            return;
        }
    }
}

void PosNetworkProvider::onPeersChanged(const QStringList &connected)
{
    const QSet<QString> now(connected.begin(), connected.end());
    for (const QString &gone : m_knownConnected - now) {
        m_inFlight.remove(gone);
        m_waitingForShop.remove(gone);
        const DeviceHandshake handshake = m_handshakes.take(gone);
        if (handshake.role == LanRole::captain)
            removeRows(gone);
    }
    for (PeerInfo &row : m_rows) {
        if (!now.contains(row.ip) && row.status == PeerStatus::connected)
            row = row.copyWith(PeerStatus::failed, QStringLiteral("Disconnected"));
    }
    for (const QString &address : connected) {
        if (std::none_of(m_rows.begin(), m_rows.end(), [&](const PeerInfo &row) { return row.ip == address; })) {
            PeerInfo row;
            row.ip = address;
            m_rows.append(row);
        }
    }
    const QSet<QString> added = now - m_knownConnected;
    m_knownConnected = now;
    for (const QString &address : connected) {
        if (added.contains(address) && (m_role != LanRole::main || address == m_probeIp))
            sendOwnHandshake(address);
    }
    emit changed();
}

void PosNetworkProvider::sendOwnHandshake(const QString &address)
{
    DeviceHandshake own;
    own.deviceType = QStringLiteral("Windows");
    const QString small = AppPref::getDeviceSmallId();
    own.deviceName = small.isEmpty() ? QStringLiteral("POS") : QStringLiteral("POS ") + small;
    own.deviceId = AppPref::getDeviceId();
    own.shopId = shopId();
    own.role = m_role;
    own.protocolVersion = 2;
    m_service->sendTo(address,
                      PosNetworkEvent::make(PosEventAction::handshake, localIp(), {}, std::nullopt, own.toMap()));
}

void PosNetworkProvider::ack(const PosNetworkEvent &event, const QString &address)
{
    m_service->sendTo(address, PosNetworkEvent::orderAck(localIp(), event));
}

void PosNetworkProvider::ackWhenOnDisk(const PosNetworkEvent &event, const QString &address, const QString &refusal,
                                       const std::optional<QStringList> &knownKotIds)
{
    // The answer is made now: the callback need not keep the order's map.
    PosNetworkEvent made = refusal.isEmpty() ? PosNetworkEvent::orderAck(localIp(), event)
                                             : PosNetworkEvent::refusal(localIp(), event, refusal, knownKotIds);
    m_store->whenOnDisk([self = QPointer<PosNetworkProvider>(this), answer = std::move(made), action = event.action,
                         address](bool synced) {
        if (!self)
            return;
        // Unacknowledged, the peer sends it again on its next link.
        if (!synced) {
            self->log(QStringLiteral("Not acknowledging ") + posEventActionName(action) + QStringLiteral(" from ")
                      + address + QStringLiteral(": the store cannot sync it to the disk"));
            self->m_service->forgetSeen(answer.ackEventId());
            return;
        }
        if (self->m_handshakes.contains(address))
            self->m_service->sendTo(address, answer);
    });
}

void PosNetworkProvider::refuse(const PosNetworkEvent &event, const QString &address, const QString &reason,
                                const std::optional<QStringList> &knownKotIds)
{
    log(QStringLiteral("Refusing ") + posEventActionName(event.action) + QStringLiteral(" of ")
        + event.orderId.value_or(QString()) + QStringLiteral(" from ") + address + QStringLiteral(": ") + reason);
    // A copy sent again, its answer lost, is answered the same way, not
    // acknowledged as a duplicate of one that was taken.
    m_service->forgetSeen(event.eventId);
    ackWhenOnDisk(event, address, reason, knownKotIds);
}

void PosNetworkProvider::onEvent(PosNetworkEvent event, const QString &address)
{
    if (!m_orders) {
        log(QStringLiteral("Ignoring ") + posEventActionName(event.action) + QStringLiteral(" from ") + address
            + QStringLiteral(": no order store"));
        return;
    }
    switch (event.action) {
    case PosEventAction::removePeer:
        internalRemovePeer(address);
        return;
    case PosEventAction::handshake:
        onHandshake(DeviceHandshake::fromMap(event.orderMap), address);
        return;
    case PosEventAction::connectionRejected:
        onRejected(address, textform::text(event.payload, "reason"));
        return;
    default:
        break;
    }
    if (!m_handshakes.contains(address)) {
        log(QStringLiteral("Ignoring ") + posEventActionName(event.action) + QStringLiteral(" from ") + address
            + QStringLiteral(" before an accepted handshake"));
        return;
    }
    if (event.action == PosEventAction::orderAck) {
        onAck(event, address);
        return;
    }
    if (m_role == LanRole::main) {
        if (event.action == PosEventAction::captainLogin || event.action == PosEventAction::captainLogout) {
            onCaptainSwitch(address, event);
            return;
        }
        if (!PosEventActionX::shouldRelay(event.action))
            return;
        if (PosEventActionX::needsAck(event.action)) {
            // Decided in the chain, after every earlier change was applied.
            // A step runs once: its event is moved out, not copied.
            enqueue([this, received = std::move(event), address]() mutable -> QCoro::Task<> {
                QPointer<PosNetworkProvider> self(this);
                PosNetworkEvent event = std::move(received);
                if (std::optional<PosNetworkEvent> answer = refusalOf(event)) {
                    // The terminal takes this device's copy; what its change
                    // added that this device never had it keeps as a new order.
                    if (answer->action != event.action || answer->action == PosEventAction::upsertOrder)
                        deliver(address, *answer);
                    refuse(event, address, QStringLiteral("olderCopy"),
                           versionOf(event.orderId.value_or(QString())).kotIds);
                    co_return;
                }
                const ApplyOutcome outcome = co_await applyDeferred(event);
                if (!self)
                    co_return;
                if (!outcome.refusal.isEmpty())
                    refuse(event, address, outcome.refusal);
                if (!outcome.applied)
                    co_return;
                {
                    // Relayed at once; the sender keeps the event until the
                    // acknowledgement, which waits for the disk.
                    const localdb::LocalStore::DeferredSyncs deferred(*m_store);
                    recordVersion(*event.orderId, event.orderVersion().value_or(0),
                                  event.action == PosEventAction::deleteOrder, event.orderMap);
                    const PosNetworkEvent head = withoutOrderMap(event);
                    broadcast(std::move(event), address);
                    event = head;
                }
                ackWhenOnDisk(event, address);
            });
            return;
        }
        enqueueApply(event, [this, event, address] { broadcast(event, address); });
        return;
    }
    if (event.action == PosEventAction::snapshot) {
        // Decided on arrival: the acknowledgements that follow the snapshot
        // on the wire must not let it overwrite this device's newer copies.
        enqueueApply(withoutOwnChanges(event), [this, event] { learnVersions(event); });
        return;
    }
    if (PosEventActionX::shouldRelay(event.action)) {
        // The main device keeps a relayed order event for this terminal
        // until it is confirmed.
        if (!PosEventActionX::needsAck(event.action)) {
            enqueueApply(event, nullptr);
            return;
        }
        enqueue([this, received = std::move(event), address]() mutable -> QCoro::Task<> {
            QPointer<PosNetworkProvider> self(this);
            // The order map goes to the order store; the answer needs the rest.
            const PosNetworkEvent head = withoutOrderMap(received);
            const ApplyOutcome outcome = co_await applyDeferred(std::move(received));
            if (!self)
                co_return;
            if (!outcome.refusal.isEmpty())
                refuse(head, address, outcome.refusal);
            if (!outcome.applied)
                co_return;
            learnVersions(head);
            ackWhenOnDisk(head, address);
        });
    }
}

void PosNetworkProvider::onDuplicate(const PosNetworkEvent &event, const QString &address)
{
    // The first copy's sync may still be under way.
    if (PosEventActionX::needsAck(event.action) && m_handshakes.contains(address))
        ackWhenOnDisk(event, address);
}

void PosNetworkProvider::onAck(const PosNetworkEvent &event, const QString &address)
{
    const QString acked = event.ackEventId();
    // Before the queue lets the event go: a refusal may need its order map.
    if (!event.refusalReason().isEmpty())
        onRefusal(event, address);
    m_service->acknowledge(address, acked);
    dropConfirmed(address, acked);
}

void PosNetworkProvider::onRefusal(const PosNetworkEvent &answer, const QString &address)
{
    const QString reason = answer.refusalReason();
    const QString refusedId = answer.ackEventId();
    checkIndex();
    const auto queue = m_queues.constFind(address);
    const QueuedEntry *refused = nullptr;
    if (queue != m_queues.cend()) {
        if (const auto slot = queue->byEvent.constFind(refusedId); slot != queue->byEvent.cend())
            refused = &queue->entries.at(*slot);
    }
    const QString orderId = answer.orderId.value_or(QString());
    log(QStringLiteral("Refused by ") + address + QStringLiteral(": ")
        + (refused && refused->event ? posEventActionName(refused->event->action) : QStringLiteral("event"))
        + QStringLiteral(" of ") + orderId + QStringLiteral(": ") + reason);
    qWarning().noquote() << "[PosNetwork] " + address + " refused the change of order " + orderId + ": " + reason;
    // Already answered (a copy sent twice), or nothing of an order.
    if (reason != QLatin1String("olderCopy") || !refused || !refused->event
        || refused->event->action != PosEventAction::upsertOrder || orderId.isEmpty())
        return;
    const std::optional<QStringList> known = answer.knownKotIds();
    // The latest change of the order queued here holds every ticket made
    // here; the others were made on the same out-of-date copy and go with it.
    std::optional<jsonutil::Json> latest;
    QList<localdb::BoxKey> others;
    for (const auto &[place, entry] : queue->entries) {
        if (!entry.event || entry.event->orderId != orderId || !PosEventActionX::needsAck(entry.event->action))
            continue;
        latest = entry.event->orderMap;
        if (entry.eventId != refusedId)
            others.append(entry.key);
    }
    deleteQueued(others, address);
    // A main device that does not say which tickets it had: nothing can be
    // told apart, and its copy stands.
    if (!known || !latest)
        return;
    QStringList kept;
    for (const QString &id : PosNetworkEvent::kotIdsOf(*latest)) {
        if (!known->contains(id))
            kept.append(id);
    }
    if (kept.isEmpty())
        return;
    // In the chain: the main device's copy of the order, sent with the
    // refusal, is applied in its turn around it.
    enqueue([this, map = std::move(*latest), kept, orderId]() -> QCoro::Task<> {
        QPointer<PosNetworkProvider> self(this);
        std::optional<jsonutil::Json> made;
        try {
            auto keeping = m_orders->keepRefusedTickets(map, kept);
            made = co_await std::move(keeping);
        } catch (const std::exception &failure) {
            if (self)
                log(QStringLiteral("Tickets ") + kept.join(QStringLiteral(", ")) + QStringLiteral(" of ") + orderId
                    + QStringLiteral(" not kept: ") + QString::fromStdString(failure.what()));
            co_return;
        }
        if (!self || !made)
            co_return;
        PosNetworkEvent upsert = PosNetworkEvent::upsert(localIp(), *made);
        log(QStringLiteral("Kept tickets ") + kept.join(QStringLiteral(", ")) + QStringLiteral(" of ") + orderId
            + QStringLiteral(" as order ") + upsert.orderId.value_or(QString()));
        broadcast(std::move(upsert));
    });
}

void PosNetworkProvider::onHandshake(const DeviceHandshake &handshake, const QString &address)
{
    const QString own = shopId();
    // An empty shop id would let any host on the network join; it is not a
    // mismatch either: the link waits for the sign-in.
    const bool shopMissing = own.isEmpty() || handshake.shopId.isEmpty();
    bool wasRefused = false;
    if (m_role == LanRole::main) {
        if (shopMissing) {
            refuseUntilSignedIn(address);
            return;
        }
        if (handshake.shopId != own) {
            reject(address, QStringLiteral("shopMismatch"));
            return;
        }
        if (handshake.role == LanRole::main) {
            reject(address, QStringLiteral("duplicateMain"));
            return;
        }
        m_waitingForShop.remove(address);
        // That device is no second main device any more.
        if (m_duplicateMainIp == address)
            m_duplicateMainIp.reset();
    } else {
        if (address != m_mainDeviceIp)
            return;
        if (shopMissing) {
            onRejected(address, QStringLiteral("noShop"));
            return;
        }
        if (handshake.shopId != own) {
            onRejected(address, QStringLiteral("shopMismatch"));
            return;
        }
        if (handshake.role != LanRole::main) {
            onRejected(address, QStringLiteral("notMain"));
            return;
        }
        wasRefused = m_rejectionReason.has_value();
        m_rejectionReason.reset();
        if (m_duplicateMainIp == address)
            m_duplicateMainIp.reset();
    }
    m_handshakes.insert(address, handshake);
    setRow(PeerInfo{address, PeerStatus::connected, std::nullopt, handshake.deviceType, handshake.deviceName,
                    handshake.role, handshake.captainName});
    emit changed();
    if (handshake.role != LanRole::captain)
        persistHandshake(address, handshake.deviceType, handshake.deviceName);
    if (m_role == LanRole::main) {
        sendOwnHandshake(address);
        enqueue([this, address, handshake]() -> QCoro::Task<> {
            m_service->sendTo(address, snapshotFor(handshake));
            co_return;
        });
    }
    // A main device that refused this terminal before has not accepted it
    // yet: it is asked again, and the queue goes once it answers.
    if (wasRefused) {
        sendOwnHandshake(address);
        return;
    }
    // A new handshake means a new connection: everything unconfirmed goes again.
    m_inFlight.remove(address);
    flushPendingForPeer(address);
}

void PosNetworkProvider::onCaptainSwitch(const QString &address, const PosNetworkEvent &event)
{
    const auto found = m_handshakes.find(address);
    if (found == m_handshakes.end() || found->role != LanRole::captain)
        return;
    QString userId, name;
    if (event.action == PosEventAction::captainLogin) {
        userId = textform::text(event.payload, "captainUserId");
        name = textform::text(event.payload, "captainName");
    }
    *found = found->copyWith(name, userId);
    for (PeerInfo &row : m_rows) {
        if (row.ip == address)
            row = row.copyWith(std::nullopt, std::nullopt, name);
    }
    emit changed();
    const DeviceHandshake handshake = *found;
    enqueue([this, address, handshake]() -> QCoro::Task<> {
        m_service->sendTo(address, snapshotFor(handshake));
        co_return;
    });
}

PosNetworkEvent PosNetworkProvider::snapshotFor(const DeviceHandshake &handshake) const
{
    // Only a started engine answers a handshake, and it has its order side.
    const QList<jsonutil::Json> orders = m_orders->activeOrderMaps();
    const QList<QStringList> groups = m_orders->mergeGroups();
    const QStringList held = m_orders->heldTables();
    if (handshake.role == LanRole::captain)
        return CaptainView::snapshotFor(handshake.captainUserId, localIp(), held, groups, orders);
    PosNetworkEvent snapshot = PosNetworkEvent::snapshot(localIp(), held, groups, orders, {});
    jsonutil::Json versions = jsonutil::Json::object();
    for (const jsonutil::Json &order : orders) {
        const QString id = textform::text(order, "orderId");
        if (const OrderVersion held = versionOf(id); !id.isEmpty() && held.version > 0)
            versions[id.toStdString()] = held.version;
    }
    snapshot.payload["orderVersions"] = std::move(versions);
    return snapshot;
}

void PosNetworkProvider::openVersions()
{
    const QString name = QString::fromLatin1(socketdb::kOrderVersionBox);
    const localdb::Result<localdb::Box *> opened = m_store->openBox(name);
    if (!opened) {
        log(QStringLiteral("Cannot open box ") + name + QStringLiteral(": ") + opened.error());
        return;
    }
    m_versionsOpen = true;
    m_versions.clear();
    localdb::TypedBox<QString> box = m_store->box<QString>(name);
    // Long settled orders are not changed any more.
    const qint64 oldest = QDateTime::currentMSecsSinceEpoch() - kVersionKeepMs;
    QList<localdb::BoxKey> expired;
    for (const localdb::BoxKey &key : box.keys()) {
        const std::optional<jsonutil::Json> map = jsonutil::parse(box.get(key, QString()));
        if (!map || !map->is_object()) {
            expired.append(key);
            continue;
        }
        OrderVersion held;
        held.version = map->value("version", qint64(0));
        held.deleted = map->value("deleted", false);
        held.atMs = map->value("at", qint64(0));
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

PosNetworkProvider::OrderVersion PosNetworkProvider::versionOf(const QString &orderId) const
{
    return m_versions.value(orderId);
}

void PosNetworkProvider::recordVersion(const QString &orderId, qint64 version, bool deleted,
                                       const std::optional<jsonutil::Json> &orderMap)
{
    if (orderId.isEmpty())
        return;
    const OrderVersion before = versionOf(orderId);
    OrderVersion held;
    held.version = version;
    held.deleted = deleted;
    held.atMs = QDateTime::currentMSecsSinceEpoch();
    // A ticket deleted or settled here stays known: a change made elsewhere
    // on an older copy must not bring it back. An order made afresh under a
    // gone one's id starts with none.
    const bool afresh = before.deleted && !deleted;
    if (!afresh)
        held.kotIds = before.kotIds;
    if (orderMap) {
        if (!held.kotIds)
            held.kotIds.emplace();
        for (const QString &id : PosNetworkEvent::kotIdsOf(*orderMap)) {
            if (!held.kotIds->contains(id))
                held.kotIds->append(id);
        }
    } else if (afresh) {
        held.kotIds.emplace();
    }
    m_versions.insert(orderId, held);
    if (!m_versionsOpen)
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
        m_store->box<QString>(QString::fromLatin1(socketdb::kOrderVersionBox)).put(orderId, jsonutil::dump(map));
    if (!written)
        log(QStringLiteral("Version write failed for ") + orderId + QStringLiteral(": ") + written.error());
}

void PosNetworkProvider::stamp(PosNetworkEvent &event)
{
    if (!PosEventActionX::needsAck(event.action) || !event.orderId || event.orderId->isEmpty())
        return;
    const OrderVersion held = versionOf(*event.orderId);
    // An order made under the id of one that is gone starts afresh (the
    // counters behind the ids can be set back at a sign-in).
    const qint64 base = held.deleted && event.action == PosEventAction::upsertOrder ? 0 : held.version;
    event.setBaseVersion(base);
    event.setOrderVersion(base + 1);
    recordVersion(*event.orderId, base + 1, event.action == PosEventAction::deleteOrder, event.orderMap);
}

std::optional<PosNetworkEvent> PosNetworkProvider::refusalOf(PosNetworkEvent &event)
{
    const QString orderId = event.orderId.value_or(QString());
    const OrderVersion held = versionOf(orderId);
    const std::optional<qint64> base = event.baseVersion();
    // A device of an earlier version sends no versions: its change is taken,
    // unless the order is gone. A change made on no copy at all (base 0) is
    // a new order under a settled one's id.
    const bool stale =
        held.deleted ? !base || *base > 0 || event.action == PosEventAction::deleteOrder : base && *base < held.version;
    if (!stale) {
        event.setOrderVersion(std::max(event.orderVersion().value_or(0), held.version + 1));
        return std::nullopt;
    }
    std::optional<jsonutil::Json> copy;
    if (!held.deleted) {
        for (const jsonutil::Json &order : m_orders->activeOrderMaps()) {
            if (textform::text(order, "orderId") == orderId) {
                copy = order;
                break;
            }
        }
    }
    PosNetworkEvent answer =
        copy ? PosNetworkEvent::upsert(localIp(), *copy) : PosNetworkEvent::remove(localIp(), orderId);
    answer.setOrderVersion(held.version);
    return answer;
}

void PosNetworkProvider::learnVersions(const PosNetworkEvent &event)
{
    if (event.action == PosEventAction::snapshot) {
        const QHash<QString, qint64> versions = event.snapshotVersions();
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            if (it.value() > versionOf(it.key()).version)
                recordVersion(it.key(), it.value(), false);
        }
        return;
    }
    if (!PosEventActionX::needsAck(event.action) || !event.orderId)
        return;
    if (const std::optional<qint64> version = event.orderVersion())
        recordVersion(*event.orderId, *version, event.action == PosEventAction::deleteOrder, event.orderMap);
    else if (event.action == PosEventAction::deleteOrder)
        recordVersion(*event.orderId, versionOf(*event.orderId).version, true);
}

PosNetworkEvent PosNetworkProvider::withoutOwnChanges(const PosNetworkEvent &snapshot)
{
    QSet<QString> mine;
    QList<PosNetworkEvent> own = queuedOrderEventsFor(m_mainDeviceIp);
    own += m_service->recentFor(m_mainDeviceIp);
    for (const PosNetworkEvent &event : std::as_const(own)) {
        if (PosEventActionX::needsAck(event.action) && event.orderId)
            mine.insert(*event.orderId);
    }
    if (mine.isEmpty() || !snapshot.payload.is_object() || !snapshot.payload.contains("orders")
        || !snapshot.payload["orders"].is_array())
        return snapshot;
    PosNetworkEvent kept = snapshot;
    jsonutil::Json orders = jsonutil::Json::array();
    int skipped = 0;
    for (const jsonutil::Json &order : snapshot.payload["orders"]) {
        if (order.is_object() && mine.contains(textform::text(order, "orderId")))
            ++skipped;
        else
            orders.push_back(order);
    }
    kept.payload["orders"] = std::move(orders);
    if (skipped > 0)
        log(QStringLiteral("Keeping ") + QString::number(skipped)
            + QStringLiteral(" orders changed here over the snapshot"));
    return kept;
}

void PosNetworkProvider::reject(const QString &address, const QString &reason)
{
    log(QStringLiteral("Rejecting ") + address + QStringLiteral(": ") + reason);
    m_service->sendTo(address, PosNetworkEvent::rejected(localIp(), reason));
    if (reason == QLatin1String("duplicateMain"))
        m_duplicateMainIp = address;
    removeRows(address);
    emit changed();
    QTimer::singleShot(200, this, [this, address] { m_service->disconnect(address); });
}

void PosNetworkProvider::refuseUntilSignedIn(const QString &address)
{
    log(QStringLiteral("Refusing ") + address + QStringLiteral(" until both are signed in to a shop"));
    m_service->sendTo(address, PosNetworkEvent::rejected(localIp(), QStringLiteral("noShop")));
    m_waitingForShop.insert(address);
    m_shopTimer->start();
    m_handshakes.remove(address);
    removeRows(address);
    emit changed();
}

void PosNetworkProvider::onRejected(const QString &address, QString reason)
{
    log(QStringLiteral("Rejected by ") + address + QStringLiteral(": ") + reason);
    // A main device of an earlier version says "shopMismatch" to a terminal
    // that has no shop yet.
    if (reason == QLatin1String("shopMismatch") && shopId().isEmpty())
        reason = QStringLiteral("noShop");
    if (reason == QLatin1String("duplicateMain"))
        m_duplicateMainIp = address;
    if (m_role != LanRole::main && address == m_mainDeviceIp)
        m_rejectionReason = reason;
    m_handshakes.remove(address);
    if (address == m_probeIp)
        m_probeIp.clear();
    // The link stays up while it waits for a sign-in.
    if (reason != QLatin1String("noShop"))
        m_service->disconnect(address);
    else
        m_shopTimer->start();
    setPeerStatus(address, PeerStatus::failed, reason);
    emit changed();
}

void PosNetworkProvider::enqueue(std::function<QCoro::Task<>()> step)
{
    m_chain.push_back(std::move(step));
    if (!m_applying)
        runChain();
}

QCoro::Task<> PosNetworkProvider::runChain()
{
    m_applying = true;
    QPointer<PosNetworkProvider> self(this);
    while (self && !m_chain.empty()) {
        std::function<QCoro::Task<>()> step = std::move(m_chain.front());
        m_chain.pop_front();
        co_await step();
    }
    if (self)
        m_applying = false;
}

QCoro::Task<> PosNetworkProvider::apply(PosNetworkEvent event)
{
    const auto own = m_appliers.find(event.action);
    if (own != m_appliers.end()) {
        for (const Applier &applier : own->second) {
            auto applying = applier(event);
            co_await std::move(applying);
        }
    }
    if (!m_orders)
        throw std::runtime_error("no order store to apply it to");
    co_await m_orders->applyEvent(std::move(event));
}

QCoro::Task<PosNetworkProvider::ApplyOutcome> PosNetworkProvider::applyLogged(PosNetworkEvent event)
{
    ApplyOutcome outcome{true, {}};
    QPointer<PosNetworkProvider> self(this);
    const PosEventAction action = event.action;
    const QString eventId = event.eventId;
    try {
        co_await apply(std::move(event));
    } catch (const EventRefused &refused) {
        outcome = ApplyOutcome{false, refused.reason};
        if (self)
            log(QStringLiteral("Apply ") + posEventActionName(action) + QStringLiteral(" refused: ")
                + QString::fromStdString(refused.what()));
    } catch (const std::exception &failure) {
        outcome.applied = false;
        if (self)
            log(QStringLiteral("Apply ") + posEventActionName(action) + QStringLiteral(" failed: ")
                + QString::fromStdString(failure.what()));
    }
    if (!self)
        co_return ApplyOutcome{};
    // Unacknowledged, it comes again; it must not then pass for a duplicate.
    if (!outcome.applied && outcome.refusal.isEmpty())
        m_service->forgetSeen(eventId);
    co_return outcome;
}

QCoro::Task<PosNetworkProvider::ApplyOutcome> PosNetworkProvider::applyDeferred(PosNetworkEvent event)
{
    // A task runs at once up to its first wait: what it writes before that
    // is covered by the caller's whenOnDisk().
    const localdb::LocalStore::DeferredSyncs deferred(*m_store);
    return applyLogged(std::move(event));
}

void PosNetworkProvider::enqueueApply(const PosNetworkEvent &event, std::function<void()> then)
{
    enqueue([this, event, then = std::move(then)]() -> QCoro::Task<> {
        QPointer<PosNetworkProvider> self(this);
        const ApplyOutcome outcome = co_await applyDeferred(event);
        if (!self)
            co_return;
        // Nothing is acknowledged for these: a write lost to a power cut
        // comes again with the next snapshot.
        m_store->whenOnDisk(nullptr);
        if (outcome.applied && then)
            then();
    });
}

void PosNetworkProvider::deliver(const QString &target, PosNetworkEvent event, bool relayed)
{
    const auto toQueue = [&] {
        QList<PosNetworkEvent> one;
        one.append(std::move(event));
        queueEvents(target, std::move(one), relayed);
    };
    // An order event for a stored peer is written to the queue first and
    // leaves it on its acknowledgement; the queue sends it when the peer is
    // there, once the record is on the disk (a relay at once).
    const bool stored = persistedIps().contains(target);
    if (PosEventActionX::needsAck(event.action) && stored && m_queueBoxOpen) {
        toQueue();
        return;
    }
    // Behind a held event it waits its turn in the queue.
    const bool waitsItsTurn = stored && PosEventActionX::shouldRelay(event.action) && holdsEvents(target);
    if (m_handshakes.contains(target) && !waitsItsTurn && m_service->sendTo(target, event))
        return;
    if (PosEventActionX::shouldRelay(event.action))
        toQueue();
}

void PosNetworkProvider::broadcast(PosNetworkEvent event, const QString &excludeIp)
{
    // A relay carries the version the main device gave it; a change made
    // here gets its versions now.
    if (excludeIp.isEmpty())
        stamp(event);
    if (m_sink) {
        m_sink->sendEvent(event);
        return;
    }
    m_service->markSeen(event.eventId);
    if (m_role != LanRole::main) {
        if (m_mainDeviceIp.isEmpty() || m_mainDeviceIp == excludeIp)
            return;
        deliver(m_mainDeviceIp, std::move(event));
        return;
    }
    QStringList targets = m_service->connectedIps();
    for (const QString &stored : persistedIps()) {
        if (!targets.contains(stored))
            targets.append(stored);
    }
    targets.removeAll(excludeIp);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString &target = targets[i];
        const auto handshake = m_handshakes.constFind(target);
        if (handshake != m_handshakes.cend() && handshake->role == LanRole::captain) {
            if (const std::optional<PosNetworkEvent> filtered =
                    CaptainView::eventFor(event, handshake->captainUserId, localIp()))
                m_service->sendTo(target, *filtered);
            continue;
        }
        // The last target takes the event itself.
        deliver(target, i + 1 == targets.size() ? std::move(event) : event, !excludeIp.isEmpty());
    }
}

void PosNetworkProvider::setSink(PosEventSink *sink)
{
    m_sink = sink;
}

}   // namespace netsync
