#pragma once

#include "local_database_source/models/past_order_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
namespace print {
class OrderPrinter;
}

namespace ordering {

class OrderPermissions;
class PastOrderProvider;

// What the actions of a past order reach: the past orders, the permission
// check, the two questions they ask and how their view closes.
struct PastOrderActionServices {
    PastOrderProvider *orders = nullptr;
    const OrderPermissions *permissions = nullptr;   // none: nothing is allowed
    print::OrderPrinter *printer = nullptr;
    // True to void; false or none leaves the order.
    std::function<QCoro::Task<std::optional<bool>>(QWidget *parent)> confirmVoid;
    // The refund's reason; none leaves the order.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *parent)> askRefundReason;
    // Closes the details view; kept before a question is asked.
    std::function<void()> close;
};
// The questions asked by the shared void and refund dialogs.
PastOrderActionServices withProgramDialogs(PastOrderActionServices services);

// Void, refund, print bill and print kitchen ticket of one past order. Void
// and refund ask for the right and a confirmation or reason, then close the
// view; a refunded order cannot be voided or refunded again.
class PastOrderDetailsActions : public QWidget {
    Q_OBJECT

public:
    PastOrderDetailsActions(PastOrderActionServices services, bool phone, orders::PastOrderModel order,
                            QWidget *parent = nullptr);

    BusyButton *voidButton() const { return m_void; }
    BusyButton *refundButton() const { return m_refund; }
    BusyButton *printBillButton() const { return m_printBill; }
    BusyButton *printKotButton() const { return m_printKot; }

private:
    void update();
    bool allowed(int permission) const;
    QCoro::Task<> voidOrder();
    QCoro::Task<> refundOrder();
    QCoro::Task<> printBill();

    PastOrderActionServices m_services;
    orders::PastOrderModel m_order;
    BusyButton *m_void = nullptr;
    BusyButton *m_refund = nullptr;
    BusyButton *m_printBill = nullptr;
    BusyButton *m_printKot = nullptr;
};

}   // namespace ordering
