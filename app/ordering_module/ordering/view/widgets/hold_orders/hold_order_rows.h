#pragma once

#include "local_database_source/models/hold_order_model.h"
#include "ordering_module/ordering/models/order_type.h"
#include "shared/table/record_table_model.h"

#include <QList>
#include <QString>

namespace ordering {

// What the held board shows of one held order, and the row of the held
// list it stands for.
struct HoldOrderTableRow {
    // The row's place in the filtered held list: what recall and delete act on.
    int index = 0;
    QString key;
    QString time;
    QString customer;
    QString mobile;
    QString orderType;
    QString total;

    static HoldOrderTableRow of(const orders::HoldOrderModel &order, int index);
    friend bool operator==(const HoldOrderTableRow &, const HoldOrderTableRow &) = default;
};

// The rows of the filtered held list, keys unique.
QList<HoldOrderTableRow> holdOrderRows(const QList<orders::HoldOrderModel> &orders);
// The empty board's text for the held board's filter.
QString holdOrdersEmptyText(OrderType filter);

using HoldOrderTableModel = RecordTableModel<HoldOrderTableRow>;
// The six columns of the held board; the last one holds the actions.
HoldOrderTableModel *newHoldOrderTableModel(QObject *parent);
inline constexpr int kHoldActionColumn = 5;

}   // namespace ordering
