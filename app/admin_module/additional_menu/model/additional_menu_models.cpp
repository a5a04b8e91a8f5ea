/*
 * Decodes additional-menu JSON into plain records and converts day names and times between the
 * form received and the form edited. Decoding runs from categories down through items to sizes,
 * and a field that is not a list where one is expected becomes an empty list. An edited day row
 * goes back out through toJson, which shortens the day name with the same table that fullDayName
 * reads the other way.
 */
#include "admin_module/additional_menu/model/additional_menu_models.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace additionalmenu {

namespace {

// The integer fields read through their text form: a number and a numeric
// text alike; anything else gives 0.
int intAt(const Json &json, const char *key)
{
    // " 12 " gives 12, while "1.5" and "" give 0, so a result of 0 does not tell a real zero from
    // an unreadable field.
    bool ok = false;
    const int value = textform::text(json, key).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Null stays none, so a timing can tell a time that was not given from a text.
std::optional<QString> optionalTextAt(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (value.is_null())
        return std::nullopt;
    return textform::textOr(value);
}

template<typename T>
QList<T> listAt(const Json &json, const char *key)
{
    QList<T> out;
    const Json &value = textform::at(json, key);
    if (value.is_array())
        for (const Json &entry : value)
            out.append(T::fromJson(entry));
    return out;
}

// Searched in both directions by apiDayName and fullDayName, so the names in each column must stay
// unique.
constexpr std::array<std::pair<const char *, const char *>, 7> kDays = {{{"Monday", "Mon"},
                                                                         {"Tuesday", "Tue"},
                                                                         {"Wednesday", "Wed"},
                                                                         {"Thursday", "Thu"},
                                                                         {"Friday", "Fri"},
                                                                         {"Saturday", "Sat"},
                                                                         {"Sunday", "Sun"}}};

}   // namespace

AdditionalMenuListItemModel AdditionalMenuListItemModel::fromJson(const Json &json)
{
    // The values are matched to the fields by position. Swapping the two int flags here or in the
    // struct would still compile and would exchange their meaning.
    return {intAt(json, "id"), textform::text(json, "menu_name"), intAt(json, "for_online"), intAt(json, "for_pos")};
}

AdditionalMenuHeaderModel AdditionalMenuHeaderModel::fromJson(const Json &json)
{
    return {intAt(json, "id"), textform::text(json, "menu_name")};
}

AdditionalMenuTimingModel AdditionalMenuTimingModel::fromJson(const Json &json)
{
    return {textform::text(json, "days_name"), optionalTextAt(json, "open_time"), optionalTextAt(json, "close_time"),
            intAt(json, "full_day"), intAt(json, "close_day")};
}

AdditionalMenuSizeModel AdditionalMenuSizeModel::fromJson(const Json &json)
{
    return {intAt(json, "SizeId"), textform::text(json, "SizeName"), textform::text(json, "Price")};
}

AdditionalMenuItemModel AdditionalMenuItemModel::fromJson(const Json &json)
{
    return {intAt(json, "ItemId"),          textform::text(json, "ItemName"),
            intAt(json, "IsSizeAvailable"), textform::text(json, "Price"),
            textform::text(json, "SizeId"), listAt<AdditionalMenuSizeModel>(json, "SizeListWidget")};
}

AdditionalMenuCategoryModel AdditionalMenuCategoryModel::fromJson(const Json &json)
{
    // The keys are matched literally, so the spelling "Categry" is part of the format read here.
    return {intAt(json, "CategryId"), textform::text(json, "CategryName"),
            listAt<AdditionalMenuItemModel>(json, "ItemListWidget"),
            listAt<AdditionalMenuItemModel>(json, "SelectedItemList")};
}

// Sets the same values as the member initialisers in the struct; the two have to be changed
// together. The day name is kept.
void AdditionalMenuDayTimeSelectionModel::reset()
{
    startTime = QString::fromLatin1(kSelectTime);
    endTime = QString::fromLatin1(kSelectTime);
    availability = QString::fromLatin1(kAllDay);
}

// The availability text becomes two flags: "Close" gives close_day 1 and is_24hours 0, "24 Hrs"
// gives 0 and 1, and custom hours give 0 and 0.
Json AdditionalMenuDayTimeSelectionModel::toJson(const QString &shopId, int menuId) const
{
    // The placeholder "Select Time" must not go out as a time, so it is sent as an empty text.
    const auto timeText = [](const QString &time) {
        return (time == QLatin1String(kSelectTime) ? QString() : time).toStdString();
    };
    return {{"shop_id", shopId.toStdString()},
            {"menu_id", menuId},
            {"days_name", apiDayName(dayName).toStdString()},
            {"open_time", timeText(startTime)},
            {"close_time", timeText(endTime)},
            {"close_day", availability == QLatin1String(kClosed) ? 1 : 0},
            {"is_24hours", availability == QLatin1String(kAllDay) ? 1 : 0}};
}

QString apiDayName(const QString &dayName)
{
    for (const auto &[full, shortName] : kDays)
        if (dayName == QLatin1String(full))
            return QString::fromLatin1(shortName);
    return dayName;
}

QString fullDayName(const QString &apiName)
{
    for (const auto &[full, shortName] : kDays)
        if (apiName == QLatin1String(shortName))
            return QString::fromLatin1(full);
    return apiName;
}

QString formatTime(const QString &time)
{
    // A text already marked AM or PM must return here, before the hour is converted.
    if (time.contains(QLatin1String("AM")) || time.contains(QLatin1String("PM")))
        return time;
    const QStringList parts = time.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return time;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].trimmed().toInt(&hourOk);
    const int minute = parts[1].trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || minute < 0)
        return time;
    // "00:30" becomes "12:30 AM", "12:00" becomes "12:00 PM", and "13:05:00" becomes "1:05 PM"
    // with its seconds dropped.
    const int hour12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<int> minutesOf12HourTime(const QString &time)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])\\s*$"));
    const QRegularExpressionMatch match = form.match(time);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // The pattern checks only the number of digits, so "13:05 PM" and "9:75 AM" reach this point
    // and are turned away here.
    if (hour < 1 || hour > 12 || minute > 59)
        return std::nullopt;
    const bool pm = match.captured(3).toUpper() == QLatin1String("PM");
    // Twelve counts as hour 0 of its half day: "12:30 AM" gives 30, "12:30 PM" gives 12 * 60 + 30
    // = 750, and "07:05 PM" gives 19 * 60 + 5 = 1145.
    if (hour == 12)
        hour = 0;
    return (pm ? hour + 12 : hour) * 60 + minute;
}

}   // namespace additionalmenu
