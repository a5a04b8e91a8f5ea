#pragma once

#include "core/utils/json_utils.h"
#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace ordering {

// Turns a web-store order (its row as the back end sends it) into the order
// store's records; storing and telling the terminals is the caller's.
class OnlineOrderConverter {
public:
    // A new order with one ticket; draws a ticket id, then an order id.
    static QCoro::Task<orders::ActiveOrderModel> convertToActiveOrder(jsonutil::Json onlineOrder);
    // The open order with one more ticket and the online amounts added.
    static QCoro::Task<orders::ActiveOrderModel> appendOnlineOrderToActiveOrder(orders::ActiveOrderModel activeOrder,
                                                                                jsonutil::Json onlineOrder);
    // "dine in" 2, "take away" 1, "home delivery" 5 in any case; else 1.
    static int mapDeliveryMethodToId(const QString &deliveryMethod);

    struct TaxDetails {
        QString type;
        double amount = 0;
    };
    // "1" (inside the price) when the name says "included", else "0".
    static TaxDetails computeTaxDetails(const QString &name, double base, double rate);
    static QList<orders::OrderItemModel> mapOnlineItems(const jsonutil::Json &onlineOrder, const QString &shopId);
    static QList<orders::OrderDealModel> mapOnlineDeals(const jsonutil::Json &onlineOrder);
    static QList<orders::OrderTaxModel> mapOnlineTaxes(const jsonutil::Json &onlineOrder);
};

}   // namespace ordering
