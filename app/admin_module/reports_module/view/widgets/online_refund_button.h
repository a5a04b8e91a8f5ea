#pragma once

#include "admin_module/reports_module/model/report_customer_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class BusyButton;
class QLabel;

namespace reports {

class CustomerOrderSearch;

// The refund control of one order of the customer order search. An order
// not paid online, or whose payment the gateway marks "failed" or
// "created", shows "-". Otherwise a button reads "Refunded" or "Refund";
// it can be pressed only for a payment the gateway calls "paid" while no
// refund and no payment-status sync runs, and spins while this order's
// refund runs. A press asks for confirmation, then for the administrator
// password (checked by the server for this order), then refunds.
class OnlineRefundButton : public QWidget {
    Q_OBJECT

public:
    // `screen`: the report screen; the refund stops once it is gone or hidden.
    OnlineRefundButton(CustomerOrderSearch &search, QWidget *screen, CustomerOrderModel order,
                       QWidget *parent = nullptr);

    // Whether `order` gets a button at all.
    static bool offersRefund(const CustomerOrderModel &order);

    // The row now stands for `order`.
    void refresh(const CustomerOrderModel &order);
    // Null while the cell shows "-".
    BusyButton *button() const;
    QLabel *dash() const { return m_dash; }

    // What a press does. It outlives the button: the list may be redrawn
    // while a dialog is open.
    static QCoro::Task<> refundOrder(QPointer<QWidget> screen, CustomerOrderSearch &search, QString orderId,
                                     double amount);

private:
    void follow();

    CustomerOrderSearch &m_search;
    QPointer<QWidget> m_screen;
    CustomerOrderModel m_order;
    BusyButton *m_button = nullptr;
    QLabel *m_dash = nullptr;
};

}   // namespace reports
