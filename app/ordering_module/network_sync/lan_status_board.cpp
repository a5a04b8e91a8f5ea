/*
 * Keeps the peer rows and the log lines in memory, with the address as the key of a row. Changes
 * go through PeerInfo::copyWith, so a status or name update leaves the row's other fields as they
 * were. Nothing here locks or notifies, so the caller has to do both where needed.
 */
#include "ordering_module/network_sync/lan_status_board.h"

#include <QSet>
#include <QTime>

#include <algorithm>

namespace netsync {

void LanStatusBoard::log(const QString &text)
{
    m_log.append(QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ")
                 + text);
    // With 80 lines held, the next one pushes out the oldest.
    while (m_log.size() > kLogLimit)
        m_log.removeFirst();
}

bool LanStatusBoard::hasRow(const QString &address) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const PeerInfo &row) { return row.ip == address; });
}

// A replaced row keeps its place in the list, so the order on screen does not jump.
void LanStatusBoard::setRow(const PeerInfo &row)
{
    for (PeerInfo &existing : m_rows) {
        if (existing.ip == row.ip) {
            existing = row;
            return;
        }
    }
    m_rows.append(row);
}

void LanStatusBoard::addMissing(const QList<PeerInfo> &rows)
{
    // The check runs against the growing list, so an address given twice is added once.
    for (const PeerInfo &row : rows) {
        if (!hasRow(row.ip))
            m_rows.append(row);
    }
}

void LanStatusBoard::removeRows(const QString &address)
{
    m_rows.removeIf([&](const PeerInfo &row) { return row.ip == address; });
}

void LanStatusBoard::resetTo(const PeerInfo &row)
{
    m_rows = {row};
}

bool LanStatusBoard::setStatus(const QString &address, PeerStatus status, const QString &error)
{
    for (PeerInfo &row : m_rows) {
        if (row.ip == address) {
            // An empty text is passed as none, so it does not overwrite the row's error with an
            // empty one.
            row = row.copyWith(status, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
            return true;
        }
    }
    return false;
}

void LanStatusBoard::setCaptainName(const QString &address, const QString &name)
{
    for (PeerInfo &row : m_rows) {
        if (row.ip == address)
            row = row.copyWith(std::nullopt, std::nullopt, name);
    }
}

void LanStatusBoard::failAll(const QString &reason)
{
    for (PeerInfo &row : m_rows) {
        // Rows that failed earlier keep their own, more telling reason.
        if (row.status != PeerStatus::failed)
            row = row.copyWith(PeerStatus::failed, reason);
    }
}

void LanStatusBoard::showConnected(const QStringList &connected)
{
    // Only rows shown as connected can lose a link here; one still connecting is left to finish or
    // fail by itself.
    const QSet<QString> now(connected.begin(), connected.end());
    for (PeerInfo &row : m_rows) {
        if (!now.contains(row.ip) && row.status == PeerStatus::connected)
            row = row.copyWith(PeerStatus::failed, QStringLiteral("Disconnected"));
    }
    for (const QString &address : connected) {
        if (!hasRow(address)) {
            // The new row starts as connecting, the default; setStatus() or setRow() moves it on.
            PeerInfo row;
            row.ip = address;
            m_rows.append(row);
        }
    }
}

}   // namespace netsync
