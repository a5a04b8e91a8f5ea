#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>

// The replies of the partner account's login and password reset.

struct PartnerLoginResult {
    bool success = false;   // "responseCode" 1 and an object in "data"
    QString message;        // empty when absent or null
    std::optional<QString> userId;
    std::optional<QString> name;

    // Reads any reply object; an unusable "data" only means no success.
    static PartnerLoginResult fromJson(const nlohmann::ordered_json &reply);
};

struct PartnerResetPasswordResult {
    bool success = false;   // "responseCode" 1
    QString message;

    static PartnerResetPasswordResult fromJson(const nlohmann::ordered_json &reply);
};

namespace partnerjson {

// True when the value's text form reads as the whole number 1 (1 and "1").
bool isCodeOne(const nlohmann::ordered_json &value);
// The text form of reply[key], trimmed; empty when absent or null.
QString trimmedText(const nlohmann::ordered_json &object, const char *key);
// The first of `keys` whose value has a text form that is neither blank nor
// the word "null", trimmed; none when no key qualifies.
std::optional<QString> firstNonEmpty(const nlohmann::ordered_json *object, std::initializer_list<const char *> keys);

}   // namespace partnerjson
