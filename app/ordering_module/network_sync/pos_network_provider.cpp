/*
 * Keeps the orders of devices on one local network in step: one main device serves, the others
 * connect to it. Network events come in through callbacks set on the service, pass a handshake
 * check in onEvent, and become steps of m_chain that apply, version, relay and acknowledge them in
 * turn. m_links knows who is connected and accepted, m_outbox holds what a peer has not confirmed,
 * and m_board holds the rows that show peers. setSyncedOrders must come before load, which opens
 * the outbox and the versions and then starts the role stored in the preferences.
 */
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
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace netsync {

using namespace std::chrono_literals;

// Read when startReconnectTimer makes its timer, so a new value takes hold at the next start.
std::chrono::milliseconds PosNetworkProvider::reconnectInterval = 10s;
// Read once in the constructor; a provider that already exists keeps the old pace.
std::chrono::milliseconds PosNetworkProvider::shopCheckInterval = 1s;

namespace {

// The probe of a former main device: one that does not answer is simply
// not there, and nothing waits for the outcome.
QCoro::Task<> connectQuietly(QPointer<PosNetworkService> service, QString address)
{
    // Both parameters are taken by value because the caller does not await this coroutine, which
    // may outlive the caller's own variables.
    try {
        co_await service->connectTo(address);
    } catch (const std::exception &) {
    }
}

// All of an event but its order map (and line).
PosNetworkEvent withoutOrderMap(const PosNetworkEvent &event)
{
    // The ids, payload and timestamp stay, so an answer can still be built after the full event
    // has been moved away.
    return PosNetworkEvent::make(event.action, event.sourceDeviceId, event.eventId, event.orderId, std::nullopt,
                                 event.payload, event.timestamp);
}

}   // namespace

// m_ownService is filled only when no service is passed in, so a caller's service is not deleted
// here. The later initialisers dereference m_service and m_store and take references to m_outbox,
// m_links and m_orderVersions, so the class must declare those members first.
PosNetworkProvider::PosNetworkProvider(PosNetworkService *service, localdb::LocalStore *store, QObject *parent)
    : QObject(parent), m_ownService(service ? nullptr : std::make_unique<PosNetworkService>()),
      m_service(service ? service : m_ownService.get()), m_store(store ? store : &getIt().get<localdb::LocalStore>()),
      m_orderVersions(*m_store, [this](const QString &text) { log(text); }),
      m_outbox(
          *m_service, *m_store, [this](const QString &address) { return m_links.isAccepted(address); },
          [this](const QString &text) { log(text); }),
      m_relay(*m_service, m_outbox, m_links, m_orderVersions),
      m_snapshots(*m_service, m_orderVersions, m_outbox, [this](const QString &text) { log(text); }),
      m_chain(*m_service, *m_store, [this](const QString &text) { log(text); }),
      m_answers(*m_service, *m_store, m_links, [this](const QString &text) { log(text); })
{
    connect(&m_outbox, &PeerOutbox::changed, this, &PosNetworkProvider::changed);
    m_service->onEvent = [this](PosNetworkEvent &&event, const QString &address) {
        onEvent(std::move(event), address);
    };
    m_service->onDuplicate = [this](const PosNetworkEvent &event, const QString &address) {
        onDuplicate(event, address);
    };
    m_service->onPeersChanged = [this](const QStringList &connected) { onPeersChanged(connected); };
    m_service->onRequeue = [this](const QString &address, const QList<PosNetworkEvent> &events) {
        m_outbox.handBack(address, events);
    };
    m_service->onLog = [this](const QString &text) { log(text); };
    m_service->heartbeatPayload = [this] { return heartbeatPayload(); };
    m_service->onHeartbeat = [this](const QString &address, const jsonutil::Json &payload) {
        onHeartbeat(address, payload);
    };
    // Sign-ins come by many ways; while a link waits for one, the shop is
    // looked at again and again.
    m_shopTimer = new QTimer(this);
    m_shopTimer->setInterval(shopCheckInterval);
    // The timer is only prepared here. refuseUntilSignedIn and onRejected start it, and
    // shopChanged stops it once nothing waits for a shop.
    connect(m_shopTimer, &QTimer::timeout, this, &PosNetworkProvider::shopChanged);
}

PosNetworkProvider::~PosNetworkProvider()
{
    // A service passed in from outside can outlive this object, and its callbacks capture this;
    // left in place, the next network event would call into freed memory.
    m_service->onEvent = nullptr;
    m_service->onDuplicate = nullptr;
    m_service->onPeersChanged = nullptr;
    m_service->onRequeue = nullptr;
    m_service->onLog = nullptr;
    m_service->heartbeatPayload = nullptr;
    m_service->onHeartbeat = nullptr;
}

jsonutil::Json PosNetworkProvider::heartbeatPayload() const
{
    jsonutil::Json payload = jsonutil::Json::object();
    // Without a source of figures the object stays empty. The receiving onHeartbeat then returns
    // early, so "not known" is not mistaken for zero sales.
    if (m_unsentSales) {
        const auto [count, amount] = m_unsentSales();
        payload["unsentSales"] = count;
        payload["unsentAmount"] = amount;
    }
    return payload;
}

void PosNetworkProvider::onHeartbeat(const QString &address, const jsonutil::Json &payload)
{
    // Only a device that was let in tells what it holds.
    const DeviceHandshake *peer = m_links.accepted(address);
    if (!peer)
        return;
    const auto count = payload.find("unsentSales");
    // A missing or malformed count leaves the figure held for this address as it was.
    if (count == payload.end() || !count->is_number_integer())
        return;
    // A negative count is read as 0 and so clears the entry.
    const int sales = std::max(0, count->get<int>());
    const auto amount = payload.find("unsentAmount");
    const double total = amount != payload.end() && amount->is_number() ? amount->get<double>() : 0;
    const UnsentAtPeer now{peer->deviceName, sales, total};
    const auto held = m_peerUnsent.constFind(address);
    // Heartbeats repeat, so a figure equal to the one held, such as 3 sales again with the same
    // amount, ends here without a changed() signal.
    if (held != m_peerUnsent.cend() && held->sales == now.sales && held->amount == now.amount)
        return;
    // Zero is stored as no entry, which keeps terminalsHoldingSales down to devices that do hold
    // sales.
    if (sales == 0)
        m_peerUnsent.remove(address);
    else
        m_peerUnsent.insert(address, now);
    emit changed();
}

// Builds one line per device as name, address in brackets and count, such as "Bar (address): 3".
// The amount is held but not shown here. Sorting puts the lines in order of device name.
QStringList PosNetworkProvider::terminalsHoldingSales() const
{
    QStringList out;
    for (auto it = m_peerUnsent.cbegin(); it != m_peerUnsent.cend(); ++it)
        out.append(it->deviceName + QStringLiteral(" (") + it.key() + QStringLiteral("): ")
                   + QString::number(it->sales));
    out.sort();
    return out;
}

QStringList PosNetworkProvider::lostTerminals() const
{
    // An address gets in when a peer other than a captain drops off the main device, and leaves
    // with its next accepted handshake or when the peer is removed.
    QStringList out(m_lostPeers.cbegin(), m_lostPeers.cend());
    out.sort();
    return out;
}

void PosNetworkProvider::log(const QString &text)
{
    m_board.log(text);
}

QString PosNetworkProvider::shopId() const
{
    // Empty until setSyncedOrders has been called, which shopChanged treats like being signed out.
    return m_orders ? m_orders->shopId() : QString();
}

// Both load and startServer ask this first. Without a store the reason goes to the console and the
// board, and changed() lets the screen show it.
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
    // A terminal counts as running from the moment startServer sets m_terminalActive, even while
    // its main device cannot be reached.
    return m_role == LanRole::main ? m_service->isListening() : m_terminalActive;
}

