#pragma once

// What the crash writer stores for write number n, so that the test can tell
// a whole record from a wrong one.

#include "test_records.h"

namespace crashtest {

inline const QString kBoxName = QStringLiteral("CrashBox");
inline constexpr int kKeys = 97;

inline localdb::BoxKey keyOf(qint64 n)
{
    return n % 3 == 0 ? localdb::BoxKey(QStringLiteral("key-%1").arg(n % kKeys)) : localdb::BoxKey(int(n % kKeys));
}

inline testrecords::Order orderOf(qint64 n)
{
    testrecords::Order order;
    order.id = n;
    // Every 40th record spans several pages, so that a kill can tear it.
    order.note = QString(n % 40 == 0 ? 30000 : int(n % 13) * 10, QChar(u'a' + int(n % 26)));
    order.amount = double(n) / 4;
    for (int i = 0; i < int(n % 5); ++i)
        order.lines.append({QStringLiteral("line %1").arg(i), double(i) + 0.5});
    order.tags = {QString::number(n)};
    order.shape = testrecords::Shape(n % 4);
    return order;
}

}   // namespace crashtest
