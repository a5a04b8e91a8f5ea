#pragma once

#include "ordering_module/network_sync/lan_models.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace netsync {

// What the terminal-sync screens show: one row per peer, with its status,
// and the latest lines of the sync's log. It holds no link: the engine
// tells it what changed and notifies the screens.
class LanStatusBoard {
public:
    static constexpr int kLogLimit = 80;

    QList<PeerInfo> rows() const { return m_rows; }
    QStringList logLines() const { return m_log; }

    // A log line, stamped with the time of day.
    void log(const QString &text);
    // Puts the row in place of the address's row, or adds it.
    void setRow(const PeerInfo &row);
    // Adds the rows whose address has none yet.
    void addMissing(const QList<PeerInfo> &rows);
    void removeRows(const QString &address);
    void resetTo(const PeerInfo &row);
    // False when the address has no row.
    bool setStatus(const QString &address, PeerStatus status, const QString &error);
    void setCaptainName(const QString &address, const QString &name);
    // Every row not failed yet fails for `reason`.
    void failAll(const QString &reason);
    // The rows of the links that are gone fail; a new link gets a row.
    void showConnected(const QStringList &connected);

private:
    bool hasRow(const QString &address) const;

    QList<PeerInfo> m_rows;
    QStringList m_log;
};

}   // namespace netsync