void PosNetworkProvider::setSyncedOrders(SyncedOrders *orders)
{
    // The chain is given the same store, so that what it applies and what refusalOf reads back
    // come from one place.
    m_orders = orders;
    m_chain.setOrders(orders);
}

void PosNetworkProvider::addApplier(PosEventAction action, Applier applier)
{
    m_chain.addApplier(action, std::move(applier));
}

QCoro::Task<> PosNetworkProvider::load()
{
    if (!canStart())
        co_return;
    // Nothing is started without an open outbox, since changes for unreachable peers would have
    // nowhere to wait.
    if (!m_outbox.open())
        co_return;
    // The failures here and in startServer() are the sync's own log lines on
    // its screen, not a server operation's toast or report.
    try {
        const std::optional<LanRole> stored = LanRoleX::fromKey(AppPref::getLanRole().value_or(QString()));
        // With no readable role stored, the device acts as main, but m_hasChosenRole stays false
        // so the two cases can be told apart.
        m_role = stored.value_or(LanRole::main);
        m_hasChosenRole = stored.has_value();
        m_mainDeviceIp = AppPref::getMainDeviceIp();
    } catch (const std::exception &failure) {
        log(QStringLiteral("Failed to load: ") + QString::fromStdString(failure.what()));
        co_return;
    }
    // Versions are opened before startServer lets peers in, because the first order event is
    // already compared with them.
    m_orderVersions.open();
    showStoredPeers();
    // Remembered here so that shopChanged reacts to a later sign-in and not to the shop that was
    // there at the start.
    m_lastShop = shopId();
    m_ready = true;
    emit changed();
    co_await startServer();
}

