#include "core/utils/app_utils.h"

#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>

namespace {

const QString kDefaultShopPattern = QStringLiteral("DD/MM/YYYY");

const std::array<QString, 7> &shopPatterns()
{
    static const std::array<QString, 7> patterns = {
        QStringLiteral("DD/MM/YYYY"), QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYYY-MM-DD"),
        QStringLiteral("DD-MM-YYYY"), QStringLiteral("YYYY/MM/DD"), QStringLiteral("DD MMM YYYY"),
        QStringLiteral("MMM DD, YYYY")};
    return patterns;
}

// Steps in ten-thousandths, so that a result is a whole number of units and
// comes back as the double nearest to its decimal value.
constexpr std::array<qint64, 8> kStepUnits = {5, 50, 500, 1000, 2500, 5000, 10000, 100000};
constexpr double kUnitsPerOne = 10000.0;

QString fixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A zero shows without its sign: "-0" and "-0.00" read as a debt of nothing.
QString withoutNegativeZero(QString text)
{
    if (text.startsWith(u'-') && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    return text;
}

// A time of day at the end of a text, such as 10:30, 10.30 pm or 1:05:09 p.m.
const QRegularExpression &trailingTime()
{
    static const QRegularExpression re(
        QStringLiteral(R"((\d{1,2}[:.]\d{2}(?:[:.]\d{2})?(?:\s*[AaPp]\.?[Mm]\.?)?)\s*$)"));
    return re;
}

struct DateAndTime {
    QString date;
    QString time;
};

// `text` is trimmed and not empty.
DateAndTime splitTrailingTime(const QString &text)
{
    const QRegularExpressionMatch match = trailingTime().match(text);
    if (!match.hasMatch() || match.capturedStart(0) == 0)
        return {text, QString()};
    // "+05:30" or "-05:30" after a time is a zone offset, not a time of day:
    // the text is then read whole as ISO.
    if (const QChar before = text.at(match.capturedStart(0) - 1); before == u'+' || before == u'-')
        return {text, QString()};
    QString time = match.captured(1);
    static const QRegularExpression dotBeforeDigit(QStringLiteral(R"(\.(?=\d))"));
    time.replace(dotBeforeDigit, QStringLiteral(":"));
    QString date = text.left(match.capturedStart(0)).trimmed();
    if (date.endsWith(u'T'))
        date = date.chopped(1).trimmed();
    return {date, time};
}

// Calendar date "yyyy-MM-dd" or "yyyyMMdd", optionally a time after "T" or a
// blank, optionally a zone designator (the result is then in UTC).
std::optional<QDateTime> parseIso(const QString &text)
{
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
        const QString fraction = (m.captured(7) + QStringLiteral("00")).left(3);
        msec = fraction.toInt();
    }
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    if (!time.isValid())
        return std::nullopt;
    if (!m.hasCaptured(8))
        return QDateTime(date, time);
    int offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
        offsetSeconds = (hours * 60 + minutes) * 60 * (m.captured(9) == u'-' ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

} // namespace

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
    decimals = std::clamp(decimals, 0, 20);
    if (std::isfinite(amount)) {
        // amount * 2^(decimals+1) is an odd whole number exactly when the value
        // lies halfway between two results; the shortest correct conversion
        // would then round to even, the neighbour away from zero is wanted.
        // Only exact ties count: 1.005 is stored a hair below the half.
        const double twice = std::ldexp(amount, decimals + 1);
        if (std::abs(twice) < 9007199254740992.0 && twice == std::trunc(twice) && std::fmod(twice, 2.0) != 0.0) {
            qint64 scaled = qint64(twice);
            const bool negative = scaled < 0;
            if (negative)
                scaled = -scaled;
            for (int i = 0; i < decimals; ++i)
                scaled *= 5;
            // scaled is odd: |amount| * 10^decimals == scaled / 2.
            QString digits = QString::number((scaled + 1) / 2);
            if (decimals > 0) {
                if (digits.size() <= decimals)
                    digits = QString(decimals + 1 - digits.size(), u'0') + digits;
                digits.insert(digits.size() - decimals, u'.');
            }
            return negative ? u'-' + digits : digits;
        }
    }
    return withoutNegativeZero(fixed(amount, decimals));
}

QString AppUtils::formatWeight(double weight)
{
    QString text = formatPrice(weight, 3);
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString AppUtils::validDateFormat(const std::optional<QString> &stored)
{
    if (stored) {
        for (const QString &pattern : shopPatterns()) {
            if (*stored == pattern)
                return pattern;
        }
    }
    return kDefaultShopPattern;
}

QString AppUtils::toIntlPattern(const QString &shopPattern)
{
    QString pattern = shopPattern;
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
    if (marker == u"P" && hour != 12)
        hour += 12;
    else if (marker == u"A" && hour == 12)
        hour = 0;
    // Out-of-range fields carry into the next day, as a calendar would.
    const qint64 total = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const QDate day = date->date().addDays(total / 86400);
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(total % 86400) * 1000));
}

std::optional<double> AppUtils::roundOffStep(qint64 type)
{
    if (type < 0 || type >= qint64(kStepUnits.size()))
        return std::nullopt;
    return double(kStepUnits[size_t(type)]) / kUnitsPerOne;
}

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

    // A quotient a hair off a whole number (or, to the nearest step, off a
    // half) is binary error, not a real remainder: 1.11 / 0.005 gives
    // 222.00000000000003 and must not round up to 223.
    double quotient = amount / *step;
    const double tolerance = std::max(1e-9, 4 * DBL_EPSILON * std::abs(quotient));
    if (const double whole = std::round(quotient); std::abs(quotient - whole) <= tolerance) {
        quotient = whole;
    } else if (mode == Mode::Nearest) {
        if (const double halves = std::round(quotient * 2); std::abs(quotient * 2 - halves) <= 2 * tolerance)
            quotient = halves / 2;
    }

    double steps = 0;
    switch (mode) {
    case Mode::Nearest:
        steps = std::round(quotient);
        break;
    case Mode::Up:
        steps = std::ceil(quotient);
        break;
    case Mode::Down:
        steps = std::floor(quotient);
        break;
    }
    const double units = steps * double(kStepUnits[size_t(rule.type)]);
    if (std::abs(units) < 9007199254740992.0)
        return units / kUnitsPerOne;
    return steps * *step;
}

std::optional<QDateTime> AppUtils::tryParseDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (auto iso = parseIso(text))
        return iso;
    if (auto textMonth = parseTextMonthDate(text))
        return textMonth;
    static const std::array<QString, 8> strictPatterns = {
        QStringLiteral("yyyy-MM-dd"),  QStringLiteral("yyyy/MM/dd"),   QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("dd-MM-yyyy"),  QStringLiteral("MM/dd/yyyy"),   QStringLiteral("dd MMM yyyy"),
        QStringLiteral("MMM dd, yyyy"), QStringLiteral("MMM dd yyyy")};
    for (const QString &pattern : strictPatterns) {
        if (const auto date = DateText::parseStrict(text, pattern))
            return QDateTime(*date, QTime(0, 0));
    }
    return std::nullopt;
}

std::optional<QDateTime> AppUtils::parseTextMonthDate(const QString &text)
{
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
    if (!first.isValid())
        return std::nullopt;
    return QDateTime(first.addDays(day.toInt() - 1), QTime(0, 0));
}
