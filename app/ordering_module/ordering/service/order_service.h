#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/order_deal_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/shop/reference_models.h"
#include "ordering_module/ordering/controller/order_parts.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <optional>

struct CartDealModel;
struct CartItemModel;
class CartProvider;

namespace netsync {
class PosNetworkProvider;
}

namespace ordering {

class HoldOrderProvider;

// What a placement is given besides the cart.
struct PlaceOrderOptions {
    std::optional<orders::OrderCustomerModel> customerDetails;
    QString driverId;
    QString driverName;
    // An order already placed for the cart's table or seat: the cart
    // becomes one more ticket of it.
    std::optional<orders::ActiveOrderModel> existingOrder;
    bool isSettled = false;
    std::optional<QString> orderNotes;
    // Read only when settling.
    std::optional<shop::OfflinePaymentMethodDataModel> paymentMethod;
};

// The workflow that turns the cart into stored orders: placing, settling at
// once, the move of a settled order to the past orders, and the order and
// ticket ids. Stateless; the state is the order store's parts' and the cart's.
class OrderService {
public:
    using PlaceOptions = PlaceOrderOptions;

    static constexpr qint64 kUnsettledPaymentMethodId = 111;

    // The stored order, or none after a failure (toast shown). Never prints.
    static QCoro::Task<std::optional<orders::ActiveOrderModel>>
    placeAndSettleOrder(CartProvider &cart, netsync::PosNetworkProvider *network, OrderParts orders,
                        PlaceOptions options = {});
    // Settles the cart at once with the method named cash; none when there is
    // no such method or the settlement failed.
    static QCoro::Task<std::optional<orders::ActiveOrderModel>>
    settleWithDefaultCash(CartProvider &cart, netsync::PosNetworkProvider *network, OrderParts orders);

    // Both store their counter before giving the id; a counter that cannot
    // be read or stored throws.
    static QCoro::Task<QString> getOrderId();
    static QCoro::Task<QString> getKotId();

    // Never throw; without a terminal-sync holder nothing is sent.
    static void broadcastUpsert(const orders::ActiveOrderModel &order, netsync::PosNetworkProvider *network);
    static void broadcastDelete(const QString &orderId, netsync::PosNetworkProvider *network);

    // The past order an active order becomes when it leaves the boards, not
    // yet uploaded.
    static orders::PastOrderModel pastOrderOf(const orders::ActiveOrderModel &order);
    // Stores the past order (once per id), removes the active one with its
    // tables, tells the other terminals and starts the upload, which runs on
    // after this returns. Failures of the local work reach the caller.
    static QCoro::Task<> moveActiveToPastOrder(orders::ActiveOrderModel order, netsync::PosNetworkProvider *network,
                                               OrderParts orders);
    // True when the settled order had only finished tickets and was moved.
    // Never throws.
    static QCoro::Task<bool> evaluateOrderCompletion(netsync::PosNetworkProvider *network,
                                                     orders::ActiveOrderModel order, OrderParts orders);

    // False, after the toast that there is nothing to hold, for an empty cart.
    static bool checkSomethingToHold(const CartProvider &cart);
    // Puts the cart aside as a held order and marks its tables held. A cart
    // that could not be placed is not held: an empty one says so, one
    // without an order method shows nothing. Gives whether it was held.
    static QCoro::Task<bool> holdOrder(CartProvider &cart, orders::OrderCustomerModel customer, QString orderNotes,
                                       OrderParts orders);
    // Fills the cart from the held order (the row `filteredIndex` of the held
    // board), drops the held order and shows the ordering screen.
    static QCoro::Task<> recallOrder(CartProvider &cart, orders::HoldOrderModel holdOrder, int filteredIndex,
                                     OrderParts orders);
    // Deletes the held order of that row when `confirm` says yes (the held
    // board asks with DeleteHoldOrderDialog::confirm). The list may change
    // while it asks: the order asked about is the one deleted, if still held.
    static QCoro::Task<> deleteHoldOrder(HoldOrderProvider &held, int filteredIndex,
                                         std::function<QCoro::Task<bool>()> confirm);
    // The cart lines and deals of a held order.
    static QList<CartItemModel> cartLinesOf(const orders::HoldOrderModel &holdOrder);
    static QList<CartDealModel> cartDealsOf(const QList<orders::OrderDealModel> &deals);

    // The stored deal line of a cart deal: prices with the extras of its
    // items, and its taxes by the item tax rule on the deal's own price.
    static orders::OrderDealModel mapCartDealToOrderDeal(const CartDealModel &deal);
};

}   // namespace ordering