QCoro::Task<> PosNetworkProvider::startServer()
{
    // m_starting covers the time in which the service is still being awaited and isRunning() may
    // not be true yet; a second call in that gap would start it twice.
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
            // Must be set before tickReconnect, which returns at once while it is false. That
            // first attempt is not awaited, so an unreachable main device does not hold up the
            // start.
            m_terminalActive = true;
            tickReconnect();
            startReconnectTimer();
        }
        if (self)
            showStoredPeers();
    } catch (const std::exception &failure) {
        if (self)
            log(QStringLiteral("Failed to start: ") + QString::fromStdString(failure.what()));
    }
    if (!self)
        co_return;
    // Reached after a caught failure too; otherwise no later start would get past the check at the
    // top.
    m_starting = false;
    emit changed();
}

QCoro::Task<> PosNetworkProvider::stopServer()
{
    // The timer and the flag go before the await, so no tick can open a new link while the service
    // is shutting down.
    stopReconnectTimer();
    m_terminalActive = false;
    QPointer<PosNetworkProvider> self(this);
    co_await m_service->stopServer();
    if (!self)
        co_return;
    m_links.clear();
    m_board.failAll(QStringLiteral("Server stopped"));
    // With the links gone nothing is under way any more, so unconfirmed events may be sent again
    // on the next link.
    m_outbox.clearInFlight();
    emit changed();
}

QCoro::Task<> PosNetworkProvider::useAsMainDevice()
{
    const QString former = m_mainDeviceIp;
    co_await stopServer();
    // The role changes only after the stop, because onPeersChanged reads it: the link to the old
    // main device, dropping during the stop, must not be counted as a lost terminal.
    m_role = LanRole::main;
    m_hasChosenRole = true;
    m_rejectionReason.reset();
    m_duplicateMainIp.reset();
    co_await AppPref::setLanRole(LanRoleX::key(LanRole::main));
    co_await startServer();
    // A former main device that still runs answers with a duplicateMain
    // rejection, so both devices show the conflict.
    if (!former.isEmpty()) {
        // Set before the connection is tried. A main device greets a new link only if it has this
        // address, and onEvent takes a rejection only from it.
        m_probeIp = former;
        connectQuietly(QPointer<PosNetworkService>(m_service), former);
    }
}

QCoro::Task<> PosNetworkProvider::connectToMainDevice(QString address)
{
    address = address.trimmed();
    // A blank address leaves the current role and links untouched.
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
    // Done before the start, so the queue already stands under the new address when the first
    // accepted handshake flushes it.
    m_outbox.retargetTo(address);
    // The row begins as failed, and tickReconnect turns it to connecting during the start. The
    // unknown type and empty name are filled in by the main device's handshake.
    m_board.resetTo(PeerInfo{address, PeerStatus::failed, QStringLiteral("Not connected"), QStringLiteral("Unknown"),
                             QString(), LanRole::main, QString()});
    co_await startServer();
}

void PosNetworkProvider::startReconnectTimer()
{
    // Starting twice must not leave two timers ticking.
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
    // deleteLater keeps the timer alive until control is back in the event loop, which matters if
    // the call comes from a slot run by its own timeout.
    m_reconnectTimer->deleteLater();
    m_reconnectTimer = nullptr;
}

// Decides whether tickReconnect goes on by itself: with no reason or "noShop" it does, with
// "duplicateMain" it returns early until m_rejectionReason is reset.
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
    // startServer makes the first attempt itself through tickReconnect, so nothing more is needed
    // here.
    if (!m_terminalActive) {
        co_await startServer();
        co_return;
    }
    // A link kept open after a refusal is asked again.
    if (m_service->connectedIps().contains(target) && !m_links.isAccepted(target)) {
        sendOwnHandshake(target);
        co_return;
    }
    // This does nothing while isCutOff() holds, so callers who want a real attempt clear the
    // rejection reason first.
    co_await tickReconnect();
}

void PosNetworkProvider::shopChanged()
{
    // An unset reason compares unequal to the text, so the timer stops then as well. The rest of
    // this tick still runs.
    if (!m_links.anyWaitingForShop() && m_rejectionReason != QStringLiteral("noShop"))
        m_shopTimer->stop();
    const QString shop = shopId();
    if (shop == m_lastShop)
        return;
    // An empty shop is stored too: going from shop A to none and back to A is seen as two changes,
    // and the second one asks the peers again.
    m_lastShop = shop;
    if (shop.isEmpty())
        return;
    if (m_role == LanRole::main) {
        // The refused terminal answers the handshake with its own again.
        const QSet<QString> waiting = m_links.takeWaitingForShop();
        // The waiting list has been emptied by the call above. A terminal whose link has gone
        // meanwhile is skipped, as it opens its next link with a handshake of its own.
        for (const QString &address : waiting) {
            if (m_service->connectedIps().contains(address))
                sendOwnHandshake(address);
        }
        return;
    }
    if (m_rejectionReason == QStringLiteral("noShop")) {
        // Cleared before the new handshake goes out; otherwise onHandshake would take the main
        // device's answer for one that still needs asking again, and would hold the queue back
        // once more.
        m_rejectionReason.reset();
        emit changed();
    }
    if (!isCutOff())
        retryMainDevice();
}

