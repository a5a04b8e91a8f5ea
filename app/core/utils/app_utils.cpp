/*
 * Turns amounts and dates into text in the shop's form, reads date texts back and rounds bill
 * totals to a step. Amounts pass through decimalTextOf(): formatPrice() rounds its digits as text
 * and getRoundOffValue() counts steps on them in 128-bit integers, so binary noise past the 15th
 * digit does not decide a half. A date text is first split from its trailing time; the date part
 * is then tried as ISO, as a month-name date and against fixed patterns, in that order. The short
 * forms fetch the preferences and hand them to the full forms, and the only state kept is constant
 * tables and compiled expressions.
 */
#include "core/utils/app_utils.h"

#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Also one of the patterns in shopPatterns(), so the fallback is itself accepted and validating a
// pattern twice changes nothing.
const QString kDefaultShopPattern = QStringLiteral("DD/MM/YYYY");

const std::array<QString, 7> &shopPatterns()
{
    // Built once at the first call. toIntlPattern() translates only YYYY and DD, so a new entry
    // may use no other token that differs from the DateText letters.
    static const std::array<QString, 7> patterns = {QStringLiteral("DD/MM/YYYY"),  QStringLiteral("MM/DD/YYYY"),
                                                    QStringLiteral("YYYY-MM-DD"),  QStringLiteral("DD-MM-YYYY"),
                                                    QStringLiteral("YYYY/MM/DD"),  QStringLiteral("DD MMM YYYY"),
                                                    QStringLiteral("MMM DD, YYYY")};
    return patterns;
}

// Steps in ten-thousandths, so that a result is a whole number of units and
// comes back as the double nearest to its decimal value.
constexpr std::array<qint64, 8> kStepUnits = {5, 50, 500, 1000, 2500, 5000, 10000, 100000};
// Tied to the scale of kStepUnits and to the "+ 4" in getRoundOffValue(): 10^4 units make 1, and
// the three must change together.
constexpr double kUnitsPerOne = 10000.0;

// A finite double as the decimal it stands for: the digits of its shortest
// round-trip text, value = 0.digits x 10^point. Noise past 15 significant
// digits (the residue of sums and products, 4.35 x 100 = 434.99999999999994)
// is rounded off first, half away from zero, so it never decides a half.
struct DecimalText {
    bool negative = false;
    // The value is 0.digits x 10^point: 435 is "435" with point 3, and 0.05 is "5" with point -1.
    std::string digits;   // no leading zero; empty for zero
    int point = 0;
};

// Also bounds the integer built in getRoundOffValue(): below 10^15 before scaling, at most 10^33
// after it, which fits in 128 bits.
constexpr std::size_t kSignificantDigits = 15;

