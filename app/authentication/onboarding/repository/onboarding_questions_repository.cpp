/*
 * Fetches the setup questions and posts the owner's answers. Both calls wait for the client and
 * then also want a "success" flag of true in the body, so a reply that arrives is not yet a
 * success. Failures are logged or simply returned, as an empty optional for the questions and as
 * false for the answers.
 */
#include "authentication/onboarding/repository/onboarding_questions_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace onboarding {

using json = nlohmann::ordered_json;

namespace {

// Only a JSON true counts; the text "true" or the number 1 does not. The type is tested first
// because get<bool> throws on other types.
bool successIsTrue(const json &body)
{
    const json &success = textform::at(body, "success");
    return success.is_boolean() && success.get<bool>();
}

}   // namespace

QCoro::Task<std::optional<QList<OnboardingQuestion>>> OnboardingQuestionsRepository::getQuestions()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/Onboarding/Questions"));
    request.query.addQueryItem(QStringLiteral("language"), queryLiteral(AppPref::getLanguageCode()));
    request.timeout = 15s;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        qDebug().noquote() << "Error fetching onboarding questions:" << result.error().message;
        co_return std::nullopt;
    }
    const json &body = result.value().body;
    if (!successIsTrue(body))
        co_return std::nullopt;
    const json &data = textform::at(body, "data");
    // Null is let through and ends as an empty list, meaning there are no questions to ask; data
    // of another type is a failure and gives no list at all.
    if (!data.is_null() && !data.is_array()) {
        qDebug().noquote() << "Error fetching onboarding questions: \"data\" is not a list";
        co_return std::nullopt;
    }
    QList<OnboardingQuestion> questions;
    // Entries that are not objects are dropped, so the list can be shorter than the one received.
    for (const json &entry : data.is_array() ? data : json::array())
        if (entry.is_object())
            questions.append(OnboardingQuestion::fromJson(entry));
    co_return questions;
}

QCoro::Task<bool> OnboardingQuestionsRepository::submitResponses(QList<OnboardingQuestionResponse> responses,
                                                                 QString shopId)
{
    json list = json::array();
    for (const OnboardingQuestionResponse &response : responses)
        list.push_back(response.toJson());
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/Onboarding/Responses"),
                                          json{{"shopId", shopId.toStdString()}, {"responses", list}});
    request.timeout = 15s;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Tests answered(), not ok() as getQuestions does, and leaves the verdict to the body's flag.
    if (!result.answered()) {
        qDebug().noquote() << "Error submitting onboarding responses:" << result.error().message;
        co_return false;
    }
    co_return successIsTrue(result.answerBody());
}

}   // namespace onboarding
