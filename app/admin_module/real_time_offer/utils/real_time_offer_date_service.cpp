/*
 * Reads the text shapes in which offers carry dates and times, and turns them into date-times or
 * hour-and-minute pairs that the formatters and the offer checks build on. Text goes through a
 * strict ISO 8601 reading first, then the lenient pattern table, and last a plain three-part date;
 * the first reading that succeeds wins. Failure travels as an empty optional, which the formatters
 * turn into an empty string, a fallback or the input itself. combineDateTime() joins a day and a
 * time for the offer checks and the countdown. Nothing is remembered between calls except
 * constants built on first use.
 */
#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"

#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <array>

namespace realtimeoffer::dates {

namespace {

// The forms tried, in order, after ISO 8601; each read leniently.
constexpr std::array<const char *, 29> kPatterns = {
    "yyyy-MM-dd hh:mm:ssa",  "yyyy-MM-dd hh:mma",    "yyyy-MM-dd hh:mm:ss a", "yyyy-MM-dd hh:mm a",
    "yyyy-MM-dd h:mm:ss a",  "yyyy-MM-dd h:mm a",    "yyyy-MM-dd h:mma",      "yyyy-MM-dd HH:mm:ss",
    "yyyy-MM-dd HH:mm",      "dd-MM-yyyy hh:mm:ssa", "dd-MM-yyyy hh:mma",     "dd-MM-yyyy hh:mm:ss a",
    "dd-MM-yyyy hh:mm a",    "dd-MM-yyyy h:mm:ss a", "dd-MM-yyyy h:mm a",     "dd-MM-yyyy h:mma",
    "dd-MM-yyyy HH:mm:ss",   "dd-MM-yyyy HH:mm",     "dd/MM/yyyy hh:mm:ss a", "dd/MM/yyyy hh:mm a",
    "dd/MM/yyyy h:mm:ss a",  "dd/MM/yyyy h:mm a",    "dd/MM/yyyy h:mma",      "dd/MM/yyyy HH:mm:ss",
    "MM/dd/yyyy hh:mm:ss a", "MM/dd/yyyy hh:mm a",   "MM/dd/yyyy h:mm:ss a",  "MM/dd/yyyy h:mm a",
    "MM/dd/yyyy HH:mm:ss"};

// A local date-time from fields that may lie outside their ranges: they
// roll over into the next months, days and years.
std::optional<QDateTime> rolled(qint64 year, qint64 month, qint64 day, qint64 hour = 0, qint64 minute = 0,
                                qint64 second = 0)
{
    // Year 0 does not exist in QDate, so it fails here and gives no date.
    const QDate first(int(year), 1, 1);
    // The caps keep the month within int for the conversion below and the hour's seconds within
    // qint64.
    if (!first.isValid() || month > 100000 || day > 10000000 || hour > 100000000)
        return std::nullopt;
    // Months are added before days: day 30 of February 2024 is 1 February plus 29 days, so 1
    // March, and month 13 is January of the next year.
    const QDate date = first.addMonths(int(month - 1)).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    // Adding seconds to midnight lets hour 24 become the start of the next day; a QTime built from
    // it would be invalid.
    const QDateTime out = QDateTime(date, QTime(0, 0)).addSecs(hour * 3600 + minute * 60 + second);
    return out.isValid() ? std::optional<QDateTime>(out) : std::nullopt;
}

// One pattern read leniently: literals must match, numeric fields take up to
// their width in digits (four for the year), text after the last field is
// ignored.
std::optional<QDateTime> parseLenient(const QString &text, const QString &pattern)
{
    // Fields that a pattern lacks, such as the seconds in "HH:mm", keep these defaults.
    qint64 year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    std::optional<bool> afternoon;
    // "at" walks the text and "i" the pattern. They move separately because a field may take fewer
    // digits than the pattern has letters.
    qsizetype at = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar letter = pattern.at(i);
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern.at(i + count) == letter)
            ++count;
        // The case of the letters counts: "M" is the month and "m" the minute, "h" belongs to a
        // twelve-hour time and "H" to a full-day one.
        const bool field = QStringLiteral("yMdhHmsa").contains(letter);
        if (!field) {
            if (at >= text.size() || text.at(at) != letter)
                return std::nullopt;
            // Literals are matched one character at a time, so the pattern moves by one here and
            // the step by "count" at the loop's end is skipped.
            ++at;
            ++i;
            continue;
        }
        if (letter == u'a') {
            // The marker is read in either case. At the end of the text mid() gives an empty
            // string, so a pattern with a marker fails on a text without one and a later pattern
            // gets its turn.
            const QString marker = text.mid(at, 2).toUpper();
            if (marker != QLatin1String("AM") && marker != QLatin1String("PM"))
                return std::nullopt;
            afternoon = marker == QLatin1String("PM");
            at += 2;
        } else {
            // The width depends on the letter and not on the length of the run, so "h" and "hh"
            // read alike: both take "9" as well as "09".
            const qsizetype width = letter == u'y' ? 4 : 2;
            qsizetype digits = 0;
            while (digits < width && at + digits < text.size() && text.at(at + digits).isDigit())
                ++digits;
            if (digits == 0)
                return std::nullopt;
            const qint64 value = text.mid(at, digits).toLongLong();
            at += digits;
            switch (letter.unicode()) {
            case 'y':
                year = value;
                break;
            case 'M':
                month = value;
                break;
            case 'd':
                day = value;
                break;
            case 'h':
                twelveHour = true;
                hour = value;
                break;
            case 'H':
                hour = value;
                break;
            case 'm':
                minute = value;
                break;
            // Only "s" gets here, as the other digit fields have their own case.
            default:
                second = value;
                break;
            }
        }
        i += count;
    }
    // 12 is set to 0 before the afternoon's 12 hours are added: 12 AM gives 0, 12 PM gives 12 and
    // 2 PM gives 14.
    if (twelveHour && afternoon) {
        if (hour == 12)
            hour = 0;
        if (*afternoon)
            hour += 12;
    }
    return rolled(year, month, day, hour, minute, second);
}