// Adds one unit in the last place of a digit string; a carry out of the
// first digit grows the string by one.
bool incrementDigits(std::string &digits)
{
    // Nines turn to zeros until a smaller digit takes the carry: "199" becomes "200", "999"
    // becomes "1000". An empty string becomes "1", which scaledRounded() relies on.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The value must be finite, since the text of an infinity or NaN has no exponent to split at; both
// callers check this first.
DecimalText decimalTextOf(double value)
{
    DecimalText out;
    out.negative = std::signbit(value);
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // here as d.ddde+XX.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            out.digits.push_back(c);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // Scientific form has one digit before the dot and DecimalText has none, so the point lies one
    // place further: 4.35e+02 has point 3.
    out.point = exponent + 1;
    if (out.digits.size() > kSignificantDigits) {
        // For 434.99999999999994 the 16th digit is 9, so the first 15 round up to 435000000000000
        // and end as "435" once the zeros go.
        const bool up = out.digits[kSignificantDigits] >= '5';
        out.digits.resize(kSignificantDigits);
        // A carry out of the first digit makes the number ten times larger for the same point:
        // 0.9999999999999999 becomes "1000..." and needs point 1 instead of 0.
        if (up && incrementDigits(out.digits))
            ++out.point;
    }
    // Trailing zeros add nothing after the point. Zero loses its only digit here, which gives the
    // empty form that callers test for.
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();
    if (out.digits.empty())
        out.point = 0;
    return out;
}

// |value| x 10^decimals rounded half away from zero, as a digit string.
std::string scaledRounded(const DecimalText &value, int decimals)
{
    // Counts the digits that stay: 1.005 has point 1, so two decimals keep 3 digits.
    const long cut = long(value.point) + decimals;
    // Below zero the value is under a tenth of the last place and cannot round up. Exactly zero
    // must go on, because 0.05 at one decimal rounds to 0.1.
    if (cut < 0 || value.digits.empty())
        return "0";
    std::string kept = value.digits.substr(0, std::min<std::size_t>(std::size_t(cut), value.digits.size()));
    if (kept.size() < std::size_t(cut))
        kept.append(std::size_t(cut) - kept.size(), '0');
    // The first dropped digit settles the rounding: 1.005 keeps "100", drops a 5 and becomes
    // "101". The digits carry no sign, so a half moves away from zero.
    if (std::size_t(cut) < value.digits.size() && value.digits[std::size_t(cut)] >= '5')
        incrementDigits(kept);
    return kept.empty() ? std::string("0") : kept;
}

// formatPrice() comes here only with an infinity or NaN, which have no digits to round.
QString fixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A time of day at the end of a text, such as 10:30, 10.30 pm or 1:05:09 p.m.
const QRegularExpression &trailingTime()
{
    static const QRegularExpression re(
        QStringLiteral(R"((\d{1,2}[:.]\d{2}(?:[:.]\d{2})?(?:\s*[AaPp]\.?[Mm]\.?)?)\s*$)"));
    return re;
}

// An empty time means that none was split off, and date then holds the whole text.
struct DateAndTime {
    QString date;
    QString time;
};

// `text` is trimmed and not empty.
DateAndTime splitTrailingTime(const QString &text)
{
    const QRegularExpressionMatch match = trailingTime().match(text);
    // A text that is nothing but a time has no date before it; it stays whole and the date parsers
    // turn it down.
    if (!match.hasMatch() || match.capturedStart(0) == 0)
        return {text, QString()};
    // "+05:30" or "-05:30" after a time is a zone offset, not a time of day:
    // the text is then read whole as ISO.
    if (const QChar before = text.at(match.capturedStart(0) - 1); before == u'+' || before == u'-')
        return {text, QString()};
    QString time = match.captured(1);
    // Only a dot with a digit after it separates fields: "10.30 p.m." becomes "10:30 p.m." and the
    // marker keeps its dots.
    static const QRegularExpression dotBeforeDigit(QStringLiteral(R"(\.(?=\d))"));
    time.replace(dotBeforeDigit, QStringLiteral(":"));
    QString date = text.left(match.capturedStart(0)).trimmed();
    // In "2025-09-01T10:30" the T is left at the end of the date part and would stop the date from
    // being read.
    if (date.endsWith(u'T'))
        date = date.chopped(1).trimmed();
    return {date, time};
}

// Calendar date "yyyy-MM-dd" or "yyyyMMdd", optionally a time after "T" or a
// blank, optionally a zone designator (the result is then in UTC).
std::optional<QDateTime> parseIso(const QString &text)
{
    // Minutes need hours, seconds need minutes and a zone needs at least hours. The pattern is
    // anchored, so other text around the date makes the match fail.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((\d{4})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?)")));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    if (m.hasCaptured(7)) {
        // The fraction is padded or cut to milliseconds, not rounded: .5 gives 500 and .1239 gives
        // 123.
        const QString fraction = (m.captured(7) + QStringLiteral("00")).left(3);
        msec = fraction.toInt();
    }
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    if (!time.isValid())
        return std::nullopt;
    // Without a zone the fields are taken as local time.
    if (!m.hasCaptured(8))
        return QDateTime(date, time);
    int offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
        offsetSeconds = (hours * 60 + minutes) * 60 * (m.captured(9) == u'-' ? -1 : 1);
    }
    // A zone ahead of UTC is subtracted: 10:30+05:30 is 05:00 UTC. For Z the offset stays 0.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

}   // namespace

