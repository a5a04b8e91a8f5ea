/*
 * Reads the setup questions from JSON and writes the chosen options back as JSON. Reading does not
 * reject a question for a bad field: a value that is no number becomes 0, absent text becomes
 * empty, and an option that is no object is skipped. A question reads its options through the
 * option's own reader, in the order they came.
 */
#include "authentication/onboarding/model/onboarding_question_models.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace onboarding {

using json = nlohmann::ordered_json;

namespace {

// A number, a fractional one cut to its whole part; 0 otherwise.
int wholeNumber(const json &map, const char *key)
{
    const json &value = textform::at(map, key);
    if (!value.is_number())
        return 0;
    // Read as a double so that 3 and 3.0 both give 3; the cast cuts towards zero, so 3.7 gives 3
    // as well.
    return int(value.get<double>());
}

}   // namespace

QuestionType questionTypeFromApi(const QString &text)
{
    return text.toLower() == QLatin1String("multiple") ? QuestionType::multiple : QuestionType::single;
}

OnboardingQuestionOption OnboardingQuestionOption::fromJson(const json &value)
{
    OnboardingQuestionOption option;
    option.optionId = wholeNumber(value, "optionId");
    option.optionText = textform::anyTextAt(value, "optionText").value_or(QString());
    return option;
}

OnboardingQuestion OnboardingQuestion::fromJson(const json &value)
{
    OnboardingQuestion question;
    question.questionId = wholeNumber(value, "questionId");
    question.questionText = textform::anyTextAt(value, "questionText").value_or(QString());
    question.subtitleText = textform::anyTextAt(value, "subtitleText").value_or(QString());
    // A question without a type is taken as single choice, the same as one with an unknown type.
    question.questionType =
        questionTypeFromApi(textform::anyTextAt(value, "questionType").value_or(QStringLiteral("Single")));
    const json &options = textform::at(value, "options");
    if (options.is_array())
        for (const json &entry : options)
            if (entry.is_object())
                question.options.append(OnboardingQuestionOption::fromJson(entry));
    return question;
}

json OnboardingQuestionResponse::toJson() const
{
    // The ids go out as one text, not as a JSON array; with no option chosen the key stays and
    // holds an empty text.
    QStringList ids;
    for (const int id : optionIds)
        ids.append(QString::number(id));
    return {{"questionId", questionId}, {"optionIds", ids.join(QLatin1Char(',')).toStdString()}};
}

}   // namespace onboarding
