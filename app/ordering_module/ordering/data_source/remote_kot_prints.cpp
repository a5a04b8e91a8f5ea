/*
 * Remembers printed ticket keys in a memory set backed by a stored box. Both public calls first
 * run the lazy load, which fills the set and drops old rows. Lookups then use only the set, while
 * additions go into the set first and then to the box in one batch.
 */
#include "ordering_module/ordering/data_source/remote_kot_prints.h"

#include <QDateTime>
#include <QDebug>

namespace ordering {

namespace {

QString keyOf(const QString &orderId, const QString &kotId)
{
    // The bar keeps id pairs apart: "1" with "23" gives "1|23", while "12" with "3" gives "12|3".
    return orderId + QLatin1Char('|') + kotId;
}

}   // namespace

void RemoteKotPrints::open()
{
    if (m_opened)
        return;
    // Set before the attempt, so a failed opening is not retried and later calls work from memory
    // alone.
    m_opened = true;
    const QString name = QString::fromLatin1(kBox);
    if (!m_store.openBox(name))
        return;
    m_stored = true;
    localdb::TypedBox<qint64> box = m_store.box<qint64>(name);
    const qint64 oldest = QDateTime::currentMSecsSinceEpoch() - kKeepMs;
    QList<localdb::BoxKey> expired;
    for (const localdb::BoxKey &key : box.keys()) {
        // A row exactly kKeepMs old stays; expired keys are removed together after the loop.
        if (box.get(key, 0) < oldest)
            expired.append(key);
        else
            m_keys.insert(key.text());
    }
    if (!expired.isEmpty())
        box.removeAll(expired);
}

bool RemoteKotPrints::contains(const QString &orderId, const QString &kotId)
{
    open();
    return m_keys.contains(keyOf(orderId, kotId));
}

void RemoteKotPrints::add(const QString &orderId, const QStringList &kotIds)
{
    open();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<std::pair<localdb::BoxKey, qint64>> entries;
    for (const QString &kotId : kotIds) {
        const QString key = keyOf(orderId, kotId);
        m_keys.insert(key);
        // A key past the store's limit is kept in memory only.
        if (localdb::BoxKey(key).isValid())
            entries.append({localdb::BoxKey(key), now});
    }
    if (!m_stored || entries.isEmpty())
        return;
    if (const localdb::Status written = m_store.box<qint64>(QString::fromLatin1(kBox)).putAll(entries); !written)
        qWarning().noquote() << "Printed tickets not stored: " + written.error();
}

}   // namespace ordering