QCoro::Task<> PosNetworkProvider::tickReconnect()
{
    const QString target = m_mainDeviceIp;
    // isConnecting keeps a tick from opening a second connection when an attempt takes longer than
    // the interval.
    if (m_role == LanRole::main || !m_terminalActive || target.isEmpty() || isCutOff() || m_links.isConnecting(target))
        co_return;
    if (m_service->connectedIps().contains(target)) {
        // Refused until a side signs in: ask again on the same link.
        if (m_rejectionReason && !m_links.isAccepted(target))
            sendOwnHandshake(target);
        co_return;
    }
    m_links.startConnecting(target);
    setPeerStatus(target, PeerStatus::connecting, QString());
    QPointer<PosNetworkProvider> self(this);
    bool failed = false;
    // An unreachable main device is the row's status; the timer tries again.
    try {
        co_await m_service->connectTo(target);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    // Success sets no status here, because a reachable address is not yet an accepted peer;
    // onHandshake sets the full row.
    if (failed)
        setPeerStatus(target, PeerStatus::failed, QStringLiteral("Unreachable"));
    // Runs after a failure as well, or isConnecting would turn away each later tick for this
    // address.
    m_links.doneConnecting(target);
}

QCoro::Task<> PosNetworkProvider::removePeer(QString address)
{
    if (m_service->connectedIps().contains(address)) {
        m_service->sendTo(address, PosNetworkEvent::removePeer(localIp()));
        QPointer<PosNetworkProvider> self(this);
        // Gives the farewell time to leave before the link is cut. The provider may be destroyed
        // during the wait, hence the check after it.
        co_await QCoro::sleepFor(100ms);
        if (!self)
            co_return;
    }
    internalRemovePeer(address, true);
}

void PosNetworkProvider::internalRemovePeer(const QString &address, bool dropQueue)
{
    // Comes first: if the service reports the lost link at once, onPeersChanged puts the address
    // into m_lostPeers, and the lines below take it out again. A peer removed on purpose is not
    // missed.
    m_service->disconnect(address);
    m_links.forget(address);
    m_links.stopWaiting(address);
    m_lostPeers.remove(address);
    m_peerUnsent.remove(address);
    m_board.removeRows(address);
    m_outbox.forgetPeer(address);
    if (dropQueue)
        m_outbox.dropQueueOf(address);
    emit changed();
}

void PosNetworkProvider::dispose()
{
    stopReconnectTimer();
    // The stop is not awaited. What it still reports may change state here, but with signals
    // blocked no listener hears of it.
    m_service->stopServer();
    blockSignals(true);
}

void PosNetworkProvider::setPeerStatus(const QString &address, PeerStatus status, const QString &error)
{
    if (m_board.setStatus(address, status, error))
        emit changed();
}

void PosNetworkProvider::onPeersChanged(const QStringList &connected)
{
    const PeerLinks::Change change = m_links.update(connected);
    for (auto gone = change.gone.cbegin(); gone != change.gone.cend(); ++gone) {
        // What was sent but not confirmed on the lost link counts as unsent again and goes out
        // after the next handshake.
        m_outbox.clearInFlight(gone.key());
        // A captain's row vanishes with its link, while a terminal's row stays and shows that it
        // is gone.
        if (gone.value().role == LanRole::captain)
            m_board.removeRows(gone.key());
        // A terminal the main device was serving is missed until it is back.
        else if (m_role == LanRole::main)
            m_lostPeers.insert(gone.key());
    }
    m_board.showConnected(connected);
    for (const QString &address : connected) {
        // The side that connects speaks first. A main device waits for the other's handshake,
        // except on the link it opened itself to probe a former main device.
        if (change.added.contains(address) && (m_role != LanRole::main || address == m_probeIp))
            sendOwnHandshake(address);
    }
    emit changed();
}

void PosNetworkProvider::sendOwnHandshake(const QString &address)
{
    // Role and shop are read at the moment of sending, so a handshake repeated after a sign-in
    // carries the new shop. It travels in the order map, where onEvent looks for it.
    const DeviceHandshake own = PeerLinks::own(m_role, shopId());
    m_service->sendTo(address,
                      PosNetworkEvent::make(PosEventAction::handshake, localIp(), {}, std::nullopt, own.toMap()));
}

void PosNetworkProvider::onEvent(PosNetworkEvent event, const QString &address)
{
    if (!m_orders) {
        log(QStringLiteral("Ignoring ") + posEventActionName(event.action) + QStringLiteral(" from ") + address
            + QStringLiteral(": no order store"));
        return;
    }
    // These three are handled before the check for an accepted handshake, because they are what
    // opens, refuses or ends a link.
    switch (event.action) {
    case PosEventAction::removePeer:
        internalRemovePeer(address);
        return;
    case PosEventAction::handshake:
        onHandshake(DeviceHandshake::fromMap(event.orderMap), address);
        return;
    case PosEventAction::connectionRejected:
        // Only a device this one asked can turn it away: a terminal's main
        // device, or the former main device that the main device probes.
        if (address != (m_role == LanRole::main ? m_probeIp : m_mainDeviceIp)) {
            log(QStringLiteral("Ignoring a rejection from ") + address + QStringLiteral(", which was not asked"));
            return;
        }
        onRejected(address, textform::text(event.payload, "reason"));
        return;
    default:
        break;
    }
    if (!m_links.isAccepted(address)) {
        log(QStringLiteral("Ignoring ") + posEventActionName(event.action) + QStringLiteral(" from ") + address
            + QStringLiteral(" before an accepted handshake"));
        return;
    }
    // Handled on arrival and outside the chain, as it settles an event in the outbox. A refusal
    // that has tickets to keep adds its own step to the chain.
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
            m_chain.enqueue([this, received = std::move(event), address]() mutable -> QCoro::Task<> {
                QPointer<PosNetworkProvider> self(this);
                PosNetworkEvent event = std::move(received);
                std::optional<PosNetworkEvent> joined;
                // An answer means that the sender changed a copy older than the one held here;
                // without one the event is applied as it came.
                if (std::optional<PosNetworkEvent> answer = refusalOf(event)) {
                    // Tickets added there to an order whose tickets only moved
                    // on here: one order with both, not two.
                    joined = joinedChange(event, *answer);
                    // The copy is held back only when both sides have the order deleted, as there
                    // is nothing left to correct. The refusal lists the ticket ids known here,
                    // from which the sender's onRefusal works out which of its tickets are new.
                    if (!joined) {
                        // The terminal takes this device's copy; what its change
                        // added that this device never had it keeps as a new order.
                        if (answer->action != event.action || answer->action == PosEventAction::upsertOrder)
                            m_relay.deliver(address, *answer);
                        m_answers.refuse(event, address, QStringLiteral("olderCopy"),
                                         m_orderVersions.of(event.orderId.value_or(QString())).kotIds);
                        co_return;
                    }
                    event = *joined;
                }
                // The change is in the store when this returns, but need not be on disk yet.
                const ApplyChain::Outcome outcome = co_await m_chain.applyDeferred(event);
                if (!self)
                    co_return;
                if (!outcome.refusal.isEmpty())
                    m_answers.refuse(event, address, outcome.refusal);
                // An event neither applied nor refused gets no answer, so the sender goes on
                // keeping it.
                if (!outcome.applied)
                    co_return;
                {
                    // Relayed at once; the sender keeps the event until the
                    // acknowledgement, which waits for the disk.
                    const localdb::LocalStore::DeferredSyncs deferred(*m_store);
                    // Recorded before the chain's next step runs, so that a change made on an
                    // older copy is recognised there.
                    m_orderVersions.record(*event.orderId, event.orderVersion().value_or(0),
                                           event.action == PosEventAction::deleteOrder, event.orderMap);
                    // Taken now because the broadcast moves the event away; the acknowledgement
                    // further down needs its ids.
                    const PosNetworkEvent head = withoutOrderMap(event);
                    // The terminal did not have this device's part of a joined
                    // order: it gets the whole of it as every other peer does.
                    if (joined) {
                        PosNetworkEvent whole = PosNetworkEvent::upsert(localIp(), *event.orderMap);
                        whole.setOrderVersion(event.orderVersion());
                        m_relay.deliver(address, whole);
                    }
                    // The sender is left out: it has its own change already, and a joined order
                    // was delivered to it just above.
                    broadcast(std::move(event), address);
                    event = head;
                }
                // Stands outside the block so that the deferral has ended before the
                // acknowledgement starts to wait for the disk.
                m_answers.acknowledgeWhenOnDisk(event, address);
            });
            return;
        }
        // Events that need no acknowledgement are passed on from the chain's callback, with no
        // version check and no answer.
        m_chain.enqueueApply(event, [this, event, address] { broadcast(event, address); });
        return;
    }
    if (event.action == PosEventAction::snapshot) {
        // Decided on arrival: the acknowledgements that follow the snapshot
        // on the wire must not let it overwrite this device's newer copies.
        if (m_role != LanRole::main && address == m_mainDeviceIp) {
            const QHash<QString, qint64> versions = event.snapshotVersions();
            for (auto it = versions.cbegin(); it != versions.cend(); ++it)
                m_knownToMain.insert(it.key());
        }
        // The filter runs now, while the argument is built, and the apply waits for its turn.
        // Versions are learnt in the callback, so they do not run ahead of the orders they
        // describe.
        m_chain.enqueueApply(m_snapshots.withoutOwnChanges(event, m_mainDeviceIp),
                             [this, event] { m_orderVersions.learn(event); });
        return;
    }
    if (PosEventActionX::shouldRelay(event.action)) {
        // The main device keeps a relayed order event for this terminal
        // until it is confirmed.
        if (!PosEventActionX::needsAck(event.action)) {
            // No callback, since a terminal does not pass on what the main device has already sent
            // round.
            m_chain.enqueueApply(event, nullptr);
            return;
        }
        m_chain.enqueue([this, received = std::move(event), address]() mutable -> QCoro::Task<> {
            QPointer<PosNetworkProvider> self(this);
            // The order map goes to the order store; the answer needs the rest.
            const PosNetworkEvent head = withoutOrderMap(received);
            const ApplyChain::Outcome outcome = co_await m_chain.applyDeferred(std::move(received));
            if (!self)
                co_return;
            if (!outcome.refusal.isEmpty())
                m_answers.refuse(head, address, outcome.refusal);
            if (!outcome.applied)
                co_return;
            // Learnt only after the store took the change; learnt sooner, a failed apply would
            // leave a version here without its content.
            m_orderVersions.learn(head);
            if (m_role != LanRole::main && address == m_mainDeviceIp && head.orderId)
                m_knownToMain.insert(*head.orderId);
            m_answers.acknowledgeWhenOnDisk(head, address);
        });
    }
}

