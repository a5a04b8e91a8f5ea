#pragma once

#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class BusyButton;
class QPushButton;

namespace onlineorder {

// Confirms cancelling the courier booked for an order (Porter or LalaMove).
// Closes with true after Yes, whatever the cancellation's outcome, and with
// false from No.
class DeletePorterOrderDialog : public QDialog {
    Q_OBJECT

public:
    DeletePorterOrderDialog(QString courierOrderId, QString deliveryPartner, OrderDialogServices services,
                            QWidget *parent = nullptr);

    // What Yes does.
    QCoro::Task<> confirm();

    bool confirmed() const { return m_confirmed; }

    BusyButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

private:
    void refresh();

    QString m_courierOrderId;
    QString m_deliveryPartner;
    OrderDialogServices m_services;
    BusyButton *m_yes;
    QPushButton *m_no;
    bool m_confirmed = false;
};

}   // namespace onlineorder
