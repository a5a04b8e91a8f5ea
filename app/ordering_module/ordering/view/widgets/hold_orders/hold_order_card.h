#pragma once

#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_rows.h"

#include <QListView>

namespace ordering {

// The held board on phones: a scrolling list with a card per held order.
class HoldOrderCard : public QListView {
    Q_OBJECT

public:
    explicit HoldOrderCard(HoldOrderTableModel *model, QWidget *parent = nullptr);

signals:
    // The row's place in the filtered held list.
    void recallRequested(int index);
    void deleteRequested(int index);

private:
    void placeCards(int first, int last);

    HoldOrderTableModel *m_model;
};

}   // namespace ordering
