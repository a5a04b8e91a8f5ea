/*
 * Converts a Windows zone name into minutes from UTC at a given instant. The name is first mapped
 * to an IANA zone whose rules give the offset at that instant; failing that, a fixed table of
 * standard offsets answers, and failing that, the machine's own zone. The first source that knows
 * the name wins, so the result follows daylight saving only when it comes from the zone database
 * or the local zone. Nothing is cached or changed between calls.
 */
#include "core/utils/timezone_helper.h"

#include <QTimeZone>

#include <array>
#include <utility>

namespace {

// Standard offsets by Windows zone name; used where the zone database has no
// entry for a name.
constexpr std::array<std::pair<const char *, qint64>, 139> kStandardOffsets = {{
    {"Dateline Standard Time", -720},
    {"UTC-11", -660},
    {"Aleutian Standard Time", -600},
    {"Hawaiian Standard Time", -600},
    {"Marquesas Standard Time", -570},
    {"Alaskan Standard Time", -540},
    {"UTC-09", -540},
    {"Pacific Standard Time (Mexico)", -480},
    {"UTC-08", -480},
    {"Pacific Standard Time", -480},
    {"US Mountain Standard Time", -420},
    {"Mountain Standard Time (Mexico)", -420},
    {"Mountain Standard Time", -420},
    {"Yukon Standard Time", -420},
    {"Central America Standard Time", -360},
    {"Central Standard Time", -360},
    {"Easter Island Standard Time", -360},
    {"Central Standard Time (Mexico)", -360},
    {"Canada Central Standard Time", -360},
    {"SA Pacific Standard Time", -300},
    {"Eastern Standard Time (Mexico)", -300},
    {"Eastern Standard Time", -300},
    {"Haiti Standard Time", -300},
    {"Cuba Standard Time", -300},
    {"US Eastern Standard Time", -300},
    {"Turks And Caicos Standard Time", -300},
    {"Paraguay Standard Time", -240},
    {"Atlantic Standard Time", -240},
    {"Venezuela Standard Time", -240},
    {"Central Brazilian Standard Time", -240},
    {"SA Western Standard Time", -240},
    {"Pacific SA Standard Time", -240},
    {"Newfoundland Standard Time", -210},
    {"Tocantins Standard Time", -180},
    {"E. South America Standard Time", -180},
    {"SA Eastern Standard Time", -180},
    {"Argentina Standard Time", -180},
    {"Greenland Standard Time", -180},
    {"Montevideo Standard Time", -180},
    {"Magallanes Standard Time", -180},
    {"Saint Pierre Standard Time", -180},
    {"Bahia Standard Time", -180},
    {"UTC-02", -120},
    {"Mid-Atlantic Standard Time", -120},
    {"Azores Standard Time", -60},
    {"Cape Verde Standard Time", -60},
    {"UTC", 0},
    {"GMT Standard Time", 0},
    {"Greenwich Standard Time", 0},
    {"Sao Tome Standard Time", 0},
    {"Morocco Standard Time", 0},
    {"W. Europe Standard Time", 60},
    {"Central Europe Standard Time", 60},
    {"Romance Standard Time", 60},
    {"Central European Standard Time", 60},
    {"W. Central Africa Standard Time", 60},
    {"Jordan Standard Time", 120},
    {"GTB Standard Time", 120},
    {"Middle East Standard Time", 120},
    {"Egypt Standard Time", 120},
    {"E. Europe Standard Time", 120},
    {"Syria Standard Time", 120},
    {"West Bank Standard Time", 120},
    {"South Africa Standard Time", 120},
    {"FLE Standard Time", 120},
    {"Israel Standard Time", 120},
    {"Kaliningrad Standard Time", 120},
    {"Sudan Standard Time", 120},
    {"Libya Standard Time", 120},
    {"Namibia Standard Time", 120},
    {"Arab Standard Time", 180},
    {"Arabic Standard Time", 180},
    {"Turkey Standard Time", 180},
    {"E. Africa Standard Time", 180},
    {"Russian Standard Time", 180},
    {"Belarus Standard Time", 180},
    {"Iran Standard Time", 210},
    {"Arabian Standard Time", 240},
    {"Astrakhan Standard Time", 240},
    {"Azerbaijan Standard Time", 240},
    {"Russia Time Zone 3", 240},
    {"Mauritius Standard Time", 240},
    {"Saratov Standard Time", 240},
    {"Georgian Standard Time", 240},
    {"Volgograd Standard Time", 240},
    {"Caucasus Standard Time", 240},
    {"Afghanistan Standard Time", 270},
    {"West Asia Standard Time", 300},
    {"Ekaterinburg Standard Time", 300},
    {"Pakistan Standard Time", 300},
    {"Qyzylorda Standard Time", 300},
    {"India Standard Time", 330},
    {"Sri Lanka Standard Time", 330},
    {"Nepal Standard Time", 345},
    {"Central Asia Standard Time", 360},
    {"Bangladesh Standard Time", 360},
    {"Omsk Standard Time", 360},
    {"Myanmar Standard Time", 390},
    {"SE Asia Standard Time", 420},
    {"Altai Standard Time", 420},
    {"W. Mongolia Standard Time", 420},
    {"North Asia Standard Time", 420},
    {"N. Central Asia Standard Time", 420},
    {"Tomsk Standard Time", 420},
    {"China Standard Time", 480},
    {"North Asia East Standard Time", 480},
    {"Singapore Standard Time", 480},
    {"W. Australia Standard Time", 480},
    {"Taipei Standard Time", 480},
    {"Ulaanbaatar Standard Time", 480},
    {"Aus Central W. Standard Time", 525},
    {"Transbaikal Standard Time", 540},
    {"Tokyo Standard Time", 540},
    {"North Korea Standard Time", 540},
    {"Korea Standard Time", 540},
    {"Yakutsk Standard Time", 540},
    {"Cen. Australia Standard Time", 570},
    {"AUS Central Standard Time", 570},
    {"E. Australia Standard Time", 600},
    {"AUS Eastern Standard Time", 600},
    {"West Pacific Standard Time", 600},
    {"Tasmania Standard Time", 600},
    {"Vladivostok Standard Time", 600},
    {"Lord Howe Standard Time", 630},
    {"Bougainville Standard Time", 660},
    {"Russia Time Zone 10", 660},
    {"Magadan Standard Time", 660},
    {"Norfolk Standard Time", 660},
    {"Sakhalin Standard Time", 660},
    {"Central Pacific Standard Time", 660},
    {"Russia Time Zone 11", 720},
    {"New Zealand Standard Time", 720},
    {"UTC+12", 720},
    {"Fiji Standard Time", 720},
    {"Chatham Islands Standard Time", 765},
    {"UTC+13", 780},
    {"Tonga Standard Time", 780},
    {"Samoa Standard Time", 780},
    {"Line Islands Standard Time", 840},
}};

}   // namespace

