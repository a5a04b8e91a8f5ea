#pragma once

#include <nlohmann/json_fwd.hpp>

namespace reports {

// The JSON of the report replies; record headers need only its name.
using Json = nlohmann::ordered_json;

}   // namespace reports
