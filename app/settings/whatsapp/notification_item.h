#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace settings {

// One kind of automatic WhatsApp message with the shop's switch for it.
struct NotificationItem {
    QString name;
    QString notificationType;   // the back end's key of the kind
    std::optional<qint64> id;   // the shop's campaign record, once one exists
    bool isEnabled = false;
    QString forWhom = QStringLiteral("1");   // "1" the customer, "2" the restaurant

    // Throws textform::MapFormError when `notification_type` is not a text or
    // `id` is neither a whole number nor null.
    static NotificationItem fromJson(const nlohmann::ordered_json &json);
    // The body of a new campaign record: shop_id, for_whom, status (1 or 0),
    // notification_type.
    nlohmann::ordered_json toJson() const;
    bool operator==(const NotificationItem &) const = default;
};

struct NotificationCategory {
    QString title;
    QList<NotificationItem> items;
    bool operator==(const NotificationCategory &) const = default;
};

// The built-in catalogue: four categories, seventeen kinds, every switch off
// and no record id; built afresh, in the current language, at each call.
namespace WhatsappMarketingConstants {
QList<NotificationCategory> getBaseCategories();
}

}   // namespace settings
