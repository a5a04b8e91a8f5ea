/*
 * Plain value types for the setup questions, read from JSON by the fromJson functions, and for the
 * answers, written by toJson.
 */
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace onboarding {

enum class QuestionType { single, multiple };
// "multiple" in any case is `multiple`; anything else `single`.
QuestionType questionTypeFromApi(const QString &text);

enum class OnboardingQuestionsStatus { initial, loading, loaded, error };

struct OnboardingQuestionOption {
    // 0 also results when the JSON holds no number here.
    int optionId = 0;
    QString optionText;
    static OnboardingQuestionOption fromJson(const nlohmann::ordered_json &json);
};

struct OnboardingQuestion {
    int questionId = 0;
    QString questionText;
    QString subtitleText;
    QuestionType questionType = QuestionType::single;
    QList<OnboardingQuestionOption> options;
    static OnboardingQuestion fromJson(const nlohmann::ordered_json &json);
};

struct OnboardingQuestionResponse {
    int questionId = 0;
    // Ids of the chosen options; their order here is the order sent.
    QList<int> optionIds;
    // {"questionId": 3, "optionIds": "31,32"}
    nlohmann::ordered_json toJson() const;
};

}   // namespace onboarding
