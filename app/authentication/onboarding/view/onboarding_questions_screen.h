#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace onboarding {

class OnboardingQuestionsProvider;

// The quick-setup questions, one at a time, then the "you're live" view that
// leads to the back-office home. Closing the screen resets the questions.
class OnboardingQuestionsScreen : public QWidget {
    Q_OBJECT

public:
    enum Page { Loading, Questions, Error, Success };

    explicit OnboardingQuestionsScreen(OnboardingQuestionsProvider &questions, QWidget *parent = nullptr);
    ~OnboardingQuestionsScreen() override;

    Page page() const;
    QPushButton *mainButton() const { return m_main; }
    QPushButton *skipButton() const { return m_skip; }
    QToolButton *backArrow() const { return m_back; }
    QLabel *progressText() const { return m_progressText; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *successTitle() const { return m_successTitle; }
    // The answer tiles of the question shown, in order.
    QList<QAbstractButton *> optionTiles() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildOptions();
    void handleContinue();
    void handleSkip();
    void submitAndShowSuccess();
    void handleDone();

    OnboardingQuestionsProvider &m_questions;
    bool m_started = false;
    bool m_success = false;
    bool m_autoFinish = false;
    QString m_shownOptions;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_chrome = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QVBoxLayout *m_options = nullptr;
    QPushButton *m_main = nullptr;
    QPushButton *m_skip = nullptr;
    QLabel *m_successTitle = nullptr;
};

}   // namespace onboarding
