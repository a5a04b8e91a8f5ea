#pragma once

#include <QString>

namespace ordering {

// The order-type filter of the boards; `all` is no filter.
enum class OrderType { all, takeAway, dineIn, homeDelivery };

// The label of the boards' dropdown ("All", "Take Away", ...), shown untranslated.
QString orderTypeLabel(OrderType type);
// The delivery-method text that orders of the type store; empty for `all`.
QString orderTypeMatchValue(OrderType type);
// "OrderType.takeAway" and so on.
QString orderTypeText(OrderType type);

}   // namespace ordering