// A second copy suggests that the sender missed the first acknowledgement. It is answered again
// but not applied again; without an answer the sender would keep the event.
void PosNetworkProvider::onDuplicate(const PosNetworkEvent &event, const QString &address)
{
    // The first copy's sync may still be under way.
    if (PosEventActionX::needsAck(event.action) && m_links.isAccepted(address))
        m_answers.acknowledgeWhenOnDisk(event, address);
}

void PosNetworkProvider::onAck(const PosNetworkEvent &event, const QString &address)
{
    const QString acked = event.ackEventId();
    if (m_role != LanRole::main && address == m_mainDeviceIp && event.orderId)
        m_knownToMain.insert(*event.orderId);
    // Before the queue lets the event go: a refusal may need its order map.
    if (!event.refusalReason().isEmpty())
        onRefusal(event, address);
    // A refusal settles the event just as a confirmation does. The service is told before the
    // outbox, since it can hand events back through onRequeue and so put a settled one into the
    // queue again.
    m_service->acknowledge(address, acked);
    m_outbox.dropConfirmed(address, acked);
}

void PosNetworkProvider::onRefusal(const PosNetworkEvent &answer, const QString &address)
{
    const QString reason = answer.refusalReason();
    const QString refusedId = answer.ackEventId();
    // Empty when the event has already left the queue, in which case the refusal is logged and
    // nothing else happens.
    const std::optional<PosNetworkEvent> refused = m_outbox.queued(address, refusedId);
    const QString orderId = answer.orderId.value_or(QString());
    log(QStringLiteral("Refused by ") + address + QStringLiteral(": ")
        + (refused ? posEventActionName(refused->action) : QStringLiteral("event")) + QStringLiteral(" of ") + orderId
        + QStringLiteral(": ") + reason);
    qWarning().noquote() << "[PosNetwork] " + address + " refused the change of order " + orderId + ": " + reason;
    // Already answered (a copy sent twice), or nothing of an order.
    if (reason != QLatin1String("olderCopy") || !refused || refused->action != PosEventAction::upsertOrder
        || orderId.isEmpty())
        return;
    const std::optional<QStringList> known = answer.knownKotIds();
    // The latest change of the order queued here holds every ticket made
    // here; the others were made on the same out-of-date copy and go with it.
    const std::optional<jsonutil::Json> latest = m_outbox.collapseOrder(address, orderId, refusedId);
    // A main device that does not say which tickets it had: nothing can be
    // told apart, and its copy stands.
    if (!known || !latest)
        return;
    // Tickets that the main device has not had are the ones to keep: if it knows K1 and K2 and the
    // latest change here holds K1 and K3, only K3 is kept.
    QStringList kept;
    for (const QString &id : PosNetworkEvent::kotIdsOf(*latest)) {
        if (!known->contains(id))
            kept.append(id);
    }
    if (kept.isEmpty())
        return;
    // In the chain: the main device's copy of the order, sent with the
    // refusal, is applied in its turn around it.
    m_chain.enqueue([this, map = std::move(*latest), kept, orderId]() -> QCoro::Task<> {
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
        // The kept tickets now form an order with an id of its own, so this goes out as a new
        // order and cannot be refused again as an older copy of the first one.
        PosNetworkEvent upsert = PosNetworkEvent::upsert(localIp(), *made);
        log(QStringLiteral("Kept tickets ") + kept.join(QStringLiteral(", ")) + QStringLiteral(" of ") + orderId
            + QStringLiteral(" as order ") + upsert.orderId.value_or(QString()));
        broadcast(std::move(upsert));
    });
}

