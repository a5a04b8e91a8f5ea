/*
 * Maps the order-type filter to its label, to the text matched against orders and to a name form.
 * The label reuses the match text for every type but `all`, so changing one changes both.
 */
#include "ordering_module/ordering/models/order_type.h"

namespace ordering {

QString orderTypeLabel(OrderType type)
{
    return type == OrderType::all ? QStringLiteral("All") : orderTypeMatchValue(type);
}

QString orderTypeMatchValue(OrderType type)
{
    switch (type) {
    case OrderType::all:
        return QString();
    case OrderType::takeAway:
        return QStringLiteral("Take Away");
    case OrderType::dineIn:
        return QStringLiteral("Dine In");
    case OrderType::homeDelivery:
        return QStringLiteral("Home Delivery");
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return QString();
}

QString orderTypeText(OrderType type)
{
    switch (type) {
    case OrderType::all:
        return QStringLiteral("OrderType.all");
    case OrderType::takeAway:
        return QStringLiteral("OrderType.takeAway");
    case OrderType::dineIn:
        return QStringLiteral("OrderType.dineIn");
    case OrderType::homeDelivery:
        return QStringLiteral("OrderType.homeDelivery");
    }
    return QString();
}

}   // namespace ordering
