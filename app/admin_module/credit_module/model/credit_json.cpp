#include "admin_module/credit_module/model/credit_json.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <cmath>
#include <limits>

namespace credit::read {

const Json &at(const Json &map, std::string_view key)
{
    return textform::at(map, key);
}

QString text(const Json &value, const QString &fallback)
{
    return textform::textOf(value).value_or(fallback);
}

int integer(const Json &value)
{
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (value.is_number_integer()) {
        const std::optional<int> whole = textform::intOf(value);
        return whole.value_or(0);
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        return std::isfinite(truncated) && truncated >= kLow && truncated <= kHigh ? int(truncated) : 0;
    }
    if (value.is_string()) {
        bool ok = false;
        const int whole = jsonutil::toQString(value.get_ref<const std::string &>()).trimmed().toInt(&ok, 10);
        return ok ? whole : 0;
    }
    return 0;
}

double decimal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return textform::decimalOfText(jsonutil::toQString(value.get_ref<const std::string &>())).value_or(0);
    return 0;
}

bool boolean(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const QString form = jsonutil::toQString(value.get_ref<const std::string &>()).trimmed().toLower();
        return form == QLatin1String("yes") || form == QLatin1String("true") || form == QLatin1String("1");
    }
    return false;
}

std::optional<QDateTime> date(const Json &value)
{
    const std::optional<QString> form = textform::textOf(value);
    if (!form)
        return std::nullopt;
    QString iso = form->trimmed();
    // ISO-8601 allows a blank between date and time; Qt wants the "T".
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

Json dateJson(const std::optional<QDateTime> &date)
{
    if (!date)
        return nullptr;
    return jsonutil::toStd(date->toString(Qt::ISODateWithMs));
}

}   // namespace credit::read
