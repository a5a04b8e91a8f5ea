#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
class ConnectivityProvider;
class OnlineOrderProvider;
class QVBoxLayout;
namespace print {
class OrderPrinter;
}

namespace onlineorder {

class ChangeOrderStatusDropdown;

// What the details' buttons reach: the desk, the connection, the printers,
// the questions they ask and how the page holding them closes.
struct DetailsActionServices {
    OnlineOrderProvider *desk = nullptr;
    ConnectivityProvider *connectivity = nullptr;   // none: online
    print::OrderPrinter *printer = nullptr;
    // True once the order was accepted; false leaves the page open.
    std::function<QCoro::Task<bool>(QWidget *parent, OrderDetailsModel order)> askAccept;
    // True once the order was declined.
    std::function<QCoro::Task<std::optional<bool>>(QWidget *parent, QString orderId)> askDecline;
    // True to void; false or none leaves the order.
    std::function<QCoro::Task<std::optional<bool>>(QWidget *parent)> confirmVoid;
    // The refund's reason; none leaves the order.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *parent)> askRefundReason;
    // Closes the page; empty in the desk's pane.
    std::function<void()> close;
};
// The program's services and dialogs (the desk, connection and printers
// from the registry, where registered); `close` is left to the caller.
DetailsActionServices programDetailsServices();

// The buttons at the foot of one order's details: in the desk's pane the
// bill and kitchen-ticket prints; on a page of its own the actions of the
// tab the order is shown from. Server actions wait while offline; prints
// never do.
class OrderActionButtons : public QWidget {
    Q_OBJECT

public:
    OrderActionButtons(const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage, QWidget *parent = nullptr);
    OrderActionButtons(DetailsActionServices services, const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage,
                       QWidget *parent = nullptr);

    // Null when the block does not offer it.
    BusyButton *acceptButton() const { return m_accept; }
    BusyButton *declineButton() const { return m_decline; }
    BusyButton *refundButton() const { return m_refund; }
    BusyButton *voidButton() const { return m_void; }
    BusyButton *printInvoiceButton() const { return m_printInvoice; }
    BusyButton *printBillButton() const { return m_printBill; }
    BusyButton *printKotButton() const { return m_printKot; }
    ChangeOrderStatusDropdown *statusDropdown() const { return m_status; }

    QCoro::Task<> handleAcceptOrder();
    QCoro::Task<> handleDeclineOrder();
    QCoro::Task<> handleRefundOrder();
    QCoro::Task<> handleVoidOrder();
    QCoro::Task<> handlePrintBill(bool isKOT = false);

private:
    void build(OnlineOrderTab tab, bool isPage);
    BusyButton *customButton(const QString &label, const QString &variant, const QString &name,
                             std::function<QCoro::Task<>(OrderActionButtons *)> onPressed);
    void addRow(QVBoxLayout *column, const QList<BusyButton *> &buttons);
    bool isOffline() const;
    void update();
    void closePage() const;

    DetailsActionServices m_services;
    OrderDetailsModel m_order;
    QPointer<OnlineOrderProvider> m_desk;
    QPointer<print::OrderPrinter> m_printer;
    BusyButton *m_accept = nullptr;
    BusyButton *m_decline = nullptr;
    BusyButton *m_refund = nullptr;
    BusyButton *m_void = nullptr;
    BusyButton *m_printInvoice = nullptr;
    BusyButton *m_printBill = nullptr;
    BusyButton *m_printKot = nullptr;
    ChangeOrderStatusDropdown *m_status = nullptr;
};

}   // namespace onlineorder