int AppUtils::decimalPoint()
{
    return decimalPointOf(AppPref::getDecimalType());
}

QString AppUtils::currency()
{
    return currencyOf(AppPref::getShopCurrency());
}

QString AppUtils::formatPrice(double amount)
{
    return formatPrice(amount, decimalPoint());
}

QString AppUtils::dateFormat()
{
    return validDateFormat(AppPref::getShopDateFormat());
}

QString AppUtils::formatDate(const QDateTime &date)
{
    return formatDateIn(dateFormat(), date);
}

QString AppUtils::formatDateTime(const QDateTime &date, const QString &timePattern)
{
    return formatDateTimeIn(dateFormat(), date, timePattern);
}

QString AppUtils::formatDateString(const QString &text)
{
    return formatDateStringIn(dateFormat(), text);
}

RoundOffRule AppUtils::roundOffRule()
{
    return {AppPref::getIsRoundOff(), AppPref::getRoundOffType(), AppPref::getRoundOffMode()};
}

double AppUtils::getRoundOffValue(double amount)
{
    return getRoundOffValue(amount, roundOffRule());
}

int AppUtils::decimalPointOf(const QString &decimalType)
{
    if (decimalType == u"1")
        return 1;
    if (decimalType == u"2")
        return 2;
    if (decimalType == u"3")
        return 3;
    return 0;
}

QString AppUtils::currencyOf(const std::optional<QString> &shopCurrency)
{
    return shopCurrency.value_or(QString());
}

QString AppUtils::formatPrice(double amount, int decimals)
{
    // Keeps the count usable as a string length and position below, where a negative one would
    // break the size arithmetic.
    decimals = std::clamp(decimals, 0, 20);
    if (!std::isfinite(amount))
        return fixed(amount, decimals);
    const DecimalText value = decimalTextOf(amount);
    std::string digits = scaledRounded(value, decimals);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    // At least one digit must stand before the dot: 0.05 at two decimals arrives as "5" and is
    // padded to "005", then split into "0.05".
    if (digits.size() <= std::size_t(decimals))
        digits.insert(digits.begin(), std::size_t(decimals) + 1 - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.end() - decimals, '.');
    // A zero shows without its sign: "-0.00" reads as a debt of nothing.
    if (value.negative && !zero)
        digits.insert(digits.begin(), '-');
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

double AppUtils::roundPrice(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    // Going through the text makes the number agree with what is shown. A small negative such as
    // -0.001 at two decimals comes back as plain 0.
    return formatPrice(amount, decimals).toDouble();
}

QString AppUtils::formatWeight(double weight)
{
    QString text = formatPrice(weight, 3);
    // Three decimals give every finite weight a dot, so a text without one is an infinity or NaN
    // and is left alone.
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    // 3.000 is down to "3." after the zeros are gone. The dot stops the loop above, so the zeros
    // of 100 survive.
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString AppUtils::validDateFormat(const std::optional<QString> &stored)
{
    if (stored) {
        for (const QString &pattern : shopPatterns()) {
            // The match is exact, case included: "dd/mm/yyyy" falls back to the default.
            if (*stored == pattern)
                return pattern;
        }
    }
    return kDefaultShopPattern;
}

QString AppUtils::toIntlPattern(const QString &shopPattern)
{
    QString pattern = shopPattern;
    // MM and MMM mean the same in both notations and need no change.
    pattern.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
    pattern.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    return pattern;
}

QString AppUtils::formatDateIn(const QString &shopPattern, const QDateTime &date)
{
    return DateText::format(date, toIntlPattern(validDateFormat(shopPattern)));
}

QString AppUtils::formatDateTimeIn(const QString &shopPattern, const QDateTime &date, const QString &timePattern)
{
    return DateText::format(date, toIntlPattern(validDateFormat(shopPattern)) + u' ' + timePattern);
}

QString AppUtils::previewOf(const QString &shopPattern)
{
    // Day 1 and month 9 differ, so the sample shows their order: "DD/MM/YYYY" gives 01/09/2026.
    return DateText::format(QDateTime(QDate(2026, 9, 1), QTime(0, 0)), toIntlPattern(shopPattern));
}

QString AppUtils::formatDateStringIn(const QString &shopPattern, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const DateAndTime parts = splitTrailingTime(trimmed);
    const auto date = tryParseDate(parts.date);
    if (!date)
        return trimmed;
    // Only the date is rewritten. The time keeps its own wording, apart from dots turned to
    // colons: "2025-09-01 10.30 pm" gives "01/09/2025 10:30 pm".
    QString out = formatDateIn(shopPattern, *date);
    if (!parts.time.isEmpty())
        out += u' ' + parts.time;
    return out;
}

std::optional<QDateTime> AppUtils::tryParseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const DateAndTime parts = splitTrailingTime(trimmed);
    const auto date = tryParseDate(parts.date);
    if (!date)
        return std::nullopt;
    // Also the way out for an ISO text with a zone, whose time is already inside the parsed value.
    if (parts.time.isEmpty())
        return date;
    static const QRegularExpression timeRe(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp])?)"));
    const QRegularExpressionMatch m = timeRe.match(parts.time);
    if (!m.hasMatch())
        return date;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    const QString marker = m.captured(4).toUpper();
    // 12 is the odd hour of the 12-hour clock: 12 pm stays 12, 12 am becomes 0, and the other pm
    // hours gain 12.
    if (marker == u"P" && hour != 12)
        hour += 12;
    else if (marker == u"A" && hour == 12)
        hour = 0;
    // Out-of-range fields carry into the next day, as a calendar would.
    const qint64 total = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // For 25:10 the total is 90600 seconds: one day is added and the remaining 4200 seconds give
    // 01:10.
    const QDate day = date->date().addDays(total / 86400);
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(total % 86400) * 1000));
}

