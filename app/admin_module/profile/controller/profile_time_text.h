#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace profile {

// "9:05 am" for 09:05, "12:00 am" for midnight, "12:30 pm" for half past noon.
QString timeText(QTime time);
// A time text back as a time: the clock and the period split at the blank,
// the period in either case; none when it does not read ("" or "21:00").
std::optional<QTime> timeOfText(const QString &text);
// Whether the closing text `close` is strictly after `open`; a slot cannot
// run past midnight. False when either does not read.
bool isAfter(const QString &close, const QString &open);

}   // namespace profile
