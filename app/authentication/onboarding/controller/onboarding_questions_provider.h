#pragma once

#include "authentication/onboarding/model/onboarding_question_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace onboarding {

class OnboardingQuestionsRepository;

// The quick-setup questionnaire's state: the questions, which is shown, the
// owner's choices and the submission. One instance for the process; the
// screen resets it when it closes.
class OnboardingQuestionsProvider : public QObject {
    Q_OBJECT

public:
    explicit OnboardingQuestionsProvider(OnboardingQuestionsRepository &repository, QObject *parent = nullptr);

    OnboardingQuestionsStatus status() const { return m_status; }
    const QList<OnboardingQuestion> &questions() const { return m_questions; }
    int currentIndex() const { return m_currentIndex; }
    bool isSubmitting() const { return m_isSubmitting; }
    const OnboardingQuestion *currentQuestion() const;
    int totalQuestions() const { return int(m_questions.size()); }
    double progress() const;
    bool isLastQuestion() const { return m_currentIndex >= totalQuestions() - 1; }
    // The chosen options of a question, in the order chosen.
    QList<int> selectedOptionsFor(int questionId) const;
    bool canContinue() const;

    QCoro::Task<> loadQuestions();
    void retryLoadQuestions();
    void selectOption(const OnboardingQuestion &question, int optionId);
    void clearCurrentAnswer();
    void goToNextQuestion();
    void goToPreviousQuestion();
    // False, with nothing sent, while a submission runs: only the first
    // one's outcome is real.
    QCoro::Task<bool> finishSetup(QString shopId);
    void reset();

signals:
    void changed();

private:
    // Insertion order of questions and of their options, as they are sent.
    using Answer = std::pair<int, QList<int>>;
    std::vector<Answer>::iterator answerOf(int questionId);

    OnboardingQuestionsRepository &m_repository;
    OnboardingQuestionsStatus m_status = OnboardingQuestionsStatus::initial;
    QList<OnboardingQuestion> m_questions;
    int m_currentIndex = 0;
    std::vector<Answer> m_answers;
    bool m_isSubmitting = false;
};

}   // namespace onboarding
