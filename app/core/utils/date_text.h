#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Date patterns in the Unicode (UTS #35) field notation: yyyy, MM, MMM, dd,
// HH, hh, mm, ss, a, ... Month, weekday and AM/PM names are always English,
// whatever the machine's locale, so that bills and reports read the same on
// every counter.
namespace DateText {

// Formats `dateTime` with `pattern`. Letters outside the known fields and
// text between single quotes are written as they stand ('' is a quote).
QString format(const QDateTime &dateTime, const QString &pattern);

// Reads `text` with `pattern` (fields d, M, MMM, yyyy and literal
// characters). The whole text must be read and the date must exist.
std::optional<QDate> parseStrict(const QString &text, const QString &pattern);

// 1 to 12 for the first three letters of an English month name, any case.
std::optional<int> monthFromName(const QString &name);

}   // namespace DateText
