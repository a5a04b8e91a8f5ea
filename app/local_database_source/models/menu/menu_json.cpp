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

std::optional<int> lenientInt(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(v);
    }
    if (value.is_number_float())
        return fromReal(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        const int parsed = jsonutil::toQString(value.get<std::string>()).trimmed().toInt(&ok, 10);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<double> lenientReal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double parsed = jsonutil::toQString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

}   // namespace menujson