void PosNetworkProvider::onHandshake(const DeviceHandshake &handshake, const QString &address)
{
    // Each side judges the other's handshake by its own role and shop, so a mismatch can be found
    // at either end.
    const PeerLinks::Verdict verdict = PeerLinks::check(m_role, shopId(), address == m_mainDeviceIp, handshake);
    bool wasRefused = false;
    if (m_role == LanRole::main) {
        // A missing shop can mend itself with a sign-in, so that link stays open; the other
        // refusals close it.
        if (verdict == PeerLinks::Verdict::noShop) {
            refuseUntilSignedIn(address);
            return;
        }
        if (verdict != PeerLinks::Verdict::accept) {
            reject(address, PeerLinks::reasonOf(verdict));
            return;
        }
        m_links.stopWaiting(address);
        // That device is no second main device any more.
        if (m_duplicateMainIp == address)
            m_duplicateMainIp.reset();
    } else {
        if (verdict == PeerLinks::Verdict::ignore)
            return;
        if (verdict != PeerLinks::Verdict::accept) {
            // A mismatch that the terminal finds itself is treated as if the main device had sent
            // the rejection.
            onRejected(address, PeerLinks::reasonOf(verdict));
            return;
        }
        // Read before the reset on the next line, as it decides at the end whether to ask again or
        // to send the queue.
        wasRefused = m_rejectionReason.has_value();
        m_rejectionReason.reset();
        if (m_duplicateMainIp == address)
            m_duplicateMainIp.reset();
    }
    m_links.accept(address, handshake);
    // A peer that does not announce heartbeats must not be measured by them, or its silence would
    // look like a lost link.
    if (handshake.heartbeats)
        m_service->expectHeartbeats(address);
    m_lostPeers.remove(address);
    m_board.setRow(PeerInfo{address, PeerStatus::connected, std::nullopt, handshake.deviceType, handshake.deviceName,
                            handshake.role, handshake.captainName});
    emit changed();
    // Captains are not stored, so showStoredPeers does not bring their rows back after a restart.
    if (handshake.role != LanRole::captain)
        m_outbox.persistHandshake(address, handshake.deviceType, handshake.deviceName);
    if (m_role == LanRole::main) {
        // The handshake has to go before the snapshot, because the terminal ignores other events
        // until it has accepted one. The snapshot is a step of the chain, so it includes changes
        // that were queued earlier.
        sendOwnHandshake(address);
        m_chain.enqueue([this, address, handshake]() -> QCoro::Task<> {
            m_service->sendTo(address, m_snapshots.snapshotFor(*m_orders, handshake));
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
    m_outbox.clearInFlight(address);
    m_outbox.flush(address);
}

void PosNetworkProvider::onCaptainSwitch(const QString &address, const PosNetworkEvent &event)
{
    DeviceHandshake *found = m_links.accepted(address);
    if (!found || found->role != LanRole::captain)
        return;
    // Both stay empty on a logout, which clears the captain from the link and from the row.
    QString userId, name;
    if (event.action == PosEventAction::captainLogin) {
        userId = textform::text(event.payload, "captainUserId");
        name = textform::text(event.payload, "captainName");
    }
    *found = found->copyWith(name, userId);
    m_board.setCaptainName(address, name);
    emit changed();
    // A copy, because the step runs later and the link may be gone by then, leaving the pointer
    // invalid. The fresh snapshot is made for the captain now signed in.
    const DeviceHandshake handshake = *found;
    m_chain.enqueue([this, address, handshake]() -> QCoro::Task<> {
        m_service->sendTo(address, m_snapshots.snapshotFor(*m_orders, handshake));
        co_return;
    });
}

std::optional<PosNetworkEvent> PosNetworkProvider::refusalOf(PosNetworkEvent &event)
{
    const std::optional<OrderVersions::Version> held = m_orderVersions.staleAgainst(event);
    if (!held)
        return std::nullopt;
    const QString orderId = event.orderId.value_or(QString());
    std::optional<jsonutil::Json> copy;
    // An order deleted here has no copy to look for. One that is not deleted but no longer among
    // the active orders is also answered with a removal.
    if (!held->deleted) {
        for (const jsonutil::Json &order : m_orders->activeOrderMaps()) {
            if (textform::text(order, "orderId") == orderId) {
                copy = order;
                break;
            }
        }
    }
    PosNetworkEvent answer =
        copy ? PosNetworkEvent::upsert(localIp(), *copy) : PosNetworkEvent::remove(localIp(), orderId);
    // The answer carries the version held here, so the sender's next change starts from the copy
    // it has just been given.
    answer.setOrderVersion(held->version);
    return answer;
}

std::optional<PosNetworkEvent> PosNetworkProvider::joinedChange(const PosNetworkEvent &event,
                                                                const PosNetworkEvent &answer) const
{
    if (event.action != PosEventAction::upsertOrder || answer.action != PosEventAction::upsertOrder || !event.orderMap
        || !answer.orderMap || !m_orders)
        return std::nullopt;
    const QString orderId = event.orderId.value_or(QString());
    // Without the tickets this device has had, an added ticket cannot be
    // told from one deleted here.
    const std::optional<QStringList> known = m_orderVersions.of(orderId).kotIds;
    if (!known)
        return std::nullopt;
    const QStringList theirs = PosNetworkEvent::kotIdsOf(*event.orderMap);
    const QStringList ours = PosNetworkEvent::kotIdsOf(*answer.orderMap);
    QStringList added, kept;
    for (const QString &kotId : theirs)
        (known->contains(kotId) ? kept : added).append(kotId);
    // Joining needs new tickets there and no other difference in the ticket ids. With K1 and K2
    // known and held here, an event with K1, K2 and K5 adds K5. Had K2 been deleted here, the
    // event would still hold it, the sets would differ and the change would be refused.
    if (added.isEmpty() || QSet<QString>(kept.cbegin(), kept.cend()) != QSet<QString>(ours.cbegin(), ours.cend()))
        return std::nullopt;
    std::optional<jsonutil::Json> joined = m_orders->joinAddedTickets(*event.orderMap, *answer.orderMap, added);
    if (!joined)
        return std::nullopt;
    // The sender's event id is kept, so the acknowledgement matches the event waiting in its
    // queue.
    PosNetworkEvent out = PosNetworkEvent::make(event.action, event.sourceDeviceId, event.eventId, event.orderId,
                                                std::move(*joined), event.payload, event.timestamp);
    const qint64 version = answer.orderVersion().value_or(0);
    out.setBaseVersion(version);
    // The joined order counts as a change made on this device's copy: held at version 7, it gets
    // base 7 and version 8 and is no longer stale.
    out.setOrderVersion(version + 1);
    return out;
}

void PosNetworkProvider::reject(const QString &address, const QString &reason)
{
    log(QStringLiteral("Rejecting ") + address + QStringLiteral(": ") + reason);
    m_service->sendTo(address, PosNetworkEvent::rejected(localIp(), reason));
    if (reason == QLatin1String("duplicateMain"))
        m_duplicateMainIp = address;
    m_board.removeRows(address);
    emit changed();
    // The delay lets the rejection reach the peer before the link closes. With this as the context
    // object, the call is dropped if the provider is destroyed first.
    QTimer::singleShot(200, this, [this, address] { m_service->disconnect(address); });
}

void PosNetworkProvider::refuseUntilSignedIn(const QString &address)
{
    log(QStringLiteral("Refusing ") + address + QStringLiteral(" until both are signed in to a shop"));
    m_service->sendTo(address, PosNetworkEvent::rejected(localIp(), QStringLiteral("noShop")));
    m_links.waitForShop(address);
    m_shopTimer->start();
    // Forgetting the handshake makes onEvent ignore the peer's order events, though the link
    // itself stays open for the next attempt.
    m_links.forget(address);
    m_board.removeRows(address);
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
    // A rejection from the probed former main device does not get here, as this device is then
    // main itself; it shows through m_duplicateMainIp.
    if (m_role != LanRole::main && address == m_mainDeviceIp)
        m_rejectionReason = reason;
    m_links.forget(address);
    // The probe has had its answer, so a further rejection from that address is ignored by
    // onEvent.
    if (address == m_probeIp)
        m_probeIp.clear();
    // The link stays up while it waits for a sign-in.
    if (reason != QLatin1String("noShop"))
        m_service->disconnect(address);
    else
        m_shopTimer->start();
    // Set after the disconnect, whose onPeersChanged may touch the rows too, so that the reason is
    // what remains on show.
    setPeerStatus(address, PeerStatus::failed, reason);
    emit changed();
}

void PosNetworkProvider::broadcast(PosNetworkEvent event, const QString &excludeIp)
{
    m_relay.broadcast(std::move(event), excludeIp, m_role, m_mainDeviceIp);
}

QCoro::Task<> PosNetworkProvider::processPendingEvents()
{
    // Always a fresh attempt: the user asked for one.
    if (m_role != LanRole::main) {
        // Without this, a refusal such as "duplicateMain" would make tickReconnect return at once.
        m_rejectionReason.reset();
        emit changed();
        QPointer<PosNetworkProvider> self(this);
        co_await retryMainDevice();
        if (!self)
            co_return;
    }
    // The main device's answer to a new handshake may still be on its way here; onHandshake
    // flushes its queue again once it is accepted.
    m_outbox.flushAll();
}

void PosNetworkProvider::showStoredPeers()
{
    // Only adds rows that are not there yet, so the live status of a connected peer is not
    // replaced by its stored one.
    m_board.addMissing(m_outbox.storedPeerRows());
}

}   // namespace netsync
