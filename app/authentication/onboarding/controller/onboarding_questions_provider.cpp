/*
 * Runs the onboarding questionnaire: it loads the questions, tracks the one shown, collects the
 * chosen options and submits them for a shop. Answers are kept apart from the questions and found
 * by question id, so moving back and forth does not lose them. Views follow the state through
 * changed(). The status guards loading and m_isSubmitting guards submission, and both are set
 * before the first wait so that an overlapping call turns back.
 */
#include "authentication/onboarding/controller/onboarding_questions_provider.h"

#include "authentication/onboarding/repository/onboarding_questions_repository.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace onboarding {

OnboardingQuestionsProvider::OnboardingQuestionsProvider(OnboardingQuestionsRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

const OnboardingQuestion *OnboardingQuestionsProvider::currentQuestion() const
{
    // Null when no question is loaded. The pointer goes into m_questions, so it must not be kept
    // across a load or reset().
    if (m_currentIndex < 0 || m_currentIndex >= m_questions.size())
        return nullptr;
    return &m_questions[m_currentIndex];
}

double OnboardingQuestionsProvider::progress() const
{
    // Counts the shown question as reached: the first of four gives 0.25, the last 1.0. The empty
    // case avoids a division by zero.
    return m_questions.isEmpty() ? 0.0 : double(m_currentIndex + 1) / double(m_questions.size());
}

std::vector<OnboardingQuestionsProvider::Answer>::iterator OnboardingQuestionsProvider::answerOf(int questionId)
{
    return std::find_if(m_answers.begin(), m_answers.end(),
                        [questionId](const Answer &answer) { return answer.first == questionId; });
}

QList<int> OnboardingQuestionsProvider::selectedOptionsFor(int questionId) const
{
    for (const Answer &answer : m_answers)
        if (answer.first == questionId)
            return answer.second;
    return {};
}

bool OnboardingQuestionsProvider::canContinue() const
{
    const OnboardingQuestion *question = currentQuestion();
    return question && !selectedOptionsFor(question->questionId).isEmpty();
}

QCoro::Task<> OnboardingQuestionsProvider::loadQuestions()
{
    // Loaded questions are not fetched again, but an empty list counts as not loaded and a later
    // call asks once more.
    if (m_status == OnboardingQuestionsStatus::loading || !m_questions.isEmpty())
        co_return;
    m_status = OnboardingQuestionsStatus::loading;
    emit changed();
    try {
        auto checking = NetworkService::isInternetAvailable();
        if (!co_await std::move(checking)) {
            m_status = OnboardingQuestionsStatus::error;
            emit changed();
            co_return;
        }
        auto loading = m_repository.getQuestions();
        const std::optional<QList<OnboardingQuestion>> loaded = co_await std::move(loading);
        // No value is a failed load; an empty list is a successful one.
        if (!loaded) {
            m_status = OnboardingQuestionsStatus::error;
            emit changed();
            co_return;
        }
        // A question without options could never satisfy canContinue(), so it would block the way
        // to the questions after it.
        QList<OnboardingQuestion> kept;
        for (const OnboardingQuestion &question : *loaded)
            if (!question.options.isEmpty())
                kept.append(question);
        m_questions = kept;
        m_currentIndex = 0;
        m_status = OnboardingQuestionsStatus::loaded;
        emit changed();
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error loading onboarding questions:" << error.what();
        m_status = OnboardingQuestionsStatus::error;
        emit changed();
    }
}

void OnboardingQuestionsProvider::retryLoadQuestions()
{
    if (m_status == OnboardingQuestionsStatus::loading)
        return;
    m_status = OnboardingQuestionsStatus::initial;
    // The provider is passed as an argument because a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda.
    [](OnboardingQuestionsProvider *self) -> QCoro::Task<> { co_await self->loadQuestions(); }(this);
}

void OnboardingQuestionsProvider::selectOption(const OnboardingQuestion &question, int optionId)
{
    QList<int> chosen;
    if (question.questionType == QuestionType::single) {
        chosen = {optionId};
    } else {
        // Several choices toggle and keep the order of tapping: from 3, 5 a tap on 3 leaves 5, and
        // another gives 5, 3.
        chosen = selectedOptionsFor(question.questionId);
        if (chosen.contains(optionId))
            chosen.removeAll(optionId);
        else
            chosen.append(optionId);
    }
    // A changed answer keeps its place in the sending order. Deselecting the last option leaves an
    // entry with an empty list, which canContinue() and finishSetup() treat as unanswered.
    const auto found = answerOf(question.questionId);
    if (found != m_answers.end())
        found->second = chosen;
    else
        m_answers.emplace_back(question.questionId, chosen);
    emit changed();
}

void OnboardingQuestionsProvider::clearCurrentAnswer()
{
    const OnboardingQuestion *question = currentQuestion();
    if (!question)
        return;
    const auto found = answerOf(question->questionId);
    if (found == m_answers.end())
        return;
    // Erasing drops the place too: a new answer to this question goes to the end.
    m_answers.erase(found);
    emit changed();
}

void OnboardingQuestionsProvider::goToNextQuestion()
{
    // With no questions the limit is -1, so index 0 stays put.
    if (m_currentIndex >= totalQuestions() - 1)
        return;
    ++m_currentIndex;
    emit changed();
}

void OnboardingQuestionsProvider::goToPreviousQuestion()
{
    if (m_currentIndex <= 0)
        return;
    --m_currentIndex;
    emit changed();
}

QCoro::Task<bool> OnboardingQuestionsProvider::finishSetup(QString shopId)
{
    if (m_isSubmitting)
        co_return false;
    m_isSubmitting = true;
    emit changed();
    QList<OnboardingQuestionResponse> responses;
    for (const Answer &answer : m_answers)
        if (!answer.second.isEmpty())
            responses.append(OnboardingQuestionResponse{answer.first, answer.second});
    bool result = true;
    try {
        // With nothing answered no request is made, and the setup still counts as completed.
        if (!responses.isEmpty()) {
            auto submitting = m_repository.submitResponses(responses, shopId);
            result = co_await std::move(submitting);
            if (!result)
                qDebug().noquote() << "Onboarding responses submission failed for shopId" << shopId;
        }
        if (result)
            co_await AppPref::setQuestionCompleted(true);
    } catch (...) {
        // The flag is cleared before rethrowing; otherwise every later finishSetup() would return
        // false at once.
        m_isSubmitting = false;
        emit changed();
        throw;
    }
    m_isSubmitting = false;
    emit changed();
    co_return result;
}

// Returns to the state before loading, so the next loadQuestions() fetches again. changed() is not
// emitted here.
void OnboardingQuestionsProvider::reset()
{
    m_questions.clear();
    m_status = OnboardingQuestionsStatus::initial;
    m_currentIndex = 0;
    m_answers.clear();
    m_isSubmitting = false;
}

}   // namespace onboarding
