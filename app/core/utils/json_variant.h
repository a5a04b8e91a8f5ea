#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QVariant>

// JSON values as the platform channels carry them: null, bool, integer,
// real, text, list and map. Keys of a map come back in the map's order.
namespace jsonutil {

QVariant toVariant(const nlohmann::ordered_json &value);
// A kind the channels do not carry (a byte array, a date) gives null.
nlohmann::ordered_json fromVariant(const QVariant &value);

}   // namespace jsonutil
