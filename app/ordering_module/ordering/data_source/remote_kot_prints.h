#pragma once

#include "core/local_db/local_store.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ordering {

// The kitchen tickets of other devices' orders handed to the printer here,
// so that each is printed once whether it comes live or only in a snapshot,
// and not again after a restart. Box "RemoteKotPrints": "<order id>|<ticket
// id>" to when, in ms since the epoch; kept three days. A store that cannot
// open the box keeps them in memory.
class RemoteKotPrints {
public:
    static constexpr char kBox[] = "RemoteKotPrints";
    static constexpr qint64 kKeepMs = 3LL * 24 * 3600 * 1000;

    explicit RemoteKotPrints(localdb::LocalStore &store) : m_store(store) {}

    bool contains(const QString &orderId, const QString &kotId);
    void add(const QString &orderId, const QStringList &kotIds);

private:
    void open();

    localdb::LocalStore &m_store;
    bool m_opened = false;
    bool m_stored = false;
    QSet<QString> m_keys;
};

}   // namespace ordering
