/*
 * Turns a WhatsApp notification switch from the server's JSON into an item and back, and builds
 * the default catalogue of such switches. The two directions are not mirror images: fromJson()
 * reads the name, key, state and record id and leaves forWhom at its default, while toJson()
 * writes neither name nor id and takes the shop id from the preferences at the moment of the call.
 */
#include "settings/whatsapp/notification_item.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"

#include <nlohmann/json.hpp>

namespace settings {

NotificationItem NotificationItem::fromJson(const nlohmann::ordered_json &json)
{
    NotificationItem item;
    item.name = textform::text(json, "name");
    // The key must already be a JSON string; a number is refused instead of being converted, since
    // toJson() sends this value back as the kind.
    const nlohmann::ordered_json &type = textform::at(json, "notification_type");
    if (!type.is_string())
        throw textform::MapFormError("notification_type must be a text");
    item.notificationType = QString::fromStdString(type.get<std::string>());
    // Only the exact text "1" switches the item on. Any other text, or no text at all, which
    // becomes the empty string here, leaves it off.
    item.isEnabled = textform::textOf(textform::at(json, "status")).value_or(QString()) == QLatin1String("1");
    const nlohmann::ordered_json &id = textform::at(json, "id");
    // nlohmann counts signed and unsigned whole numbers as integers but not floats, so 5 is taken
    // while 5.0 and "5" throw. Null leaves the id empty, meaning that no record exists yet.
    if (id.is_number_integer())
        item.id = id.get<qint64>();
    else if (!id.is_null())
        throw textform::MapFormError("id must be a whole number or null");
    return item;
}

// The braces become a JSON object because each element is a pair that starts with a string, and
// ordered_json keeps the keys in this order. The status goes out as a number, not as text. Without
// a stored shop id, shop_id is sent as an empty string.
nlohmann::ordered_json NotificationItem::toJson() const
{
    return {{"shop_id", AppPref::getShopId().value_or(QString()).toStdString()},
            {"for_whom", forWhom.toStdString()},
            {"status", isEnabled ? 1 : 0},
            {"notification_type", notificationType.toStdString()}};
}

namespace WhatsappMarketingConstants {

QList<NotificationCategory> getBaseCategories()
{
    struct Kind {
        const char *nameKey;   // shown as it stands when not a key
        bool translated;
        const char *type;
        const char *forWhom;
    };
    struct Category {
        const char *titleKey;
        QList<Kind> kinds;
    };
    // The order here is the order of the returned list. The third column becomes notificationType
    // and so goes to the server through toJson(); changing it changes the key sent, not just a
    // label.
    const QList<Category> catalogue = {
        {"whatsapp_marketing_order_updates",
         {{"whatsapp_marketing_order_delivered", true, "order_delivered", "1"},
          {"whatsapp_marketing_order_accepted", true, "order_accepted", "1"},
          {"whatsapp_marketing_order_status_update", true, "order_status_update", "1"},
          {"whatsapp_marketing_order_out_for_delivery", true, "order_out_for_delivery", "1"},
          {"whatsapp_marketing_order_rejected", true, "order_rejected", "1"},
          {"whatsapp_marketing_order_cancelled", true, "order_cancelled", "1"},
          {"whatsapp_marketing_order_ready_for_pickup", true, "order_ready_for_pickup", "1"}}},
        {"whatsapp_marketing_payment_invoice",
         {{"whatsapp_marketing_invoice_notification", true, "invoice", "1"},
          {"whatsapp_marketing_payment_successful", true, "payment_successful", "1"},
          {"whatsapp_marketing_payment_failed", true, "payment_failed", "1"}}},
        {"whatsapp_marketing_table_booking",
         {{"whatsapp_marketing_table_booking_received", true, "table_booking_confirmation", "1"},
          {"Table Booking Cancelled", false, "table_booking_cancelled", "1"}}},
        {"whatsapp_marketing_restaurant_alerts",
         {{"whatsapp_marketing_new_order_notification_owner", true, "new_order_alert", "2"},
          {"whatsapp_marketing_order_missed_alert", true, "missed_order_alert", "2"},
          {"whatsapp_marketing_order_cancelled_alert", true, "order_cancelled_alert", "2"},
          {"whatsapp_marketing_table_booking_alert", true, "new_table_booking_alert", "2"},
          // The back end's key is spelt so.
          {"whatsapp_marketing_daily_sales_summary", true, "daily_sales_summarry", "2"}}},
    };
    QList<NotificationCategory> categories;
    for (const Category &category : catalogue) {
        NotificationCategory built{l10n::tr(category.titleKey), {}};
        for (const Kind &kind : category.kinds) {
            NotificationItem item;
            // A name not marked as translated is shown as written in every language, as "Table
            // Booking Cancelled" is. Category titles have no such mark and are always looked up.
            item.name = kind.translated ? l10n::tr(kind.nameKey) : QString::fromLatin1(kind.nameKey);
            item.notificationType = QString::fromLatin1(kind.type);
            item.forWhom = QString::fromLatin1(kind.forWhom);
            built.items.append(item);
        }
        categories.append(built);
    }
    return categories;
}

}   // namespace WhatsappMarketingConstants

}   // namespace settings
