#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace onboarding {

class OnboardingSignupProvider;

// What a sign-up page may ask of the wizard that shows it.
struct StepCallbacks {
    std::function<void()> onNext;
    std::function<void(int)> onGoToPage;
    std::function<void()> onBack;
    std::function<void()> onFinish;
};

// The title row of every sign-up page: a compact back arrow and the title.
class OnboardingStepTitle : public QWidget {
public:
    OnboardingStepTitle(const QString &title, std::function<void()> onBack, QWidget *parent = nullptr);
    QPushButton *backButton() const { return m_back; }

private:
    QPushButton *m_back;
};

// The five-step indicator over the pages: the icons up to the current
// page's step in teal, the rest in grey, and "step x of 5" under them.
class OnboardingStepIndicator : public QWidget {
public:
    explicit OnboardingStepIndicator(OnboardingSignupProvider &signup, QWidget *parent = nullptr);
    int shownStep() const { return m_shown; }
    QLabel *caption() const { return m_caption; }

private:
    void refresh();

    OnboardingSignupProvider &m_signup;
    QList<QLabel *> m_icons;
    QList<QLabel *> m_lines;
    QLabel *m_caption;
    int m_shown = 0;
};

namespace stepui {

// A page's scrolling column: the content widget to fill and its layout.
struct PageColumn {
    QScrollArea *area;
    QWidget *content;
    QVBoxLayout *layout;
};
PageColumn pageColumn(QWidget *page);

QLabel *subtitle(const QString &text, QWidget *parent);
QLabel *fieldLabel(const QString &text, QWidget *parent);
QLabel *errorLine(QWidget *parent);
QLineEdit *textField(const QString &hint, QWidget *parent);
// The full-width teal button, 50 high.
QPushButton *primaryButton(const QString &text, QWidget *parent);
QPushButton *linkButton(const QString &text, QWidget *parent);
// A label and a field over each other, as one widget for a row of halves.
QWidget *labelled(const QString &label, QWidget *field, QWidget *parent);

}   // namespace stepui

}   // namespace onboarding
