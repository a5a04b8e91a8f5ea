/*
 * Converts one day's opening hours between the server's JSON and the record, and translates day
 * names between their short and full forms. fromJson checks each value's type and throws on the
 * first that does not fit, so no partly read day is returned. toJson writes the same keys back.
 * The two name functions search one shared table in opposite directions, and neither conversion
 * calls them, so daysName stays in the form it arrived in.
 */
#include "admin_module/profile/model/profile_store_timing_model.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <array>

namespace profile {

namespace {

using json = nlohmann::ordered_json;

// Each row pairs the short name with the full one, and both lookups depend on that order within
// the pair.
constexpr std::array<std::pair<const char *, const char *>, 7> kDays{{{"Mon", "Monday"},
                                                                      {"Tue", "Tuesday"},
                                                                      {"Wed", "Wednesday"},
                                                                      {"Thu", "Thursday"},
                                                                      {"Fri", "Friday"},
                                                                      {"Sat", "Saturday"},
                                                                      {"Sun", "Sunday"}}};

// Separates a null, which gives no value, from a value of the wrong type, which still throws with
// the key passed along.
std::optional<int> optionalInteger(const json &map, const char *key)
{
    const json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::strictInteger(value, key);
}

}   // namespace

ProfileStoreTimingModel ProfileStoreTimingModel::fromJson(const json &map)
{
    ProfileStoreTimingModel day;
    day.id = optionalInteger(map, "id");
    day.shopId = optionalInteger(map, "shop_id");
    day.daysName = textform::strictTextAt(map, "days_name");
    day.openTime1 = textform::strictTextAt(map, "open_time1");
    day.closeTime1 = textform::strictTextAt(map, "close_time1");
    day.openTime2 = textform::strictTextAt(map, "open_time2");
    day.closeTime2 = textform::strictTextAt(map, "close_time2");
    day.openTime3 = textform::strictTextAt(map, "open_time3");
    day.closeTime3 = textform::strictTextAt(map, "close_time3");
    day.closeDay = textform::strictIntegerAt(map, "close_day");
    day.hrsDay = textform::strictIntegerAt(map, "Hrs_Day", "hrs_Day");
    day.timings = textform::strictFlag(textform::at(map, "timings"), "timings");
    return day;
}

json ProfileStoreTimingModel::toJson() const
{
    json out = json::object();
    // An unset id is left out entirely, not sent as null or 0; the same holds for the shop id
    // below.
    if (id)
        out["id"] = *id;
    if (shopId)
        out["shop_id"] = *shopId;
    out["days_name"] = daysName.toStdString();
    out["open_time1"] = openTime1.toStdString();
    out["close_time1"] = closeTime1.toStdString();
    out["open_time2"] = openTime2.toStdString();
    out["close_time2"] = closeTime2.toStdString();
    out["open_time3"] = openTime3.toStdString();
    out["close_time3"] = closeTime3.toStdString();
    out["close_day"] = closeDay;
    out["Hrs_Day"] = hrsDay;
    out["timings"] = timings;
    return out;
}

QString ProfileStoreTimingModel::getFullDayName(const QString &day)
{
    // The whole text must match a short name: "TUE" gives "Tuesday", while "Tuesday" matches no
    // short name and comes back as it is, so calling this twice does no harm.
    for (const auto &[shortName, fullName] : kDays)
        if (day.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(fullName);
    return day;
}

QString ProfileStoreTimingModel::getAbbreviatedDay(const QString &day)
{
    // A short name passes through unchanged, in its own letter case: "MON" stays "MON" and does
    // not become "Mon".
    for (const auto &[shortName, fullName] : kDays)
        if (day.compare(QLatin1String(fullName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(shortName);
    return day;
}

}   // namespace profile
