#pragma once

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QString>

class BusyButton;
class CartProvider;
namespace print {
class OrderPrinter;
}
class QLabel;
class QToolButton;

namespace ordering {

class ActiveOrderProvider;

// What a delete button of a ticket card removes.
enum class OrderActionType { deleteKot, deleteItem, reduceQuantity, deleteDeal, reduceDealQuantity };

// The line a delete button stands for.
struct OrderActionRequest {
    OrderActionType action = OrderActionType::deleteKot;
    QString orderId;
    QString kotId;
    qint64 itemId = 0;
    int itemIndex = -1;
    int dealIndex = -1;
    // The line's quantity for the two reduce actions.
    int maxQuantity = 0;
};

const char *orderActionTitleKey(OrderActionType action);
bool orderActionHasCounter(OrderActionType action);

// The confirmation behind a ticket card's delete buttons. The store refuses
// or reports failures itself; whatever the result the cart is emptied and the
// dialog closes, and a changed ticket is printed again when the shop asks.
class OrderActionDialog : public QDialog {
    Q_OBJECT

public:
    // Without a cart, or a printer, that step is left out.
    OrderActionDialog(ActiveOrderProvider &orders, CartProvider *cart, print::OrderPrinter *printer,
                      OrderActionRequest request, QWidget *parent = nullptr);

    // Opens it over `parent`'s window with the registry's cart and printer; a
    // ticket deletion is not closed by a tap outside. A user without the
    // right is told so and asked nothing: none then.
    static OrderActionDialog *present(ActiveOrderProvider &orders, OrderActionRequest request, QWidget *parent);

    // What the delete button runs; the dialog may be gone when it ends.
    QCoro::Task<bool> confirm();

    const OrderActionRequest &request() const { return m_request; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *quantityLabel() const { return m_quantity; }
    BusyButton *deleteButton() const { return m_delete; }
    QAbstractButton *cancelButton() const;

private:
    void update();

    ActiveOrderProvider &m_orders;
    CartProvider *m_cart;
    print::OrderPrinter *m_printer;
    OrderActionRequest m_request;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_quantity = nullptr;
    BusyButton *m_delete = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

}   // namespace ordering