// ISO 8601: a date alone, or date and time joined by "T" or a blank, with
// optional seconds, fraction and zone; a time with a zone is read in local time.
std::optional<QDateTime> parseIso(const QString &text)
{
    // The groups are 1 to 3 for the date, 4 to 6 for hour, minute and second, 7 for the fraction
    // and 8 for the zone. The code below reads them by number, so a new capturing group would
    // shift them.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // An impossible day is refused here and not rolled over. The callers then go on to their
    // lenient steps, where 2024-02-30 ends up as 1 March.
    if (!date.isValid())
        return std::nullopt;
    if (match.captured(4).isEmpty())
        return QDateTime(date, QTime(0, 0));
    // The fraction is cut or filled up to three digits to give milliseconds: "5" becomes 500 and
    // "123456" becomes 123.
    const int msec = match.captured(7).isEmpty() ? 0 : match.captured(7).left(3).leftJustified(3, u'0').toInt();
    // Seconds that were left out are an empty capture, which toInt() turns into 0.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), msec);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        // "+05:30" becomes "0530", so 5 * 3600 + 30 * 60 = 19800 seconds. With "+05" the minutes
        // part is empty and counts as 0.
        const QString digits = QString(zone.mid(1)).remove(u':');
        offset = (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    // The conversion to local time can move the result to the day before or after the one written
    // in the text.
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

// The whole text must be a number; an empty or mixed one gives nothing instead of 0.
std::optional<qint64> integerOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Fills up to two digits but never cuts: 7 gives "07" and 125 stays "125".
QString padded(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Callers pass trimmed text, since a blank at the end would make the last word empty.
QString lastWord(const QString &text)
{
    const qsizetype blank = text.lastIndexOf(u' ');
    return blank < 0 ? text : text.mid(blank + 1);
}

}   // namespace

// Sunday stands first so that dayOfWeek() % 7 is the index: Qt counts Monday as 1 and Sunday as 7,
// which becomes 0.
const QStringList &weekdayNames()
{
    static const QStringList names = {
        QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
    return names;
}

// A text with a readable date but no readable time still succeeds through parseDate(), which then
// gives midnight for the plain day-first forms: "05-03-2024" is 5 March 2024 at 00:00.
std::optional<QDateTime> parseDateTime(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (std::optional<QDateTime> iso = parseIso(text))
        return iso;
    // Closing the gap before the marker lets "02:30 PM" match the forms that end in "mma". Only
    // capital markers are joined, so the untouched text is tried as well and "2:30 pm" matches a
    // form with a blank.
    const QString joined = QString(text)
                               .replace(QLatin1String(" PM"), QLatin1String("PM"))
                               .replace(QLatin1String(" AM"), QLatin1String("AM"));
    // The order matters because text after the last field is ignored: "HH:mm" placed before
    // "HH:mm:ss" would match first and drop the seconds.
    for (const char *pattern : kPatterns) {
        const QString form = QString::fromLatin1(pattern);
        if (std::optional<QDateTime> read = parseLenient(joined, form))
            return read;
        if (std::optional<QDateTime> read = parseLenient(text, form))
            return read;
    }
    return parseDate(text);
}

// A date-time takes precedence over a text. The result may carry a time of day, from a date-time
// or an ISO text, so callers that need the day alone use its date().
std::optional<QDateTime> parseDate(const DateArg &value)
{
    if (value.dateTime)
        return value.dateTime->isValid() ? value.dateTime : std::nullopt;
    if (!value.text)
        return std::nullopt;
    const QString text = value.text->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (std::optional<QDateTime> iso = parseIso(text))
        return iso;
    const QString datePart = text.section(u' ', 0, 0);
    // A slash anywhere in the date part decides the separator; otherwise it is a dash.
    const QStringList parts = datePart.split(datePart.contains(u'/') ? u'/' : u'-');
    if (parts.size() != 3)
        return std::nullopt;
    // A first part of four characters is the year; in other cases the day comes first, so
    // "03/04/2024" is 3 April.
    const bool yearFirst = parts.at(0).size() == 4;
    const std::optional<qint64> first = integerOf(parts.at(0));
    const std::optional<qint64> second = integerOf(parts.at(1));
    const std::optional<qint64> third = integerOf(parts.at(2));
    if (!first || !second || !third)
        return std::nullopt;
    return yearFirst ? rolled(*first, *second, *third) : rolled(*third, *second, *first);
}

// Tries a full date-time first, then a twelve-hour time, then a plain "hour:minute". A date alone
// therefore counts as 00:00, while "2 PM" gives nothing because it has no colon.
std::optional<TimeOfDay> parseTimeOfDay(const TimeArg &value)
{
    if (value.time)
        return value.time;
    if (!value.text || value.text->trimmed().isEmpty())
        return std::nullopt;
    const QString text = value.text->trimmed();
    if (std::optional<QDateTime> moment = parseDateTime(text))
        return TimeOfDay{moment->time().hour(), moment->time().minute()};
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1String("AM")) || upper.contains(QLatin1String("PM"))) {
        const bool afternoon = upper.contains(QLatin1String("PM"));
        // With the marker removed, the last word is the time, whatever stood before it: "2:30 PM"
        // leaves "2:30" and ends as 14:30.
        const QString bare = lastWord(QString(upper).remove(QLatin1String("AM")).remove(QLatin1String("PM")).trimmed());
        const QStringList parts = bare.split(u':');
        if (parts.size() >= 2) {
            // An unreadable part counts as 0 in this branch, whereas the plain form below gives up
            // on it.
            int hour = int(integerOf(parts.at(0)).value_or(0));
            const int minute = int(integerOf(parts.at(1)).value_or(0));
            if (afternoon && hour < 12)
                hour += 12;
            if (!afternoon && hour == 12)
                hour = 0;
            return TimeOfDay{hour, minute};
        }
    }
    // Parts after the minute are ignored, so "14:30:59" gives 14:30.
    const QStringList parts = lastWord(text).split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    const std::optional<qint64> hour = integerOf(parts.at(0));
    const std::optional<qint64> minute = integerOf(parts.at(1));
    if (!hour || !minute)
        return std::nullopt;
    return TimeOfDay{int(*hour), int(*minute)};
}

// The date's own time of day is dropped and replaced by the given time, or by midnight when that
// is unreadable. Hours past 23 carry over: 5 March with 25:10 gives 6 March at 01:10.
std::optional<QDateTime> combineDateTime(const DateArg &date, const TimeArg &time)
{
    const std::optional<QDateTime> day = parseDate(date);
    if (!day)
        return std::nullopt;
    const TimeOfDay at = parseTimeOfDay(time).value_or(TimeOfDay{});
    return QDateTime(day->date(), QTime(0, 0)).addSecs(qint64(at.hour) * 3600 + qint64(at.minute) * 60);
}

QString formatApiDate(const DateArg &date)
{
    const std::optional<QDateTime> day = parseDate(date);
    return day ? DateText::format(*day, QStringLiteral("yyyy-MM-dd")) : QString();
}

// The seconds are always written as zero, as TimeOfDay has none: "2:30 PM" becomes "14:30:00".
QString formatApiTime(const TimeArg &time)
{
    const std::optional<TimeOfDay> at = parseTimeOfDay(time);
    return at ? padded(at->hour) + QLatin1Char(':') + padded(at->minute) + QStringLiteral(":00") : QString();
}

// Without a date the result is empty even when the time is readable; without a time it is the date
// alone.
QString formatApiDateTime(const DateArg &date, const TimeArg &time)
{
    const QString day = formatApiDate(date);
    if (day.isEmpty())
        return {};
    const QString at = formatApiTime(time);
    return at.isEmpty() ? day : day + QLatin1Char(' ') + at;
}

QString formatDisplayDate(const DateArg &date, const QString &fallback)
{
    const std::optional<QDateTime> day = parseDate(date);
    return day ? AppUtils::formatDate(*day) : fallback;
}

QString formatDisplayTime(const TimeArg &time, const QString &fallback, bool shortHour)
{
    const std::optional<TimeOfDay> at = parseTimeOfDay(time);
    if (!at)
        return fallback;
    // The day is only a carrier for the time, as the format shows no date. Adding seconds to it
    // keeps an hour past 23 printable: 25:10 shows as 01:10 AM.
    const QDateTime moment =
        QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(qint64(at->hour) * 3600 + qint64(at->minute) * 60);
    return DateText::format(moment, shortHour ? QStringLiteral("h:mm a") : QStringLiteral("hh:mm a"));
}

QString formatDisplayDateTime(const QString &text)
{
    if (const std::optional<QDateTime> moment = parseDateTime(text))
        return AppUtils::formatDateTime(*moment, QStringLiteral(", hh:mm a"));
    // Unreadable text is shown as it came, so the user still sees what was stored.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString formatDisplayWeekday(const DateArg &date)
{
    const std::optional<QDateTime> day = parseDate(date);
    return day ? weekdayNames().at(day->date().dayOfWeek() % 7) : QString();
}

QString formatDateRange(const DateArg &start, const DateArg &end, const QString &separator)
{
    // The empty fallback, in place of the usual placeholder, is what lets the check below notice
    // that both sides are missing. With one side missing the separator stays.
    const QString from = formatDisplayDate(start, QString());
    const QString to = formatDisplayDate(end, QString());
    return from.isEmpty() && to.isEmpty() ? QString() : from + separator + to;
}

QString formatTimeRange(const TimeArg &start, const TimeArg &end, const QString &separator)
{
    const QString from = formatDisplayTime(start, QString());
    const QString to = formatDisplayTime(end, QString());
    return from.isEmpty() && to.isEmpty() ? QString() : from + separator + to;
}

// An offer without a readable end date never ends, and at the exact end moment it still counts as
// running.
bool isOfferEnded(const RealTimeOfferModel &offer, const QDateTime &now)
{
    const std::optional<QDateTime> end = combineDateTime(offer.endDateValue(), offer.endTime);
    return end && now > *end;
}

bool isOfferEnded(const RealTimeOfferModel &offer)
{
    return isOfferEnded(offer, appclock::now());
}

// The start and end times bound only the whole run of the offer. On the days between, the hour is
// not looked at, just the weekday list.
bool isOfferActiveToday(const RealTimeOfferModel &offer, const QDateTime &now)
{
    if (isOfferEnded(offer, now))
        return false;
    if (const std::optional<QDateTime> startDay = parseDate(offer.startDateValue())) {
        const QDateTime start = combineDateTime(offer.startDateValue(), offer.startTime).value_or(*startDay);
        if (now < start)
            return false;
    }
    if (offer.days.isEmpty())
        return true;
    const QStringList pieces = offer.days.split(u',');
    // Seven or more entries are taken as every day, without looking at the names.
    if (pieces.size() >= 7)
        return true;
    // Full English names are compared without regard to case or blanks around them, so "monday ,
    // Friday" works but "Mon" does not match.
    const QString today = weekdayNames().at(now.date().dayOfWeek() % 7).toLower();
    for (const QString &piece : pieces)
        if (piece.trimmed().toLower() == today)
            return true;
    return false;
}

bool isOfferActiveToday(const RealTimeOfferModel &offer)
{
    return isOfferActiveToday(offer, appclock::now());
}

// Both moments must be readable, or the message is empty. The comparisons come first, so
// formatDuration() gets a positive span.
QString getOfferCountdownMessage(const DateArg &startDate, const TimeArg &startTime, const DateArg &endDate,
                                 const TimeArg &endTime, const QDateTime &now)
{
    const std::optional<QDateTime> start = combineDateTime(startDate, startTime);
    const std::optional<QDateTime> end = combineDateTime(endDate, endTime);
    if (!start || !end)
        return {};
    if (now < *start)
        return l10n::fillTokens(l10n::tr("real_time_offer_start_in_duration"),
                                {{"{duration}", formatDuration(now.msecsTo(*start))}});
    if (now < *end)
        return l10n::fillTokens(l10n::tr("real_time_offer_end_in_duration"),
                                {{"{duration}", formatDuration(now.msecsTo(*end))}});
    return l10n::tr("real_time_offer_offer_ended");
}

QString getOfferTimeMessageFromOffer(const RealTimeOfferModel &offer, const QDateTime &now)
{
    return getOfferCountdownMessage(offer.startDateValue(), offer.startTime, offer.endDateValue(), offer.endTime, now);
}

// From a day upwards only whole days are shown, so 25 hours give a count of 1. Below that, 5025000
// ms are 5025 seconds and give "01:23:45"; a started second is dropped.
QString formatDuration(qint64 milliseconds)
{
    const qint64 days = milliseconds / 86400000;
    if (days > 0)
        return l10n::fillTokens(l10n::tr("real_time_offer_duration_days"), {{"{count}", QString::number(days)}});
    const qint64 seconds = milliseconds / 1000;
    return padded((seconds / 3600) % 24) + QLatin1Char(':') + padded((seconds / 60) % 60) + QLatin1Char(':')
           + padded(seconds % 60);
}

}   // namespace realtimeoffer::dates