// Walks the table from the top and returns the first equal name, so "India Standard Time" gives
// 330 and "india standard time" gives none. Zero is a real answer ("UTC"), so callers must test
// whether the optional holds a value, not whether the number is non-zero.
std::optional<qint64> TimezoneHelper::standardOffsetMinutes(const QString &windowsName)
{
    // The array's length is written out in its type and must match its entries. A spare slot would
    // hold a null name, which compares equal to an empty windowsName and would answer 0 for it.
    for (const auto &[name, minutes] : kStandardOffsets) {
        if (windowsName == QLatin1String(name))
            return minutes;
    }
    return std::nullopt;
}

// For "Pacific Standard Time" in July the database gives -25200 seconds, so the result is -420,
// while the table would say -480. In January both give -480.
qint64 TimezoneHelper::windowsToOffsetMinutes(const QString &windowsName, const QDateTime &at)
{
    // The table alone ignores daylight saving, which puts a shop an hour off
    // for half the year; the zone database knows the offset at each instant.
    if (!windowsName.isEmpty()) {
        // Qt maps the Windows name to the default IANA id of that zone, for instance "W. Europe
        // Standard Time" to Europe/Berlin, and returns an empty id for a name it does not know.
        const QByteArray ianaId = QTimeZone::windowsIdToDefaultIanaId(windowsName.toUtf8());
        if (!ianaId.isEmpty()) {
            const QTimeZone zone(ianaId);
            // Knowing the id does not mean the zone's rules are available: a system without data
            // for it yields an invalid QTimeZone, and the name then goes on to the table.
            // offsetFromUtc() counts seconds, hence the division: Newfoundland's -12600 becomes
            // -210.
            if (zone.isValid())
                return zone.offsetFromUtc(at) / 60;
        }
        // Reached when the name has no IANA id or its zone could not be loaded. The condition
        // tests that an entry was found, so an offset of 0 is returned too and does not fall
        // through to the local zone.
        if (const auto minutes = standardOffsetMinutes(windowsName))
            return *minutes;
    }
    // The conversion to local time comes first because offsetFromUtc() of a UTC date-time is 0. It
    // keeps the instant and changes only the zone, so the machine's daylight saving at `at` is
    // counted.
    return at.toLocalTime().offsetFromUtc() / 60;
}
