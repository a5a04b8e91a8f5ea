#include "local_database_source/models/menu/menu_json.h"

#include <cmath>
#include <limits>

namespace menujson {

namespace {

std::optional<int> fromReal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < double(std::numeric_limits<int>::min()) || truncated > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(truncated);
}

}   // namespace

// A real is cut toward zero; a whole number or a text reads as the text form
// reads it (none past an int's range).
std::optional<int> lenientInt(const Json &value)
{
    if (value.is_number_float())
        return fromReal(value.get<double>());
    if (value.is_number() || value.is_string())
        return textform::intOf(value);
    return std::nullopt;
}

std::optional<double> lenientReal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return textform::decimalOfText(jsonutil::toQString(value.get_ref<const std::string &>()));
    return std::nullopt;
}

}   // namespace menujson
