#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace settings {

class ChangePasswordProvider;
class SettingsAppBars;

// One PIN entry of the password screen: its title, a digits-only field
// (hidden or shown), the tick while the entry meets the rule, the eye that
// shows or hides it and an optional note below.
class ChangePasswordCustomTextField : public QWidget {
    Q_OBJECT

public:
    ChangePasswordCustomTextField(const QString &title, const QString &objectName, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *eye() const { return m_eye; }
    // Shown digits, tick, length limit (0: none) and note (empty: none).
    void show(bool shown, bool correct, int maxLength, const QString &note);

signals:
    void toggleShown();

private:
    QLineEdit *m_field;
    QLabel *m_tick;
    QToolButton *m_eye;
    QLabel *m_note;
};

// Sets a new password for a POS user of the shop: the user's choice, the new
// password and its confirmation by the user's rule, and the update button.
// Wide windows show a picture beside the form.
class ChangePasswordScreen : public QWidget {
    Q_OBJECT

public:
    explicit ChangePasswordScreen(ChangePasswordProvider &provider, QWidget *parent = nullptr);
    ~ChangePasswordScreen() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm(QWidget *parent);
    void sync();
    void chooseUser(int index);
    void check();
    void update();
    void fitWidth();

    ChangePasswordProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_banner = nullptr;
    QComboBox *m_users = nullptr;
    ChangePasswordCustomTextField *m_newPassword = nullptr;
    ChangePasswordCustomTextField *m_confirmPassword = nullptr;
    QPushButton *m_update = nullptr;
    bool m_started = false;
    bool m_filling = false;
};

}   // namespace settings
