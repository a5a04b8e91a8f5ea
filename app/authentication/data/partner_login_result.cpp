/*
 * Turns the login and reset replies into plain structs, accepting several spellings of the same
 * field. The partnerjson helpers work on a value's text form, so a number and its quoted form read
 * alike; the restaurant list uses them too.
 */
#include "authentication/data/partner_login_result.h"

#include "core/network/api_client.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace partnerjson {

using Json = nlohmann::ordered_json;

bool isCodeOne(const Json &value)
{
    const std::optional<QString> text = textform::textOf(value);
    if (!text)
        return false;
    bool ok = false;
    // The whole text must parse as a decimal number: "01" passes, "1.5" and "1 ok" do not.
    const qlonglong code = text->trimmed().toLongLong(&ok);
    return ok && code == 1;
}

QString trimmedText(const Json &object, const char *key)
{
    return textform::text(object, key).trimmed();
}

std::optional<QString> firstNonEmpty(const Json *object, std::initializer_list<const char *> keys)
{
    if (!object || !object->is_object())
        return std::nullopt;
    // Key order is priority: with "user_id" blank and "userId" holding " 42 ", the result is "42".
    for (const char *key : keys) {
        const QString text = trimmedText(*object, key);
        if (!text.isEmpty() && text != QLatin1String("null"))
            return text;
    }
    return std::nullopt;
}

}   // namespace partnerjson

namespace {

using Json = nlohmann::ordered_json;

// An object, or the first element of a list when that is an object.
const Json *firstObjectOf(const Json &data)
{
    // The result points into `data` and is valid only while that JSON lives. An empty list or one
    // starting with a non-object gives null.
    if (data.is_object())
        return &data;
    if (data.is_array() && !data.empty() && data.front().is_object())
        return &data.front();
    return nullptr;
}

}   // namespace

PartnerLoginResult PartnerLoginResult::fromJson(const Json &reply)
{
    PartnerLoginResult result;
    const Json *data = firstObjectOf(textform::at(reply, "data"));
    result.success = partnerjson::isCodeOne(textform::at(reply, "responseCode")) && data;
    result.message = ApiClient::messageText(reply).value_or(QString());
    // Filled even when success is false, so test success first.
    result.userId = partnerjson::firstNonEmpty(data, {"user_id", "userId", "id"});
    result.name = partnerjson::firstNonEmpty(data, {"first_name", "name", "user_name"});
    return result;
}

PartnerResetPasswordResult PartnerResetPasswordResult::fromJson(const Json &reply)
{
    PartnerResetPasswordResult result;
    result.success = partnerjson::isCodeOne(textform::at(reply, "responseCode"));
    result.message = ApiClient::messageText(reply).value_or(QString());
    return result;
}
