#pragma once

#include "authentication/view/shared/auth_form_screen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class BusyButton;

namespace loginview {
class LabeledField;
}

// What a staff login does after the device login refresh, from the stored
// mirror of the back end's record: A = isUserAlreadyLoggedIn, D =
// loggedInDeviceId, M = this terminal's id.
enum class StaffLoginPath {
    signInAndRecord,   // A and D empty: sign in, then record this terminal
    signInOnly,        // A and D = M: already recorded here
    confirmTakeOver,   // anything else: ask before taking the login over
};
StaffLoginPath staffLoginPath(bool alreadyLoggedIn, const QString &loggedInDeviceId, const QString &deviceId);

// Runs the path for a login with the stored mirror; the confirmation opens
// over `over`.
QCoro::Task<> runStaffLogin(QWidget *over, QString password, bool isStaff, std::optional<QString> selectedUser);

// The administrator's password form.
class AdminLoginForm : public QWidget {
    Q_OBJECT

public:
    enum class PasswordHint { loading, defaultPassword, forgotLink };

    explicit AdminLoginForm(bool compact, QWidget *parent = nullptr);

    void setCompact(bool compact);
    loginview::LabeledField *passwordField() const { return m_password; }
    PasswordHint hint() const { return m_hint; }
    QLabel *defaultPasswordText() const { return m_defaultText; }
    QPushButton *forgotLink() const { return m_forgot; }
    QPushButton *backButton() const { return m_back; }
    BusyButton *loginButton() const { return m_login; }
    bool startDone() const { return m_startDone; }

    QCoro::Task<> submitLogin();
    QCoro::Task<> openForgotPasswordDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> start();
    void refresh();

    bool m_started = false;
    bool m_startDone = false;
    PasswordHint m_hint = PasswordHint::loading;
    QLabel *m_title;
    QLabel *m_logo;
    loginview::LabeledField *m_password;
    QStackedWidget *m_hintSlot;
    QLabel *m_defaultText;
    QPushButton *m_forgot;
    QPushButton *m_back;
    BusyButton *m_login;
};

class AdminLoginScreen : public AuthFormScreen<AdminLoginForm> {
    Q_OBJECT

public:
    explicit AdminLoginScreen(QWidget *parent = nullptr);
};

// The cashier chooser: the shop's active cashiers by name.
class CashierListDropdown : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        QString id;
        QString name;
        bool operator==(const Entry &other) const = default;
    };

    explicit CashierListDropdown(nlohmann::ordered_json staffList = nlohmann::ordered_json::array(),
                                 QWidget *parent = nullptr);

    void setStaffList(nlohmann::ordered_json staffList);
    // Cashiers ("user_type" 1) that are not disabled, have a name and an id.
    static QList<Entry> entriesOf(const nlohmann::ordered_json &staffList);

    QComboBox *combo() const { return m_combo; }
    bool isLoadingShown() const;

private:
    void refresh();

    nlohmann::ordered_json m_staff;
    QList<Entry> m_entries;
    QLabel *m_label;
    QStackedWidget *m_stack;
    QComboBox *m_combo;
    bool m_refreshing = false;
};

// The cashier's PIN form: the chooser, four PIN boxes and a keypad.
class CashierLoginForm : public QWidget {
    Q_OBJECT

public:
    explicit CashierLoginForm(QWidget *parent = nullptr);

    CashierListDropdown *dropdown() const { return m_dropdown; }
    QList<QLabel *> pinBoxes() const { return m_boxes; }
    // The keypad key with this label ("0".."9", "Clear", "Delete").
    QPushButton *key(const QString &label) const;
    QPushButton *backButton() const { return m_back; }
    BusyButton *loginButton() const { return m_login; }
    bool startDone() const { return m_startDone; }

    QCoro::Task<> login();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> start();
    void onKeyTap(const QString &label);
    void refresh();

    bool m_started = false;
    bool m_startDone = false;
    CashierListDropdown *m_dropdown;
    QList<QLabel *> m_boxes;
    QList<QPushButton *> m_keys;
    QPushButton *m_back;
    BusyButton *m_login;
};

class CashierLoginScreen : public QWidget {
    Q_OBJECT

public:
    explicit CashierLoginScreen(QWidget *parent = nullptr);

    CashierLoginForm *form() const { return m_form; }

private:
    CashierLoginForm *m_form;
};
