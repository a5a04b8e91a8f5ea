/*
 * Turns single JSON values into members of the credit records and back, mostly by choosing the
 * options of the shared lenient readers. The field tables reach these functions through readInto
 * and form, so a change here affects the records that use such a member.
 */
#include "admin_module/credit_module/model/credit_json.h"

#include "core/utils/json_utils.h"
#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"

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
    return lenient::wholeInt(value);
}

// A non-finite number passes as it stands, as the records always read it.
double decimal(const Json &value)
{
    return lenient::decimal(value, lenient::NonFinite::kept);
}

bool boolean(const Json &value)
{
    return lenient::flag(value, lenient::Blanks::ignored);
}

std::optional<QDateTime> date(const Json &value)
{
    const std::optional<QString> form = textform::textOf(value);
    if (!form)
        return std::nullopt;
    // Trimming comes first because the separator is looked for at index 10, right after the ten
    // characters of the date: " 2024-05-01 09:30:00" becomes "2024-05-01T09:30:00".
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

Json form(const QString &text)
{
    return jsonutil::str(text);
}

Json dateJson(const std::optional<QDateTime> &date)
{
    if (!date)
        return nullptr;
    return jsonutil::toStd(date->toString(Qt::ISODateWithMs));
}

}   // namespace credit::read
