/*
 * Reads single values out of a JSON report row. Lenient readers fall back to a default, checked
 * ones throw textform::MapFormError on a wrong kind, and required ones throw on null as well. Most
 * conversion rules sit in textform, but dates are worked out here: date and payoutDate both read
 * ISO text through isoDateTime, and date also knows wrapped milliseconds and separate parts. The
 * describe overloads build the diagnostic text of a record.
 */
#include "admin_module/reports_module/model/report_row_kinds.h"
#include "core/utils/app_clock.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace reports::rowkind {

namespace {

[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw textform::MapFormError("\"" + std::string(key) + "\" is not " + kind);
}

// A date part of an object date: a whole number, `fallback` when absent.
int datePart(const Json &object, const char *upper, const char *lower, int fallback)
{
    // The capitalised name wins unless it is missing or null. key follows that choice, so an error
    // names the key that held the bad value.
    const Json &upperValue = textform::at(object, upper);
    const char *key = upperValue.is_null() ? lower : upper;
    const Json &value = upperValue.is_null() ? textform::at(object, lower) : upperValue;
    // This test must come before strictInteger, which takes null as 0 and would hide the fallback.
    if (value.is_null())
        return fallback;
    return textform::strictInteger(value, key);
}

// Parts out of their range carry over, as a calendar does (month 13 is the
// next January).
QDateTime fromParts(const Json &object)
{
    // Read once, so that all three date fallbacks come from the same day. An object without any
    // parts gives today at midnight, not the current time.
    const QDate today = appclock::today();
    const int year = datePart(object, "Year", "year", today.year());
    const int month = datePart(object, "Month", "month", today.month());
    const int day = datePart(object, "Day", "day", today.day());
    const int hour = datePart(object, "Hour", "hour", 0);
    const int minute = datePart(object, "Minute", "minute", 0);
    const int second = datePart(object, "Second", "second", 0);
    // Counting from 1 January keeps odd months and days usable: 2024 with month 13 and day 1 gives
    // 2025-01-01, and month 2 with day 30 gives 1 March. A year that QDate does not have, such as
    // 0, leads to the current time.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return appclock::now();
    return QDateTime(date, QTime(0, 0)).addSecs(qint64(hour) * 3600 + qint64(minute) * 60 + second);
}

// "/Date(1700000000000)/": that instant; a count that does not read (a zone
// suffix among them) gives the epoch.
std::optional<QDateTime> wrappedMilliseconds(const QString &text)
{
    // None means there is no wrapper, so the caller may try another form. A wrapper with a bad
    // count still gives a date and ends the search.
    static const QString open = QStringLiteral("/Date(");
    static const QString close = QStringLiteral(")/");
    if (!text.startsWith(open) || !text.endsWith(close) || text.size() < open.size() + close.size())
        return std::nullopt;
    bool ok = false;
    const qint64 ms = text.mid(open.size(), text.size() - open.size() - close.size()).toLongLong(&ok);
    return QDateTime::fromMSecsSinceEpoch(ok ? ms : 0).toLocalTime();
}

QDateTime isoOrNow(const std::optional<QString> &text)
{
    if (text)
        if (std::optional<QDateTime> read = isoDateTime(*text))
            return *read;
    return appclock::now();
}

}   // namespace

QString text(const Json &row, const char *key, const QString &fallback)
{
    return textform::text(row, key, fallback);
}

std::optional<QString> optionalText(const Json &row, const char *key)
{
    return textform::textOf(textform::at(row, key));
}

QString jsonText(const Json &row, const char *key, const QString &fallback)
{
    const Json &value = textform::at(row, key);
    return value.is_null() ? fallback : textform::strictText(value, key);
}

QString requiredJsonText(const Json &row, const char *key)
{
    const Json &value = textform::at(row, key);
    // Null is no string either, so a missing key throws here. The test must precede get_ref, which
    // would throw the JSON library's own error instead.
    if (!value.is_string())
        wrongKind(key, "a text");
    return jsonutil::toQString(value.get_ref<const std::string &>());
}

