#pragma once

#include <QDate>
#include <QDateTime>

// The wall clock that every business date of the program is read from: the
// day of a report period, an order's time, a cash session, a countdown. It
// is the system clock unless it was moved to a start of its own (tests, or
// TABLORIX_CLOCK_START="2026-06-17T12:00:00" in the environment, read once):
// it then runs on from that start at the real pace, so timers, countdowns
// and the order of events keep their meaning while the calendar is fixed.
// File times, log stamps and unique ids keep reading the system clock.
namespace appclock {

QDateTime now();
QDateTime nowUtc();
QDate today();
qint64 msecsSinceEpoch();

// Moves the clock so that now() reads `start` (local time) at this instant;
// an invalid `start` puts it back on the system clock.
void startAt(const QDateTime &start);

// Reads a TABLORIX_CLOCK_START value ("yyyy-MM-ddTHH:mm:ss", local time);
// invalid when the text is empty or not of that form.
QDateTime parseStart(const QString &text);

}   // namespace appclock
