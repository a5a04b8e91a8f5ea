#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace realtimeoffer {

struct RealTimeOfferModel;

// An hour and a minute without a date; values read from text are not held
// to their ranges.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

// A date given as a date-time, a calendar date, a text or nothing.
struct DateArg {
    std::optional<QDateTime> dateTime;
    std::optional<QString> text;

    DateArg() = default;
    DateArg(const QDateTime &value) : dateTime(value) {}
    DateArg(const QDate &value) : dateTime(QDateTime(value, QTime(0, 0))) {}
    DateArg(const std::optional<QDate> &value)
    {
        if (value)
            dateTime = QDateTime(*value, QTime(0, 0));
    }
    DateArg(const std::optional<QDateTime> &value) : dateTime(value) {}
    DateArg(const QString &value) : text(value) {}
};

// A time of day given as such, as a text or nothing.
struct TimeArg {
    std::optional<TimeOfDay> time;
    std::optional<QString> text;

    TimeArg() = default;
    TimeArg(TimeOfDay value) : time(value) {}
    TimeArg(const std::optional<TimeOfDay> &value) : time(value) {}
    TimeArg(const QString &value) : text(value) {}
};

// The one place that reads the offers' date and time shapes (server
// date-times, the shop's display dates, twelve-hour times, the API forms,
// picked values), writes the API and display forms, tells whether an offer
// runs today or has ended, and builds the countdown text. Month, weekday and
// AM/PM names are English. The rules that depend on the moment take it as an
// argument, the program's clock by default.
namespace dates {

std::optional<QDateTime> parseDateTime(const QString &text);
std::optional<QDateTime> parseDate(const DateArg &value);
std::optional<TimeOfDay> parseTimeOfDay(const TimeArg &value);
std::optional<QDateTime> combineDateTime(const DateArg &date, const TimeArg &time);

QString formatApiDate(const DateArg &date);
QString formatApiTime(const TimeArg &time);
QString formatApiDateTime(const DateArg &date, const TimeArg &time);
QString formatDisplayDate(const DateArg &date, const QString &fallback = QStringLiteral("--/--/----"));
QString formatDisplayTime(const TimeArg &time, const QString &fallback = QStringLiteral("--:-- --"),
                          bool shortHour = false);
QString formatDisplayDateTime(const QString &text);
QString formatDisplayWeekday(const DateArg &date);
QString formatDateRange(const DateArg &start, const DateArg &end, const QString &separator);
QString formatTimeRange(const TimeArg &start, const TimeArg &end, const QString &separator);

bool isOfferEnded(const RealTimeOfferModel &offer, const QDateTime &now);
bool isOfferEnded(const RealTimeOfferModel &offer);
bool isOfferActiveToday(const RealTimeOfferModel &offer, const QDateTime &now);
bool isOfferActiveToday(const RealTimeOfferModel &offer);

QString getOfferCountdownMessage(const DateArg &startDate, const TimeArg &startTime, const DateArg &endDate,
                                 const TimeArg &endTime, const QDateTime &now);
QString getOfferTimeMessageFromOffer(const RealTimeOfferModel &offer, const QDateTime &now);
// "2 day " for a day or more, else "hh:mm:ss".
QString formatDuration(qint64 milliseconds);

// The English weekday names, Sunday first.
const QStringList &weekdayNames();

}   // namespace dates

}   // namespace realtimeoffer