std::optional<double> AppUtils::roundOffStep(qint64 type)
{
    if (type < 0 || type >= qint64(kStepUnits.size()))
        return std::nullopt;
    return double(kStepUnits[size_t(type)]) / kUnitsPerOne;
}

// Splits the amount into whole steps and a remainder, then lets the mode decide about one more
// step. With a step of 0.25, 12.37 is 123700 / 2500 = 49 steps and 1200 over: nearest gives 12.25,
// up 12.5. A disabled rule, unknown type or mode, or non-finite amount returns the input
// unchanged.
double AppUtils::getRoundOffValue(double amount, const RoundOffRule &rule)
{
    if (!rule.enabled)
        return amount;
    const auto step = roundOffStep(rule.type);
    if (!step || !std::isfinite(amount))
        return amount;
    enum class Mode { Nearest, Up, Down } mode;
    if (rule.mode == u"±")
        mode = Mode::Nearest;
    else if (rule.mode == u"+")
        mode = Mode::Up;
    else if (rule.mode == u"-")
        mode = Mode::Down;
    else
        return amount;

    // Counted exactly on the amount's decimal value, in ten-thousandths:
    // 1.11 is 222 steps of 0.005, never 222.00000000000003 of them.
    const DecimalText value = decimalTextOf(amount);
    // The index is in range because roundOffStep() has already refused any other type.
    const qint64 stepUnits = kStepUnits[size_t(rule.type)];
    // 1.11 has digits 111 and point 1, so the shift is 1 - 3 + 4 = 2 and the amount is 11100
    // units.
    const int shift = value.point - int(value.digits.size()) + 4;   // units = digits x 10^shift
    if (value.digits.empty())
        return amount;
    if (shift > 18)
        return amount;   // far beyond any bill; no step is visible at this size
    using Wide = __int128;
    Wide numerator = 0;
    for (char c : value.digits)
        numerator = numerator * 10 + (c - '0');
    Wide denominator = stepUnits;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            numerator *= 10;
    } else if (-shift > 20) {
        // Less than 10^-16 of a unit: only its sign and that it is not zero count.
        numerator = 1;
        // Multiplying out such a small power of ten could overflow 128 bits. This fraction gives 0
        // steps and a nonzero remainder, so nearest yields 0 while up or down can still move by a
        // step.
        denominator = Wide(stepUnits) * Wide(1000000000000000000LL) * 100;
    } else {
        // Negative powers go to the denominator, so the division stays in whole numbers.
        for (int i = 0; i < -shift; ++i)
            denominator *= 10;
    }
    Wide steps = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const bool negative = value.negative;
    if (remainder != 0) {
        switch (mode) {
        case Mode::Nearest:
            // Compares twice the remainder to avoid halving an odd denominator; an exact half
            // moves away from zero.
            if (2 * remainder >= denominator)
                ++steps;
            break;
        case Mode::Up:
            // Steps count the magnitude, so up means one more step only for positive amounts:
            // -12.37 rises to -12.25.
            if (!negative)
                ++steps;
            break;
        case Mode::Down:
            // The mirror case: -12.37 goes down to -12.5, while a positive amount just drops its
            // remainder.
            if (negative)
                ++steps;
            break;
        }
    }
    const double units = double(steps) * double(stepUnits);
    // Whole units are divided only once, at the end. A negative amount with 0 steps gives -0.0,
    // which formatPrice() shows without a sign.
    return (negative ? -units : units) / kUnitsPerOne;
}

