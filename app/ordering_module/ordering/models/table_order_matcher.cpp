/*
 * Picks a table's orders by comparing table numbers, keeping the order of the list, and tells from
 * the seat numbers whether any of them is seated.
 */
#include "ordering_module/ordering/models/table_order_matcher.h"

namespace ordering {

bool TableOrderMatcher::belongsToTable(const orders::ActiveOrderModel &order, const QString &tableNo)
{
    const QString wanted = tableNo.trimmed();
    const QString &orderTables = order.orderDetails.tableNo;
    if (orderTables.isEmpty() || tableNo.isEmpty())
        return false;
    for (QStringView part : QStringView(orderTables).split(QLatin1Char(','))) {
        // Whole parts are compared, so "4, 5" belongs to table 5 while "15" does not.
        if (part.trimmed() == wanted)
            return true;
    }
    return false;
}

QList<orders::ActiveOrderModel> TableOrderMatcher::forTable(const QList<orders::ActiveOrderModel> &orders,
                                                            const QString &tableNo)
{
    QList<orders::ActiveOrderModel> matching;
    for (const orders::ActiveOrderModel &order : orders) {
        if (belongsToTable(order, tableNo))
            matching.append(order);
    }
    return matching;
}

bool TableOrderMatcher::isSeated(const QList<orders::ActiveOrderModel> &orders)
{
    for (const orders::ActiveOrderModel &order : orders) {
        // A seat number of 0 or below counts as no seat, and an empty list is not seated.
        if (order.orderDetails.seatNo > 0)
            return true;
    }
    return false;
}

}   // namespace ordering