double number(const Json &row, const char *key)
{
    return textform::real(row, key);
}

double jsonNumber(const Json &row, const char *key)
{
    return textform::number(row, key);
}

int whole(const Json &row, const char *key)
{
    return textform::strictInteger(textform::at(row, key), key);
}

int requiredWhole(const Json &row, const char *key)
{
    const Json &value = textform::at(row, key);
    // strictInteger alone would give 0 for null; this test makes the key compulsory.
    if (value.is_null())
        wrongKind(key, "a whole number");
    return textform::strictInteger(value, key);
}

qint64 counted(const Json &row, const char *key)
{
    return textform::integer(row, key);
}

void ignoredWhole(const Json &row, const char *key)
{
    whole(row, key);
}

std::optional<QDateTime> isoDateTime(const QString &text)
{
    // Groups 1 to 3 hold the date, 4 to 7 the time and fraction, 8 the whole zone, 9 to 11 the
    // offset's sign, hours and minutes. The code below uses these numbers, so an added capturing
    // group would shift them.
    static const QRegularExpression form(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // A group that did not match is empty and reads as 0, so a date alone means midnight.
    const auto part = [&match](int index) { return match.captured(index).toInt(); };
    const QDate date(part(1), part(2), part(3));
    // Cut or padded to milliseconds: "5" becomes 500 and "123456" becomes 123.
    QString fraction = match.captured(7).left(3);
    while (fraction.size() < 3)
        fraction += QLatin1Char('0');
    const QTime time(part(4), part(5), part(6), fraction.toInt());
    // The pattern checks digits only, so 30 February is turned down here; nothing carries over as
    // in fromParts.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (match.captured(8).isEmpty())
        return QDateTime(date, time);
    // Z leaves group 9 empty and the offset at 0; "-05:30" gives 19800 seconds, then -19800.
    int offset = 0;
    if (!match.captured(9).isEmpty()) {
        offset = part(10) * 3600 + part(11) * 60;
        if (match.captured(9) == QLatin1String("-"))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

QDateTime date(const Json &row, const char *key)
{
    const Json &value = textform::at(row, key);
    if (value.is_string())
        return isoOrNow(textform::textOf(value));
    if (!value.is_object())
        return appclock::now();
    const Json &upper = textform::at(value, "Value");
    // A text in neither form falls through to the parts of the same object.
    if (const std::optional<QString> inner = textform::textOf(upper.is_null() ? textform::at(value, "value") : upper)) {
        if (std::optional<QDateTime> wrapped = wrappedMilliseconds(*inner))
            return *wrapped;
        if (std::optional<QDateTime> read = isoDateTime(*inner))
            return *read;
    }
    return fromParts(value);
}

QDateTime payoutDate(const Json &row, const char *key)
{
    const Json &value = textform::at(row, key);
    if (value.is_string())
        return isoOrNow(textform::textOf(value));
    if (value.is_object())
        return isoOrNow(textform::textOf(textform::at(value, "value")));
    return appclock::now();
}

qint64 firstWhole(const Json &row, std::initializer_list<const char *> keys)
{
    // An unreadable value is passed over for the next key, but a readable 0 ends the search.
    for (const char *key : keys)
        if (const std::optional<qint64> read = textform::integerOf(textform::at(row, key)))
            return *read;
    return 0;
}

double firstNumber(const Json &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (const std::optional<double> read = textform::realOf(textform::at(row, key)))
            return *read;
    return 0;
}

QString describe(const char *record, std::initializer_list<std::pair<const char *, QString>> fields)
{
    QStringList parts;
    for (const auto &[name, value] : fields)
        parts.append(QLatin1String(name) + QLatin1String(": ") + value);
    return QLatin1String(record) + QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString describe(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs);
}

QString describe(double value)
{
    return QString::number(value, 'g', 15);
}

QString describe(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("null"));
}

}   // namespace reports::rowkind