std::optional<QDateTime> AppUtils::tryParseDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (auto iso = parseIso(text))
        return iso;
    if (auto textMonth = parseTextMonthDate(text))
        return textMonth;
    // Order decides ambiguous dates: 03/04/2025 is read as 3 April because dd/MM comes before
    // MM/dd, while 04/25/2025 fails as dd/MM and becomes 25 April. One-digit forms such as
    // 2025-9-1, which parseIso() refuses, are read here.
    static const std::array<QString, 8> strictPatterns = {
        QStringLiteral("yyyy-MM-dd"),   QStringLiteral("yyyy/MM/dd"), QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("dd-MM-yyyy"),   QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd MMM yyyy"),
        QStringLiteral("MMM dd, yyyy"), QStringLiteral("MMM dd yyyy")};
    for (const QString &pattern : strictPatterns) {
        if (const auto date = DateText::parseStrict(text, pattern))
            return QDateTime(*date, QTime(0, 0));
    }
    return std::nullopt;
}

std::optional<QDateTime> AppUtils::parseTextMonthDate(const QString &text)
{
    // Blanks or hyphens may separate the parts, as in "1 Sep 2025" or "1-Sep-2025"; the
    // month-first form also takes a comma before the year.
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})[\s\-]+([A-Za-z]+)[\s\-]+(\d{4})$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^([A-Za-z]+)[\s\-]+(\d{1,2})[,\s\-]+(\d{4})$)"));
    if (const auto m = dayFirst.match(text); m.hasMatch())
        return buildDate(m.captured(3), m.captured(2), m.captured(1));
    if (const auto m = monthFirst.match(text); m.hasMatch())
        return buildDate(m.captured(3), m.captured(1), m.captured(2));
    return std::nullopt;
}

std::optional<QDateTime> AppUtils::buildDate(const QString &year, const QString &monthName, const QString &day)
{
    const auto month = DateText::monthFromName(monthName);
    if (!month)
        return std::nullopt;
    // A day past the month's end rolls over: 31 Feb 2025 is 3 March 2025.
    const QDate first(year.toInt(), *month, 1);
    // Year 0000 passes the expressions above, but QDate has no year 0.
    if (!first.isValid())
        return std::nullopt;
    return QDateTime(first.addDays(day.toInt() - 1), QTime(0, 0));
}
