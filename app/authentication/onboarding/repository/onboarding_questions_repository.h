#pragma once

#include "authentication/onboarding/model/onboarding_question_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

namespace onboarding {

// The setup questions asked after sign-up, in the app's language, and the
// owner's answers to them.
class OnboardingQuestionsRepository {
public:
    explicit OnboardingQuestionsRepository(ApiClient &client) : m_client(client) {}
    virtual ~OnboardingQuestionsRepository() = default;

    // None when the server refuses or cannot be read.
    virtual QCoro::Task<std::optional<QList<OnboardingQuestion>>> getQuestions();
    virtual QCoro::Task<bool> submitResponses(QList<OnboardingQuestionResponse> responses, QString shopId);

private:
    ApiClient &m_client;
};

}   // namespace onboarding
