#pragma once

#include "online_order_module/model/online_order_models.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class BusyButton;
class QLineEdit;
class QToolButton;

namespace onlineorder {

// Asks how long an order needs, then moves it to In progress or has it
// converted into a counter order on this terminal, and prints it as the
// print settings ask.
class AcceptOrderDialog : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { none, movedToInProgress, converted };

    AcceptOrderDialog(OrderDetailsModel order, OrderDialogServices services, QWidget *parent = nullptr);

    // What the accept button does; done when the print that follows an
    // accept has run. The dialog may be gone by then.
    QCoro::Task<> handleAcceptOrder();

    // Closes the dialog after an accept (accepted) or an error (none).
    void closeWith(Outcome outcome, const QString &encodedReadyTime = QString());

    Outcome outcome() const { return m_outcome; }
    // After a move to In progress: the ready time as it was sent.
    const QString &encodedReadyTime() const { return m_encodedReadyTime; }

    QLineEdit *minutesField() const { return m_minutes; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    BusyButton *acceptButton() const { return m_accept; }
    QToolButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showCount();
    void minutesTyped(const QString &text);

    OrderDetailsModel m_order;
    OrderDialogServices m_services;
    QLineEdit *m_minutes;
    QToolButton *m_minus;
    QToolButton *m_plus;
    BusyButton *m_accept;
    QToolButton *m_close;
    Outcome m_outcome = Outcome::none;
    QString m_encodedReadyTime;
};

}   // namespace onlineorder
