#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QList>
#include <QString>

namespace ordering {

// Whether an order belongs to a table. A table text is one number or the
// numbers of merged tables joined by ",".
class TableOrderMatcher {
public:
    // One of the order's trimmed numbers equals the trimmed table number;
    // an empty table text on either side matches nothing.
    static bool belongsToTable(const orders::ActiveOrderModel &order, const QString &tableNo);
    static QList<orders::ActiveOrderModel> forTable(const QList<orders::ActiveOrderModel> &orders,
                                                    const QString &tableNo);
    // Some order carries a seat: the table is ordered seat by seat.
    static bool isSeated(const QList<orders::ActiveOrderModel> &orders);
};

}   // namespace ordering
