/*
 * Judges whether a peer's handshake may be accepted and tracks, by address, the accepted
 * handshakes, the connected links and the links waiting for a shop. The judgement reads no stored
 * state, so an accepted handshake has to be recorded separately through accept. Each new list of
 * connected addresses goes to update, which drops the state of vanished links and reports the
 * difference.
 */
#include "ordering_module/network_sync/peer_links.h"

#include "core/prefs/app_pref.h"

#include <utility>

namespace netsync {

PeerLinks::Verdict PeerLinks::check(LanRole ownRole, const QString &ownShop, bool fromMainDevice,
                                    const DeviceHandshake &theirs)
{
    const bool shopMissing = ownShop.isEmpty() || theirs.shopId.isEmpty();
    if (ownRole == LanRole::main) {
        if (shopMissing)
            return Verdict::noShop;
        if (theirs.shopId != ownShop)
            return Verdict::shopMismatch;
        // Asked after the shop, so a main device of another shop gets shopMismatch, not
        // duplicateMain.
        if (theirs.role == LanRole::main)
            return Verdict::duplicateMain;
        return Verdict::accept;
    }
    // Comes before the shop checks, so a terminal gives other peers no refusal even when a shop id
    // is empty.
    if (!fromMainDevice)
        return Verdict::ignore;
    if (shopMissing)
        return Verdict::noShop;
    if (theirs.shopId != ownShop)
        return Verdict::shopMismatch;
    if (theirs.role != LanRole::main)
        return Verdict::notMain;
    return Verdict::accept;
}

QString PeerLinks::reasonOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::noShop:
        return QStringLiteral("noShop");
    case Verdict::shopMismatch:
        return QStringLiteral("shopMismatch");
    case Verdict::duplicateMain:
        return QStringLiteral("duplicateMain");
    case Verdict::notMain:
        return QStringLiteral("notMain");
    case Verdict::accept:
    case Verdict::ignore:
        break;
    }
    return {};
}

DeviceHandshake PeerLinks::own(LanRole role, const QString &shopId)
{
    DeviceHandshake own;
    own.deviceType = QStringLiteral("Windows");
    const QString small = AppPref::getDeviceSmallId();
    own.deviceName = small.isEmpty() ? QStringLiteral("POS") : QStringLiteral("POS ") + small;
    own.deviceId = AppPref::getDeviceId();
    own.shopId = shopId;
    own.role = role;
    own.protocolVersion = 2;
    own.heartbeats = true;
    return own;
}

// The pointer leads into the hash and must not be kept across an accept, forget, update or clear.
DeviceHandshake *PeerLinks::accepted(const QString &address)
{
    const auto found = m_accepted.find(address);
    return found == m_accepted.end() ? nullptr : &*found;
}

const DeviceHandshake *PeerLinks::accepted(const QString &address) const
{
    const auto found = m_accepted.constFind(address);
    return found == m_accepted.cend() ? nullptr : &*found;
}

void PeerLinks::accept(const QString &address, const DeviceHandshake &handshake)
{
    m_accepted.insert(address, handshake);
}

DeviceHandshake PeerLinks::forget(const QString &address)
{
    return m_accepted.take(address);
}

QSet<QString> PeerLinks::takeWaitingForShop()
{
    return std::exchange(m_waitingForShop, {});
}

PeerLinks::Change PeerLinks::update(const QStringList &connected)
{
    const QSet<QString> now(connected.begin(), connected.end());
    Change change;
    for (const QString &gone : m_connected - now) {
        m_waitingForShop.remove(gone);
        // A link that was never accepted is reported too, with a default handshake.
        change.gone.insert(gone, m_accepted.take(gone));
    }
    // Needs the old set, so it precedes the assignment: {A, B} followed by {B, C} gives gone A,
    // added C.
    change.added = now - m_connected;
    m_connected = now;
    return change;
}

void PeerLinks::clear()
{
    m_accepted.clear();
    m_connected.clear();
    m_waitingForShop.clear();
}

}   // namespace netsync
