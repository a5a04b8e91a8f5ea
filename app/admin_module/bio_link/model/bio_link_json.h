#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// How the link page's records read the back end's values: each value has its
// own JSON kind, and one of another kind fails the whole reply.
namespace biolink::wire {

// The value under `key`; null when absent.
const nlohmann::ordered_json &at(const nlohmann::ordered_json &row, const char *key);
// A whole number that must be there.
int requiredInteger(const nlohmann::ordered_json &row, const char *key);
// A text that must be there.
QString requiredText(const nlohmann::ordered_json &row, const char *key);
// Null or absent: none; another kind than a whole number throws.
std::optional<int> optionalInteger(const nlohmann::ordered_json &value, const char *name);
// Null or absent: ""; another kind than a text throws.
QString optionalText(const nlohmann::ordered_json &value, const char *name);
// Any value as its text: numbers as their digits, null as "".
QString anyText(const nlohmann::ordered_json &value);
// Throws unless `row` is a map.
void requireMap(const nlohmann::ordered_json &row);

}   // namespace biolink::wire
