#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace onboarding {

class OnboardingSignupProvider;

// Shown once the sign-up is complete: adds the demo menu when asked, logs
// the terminal in to the new restaurant and its administrator, shows the
// four steps as they go and then leaves the ordering screen alone on the
// stack; a failed log-in offers a retry or the log-in screens.
class OnboardingSetupScreen : public QWidget {
    Q_OBJECT

public:
    // The pause after the last step and before the ordering screen.
    static constexpr int kPreparingMs = 450;
    static constexpr int kDoneMs = 500;

    OnboardingSetupScreen(OnboardingSignupProvider &signup, bool withDemoMenu, QWidget *parent = nullptr);
    explicit OnboardingSetupScreen(bool withDemoMenu, QWidget *parent = nullptr);
    ~OnboardingSetupScreen() override;

    bool withDemoMenu() const { return m_withDemoMenu; }
    int currentStep() const { return m_currentStep; }
    bool isDone() const { return m_isDone; }
    bool hasFailed() const { return m_hasFailed; }
    QList<QLabel *> stepLabels() const { return m_stepTexts; }
    QLabel *title() const { return m_title; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *loginButton() const { return m_login; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QCoro::Task<> runSetup(QPointer<OnboardingSetupScreen> screen);
    void setStep(int step);
    void showFailed(bool failed);
    void refresh();

    OnboardingSignupProvider &m_signup;
    bool m_withDemoMenu;
    QString m_email;
    QString m_password;
    std::optional<QString> m_shopId;
    int m_currentStep = 0;
    bool m_isDone = false;
    bool m_hasFailed = false;
    bool m_demoMenuAdded = false;
    bool m_started = false;
    bool m_running = false;
    QStackedLayout *m_views;
    QLabel *m_title;
    QLabel *m_subtitle;
    QList<QLabel *> m_stepMarks;
    QList<QLabel *> m_stepTexts;
    QPushButton *m_retry;
    QPushButton *m_login;
};

}   // namespace onboarding
