#pragma once

#include "core/utils/app_clock.h"
#include <QDateTime>
#include <QString>

#include <optional>

// Turns the restaurant's Windows time-zone name into its UTC offset in
// minutes (negative west of UTC).
class TimezoneHelper {
public:
    // The offset in force at `at`, daylight saving included, from the zone
    // database; a name the database does not know takes its standard offset
    // from the built-in table; any other name (the empty one too) gives the
    // machine's local offset at `at`.
    static qint64 windowsToOffsetMinutes(const QString &windowsName, const QDateTime &at = appclock::nowUtc());

    // The standard (non-daylight) offset of the built-in table; exact,
    // case-sensitive lookup.
    static std::optional<qint64> standardOffsetMinutes(const QString &windowsName);
};
