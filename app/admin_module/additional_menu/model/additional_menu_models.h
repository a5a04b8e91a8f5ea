#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

// The records that carry additional menus between the admin routes and the
// editor: the menu list, a menu's name and day timings, the catalogue of
// categories, items and sizes with their prices, and the editable day rows.
namespace additionalmenu {

using Json = nlohmann::ordered_json;

// The texts of a day row that the screens show and the wire reads.
inline constexpr char kSelectTime[] = "Select Time";
inline constexpr char kAllDay[] = "24 Hrs";
inline constexpr char kClosed[] = "Close";
inline constexpr char kCustomHours[] = "null";

struct AdditionalMenuListItemModel {
    int id = 0;
    QString menuName;
    int forOnline = 0;
    int forPos = 0;

    static AdditionalMenuListItemModel fromJson(const Json &json);
    bool operator==(const AdditionalMenuListItemModel &) const = default;
};

struct AdditionalMenuHeaderModel {
    int id = 0;
    QString menuName;

    static AdditionalMenuHeaderModel fromJson(const Json &json);
};

struct AdditionalMenuTimingModel {
    QString daysName;
    std::optional<QString> openTime;
    std::optional<QString> closeTime;
    int fullDay = 0;
    int closeDay = 0;

    static AdditionalMenuTimingModel fromJson(const Json &json);
};

struct AdditionalMenuSizeModel {
    int sizeId = 0;
    QString sizeName;
    QString price;

    static AdditionalMenuSizeModel fromJson(const Json &json);
};

struct AdditionalMenuItemModel {
    int itemId = 0;
    QString itemName;
    int isSizeAvailable = 0;   // 1: each size has its own price
    QString price;
    QString sizeId;   // the size id of the item's single price, as received
    QList<AdditionalMenuSizeModel> sizes;

    static AdditionalMenuItemModel fromJson(const Json &json);
};

struct AdditionalMenuCategoryModel {
    int categoryId = 0;
    QString categoryName;
    QList<AdditionalMenuItemModel> items;
    QList<AdditionalMenuItemModel> selectedItems;   // already in the menu, with its prices

    static AdditionalMenuCategoryModel fromJson(const Json &json);
};

// The availability of one weekday while it is edited.
struct AdditionalMenuDayTimeSelectionModel {
    QString dayName;   // "Monday" .. "Sunday"
    QString startTime = QString::fromLatin1(kSelectTime);
    QString endTime = QString::fromLatin1(kSelectTime);
    QString availability = QString::fromLatin1(kAllDay);

    void reset();
    bool isCustom() const { return availability == QLatin1String(kCustomHours); }
    Json toJson(const QString &shopId, int menuId) const;
};

// "Monday" gives "Mon" and so on; any other text passes unchanged.
QString apiDayName(const QString &dayName);
// "Mon" gives "Monday" and so on; any other text passes unchanged.
QString fullDayName(const QString &apiName);
// A back-end 24-hour time ("09:05", "13:05:00") as a 12-hour one without a
// leading zero ("9:05 AM"); a 12-hour text or one that does not read passes unchanged.
QString formatTime(const QString &time);
// The minutes since midnight of a 12-hour time ("07:05 PM", "9:05 AM"); none
// when it does not read.
std::optional<int> minutesOf12HourTime(const QString &time);

}   // namespace additionalmenu
