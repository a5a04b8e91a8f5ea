#pragma once

#include "authentication/data/login_models.h"
#include "authentication/view/shared/auth_form_screen.h"
#include "authentication/view/shared/responsive_screen.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>

#include <chrono>
#include <optional>

class LoginModeToggle;
class QCheckBox;
class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;
class BusyButton;

namespace loginview {
class LabeledField;
}

// One tappable card of the login options: an icon above its label.
class LoginOptionCard : public QFrame {
    Q_OBJECT

public:
    LoginOptionCard(const QString &label, const QString &icon, bool danger, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    void setCompact(bool compact);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_icon;
    QLabel *m_picture;
    QLabel *m_label;
};

// The panel of the login options: admin, cashier, support, log-out.
class RestaurantLoginOptionWidget : public QWidget {
    Q_OBJECT

public:
    explicit RestaurantLoginOptionWidget(bool compact, QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    LoginOptionCard *adminCard() const { return m_admin; }
    LoginOptionCard *cashierCard() const { return m_cashier; }
    // Null when no support screen is wired.
    LoginOptionCard *supportCard() const { return m_support; }
    LoginOptionCard *logoutCard() const { return m_logout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeCards();

    bool m_compact;
    QLabel *m_logo = nullptr;
    QLabel *m_title;
    LoginOptionCard *m_admin;
    LoginOptionCard *m_cashier;
    LoginOptionCard *m_support = nullptr;
    LoginOptionCard *m_logout;
};

// What a terminal signed in to a restaurant shows until a user logs in.
class RestaurantLoginOptionScreen : public AuthFormScreen<RestaurantLoginOptionWidget> {
    Q_OBJECT

public:
    explicit RestaurantLoginOptionScreen(QWidget *parent = nullptr);

    RestaurantLoginOptionWidget *options() const { return form(); }
};

// The restaurant (or partner) sign-in form.
class RestaurantLoginForm : public QWidget {
    Q_OBJECT

public:
    explicit RestaurantLoginForm(LoginMode initialMode = LoginMode::restaurant, QWidget *parent = nullptr);

    void setCompact(bool compact);

    QLabel *title() const { return m_title; }
    LoginModeToggle *modeToggle() const { return m_toggle; }
    loginview::LabeledField *emailField() const { return m_email; }
    loginview::LabeledField *passwordField() const { return m_password; }
    QCheckBox *rememberMe() const { return m_remember; }
    QPushButton *forgotLink() const { return m_forgot; }
    QPushButton *backButton() const { return m_back; }
    BusyButton *loginButton() const { return m_login; }
    QCompleter *suggestions() const { return m_completer; }
    // The remembered login ids offered for the typed text.
    QStringList suggestionsFor(const QString &typed) const;
    // Puts a remembered login into both fields.
    void chooseSuggestion(const QString &loginId);

    QCoro::Task<> submitLogin();
    void onModeChanged(LoginMode mode);

    // After how long a running restaurant login gets the connection toast (20 s).
    static void setSlowLoginNotice(std::chrono::milliseconds after);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Credentials {
        QString email;
        QString password;
    };

    // Checks the fields (a toast when one is missing) and marks the form
    // busy; the trimmed e-mail and password, nothing when they are missing.
    std::optional<Credentials> beginSubmit();
    QCoro::Task<> handleRestaurantLogin();
    QCoro::Task<> handlePartnerLogin();
    void openForgetPasswordDialog();
    bool validate();
    void refresh();
    bool partnerOffered() const;

    bool m_started = false;
    bool m_submitting = false;
    QLabel *m_title;
    LoginModeToggle *m_toggle;
    loginview::LabeledField *m_email;
    loginview::LabeledField *m_password;
    QCheckBox *m_remember;
    QPushButton *m_forgot;
    QPushButton *m_back;
    BusyButton *m_login;
    QCompleter *m_completer;
    QStringListModel *m_logins;
    QList<QWidget *> m_sized;
};

// The restaurant sign-in: the form, in the sign-in frame on wider windows.
class RestaurantLoginScreen : public AuthFormScreen<RestaurantLoginForm> {
    Q_OBJECT

public:
    explicit RestaurantLoginScreen(QWidget *parent = nullptr);
};
