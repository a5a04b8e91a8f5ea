#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace profile {

// One day's opening hours as the server keeps them: closed, open all day,
// or up to three slots of an opening and a closing time ("9:05 am").
struct ProfileStoreTimingModel {
    std::optional<int> id;
    std::optional<int> shopId;
    QString daysName;   // "Mon" ... "Sun", or in full
    QString openTime1;
    QString closeTime1;
    QString openTime2;
    QString closeTime2;
    QString openTime3;
    QString closeTime3;
    int closeDay = 0;   // 1: closed
    int hrsDay = 0;     // 1: open all day
    bool timings = false;

    // Strict about types: a value of another kind throws
    // textform::MapFormError. "Hrs_Day" is also read as "hrs_Day".
    static ProfileStoreTimingModel fromJson(const nlohmann::ordered_json &json);
    // Always "Hrs_Day"; "id" and "shop_id" only when set.
    nlohmann::ordered_json toJson() const;

    // "mon" -> "Monday" (any case); other texts unchanged.
    static QString getFullDayName(const QString &day);
    // "monday" -> "Mon" (any case); other texts unchanged.
    static QString getAbbreviatedDay(const QString &day);
};

}   // namespace profile
