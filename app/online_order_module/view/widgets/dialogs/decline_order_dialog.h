#pragma once

#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class BusyButton;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace onlineorder {

// Asks why a new or missed order is declined, and declines it. A refused
// decline keeps the dialog open, the desk showing the server's message.
class DeclineOrderDialog : public QDialog {
    Q_OBJECT

public:
    DeclineOrderDialog(QString orderId, OrderDialogServices services, QWidget *parent = nullptr);

    // What the Decline button does.
    QCoro::Task<> decline();

    // True after a decline, false from Cancel, none otherwise.
    const std::optional<bool> &answer() const { return m_answer; }

    QPlainTextEdit *reasonField() const { return m_reason; }
    BusyButton *declineButton() const { return m_decline; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *closeButton() const { return m_close; }

private:
    void refresh();
    void closeWith(bool answer);

    QString m_orderId;
    OrderDialogServices m_services;
    QPlainTextEdit *m_reason;
    BusyButton *m_decline;
    QPushButton *m_cancel;
    QToolButton *m_close;
    std::optional<bool> m_answer;
};

}   // namespace onlineorder
