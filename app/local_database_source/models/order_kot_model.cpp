/*
 * Builds, copies and converts kitchen tickets, stamping a new ticket with the current time as
 * text. A copy keeps the time of its source, and reading from a map is lenient about the item list
 * but leaves the other keys to the shared field conversion.
 */
#include "local_database_source/models/order_kot_model.h"
#include "core/utils/app_clock.h"

#include "local_database_source/models/order_fields.h"

#include "core/utils/date_text.h"
#include "core/utils/text_form.h"

namespace orders {

QString OrderKotModel::currentTimeText()
{
    return DateText::format(appclock::now(), QStringLiteral("dd MMM yyyy hh:mm a"));
}

OrderKotModel OrderKotModel::copyWith(std::optional<QString> newKotId, std::optional<QString> newStatus,
                                      std::optional<QString> newNotes, std::optional<QList<OrderItemModel>> newItems,
                                      std::optional<QList<OrderDealModel>> newDeals) const
{
    // Starts from a fresh ticket rather than from *this, so a member added to the struct must be
    // carried over here by hand.
    OrderKotModel copy;
    copy.kotId = newKotId.value_or(kotId);
    copy.kotStatus = newStatus.value_or(kotStatus);
    copy.orderNotes = newNotes.value_or(orderNotes);
    // QList shares its data implicitly; detach so no list is shared.
    copy.itemList = newItems.value_or(itemList);
    copy.itemList.detach();
    copy.deals = newDeals.value_or(deals);
    copy.deals.detach();
    // The fresh ticket was stamped with the current time; without this line a copy would show when
    // it was copied.
    copy.kotDateTime = kotDateTime;
    return copy;
}

Json OrderKotModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderKotModel OrderKotModel::fromMap(const Json &map)
{
    // Only a list holds items; any other value (a text included) gives none.
    if (!map.is_object() || textform::at(map, "item_list").is_array())
        return recordfields::fromForm<OrderKotModel, recordfields::MapForm>(map);
    // The map is const, so the key is removed from a copy. An "item_list" of "" is dropped this
    // way and the ticket's list keeps its default, which is empty.
    Json rest = map;
    rest.erase("item_list");
    return recordfields::fromForm<OrderKotModel, recordfields::MapForm>(rest);
}

}   // namespace orders
