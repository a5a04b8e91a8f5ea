/*
 * Turns clock times into twelve-hour texts such as "9:05 pm" and back. Two texts are compared by
 * parsing both, since as plain strings "10:00 am" would sort before "9:00 am".
 */
#include "admin_module/profile/controller/profile_time_text.h"

#include <QStringList>

namespace profile {

QString timeText(QTime time)
{
    // Hours 0 and 12 both leave remainder 0 and show as 12, while 13 shows as 1.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() >= 12 ? QStringLiteral("pm") : QStringLiteral("am"));
}

std::optional<QTime> timeOfText(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const QStringList clock = parts[0].split(QLatin1Char(':'));
    if (clock.size() != 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    int hour = clock[0].toInt(&hourOk);
    const int minute = clock[1].toInt(&minuteOk);
    const QString period = parts[1].toLower();
    if (!hourOk || !minuteOk || hour < 1 || hour > 12 || minute < 0 || minute > 59
        || (period != QLatin1String("am") && period != QLatin1String("pm")))
        return std::nullopt;
    // Twelve is the exception: 1 pm becomes 13 but 12 pm stays 12, and 12 am becomes 0 below.
    if (period == QLatin1String("pm") && hour != 12)
        hour += 12;
    if (period == QLatin1String("am") && hour == 12)
        hour = 0;
    return QTime(hour, minute);
}

bool isAfter(const QString &close, const QString &open)
{
    const std::optional<QTime> closing = timeOfText(close);
    const std::optional<QTime> opening = timeOfText(open);
    // Midnight reads as 00:00, so a close of "12:00 am" is after no opening.
    return closing && opening && *closing > *opening;
}

}   // namespace profile
