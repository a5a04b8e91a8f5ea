#include "ordering_module/network_sync/pos_network_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "ordering_module/network_sync/captain_view.h"

#include <QCoro/QCoroTimer>
#include <QTime>
#include <QTimer>

#include <utility>

namespace netsync {

namespace {

bool isOrderEvent(PosEventAction action)
{
    return action == PosEventAction::upsertOrder || action == PosEventAction::deleteOrder;
}

} // namespace

PosNetworkProvider::PosNetworkProvider(PosNetworkService *service, QObject *parent)
    : QObject(parent), m_service(service ? service : &PosNetworkService::instance())
{
    m_service->onEvent = [this](const PosNetworkEvent &event, const QString &address) { onEvent(event, address); };
    m_service->onDuplicate = [this](const PosNetworkEvent &event, const QString &address) {
        onDuplicate(event, address);
    };
    m_service->onPeersChanged = [this](const QStringList &connected) { onPeersChanged(connected); };
    m_service->onRequeue = [this](const QString &address, const QList<PosNetworkEvent> &events) {
        for (const PosNetworkEvent &event : events)
            queueEvent(address, event);
    };
    m_service->onLog = [this](const QString &text) { log(text); };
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
    return shopIdSource ? shopIdSource() : AppPref::getShopId().value_or(QString());
}

bool PosNetworkProvider::isRunning() const
{
    return m_role == LanRole::main ? m_service->isListening() : m_terminalActive;
}

int PosNetworkProvider::pendingEventCount() const
{
    int count = 0;
    for (const QList<PosNetworkEvent> &events : m_queue)
        count += int(events.size());
    return count;
}

QCoro::Task<> PosNetworkProvider::startServer()
{
    if (isRunning() || m_starting)
        co_return;
    m_starting = true;
    emit changed();
    try {
        if (m_role == LanRole::main) {
            co_await m_service->startServer();
        } else {
            m_service->loadLocalIp();
            m_terminalActive = true;
            tickReconnect();
        }
    } catch (const std::exception &failure) {
        log(QStringLiteral("Failed to start: ") + QString::fromStdString(failure.what()));
    }
    m_starting = false;
    emit changed();
}

QCoro::Task<> PosNetworkProvider::stopServer()
{
    m_terminalActive = false;
    co_await m_service->stopServer();
    m_handshakes.clear();
    for (PeerInfo &row : m_rows) {
        if (row.status != PeerStatus::failed)
            row = row.copyWith(PeerStatus::failed, QStringLiteral("Server stopped"));
    }
    m_knownConnected.clear();
    emit changed();
}

QCoro::Task<> PosNetworkProvider::useAsMainDevice()
{
    co_await stopServer();
    m_role = LanRole::main;
    m_rejectionReason.reset();
    co_await startServer();
}

QCoro::Task<> PosNetworkProvider::connectToMainDevice(QString address)
{
    address = address.trimmed();
    if (address.isEmpty())
        co_return;
    co_await stopServer();
    m_role = LanRole::posTerminal;
    m_mainDeviceIp = address;
    m_rejectionReason.reset();
    // Everything queued now waits for the new main device, once per event.
    QList<PosNetworkEvent> moved;
    QSet<QString> ids;
    for (const QList<PosNetworkEvent> &events : std::as_const(m_queue)) {
        for (const PosNetworkEvent &event : events) {
            if (!ids.contains(event.eventId)) {
                ids.insert(event.eventId);
                moved.append(event);
            }
        }
    }
    m_queue.clear();
    if (!moved.isEmpty())
        m_queue.insert(address, moved);
    m_rows = {PeerInfo{address, PeerStatus::failed, QStringLiteral("Not connected"), QStringLiteral("Unknown"),
                       QString(), LanRole::main, QString()}};
    co_await startServer();
}

QCoro::Task<> PosNetworkProvider::tickReconnect()
{
    if (m_role == LanRole::main || !m_terminalActive || m_mainDeviceIp.isEmpty() || m_rejectionReason
        || m_service->connectedIps().contains(m_mainDeviceIp) || m_connecting)
        co_return;
    m_connecting = true;
    setPeerStatus(m_mainDeviceIp, PeerStatus::connecting, QString());
    try {
        co_await m_service->connectTo(m_mainDeviceIp);
    } catch (const std::exception &) {
        setPeerStatus(m_mainDeviceIp, PeerStatus::failed, QStringLiteral("Unreachable"));
    }
    m_connecting = false;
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
        const DeviceHandshake handshake = m_handshakes.take(gone);
        if (handshake.role == LanRole::captain)
            m_rows.removeIf([&](const PeerInfo &row) { return row.ip == gone; });
    }
    for (PeerInfo &row : m_rows) {
        if (!now.contains(row.ip) && row.status == PeerStatus::connected)
            row = row.copyWith(PeerStatus::failed, QStringLiteral("Disconnected"));
    }
    for (const QString &address : connected) {
        if (std::none_of(m_rows.begin(), m_rows.end(), [&](const PeerInfo &row) { return row.ip == address; }))
        {
            PeerInfo row;
            row.ip = address;
            m_rows.append(row);
        }
    }
    const QSet<QString> added = now - m_knownConnected;
    m_knownConnected = now;
    for (const QString &address : connected) {
        if (added.contains(address) && m_role != LanRole::main)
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
    m_service->sendTo(address, PosNetworkEvent::make(PosEventAction::handshake, localIp(), {}, std::nullopt,
                                                     own.toMap()));
}

void PosNetworkProvider::onEvent(const PosNetworkEvent &event, const QString &address)
{
    switch (event.action) {
    case PosEventAction::removePeer:
        m_service->disconnect(address);
        m_handshakes.remove(address);
        m_rows.removeIf([&](const PeerInfo &row) { return row.ip == address; });
        emit changed();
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
        // Confirmed order events need not be handed back or re-applied.
        const QString acked = event.ackEventId();
        m_service->acknowledge(address, acked);
        m_unconfirmed.removeIf([&](const PosNetworkEvent &mine) { return mine.eventId == acked; });
        return;
    }
    if (m_role == LanRole::main) {
        if (!PosEventActionX::shouldRelay(event.action))
            return;
        enqueueApply(event, [this, event, address] {
            broadcast(event, address);
            if (isOrderEvent(event.action))
                m_service->sendTo(address, PosNetworkEvent::orderAck(localIp(), event));
        });
        return;
    }
    if (event.action == PosEventAction::snapshot) {
        enqueueApply(event, [this] {
            // This device's newer copies win over the snapshot.
            QList<PosNetworkEvent> mine = m_unconfirmed;
            mine += m_queue.value(m_mainDeviceIp);
            for (const PosNetworkEvent &own : std::as_const(mine)) {
                if (isOrderEvent(own.action))
                    enqueueApply(own, {});
            }
        });
        return;
    }
    if (PosEventActionX::shouldRelay(event.action)) {
        enqueueApply(event, [this, event, address] {
            if (isOrderEvent(event.action))
                m_service->sendTo(address, PosNetworkEvent::orderAck(localIp(), event));
        });
    }
}

void PosNetworkProvider::onDuplicate(const PosNetworkEvent &event, const QString &address)
{
    if (isOrderEvent(event.action) && m_handshakes.contains(address))
        m_service->sendTo(address, PosNetworkEvent::orderAck(localIp(), event));
}

void PosNetworkProvider::onHandshake(const DeviceHandshake &handshake, const QString &address)
{
    const QString own = shopId();
    if (m_role == LanRole::main) {
        // An empty shop id would let any host on the network join.
        if (own.isEmpty() || handshake.shopId != own) {
            reject(address, QStringLiteral("shopMismatch"));
            return;
        }
        if (handshake.role == LanRole::main) {
            reject(address, QStringLiteral("duplicateMain"));
            return;
        }
    } else {
        if (address != m_mainDeviceIp)
            return;
        if (own.isEmpty() || handshake.shopId != own) {
            onRejected(address, QStringLiteral("shopMismatch"));
            return;
        }
        if (handshake.role != LanRole::main) {
            onRejected(address, QStringLiteral("notMain"));
            return;
        }
    }
    m_handshakes.insert(address, handshake);
    setRow(PeerInfo{address, PeerStatus::connected, std::nullopt, handshake.deviceType, handshake.deviceName,
                    handshake.role, handshake.captainName});
    emit changed();
    if (m_role == LanRole::main) {
        sendOwnHandshake(address);
        enqueue([this, address, handshake]() -> QCoro::Task<> {
            m_service->sendTo(address, snapshotFor(handshake));
            co_return;
        });
    }
    flushPending(address);
}

PosNetworkEvent PosNetworkProvider::snapshotFor(const DeviceHandshake &handshake) const
{
    const QList<jsonutil::Json> orders = readActiveOrders ? readActiveOrders() : QList<jsonutil::Json>{};
    const QList<QStringList> groups = readMergeGroups ? readMergeGroups() : QList<QStringList>{};
    const QStringList held = readHeldTables ? readHeldTables() : QStringList{};
    if (handshake.role == LanRole::captain)
        return CaptainView::snapshotFor(handshake.captainUserId, localIp(), held, groups, orders);
    return PosNetworkEvent::snapshot(localIp(), held, groups, orders, {});
}

void PosNetworkProvider::reject(const QString &address, const QString &reason)
{
    log(QStringLiteral("Rejecting ") + address + QStringLiteral(": ") + reason);
    m_service->sendTo(address, PosNetworkEvent::rejected(localIp(), reason));
    m_rows.removeIf([&](const PeerInfo &row) { return row.ip == address; });
    emit changed();
    QTimer::singleShot(200, this, [this, address] { m_service->disconnect(address); });
}

void PosNetworkProvider::onRejected(const QString &address, const QString &reason)
{
    log(QStringLiteral("Rejected by ") + address + QStringLiteral(": ") + reason);
    if (m_role != LanRole::main && address == m_mainDeviceIp)
        m_rejectionReason = reason;
    m_handshakes.remove(address);
    m_service->disconnect(address);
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
    while (!m_chain.empty()) {
        std::function<QCoro::Task<>()> step = std::move(m_chain.front());
        m_chain.pop_front();
        co_await step();
    }
    m_applying = false;
}

void PosNetworkProvider::enqueueApply(const PosNetworkEvent &event, std::function<void()> then)
{
    enqueue([this, event, then = std::move(then)]() -> QCoro::Task<> {
        bool applied = true;
        try {
            if (onApplyEvent)
                co_await onApplyEvent(event);
        } catch (const std::exception &failure) {
            applied = false;
            log(QStringLiteral("Apply ") + posEventActionName(event.action) + QStringLiteral(" failed: ")
                + QString::fromStdString(failure.what()));
        }
        if (applied && then)
            then();
    });
}

void PosNetworkProvider::broadcast(const PosNetworkEvent &event, const QString &excludeIp)
{
    if (m_sink) {
        m_sink->sendEvent(event);
        return;
    }
    m_service->markSeen(event.eventId);
    const bool own = excludeIp.isEmpty();
    if (m_role != LanRole::main) {
        if (m_mainDeviceIp.isEmpty() || m_mainDeviceIp == excludeIp)
            return;
        if (own && isOrderEvent(event.action))
            m_unconfirmed.append(event);
        if (m_handshakes.contains(m_mainDeviceIp) && m_service->sendTo(m_mainDeviceIp, event))
            return;
        if (PosEventActionX::shouldRelay(event.action))
            queueEvent(m_mainDeviceIp, event);
        return;
    }
    QStringList targets = m_service->connectedIps();
    for (const QString &stored : m_queue.keys()) {
        if (!targets.contains(stored))
            targets.append(stored);
    }
    targets.removeAll(excludeIp);
    for (const QString &target : std::as_const(targets)) {
        const auto handshake = m_handshakes.constFind(target);
        if (handshake != m_handshakes.cend() && handshake->role == LanRole::captain) {
            if (const std::optional<PosNetworkEvent> filtered = CaptainView::eventFor(event, handshake->captainUserId,
                                                                                      localIp()))
                m_service->sendTo(target, *filtered);
            continue;
        }
        if (handshake != m_handshakes.cend() && m_service->sendTo(target, event))
            continue;
        if (PosEventActionX::shouldRelay(event.action))
            queueEvent(target, event);
    }
}

void PosNetworkProvider::queueEvent(const QString &address, const PosNetworkEvent &event)
{
    const auto handshake = m_handshakes.constFind(address);
    if (handshake != m_handshakes.cend() && handshake->role == LanRole::captain)
        return;
    QList<PosNetworkEvent> &events = m_queue[address];
    if (std::any_of(events.begin(), events.end(), [&](const PosNetworkEvent &queued) {
            return queued.eventId == event.eventId;
        }))
        return;
    events.append(event);
    emit changed();
    flushPending(address);
}

void PosNetworkProvider::flushPending(const QString &address)
{
    if (!m_handshakes.contains(address) || !m_queue.contains(address))
        return;
    QList<PosNetworkEvent> &events = m_queue[address];
    log(QStringLiteral("Flushing ") + QString::number(events.size()) + QStringLiteral(" pending events to ")
        + address + QStringLiteral("..."));
    while (!events.isEmpty() && m_service->sendTo(address, events.first()))
        events.removeFirst();
    if (events.isEmpty())
        m_queue.remove(address);
    emit changed();
}

void PosNetworkProvider::setSink(PosEventSink *sink)
{
    m_sink = sink;
}

} // namespace netsync
