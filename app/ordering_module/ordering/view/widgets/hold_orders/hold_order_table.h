#pragma once

#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_rows.h"

#include <QTableView>

namespace ordering {

// The held board on wide windows: date, customer, mobile, order type, total
// and the recall and delete buttons of each held order.
class HoldOrderTable : public QTableView {
    Q_OBJECT

public:
    explicit HoldOrderTable(HoldOrderTableModel *model, QWidget *parent = nullptr);

signals:
    // The row's place in the filtered held list.
    void recallRequested(int index);
    void deleteRequested(int index);

private:
    void placeButtons(int first, int last);

    HoldOrderTableModel *m_model;
};

}   // namespace ordering
