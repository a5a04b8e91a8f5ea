#pragma once

#include "local_database_source/models/past_order_model.h"
#include "shared/table/record_table_model.h"

#include <QList>
#include <QString>

namespace ordering {

// What a past order shows on the board: the texts of its cells and of its
// card, and how its payment is offered.
namespace pastrows {

// "N/A" for an empty cell.
QString orNotAvailable(const QString &text);
// The order method, with "#" and the table for dine in.
QString orderMethodText(const orders::PastOrderObjectModel &object);
QString dateText(const orders::PastOrderModel &order);
QString totalText(const orders::PastOrderModel &order);
// The method shown on the change button; "N/A" without one.
QString paymentLabel(const orders::PastOrderModel &order);
bool isCreditAccount(const QString &methodName);
// Split payments are only viewed; one method can be changed.
bool hasSplitPayments(const orders::PastOrderModel &order);
QString splitPaymentsLabel(int count);
QString keyOf(const orders::PastOrderModel &order);

// Widths of the table's columns, in shares of the row.
QList<int> columnShares();
constexpr int kPaymentColumn = 7;
constexpr int kRowHeight = 60;

}   // namespace pastrows

using PastOrderTableModel = RecordTableModel<orders::PastOrderModel>;
// Roles of the model beyond the display texts.
enum PastOrderRole {
    NotSyncedRole = Qt::UserRole + 10,
};
// The board's model: one row per past order, the columns of the table.
PastOrderTableModel *newPastOrderTableModel(QObject *parent);

}   // namespace ordering
