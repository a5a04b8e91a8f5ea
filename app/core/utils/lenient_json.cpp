/*
 * Tests a value's kind in turn and falls back to false or 0 when none fits. Numbers held as text
 * go through the textform readers, and wholeInt() narrows what whole() returns.
 */
#include "core/utils/lenient_json.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <cmath>
#include <limits>

namespace lenient {

bool flag(const Json &value, Blanks blanks)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Any size or sign counts: 0.5 and -1 are both true.
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        QString form = jsonutil::toQString(value.get_ref<const std::string &>()).toLower();
        if (blanks == Blanks::ignored)
            form = form.trimmed();
        return form == QLatin1String("yes") || form == QLatin1String("true") || form == QLatin1String("1");
    }
    return false;
}

double decimal(const Json &value, NonFinite nonFinite)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return nonFinite == NonFinite::kept || std::isfinite(number) ? number : 0;
    }
    if (value.is_string())
        return textform::decimalOfText(jsonutil::toQString(value.get_ref<const std::string &>())).value_or(0);
    return 0;
}

qint64 whole(const Json &value)
{
    // Tested first because is_number_integer() also accepts unsigned values. One above
    // 9223372036854775807 gives 0 here, where the conversion to qint64 would turn it negative.
    if (value.is_number_unsigned())
        return value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()) ? 0 : value.get<qint64>();
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Below 9e18 the cut number is surely inside qint64.
        return std::isfinite(number) && std::fabs(number) < 9.0e18 ? qint64(std::trunc(number)) : 0;
    }
    if (value.is_string())
        return textform::integerOf(value).value_or(0);
    return 0;
}

int wholeInt(const Json &value)
{
    const qint64 number = whole(value);
    // Out of range gives 0, not the nearest limit: 3000000000 reads as 0.
    return number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max() ? 0 : int(number);
}

}   // namespace lenient
