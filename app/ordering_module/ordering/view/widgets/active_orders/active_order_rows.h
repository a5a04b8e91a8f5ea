#pragma once

#include "ordering_module/ordering/controller/active_order_provider.h"
#include "shared/table/record_table_model.h"

#include <QList>
#include <QString>

#include <memory>

namespace ordering {

// "order id/ticket id".
QString activeTicketKey(const ActiveOrderProvider::KotEntry &entry);

// A row of the active board: one ticket with its order. The entry is held
// by pointer so that rows move cheaply when others come and go.
struct ActiveTicketRow {
    QString key;
    std::shared_ptr<const ActiveOrderProvider::KotEntry> entry;

    static ActiveTicketRow of(const ActiveOrderProvider::KotEntry &entry);
    const ActiveOrderProvider::KotEntry &operator*() const { return *entry; }
    friend bool operator==(const ActiveTicketRow &a, const ActiveTicketRow &b)
    {
        return a.key == b.key && (a.entry == b.entry || *a.entry == *b.entry);
    }
};
QList<ActiveTicketRow> activeTicketRows(const QList<ActiveOrderProvider::KotEntry> &entries);

// The active board's list: one row per ticket card, in board order, told
// apart by order and ticket. The board follows its row changes.
using ActiveOrderTableModel = RecordTableModel<ActiveTicketRow>;
// The columns name what a card shows first: order, ticket, order type,
// customer and the ticket's time.
ActiveOrderTableModel *newActiveOrderTableModel(QObject *parent);

}   // namespace ordering
