/*
 * Reads loosely typed JSON values into plain ones for the item records. A caller picks a value
 * with firstPresent(), whose shared null stands for an absent field, and passes it to the
 * converter for the wanted type. An absent value becomes empty text or an unset optional;
 * strictInteger() gives its fallback instead, and throws through wrongKind() for a value that is
 * not an integer within range.
 */
#include "admin_module/manage_menu/items/model/item_read_rules.h"

#include "core/utils/json_utils.h"
#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"

#include <cmath>
#include <limits>

namespace manageitem::read {

namespace {

// Static, so that the reference firstPresent() hands out stays valid after it returns.
const Json &nullValue()
{
    static const Json null;
    return null;
}

[[noreturn]] void wrongKind(std::string_view key, const char *kind)
{
    throw textform::MapFormError("\"" + std::string(key) + "\" is not " + kind);
}

}   // namespace

const Json &firstPresent(const Json &map, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        // Only null is passed over: 0, an empty text or an empty array counts as present and ends
        // the search.
        const Json &value = textform::at(map, key);
        if (!value.is_null())
            return value;
    }
    return nullValue();
}

QString trimmedText(const Json &value)
{
    if (value.is_null())
        return QString();
    return textform::textOr(value).trimmed();
}

QString text(const Json &value)
{
    // The trim comes first, so " null " also gives empty, while "NULL" is kept.
    const QString form = trimmedText(value);
    return form == QLatin1String("null") ? QString() : form;
}

std::optional<qint64> optionalInteger(const Json &value)
{
    if (value.is_number_integer())
        return textform::integerOf(value);
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Past this size a real is no count or id the server sends.
        if (!std::isfinite(number) || std::fabs(number) >= 9.0e18)
            return std::nullopt;
        // The size check above keeps this cast within 64 bits; 12.9 gives 12 and -3.7 gives -3.
        return qint64(std::trunc(number));
    }
    return textform::integerOf(value);
}

double number(const Json &value)
{
    return lenient::decimal(value, lenient::NonFinite::refused);
}

bool flag(const Json &value)
{
    return lenient::whole(value) == 1;
}

QString priceText(double value)
{
    // Below 1e15 a double holds whole numbers exactly and the cast fits, so 120.0 gives "120";
    // 12.5 differs from its truncated value and takes the JSON text form below.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return textform::textOf(Json(value)).value_or(QString::number(value));
}

QString priceText(const Json &value)
{
    return priceText(number(value));
}

std::optional<QDateTime> isoDateTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    QString form = jsonutil::toQString(value.get_ref<const std::string &>()).trimmed();
    // Ten characters are taken as a date alone, which becomes midnight local time.
    if (form.size() == 10) {
        const QDate date = QDate::fromString(form, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        return QDateTime(date, QTime(0, 0));
    }
    // The size test keeps at(10) in range for shorter texts.
    if (form.size() > 10 && form.at(10) == QLatin1Char(' '))
        form[10] = QLatin1Char('T');
    QDateTime dateTime = QDateTime::fromString(form, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(form, Qt::ISODate);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime;
}

qint64 strictInteger(const Json &value, std::string_view key, qint64 fallback)
{
    if (value.is_null())
        return fallback;
    if (!value.is_number_integer())
        wrongKind(key, "an integer");
    // The JSON library holds parsed non-negative integers as unsigned, so one above
    // 9223372036854775807 gets this far; get<qint64>() would turn it into a negative number.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        wrongKind(key, "an integer in range");
    return value.get<qint64>();
}

}   // namespace manageitem::read
