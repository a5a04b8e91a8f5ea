#pragma once

#include "ordering_module/network_sync/lan_models.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace netsync {

// The links of this device: which addresses are connected or being
// connected to, whose handshake was accepted (only an accepted peer is read
// beyond its handshake), which terminals wait for a sign-in, and the checks
// a peer's handshake passes.
class PeerLinks {
public:
    // What a received handshake gets: accepted, left unanswered (a terminal
    // hears only its main device), or refused for a reason.
    enum class Verdict { accept, ignore, noShop, shopMismatch, duplicateMain, notMain };

    // Every check of a peer's handshake, on the main device (`ownRole`
    // main) or a terminal. An empty shop id would let any host on the
    // network join; it is no mismatch either: the link waits for a sign-in.
    static Verdict check(LanRole ownRole, const QString &ownShop, bool fromMainDevice, const DeviceHandshake &theirs);
    // The reason a refusal carries on the wire; empty for the others.
    static QString reasonOf(Verdict verdict);
    // This device's handshake.
    static DeviceHandshake own(LanRole role, const QString &shopId);

    bool isAccepted(const QString &address) const { return m_accepted.contains(address); }
    // Null when the address was not accepted.
    DeviceHandshake *accepted(const QString &address);
    const DeviceHandshake *accepted(const QString &address) const;
    void accept(const QString &address, const DeviceHandshake &handshake);
    // Returns the handshake the address had (a default one when none).
    DeviceHandshake forget(const QString &address);

    void waitForShop(const QString &address) { m_waitingForShop.insert(address); }
    void stopWaiting(const QString &address) { m_waitingForShop.remove(address); }
    bool anyWaitingForShop() const { return !m_waitingForShop.isEmpty(); }
    QSet<QString> takeWaitingForShop();

    // The service's connected addresses now: the links that are gone lose
    // their handshake and wait; returned are the gone ones and the new ones.
    struct Change {
        QHash<QString, DeviceHandshake> gone;
        QSet<QString> added;
    };
    Change update(const QStringList &connected);
    // Every link is gone (the server stopped).
    void clear();

    // A connect to the address is under way.
    bool isConnecting(const QString &address) const { return m_connecting.contains(address); }
    void startConnecting(const QString &address) { m_connecting.insert(address); }
    void doneConnecting(const QString &address) { m_connecting.remove(address); }

private:
    QHash<QString, DeviceHandshake> m_accepted;
    // Terminals refused until a side signs in; their links stay up.
    QSet<QString> m_waitingForShop;
    QSet<QString> m_connected;
    QSet<QString> m_connecting;
};

}   // namespace netsync
