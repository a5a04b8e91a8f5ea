#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>

class BusyButton;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace onlineorder {

// Takes the payment of an order paid at the counter as it is accepted: the
// amount due, the payment method and the minutes, in one server call.
class AcceptSettleOrderDialog : public QDialog {
    Q_OBJECT

public:
    AcceptSettleOrderDialog(QString orderId, OrderDetailsModel order, OrderDialogServices services,
                            QWidget *parent = nullptr);

    // What the settle button does; done when the print that follows has run.
    QCoro::Task<> handleAcceptSettleOrder();

    // True once closed after a successful accept and settle.
    bool settled() const { return m_settled; }

    const QList<shop::OfflinePaymentMethodDataModel> &paymentMethodsList() const { return m_paymentMethods; }
    QList<QPushButton *> paymentMethodButtons() const { return m_methodButtons; }
    QLineEdit *minutesField() const { return m_minutes; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    BusyButton *settleButton() const { return m_settle; }

private:
    void refresh();
    void showCount();
    void closeSettled();

    QString m_orderId;
    OrderDetailsModel m_order;
    OrderDialogServices m_services;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    QList<QPushButton *> m_methodButtons;
    QLineEdit *m_minutes;
    QToolButton *m_minus;
    QToolButton *m_plus;
    BusyButton *m_settle;
    bool m_settled = false;
};

}   // namespace onlineorder
