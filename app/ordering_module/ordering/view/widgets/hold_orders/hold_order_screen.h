#pragma once

#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_rows.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class CartProvider;
class QLabel;
class QStackedWidget;

namespace ordering {

class HoldOrderCard;
class HoldOrderTable;
class HoldOrderProvider;

// The held orders board: this terminal's parked carts, to recall or delete.
class HoldOrderScreen : public QWidget {
    Q_OBJECT

public:
    // A recall fills the cart and the next dine-in table from the held order.
    HoldOrderScreen(const OrderParts &orders, CartProvider &cart, bool phone, QWidget *parent = nullptr);
    ~HoldOrderScreen() override;

    // Asked before a held order is deleted; DeleteHoldOrderDialog by default.
    void setDeleteConfirmation(std::function<QCoro::Task<bool>(QWidget *)> confirm)
    {
        m_confirmDelete = std::move(confirm);
    }

    // The row `index` of the filtered held list into the cart.
    QCoro::Task<> recall(int index);
    QCoro::Task<> remove(int index);

    QLabel *emptyLabel() const { return m_empty; }
    HoldOrderTable *table() const { return m_table; }
    HoldOrderCard *cards() const { return m_cards; }
    HoldOrderTableModel *model() const { return m_model; }
    bool showsEmptyText() const;

private:
    void update();

    HoldOrderProvider &m_held;
    OrderParts m_orders;
    CartProvider &m_cart;
    bool m_phone;
    std::function<QCoro::Task<bool>(QWidget *)> m_confirmDelete;
    HoldOrderTableModel *m_model = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    HoldOrderTable *m_table = nullptr;
    HoldOrderCard *m_cards = nullptr;
};

}   // namespace ordering
