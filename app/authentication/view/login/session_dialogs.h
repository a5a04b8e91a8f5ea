#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class BusyButton;

namespace loginview {
}

// Asks whether a login should take over from the terminal on which the
// back end records the user. Closing it or "cancel" answers false.
class AlreadyLoggedInConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    AlreadyLoggedInConfirmationDialog(bool isStaff, QString password, std::optional<QString> selectedUser,
                                      QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *loginHereButton() const { return m_loginHere; }

    // Signs in with the values the dialog was made with; after a success
    // moves the user's login record to this terminal, then opens the start
    // screen. A failed sign-in leaves the dialog open.
    QCoro::Task<> loginHere();

private:
    void syncBusy();

    bool m_isStaff;
    QString m_password;
    std::optional<QString> m_selectedUser;
    QPushButton *m_cancel;
    BusyButton *m_loginHere;
};

// Tells a user whose login was taken over by another terminal that this one
// must log out. Neither Escape nor a tap beside it closes it.
class ForceLogoutDialog : public QDialog {
    Q_OBJECT

public:
    explicit ForceLogoutDialog(QWidget *parent = nullptr);

    BusyButton *logoutButton() const { return m_logout; }
    // Ends the user login (the restaurant stays signed in) and opens the
    // restaurant login options.
    QCoro::Task<> logout();

public slots:
    void reject() override {}

private:
    BusyButton *m_logout;
};

// Ends an administrator's ("Admin"), a staff user's ("Staff") or the
// restaurant's ("Outlet") login on this terminal; refuses while the user
// still has open orders.
class LogOutDialog : public QDialog {
    Q_OBJECT

public:
    explicit LogOutDialog(QString logoutKind, QWidget *parent = nullptr);

    // Whether it opened as the refusal.
    bool refuses() const { return m_refuses; }
    QLabel *title() const { return m_title; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *logoutButton() const { return m_logout; }

    QCoro::Task<> logout();

public slots:
    // Refused while the log-out runs: closing then would leave it half done.
    void reject() override;

private:
    QString m_kind;   // lower case
    bool m_refuses = false;
    QLabel *m_title = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_logout = nullptr;
};
