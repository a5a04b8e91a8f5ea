#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class BusyButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace reports {

class CustomerOrderSearch;

// Asks for the administrator password before an online payment is refunded
// and has the server check it for that order. It closes accepted only once
// the server took the password; "cancel" closes it rejected, a tap outside
// does nothing. While the check runs nothing in it can be used and it cannot
// be closed. Each opening starts with an empty, hidden field, whatever the
// last one left.
class AdminPasswordDialog : public QDialog {
    Q_OBJECT

public:
    AdminPasswordDialog(CustomerOrderSearch &search, QString orderId, QWidget *parent = nullptr);

    // Opens the dialog over `context`'s window; true once the password was accepted.
    static QCoro::Task<bool> ask(QWidget *context, CustomerOrderSearch &search, QString orderId);

    QLineEdit *passwordField() const { return m_field; }
    QToolButton *eyeButton() const { return m_eye; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *submitButton() const { return m_submit; }

    // What "submit" does: the field's check, then the server's.
    QCoro::Task<> handleVerify();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPasswordField();
    void follow();

    CustomerOrderSearch &m_search;
    QString m_orderId;
    QLineEdit *m_field = nullptr;
    QToolButton *m_eye = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_submit = nullptr;
};

}   // namespace reports
