/*
 * Turns the cart into stored orders and carries them through their life: placed, given further
 * tickets, settled into the past orders, held and recalled. Placement takes a ticket id, builds a
 * new order or extends an existing one, stores it, tells the network, and then either archives the
 * order or hands its ticket to the kitchen. The invoice and ticket counters live in the
 * preferences and are written before an id is given out. Errors from the broadcasts and the
 * customer display are logged and go no further, while an exception from a counter or a store ends
 * the placement.
 */
#include "ordering_module/ordering/service/order_service.h"
#include "core/utils/app_clock.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "core/utils/failure_text.h"
#include "core/utils/tax_calculator.h"
#include "local_database_source/models/order_method.h"
#include "local_database_source/models/past_order_model.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/service/customer_display_feed.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace ordering {

namespace {

using orders::ActiveOrderModel;
using orders::OrderMethod;

const QString kDateTimePattern = QStringLiteral("dd MMM yyyy hh:mm a");

// A stored preference text as the order records carry it: "null" when unset.
QString prefText(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("null"));
}

// A cart without a chosen method compares unequal here, so it is treated like any order without a
// table.
bool isDineIn(const CartProvider &cart)
{
    return cart.selectedMethod() == OrderMethod::DineIn;
}

// The ticket holds what is in the cart at this moment and starts in the cooking status. Notes that
// were not given become an empty text.
orders::OrderKotModel createOrderKot(const CartProvider &cart, const QString &kotId,
                                     const std::optional<QString> &notes)
{
    orders::OrderKotModel kot;
    // Lines cross over as a map: a key written by toJson that fromMap does not read is lost, so
    // the two must change together. Deals have their own mapping, field by field.
    for (const CartItemModel &line : cart.cartItems())
        kot.itemList.append(orders::OrderItemModel::fromMap(line.toJson()));
    for (const CartDealModel &deal : cart.dealCartItems())
        kot.deals.append(OrderService::mapCartDealToOrderDeal(deal));
    kot.kotId = kotId;
    kot.kotStatus = QString::fromLatin1(KotStatusConstants::kCooking);
    kot.orderNotes = notes.value_or(QString());
    return kot;
}

// Used for new orders only; an order that gets a further ticket keeps its stored details and has
// its amounts raised in updateExistingOrder. Nothing in here waits, so the cart, the preferences
// and the table selection are read as of one moment.
orders::OrderDetailsModel buildOrderDetails(const CartProvider &cart, const OrderParts &orders,
                                            const OrderService::PlaceOptions &options)
{
    orders::OrderDetailsModel details;
    details.shopId = prefText(AppPref::getShopId());
    details.currency = prefText(AppPref::getShopCurrency());
    details.decimalPoint = QString::number(AppUtils::decimalPoint());
    if (options.isSettled) {
        // A settled order never goes without a method name: no method, or one with an empty name,
        // becomes "Cash". The id is chosen separately, so without a method it is
        // kUnsettledPaymentMethodId.
        const QString name = options.paymentMethod ? options.paymentMethod->paymentMethodName : QString();
        details.paymentMethod = name.isEmpty() ? QStringLiteral("Cash") : name;
        details.paymentMethodId =
            options.paymentMethod ? options.paymentMethod->id : OrderService::kUnsettledPaymentMethodId;
        // Only the paid amount goes through the rounding. The order's total below is the cart's
        // own figure, so the two can differ slightly on a settled order.
        details.paidAmount = AppUtils::getRoundOffValue(cart.total());
    } else {
        details.paymentMethod.clear();
        details.paymentMethodId = OrderService::kUnsettledPaymentMethodId;
        details.paidAmount = 0;
    }
    // The cart keeps item lines and deals as separate sums: items of 20 and deals of 15 make a
    // subtotal of 35.
    details.subtotalAmount = cart.subTotal() + cart.dealSubTotal();
    details.totalAmount = cart.total();
    details.transStatus = QStringLiteral("1");
    details.orderMenuType = QStringLiteral("POS");
    details.orderStatusTime = QStringLiteral("now");
    details.deviceType = QStringLiteral("0");
    details.orderPersonName = prefText(AppPref::getUserName());
    // Without a chosen method the name stays empty while the id falls back to take-away, so code
    // that needs a method should not expect the two to agree.
    const std::optional<OrderMethod> method = cart.selectedMethod();
    details.deliveryMethod = method ? orders::deliveryMethodName(*method) : QString();
    details.deliveryMethodId = method ? orders::orderMethodId(*method) : orders::orderMethodId(OrderMethod::TakeAway);
    details.deliveryDatetime = DateText::format(appclock::now(), kDateTimePattern);
    details.serviceCharge = cart.serviceCharge();
    details.driverId = options.driverId;
    details.driverName = options.driverName;
    if (isDineIn(cart)) {
        const QString table = orders.dineIn.selectedTableNumber();
        details.tableNo = table;
        // A seat number of 1 or more means an order for one seat: seat 3 gives seatNo 3 and one
        // person. Anything lower means the whole table: seatNo 0 and the guest count from the
        // dialog.
        const int seat = cart.activeSeatNoForOrder();
        details.seatNo = seat >= 1 ? seat : 0;
        details.noOfPerson = seat >= 1 ? 1 : orders.dineIn.selectPersonDialogGuestCount();
        // A table without a record still gets its order; floor, section and child names then keep
        // their defaults.
        if (const std::optional<shop::TableInfo> info = orders.tables.getTableData(table)) {
            details.floorName = info->floor.value_or(QString());
            details.sectionName = info->sectionName;
            details.childName = info->childName;
        }
    } else {
        details.tableNo.clear();
        details.seatNo = 0;
        details.noOfPerson = 0;
    }
    return details;
}

// The references are used again after the wait for the order id, so what they point to must live
// until this task ends. placeAndSettleOrder awaits it directly, which keeps its own parameters
// alive for that time.
QCoro::Task<ActiveOrderModel> buildNewOrder(const CartProvider &cart, const OrderParts &orders,
                                            const OrderService::PlaceOptions &options, orders::OrderKotModel kot)
{
    // The table record is read before the invoice counter moves.
    orders::OrderDetailsModel details = buildOrderDetails(cart, orders, options);
    const QString orderId = co_await OrderService::getOrderId();
    ActiveOrderModel order;
    order.customerDetails = options.customerDetails.value_or(orders::OrderCustomerModel{});
    // A new order starts with exactly one ticket. The order's own kotId names the newest ticket,
    // which is this one until updateExistingOrder appends another.
    order.kotList = {kot};
    order.orderDetails = std::move(details);
    order.shopId = prefText(AppPref::getShopId());
    order.taxList = cart.taxSummary();
    order.orderId = orderId;
    order.kotId = kot.kotId;
    order.captainName = prefText(AppPref::getUserName());
    order.captainUserId = AppPref::getUserId().value_or(QString());
    order.orderTotalAmount = cart.total();
    order.isOrderSettled = options.isSettled;
    co_return order;
}

// Adds one ticket to an order that is already stored. The cart must hold only the new lines, as
// its amounts are added to the old ones: an order of 100 and a cart of 25 give 125. The existing
// order is not changed; the caller has to store the returned copy.
ActiveOrderModel updateExistingOrder(const ActiveOrderModel &existing, const CartProvider &cart,
                                     const orders::OrderKotModel &kot)
{
    const orders::OrderDetailsModel &old = existing.orderDetails;
    orders::OrderDetailsModel::Changes changes;
    changes.subtotalAmount = old.subtotalAmount + cart.subTotal() + cart.dealSubTotal();
    changes.totalAmount = old.totalAmount + cart.total();
    changes.serviceCharge = old.serviceCharge + cart.serviceCharge();
    const orders::OrderDetailsModel details = old.copyWith(changes);
    QList<orders::OrderKotModel> kots = existing.kotList;
    kots.append(kot);
    ActiveOrderModel::Changes order;
    order.orderDetails = details;
    order.kotList = kots;
    // Taken from the raised details and not added up a second time, so the order and its details
    // carry the same total.
    order.orderTotalAmount = details.totalAmount;
    order.kotId = kot.kotId;
    // The old taxes are merged with the cart's, not replaced, since the total now covers both the
    // earlier tickets and the new one.
    order.taxList = TaxCalculator::mergeTaxSummaries(existing.taxList, cart.taxSummary());
    return existing.copyWith(order);
}

// The settled order stays settled whatever the display does.
void showSuccessOnCustomerDisplay(const ActiveOrderModel &order)
{
    try {
        // A terminal without a registered display skips the push, and nothing is logged.
        if (getIt().isRegistered<CustomerDisplayFeed>())
            getIt().get<CustomerDisplayFeed>().pushSuccessForOrder(order);
    } catch (const std::exception &error) {
        qDebug().noquote() << "CustomerDisplayService push error: " + QString::fromUtf8(error.what());
    }
}

}   // namespace

// Gives the order when every step went through, and nothing when one threw; the cashier gets a
// toast in both cases. The cart and the network are used after each wait, so the caller must keep
// them alive until the task has finished.
QCoro::Task<std::optional<ActiveOrderModel>> OrderService::placeAndSettleOrder(CartProvider &cart,
                                                                               netsync::PosNetworkProvider *network,
                                                                               OrderParts orders, PlaceOptions options)
{
    orders.active.setLoading(true);
    std::exception_ptr failure;
    std::optional<ActiveOrderModel> placed;
    try {
        // The ticket id is needed for new and existing orders alike and comes first. If its
        // counter cannot be stored, no invoice number has been used up yet.
        const QString kotId = co_await getKotId();
        const orders::OrderKotModel kot = createOrderKot(cart, kotId, options.orderNotes);
        ActiveOrderModel order;
        if (options.existingOrder)
            order = updateExistingOrder(*options.existingOrder, cart, kot);
        else
            order = co_await buildNewOrder(cart, orders, options, kot);
        // Stored first, announced afterwards: a throw here reaches the handler before the network,
        // the past orders or the kitchen hear of the order.
        co_await orders.active.insertIntoActiveOrder(order);

        broadcastUpsert(order, network);
        // A settled order also goes through the active store and is moved on at once, so the
        // network sees an upsert followed by a delete of the same id.
        if (options.isSettled) {
            co_await moveActiveToPastOrder(order, network, orders);
            CustomToast::showCustomToast(l10n::tr("order_detail_order_settled_successfully"));
            showSuccessOnCustomerDisplay(order);
        } else {
            // The table is marked while the dine-in selection still names it; the reset further
            // down may clear that selection.
            if (isDineIn(cart))
                orders.tables.updateTablesOfText(orders.dineIn.selectedTableNumber(), TableStatus::cooking,
                                                 order.orderId);
            CustomToast::showCustomToast(options.existingOrder ? l10n::tr("order_detail_order_updated_successfully")
                                                               : l10n::tr("order_detail_order_placed_successfully"));
            // The order is stored: the kitchen display hears of it on its own time.
            orders.kitchen.sendNewKotToKdsInBackground(order, QStringLiteral("place order"));
        }

        // Asked before the cart is cleared, so that clearing cannot change the answer. A cart
        // bound to a seat keeps its table and guest count for the next order there; any other goes
        // back to one guest and no table.
        const bool boundToTable = cart.hasSeatSession();
        cart.clearCart();
        if (!boundToTable) {
            orders.dineIn.setSelectPersonDialogGuestCount(1);
            orders.dineIn.setSelectedTableNumber(QString());
        }
        orders.customers.resetMobileIsoCode();
        orders.customers.resetWhatsappIsoCode();
        co_await orders.active.loadAllActiveOrders();
        // Set last, so a returned order means that every step above has run, the reload included.
        placed = std::move(order);
    } catch (...) {
        // The error is kept and dealt with after the handler, so that success and failure both
        // pass the line that lowers the loading flag.
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << "ERROR IN placeAndSettleOrder: " + failureText(failure);
        CustomToast::showFailedCustomToast(options.isSettled
                                               ? l10n::tr("order_detail_failed_to_settle_order_please_try_again")
                                               : l10n::tr("order_detail_failed_to_place_order_please_try_again"));
    }
    orders.active.setLoading(false);
    co_return placed;
}

// Settles the cart in one step with the stored method named cash. When the methods cannot be read
// or none has that name, it only logs and returns nothing, before the cart is touched; toasts come
// from placeAndSettleOrder alone.
QCoro::Task<std::optional<ActiveOrderModel>>
OrderService::settleWithDefaultCash(CartProvider &cart, netsync::PosNetworkProvider *network, OrderParts orders)
{
    std::optional<shop::OfflinePaymentMethodDataModel> cash;
    try {
        co_await orders.payments.getPaymentMethods();
        for (const shop::OfflinePaymentMethodDataModel &method : orders.payments.paymentMethods()) {
            // The whole name must match, in any letter case: "CASH" is taken, "Cash card" is not.
            // The first match in the list wins.
            if (method.paymentMethodName.toLower() == QLatin1String("cash")) {
                cash = method;
                break;
            }
        }
    } catch (...) {
        qWarning().noquote() << "ERROR IN settleWithDefaultCash: " + failureText(std::current_exception());
        co_return std::nullopt;
    }
    if (!cash) {
        qWarning().noquote() << "ERROR IN settleWithDefaultCash: no payment method named cash";
        co_return std::nullopt;
    }
    PlaceOptions options;
    options.isSettled = true;
    options.paymentMethod = cash;
    options.customerDetails = cart.pendingCustomerDetails();
    co_return co_await placeAndSettleOrder(cart, network, orders, std::move(options));
}

// Moves the invoice counter on by one and builds the order id from the new number. Each call uses
// up a number, so it should be called only for an order that is about to be stored.
QCoro::Task<QString> OrderService::getOrderId()
{
    QStringList ids = AppPref::getOfflineInvoiceIdList();
    const QString stored = AppPref::getInvoiceCount().value_or(QStringLiteral("0"));
    bool ok = false;
    // An unset counter starts from "0", so the first number is 1. A text such as "12a" is refused,
    // because reading it as 0 would hand out old numbers again.
    const qint64 count = stored.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("the stored invoice counter is not a number: " + stored.toStdString());
    const QString next = QString::number(count + 1);
    // A counter that did not stay stored would give the next order this id too.
    if (!co_await AppPref::setInvoiceCount(next))
        throw std::runtime_error("the invoice counter could not be stored");
    // The list takes the bare number, such as "42", without the device prefix or the padding.
    // Should storing the list fail, the counter has already moved: the number is skipped, not
    // given out twice.
    ids.append(next);
    if (!co_await AppPref::setOfflineInvoiceIdList(ids))
        throw std::runtime_error("the offline invoice ids could not be stored");
    // Padded to three digits but never cut: device "t2" with a stored count of 41 gives "T2-042",
    // and with 999 it gives "T2-1000".
    co_return AppPref::getDeviceSmallId().toUpper() + QLatin1Char('-') + next.rightJustified(3, QLatin1Char('0'));
}

QCoro::Task<QString> OrderService::getKotId()
{
    // The raised count must be stored before it goes into an id; otherwise the next ticket would
    // read the old count and get the same number.
    const qint64 count = AppPref::getKotCount() + 1;
    if (!co_await AppPref::setKotCount(count))
        throw std::runtime_error("the ticket counter could not be stored");
    const std::optional<QString> userCode = AppPref::getUserCode();
    // The text "null" counts as no code, just like an unset preference; in both cases the id is
    // the plain "KP".
    if (!userCode || *userCode == QLatin1String("null"))
        co_return QStringLiteral("KP");
    // The cashier's code alone repeats across terminals, and the counter
    // starts again when a terminal is set up anew: the device's short id,
    // given by the back end at login, keeps the number its own ("CT-T2-7").
    const QString device = AppPref::getDeviceSmallId().trimmed().toUpper();
    // Without a device id its part and its dash are left out: code "CT" and count 7 give "CT-7".
    const QString prefix = device.isEmpty() ? *userCode : *userCode + QLatin1Char('-') + device;
    co_return prefix + QLatin1Char('-') + QString::number(count);
}

// Best effort: without a network nothing is sent, and an error stays here, because the order is
// already stored and must not be reported as failed.
void OrderService::broadcastUpsert(const ActiveOrderModel &order, netsync::PosNetworkProvider *network)
{
    if (!network)
        return;
    try {
        network->broadcast(netsync::PosNetworkEvent::upsert(network->service().deviceId(), order.toMap()));
    } catch (...) {
        qWarning().noquote() << "Broadcast upsert error: " + failureText(std::current_exception());
    }
}

// Handles errors like broadcastUpsert. It runs after the order has left the active store, so an
// error here must not undo the move.
void OrderService::broadcastDelete(const QString &orderId, netsync::PosNetworkProvider *network)
{
    if (!network)
        return;
    try {
        network->broadcast(netsync::PosNetworkEvent::remove(network->service().deviceId(), orderId));
    } catch (...) {
        qWarning().noquote() << "Broadcast delete error: " + failureText(std::current_exception());
    }
}

// Makes the archive record of an active order. It starts as not synced, which is what makes
// moveActiveToPastOrder start the upload, and both ids are the local order id. The transaction
// time is the moment of this call, not the time the order was placed.
orders::PastOrderModel OrderService::pastOrderOf(const orders::ActiveOrderModel &order)
{
    orders::PastOrderModel past;
    past.isSync = false;
    past.orderId = order.orderId;
    past.posOrderId = order.orderId;
    past.orderObject = orders::PastOrderObjectModel::fromActiveOrder(order);
    past.transDate = appclock::now();
    past.orderStatus.clear();
    return past;
}

// Archives first, deletes second: a throw in between leaves the order in both stores and not in
// neither.
QCoro::Task<> OrderService::moveActiveToPastOrder(ActiveOrderModel order, netsync::PosNetworkProvider *network,
                                                  OrderParts orders)
{
    // An order that already has a past record keeps it, so a repeated move does not insert a
    // second one. That record also decides about the upload: one already synced is not sent again.
    std::optional<orders::PastOrderModel> past = orders.past.getPastOrderById(order.orderId);
    if (!past) {
        orders::PastOrderModel fresh = pastOrderOf(order);
        orders.past.insertIntoPastOrder(order.orderId, fresh);
        past = std::move(fresh);
    }
    co_await orders.active.deleteActiveOrder(order.orderId, order.orderDetails.tableNo);
    // A direct settle never reached the loaded active orders, so the table is
    // freed here from the order itself.
    if (order.orderDetails.deliveryMethodId == orders::orderMethodId(OrderMethod::DineIn))
        co_await orders.tables.freeTableIfNoOrdersRemain(order.orderDetails.tableNo);
    broadcastDelete(order.orderId, network);
    // The order is stored: the settlement does not wait for the back end.
    if (!past->isSync)
        orders.uploads.syncPosOrderInBackground(*past);
}

// Archives a settled order once the kitchen has finished with it. False means that it stays
// active, because it is unpaid, a ticket is still open or the move threw; errors are logged and do
// not reach the caller.
QCoro::Task<bool> OrderService::evaluateOrderCompletion(netsync::PosNetworkProvider *network, ActiveOrderModel order,
                                                        OrderParts orders)
{
    if (!order.isOrderSettled)
        co_return false;
    std::exception_ptr failure;
    try {
        // A ticket is finished when its status has no next one for this delivery method. One
        // unfinished ticket is enough to stop, and an order without tickets counts as finished.
        for (const orders::OrderKotModel &kot : order.kotList) {
            if (!KotStatusConstants::getNextStatuses(kot.kotStatus, order.orderDetails.deliveryMethod).isEmpty())
                co_return false;
        }
        co_await moveActiveToPastOrder(order, network, orders);
        if (order.orderDetails.deliveryMethodId == orders::orderMethodId(OrderMethod::DineIn))
            co_await orders.tables.freeTableIfNoOrdersRemain(order.orderDetails.tableNo);
        orders.active.loadAllActiveOrders();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "Error in evaluateOrderCompletion: " + failureText(failure);
    co_return false;
}

bool OrderService::checkSomethingToHold(const CartProvider &cart)
{
    if (!cart.isCartItemsEmpty())
        return true;
    CustomToast::showFailedCustomToast(l10n::tr("order_detail_there_is_nothing_to_hold_the_cart"));
    return false;
}

// Parks the cart as a held order and empties it. False means that nothing was held, or that a step
// threw and the failure toast was shown.
QCoro::Task<bool> OrderService::holdOrder(CartProvider &cart, orders::OrderCustomerModel customer, QString orderNotes,
                                          OrderParts orders)
{
    // Only a cart that could be placed may be held.
    if (!checkSomethingToHold(cart) || !cart.selectedMethod())
        co_return false;
    orders.active.setLoading(true);
    bool held = false;
    try {
        orders::HoldOrderModel hold;
        for (const CartItemModel &line : cart.cartItems())
            hold.itemList.append(orders::OrderItemModel::fromMap(line.toJson()));
        QList<orders::OrderDealModel> deals;
        for (const CartDealModel &deal : cart.dealCartItems())
            deals.append(mapCartDealToOrderDeal(deal));
        // The list is set even when there are no deals, so a reader has to test for both an absent
        // and an empty list, as recallOrder does.
        hold.deals = deals;
        hold.customerDetails = std::move(customer);
        // The method is kept as its name, and recallOrder compares that text with "Dine In" and
        // "Home Delivery". Names and comparisons must stay in step, or a held order comes back as
        // take-away.
        hold.orderType = orders::deliveryMethodName(*cart.selectedMethod());
        hold.holdTime = appclock::now();
        hold.orderNotes = orderNotes;
        hold.tableNo = orders.dineIn.selectedTableNumber();
        hold.noOfPerson = orders.dineIn.selectPersonDialogGuestCount();
        // Saved before the cart is cleared, so a throw while saving leaves the cart as it was. The
        // table is also marked as held before its selection is reset, because the mark needs the
        // number.
        orders.held.saveHoldOrder(hold);
        orders.held.holdTables(orders.dineIn.selectedTableNumber());
        cart.clearCart();
        orders.dineIn.setSelectedTableNumber(QString());
        orders.customers.resetMobileIsoCode();
        orders.customers.resetWhatsappIsoCode();
        CustomToast::showCustomToast(l10n::tr("order_detail_order_held_successfully"));
        held = true;
    } catch (...) {
        qWarning().noquote() << "Error in holdOrder: " + failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_failed_to_hold_order_please_try_again"));
    }
    orders.active.setLoading(false);
    co_return held;
}

QList<CartItemModel> OrderService::cartLinesOf(const orders::HoldOrderModel &holdOrder)
{
    QList<CartItemModel> lines;
    for (const orders::OrderItemModel &item : holdOrder.itemList) {
        CartItemModel line;
        orders::OrderItemModel::copySharedLineFields(item, line);
        // The size price is rebuilt from the item price, as the price of a sized item is that of
        // its size. An item without a size gets 0.
        line.orderSizePrice = item.orderSize.isEmpty() ? 0 : item.orderItemPrice;
        lines.append(line);
    }
    return lines;
}

// The way back from mapCartDealToOrderDeal; a field added to one of the two needs its counterpart
// in the other.
QList<CartDealModel> OrderService::cartDealsOf(const QList<orders::OrderDealModel> &deals)
{
    QList<CartDealModel> out;
    for (const orders::OrderDealModel &stored : deals) {
        CartDealModel deal;
        deal.dealId = int(stored.orderDealId);
        deal.dealName = stored.orderDealName;
        deal.dealDesc = stored.orderDealDesc;
        deal.dealPrice = stored.orderDealPrice;
        deal.quantity = int(stored.orderDealQty);
        deal.applyDiscount = int(stored.applyDiscount);
        // The mapping to an order deal does not carry the minimum order, so a recalled deal starts
        // with 1.
        deal.dealMinOrder = 1;
        // Example: a tax of 6.00 stored for 3 deals comes back as 2.00 per deal. A quantity below
        // one gives 0, which avoids dividing by zero.
        for (const orders::OrderDealTaxModel &tax : stored.dealTaxes) {
            menu::MenuDealTaxModel back;
            // The order keeps tax ids and types as text. One that is not a whole number leaves the
            // cart field at its default and does not stop the recall.
            bool ok = false;
            if (const int id = tax.taxId.trimmed().toInt(&ok); ok)
                back.taxId = id;
            if (const int type = tax.taxType.trimmed().toInt(&ok); ok)
                back.taxType = type;
            back.taxName = tax.taxName;
            back.taxpercentage = tax.taxPercentage;
            // Stored for the whole quantity; the cart keeps it per deal.
            back.taxAmount = stored.orderDealQty < 1 ? 0 : tax.taxAmount / double(stored.orderDealQty);
            deal.taxList.append(back);
        }
        for (const orders::OrderDealItemModel &stock : stored.items) {
            CartDealItemModel item;
            // Groups count from 1 in the order and from 0 in the cart: groupNo 1 becomes
            // groupIndex 0.
            item.groupIndex = int(stock.groupNo) - 1;
            item.itemId = int(stock.orderItemId);
            item.itemName = stock.orderItemName;
            item.sizeName = stock.orderSize;
            item.basePrice = stock.basePrice;
            item.sizeId = stock.orderItemSubtypeId;
            item.customIds = stock.customIds;
            item.customDesc = stock.customDesc;
            item.preferenceNames = stock.preferenceNames;
            item.extraPrice = stock.orderItemCustPrice;
            deal.items.append(item);
        }
        out.append(deal);
    }
    return out;
}

// Puts a held order back into the cart and then removes it from the held ones. The index is a
// position in the filtered list, so that list must not change between the caller's choice and the
// delete at the end.
QCoro::Task<> OrderService::recallOrder(CartProvider &cart, orders::HoldOrderModel holdOrder, int filteredIndex,
                                        OrderParts orders)
{
    const QList<CartItemModel> lines = cartLinesOf(holdOrder);
    std::optional<QList<CartDealModel>> deals;
    if (holdOrder.deals && !holdOrder.deals->isEmpty())
        deals = cartDealsOf(*holdOrder.deals);
    // Any text other than the two known names, an empty one included, is recalled as take-away.
    OrderMethod method = OrderMethod::TakeAway;
    if (holdOrder.orderType == QLatin1String("Dine In"))
        method = OrderMethod::DineIn;
    else if (holdOrder.orderType == QLatin1String("Home Delivery"))
        method = OrderMethod::HomeDelivery;
    const QString table = holdOrder.tableNo.value_or(QString());
    if (!table.isEmpty()) {
        // The table is released from its hold first, unless other orders remain on it, and then
        // selected again for the cart. A missing or zero guest count leaves the dialog's count
        // alone.
        co_await orders.tables.freeTableIfNoOrdersRemain(table);
        orders.dineIn.setSelectedTableNumber(table);
        if (holdOrder.noOfPerson && *holdOrder.noOfPerson > 0)
            orders.dineIn.setSelectPersonDialogGuestCount(int(*holdOrder.noOfPerson));
    }
    // Awaited before the held order is deleted: if filling the cart throws, the held order is
    // still there to be recalled again.
    co_await cart.recallOrderToCart(holdOrder.customerDetails, deals, lines, method, holdOrder.orderNotes);
    orders.held.deleteHoldOrder(filteredIndex);
    CustomToast::showCustomToast(l10n::tr("order_detail_order_recalled_successfully_to_cart"));
    if (nav::registry().offers(nav::Id::OrderingScreen))
        navigatorKey().pushReplacement(nav::registry().call<nav::Id::OrderingScreen>());
}

// Deletes one held order after the cashier confirms. An index outside the filtered list or an
// empty confirm function ends it without asking.
QCoro::Task<> OrderService::deleteHoldOrder(HoldOrderProvider &held, int filteredIndex,
                                            std::function<QCoro::Task<bool>()> confirm)
{
    const QList<orders::HoldOrderModel> before = held.filteredHoldOrders();
    if (!confirm || filteredIndex < 0 || filteredIndex >= before.size())
        co_return;
    // The order itself is remembered, not just its position, because the list can change while the
    // question is open.
    const orders::HoldOrderModel asked = before.at(filteredIndex);
    // The provider may be destroyed during the wait; the guarded pointer then turns null and the
    // delete is skipped.
    QPointer<HoldOrderProvider> alive(&held);
    auto asking = confirm();
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive)
        co_return;
    // Looks for the remembered order again: if it moved from row 2 to row 1, row 1 is deleted. If
    // it is gone or was changed, nothing is deleted.
    const int row = int(alive->filteredHoldOrders().indexOf(asked));
    if (row < 0)
        co_return;
    alive->deleteHoldOrder(row);
    CustomToast::showCustomToast(l10n::tr("order_detail_hold_order_deleted_successfully"));
}

// Writes a cart deal into the form that orders and held orders store. Amounts cover the whole
// quantity, which is why cartDealsOf divides the taxes again.
orders::OrderDealModel OrderService::mapCartDealToOrderDeal(const CartDealModel &deal)
{
    orders::OrderDealModel out;
    out.orderDealId = deal.dealId;
    out.orderDealName = deal.dealName;
    out.orderDealDesc = deal.dealDesc;
    out.orderDealQty = deal.quantity;
    out.orderDealPrice = deal.dealPrice;
    out.withCustomizePrice = deal.withCustomizePrice();
    out.subTotal = deal.subTotal();
    out.orderTotalDealPrice = AppUtils::formatPrice(deal.subTotal());
    out.dealTaxes = deal.orderDealTaxes();
    // Added up from the deal's tax entries, so the total shown always matches the list stored
    // beside it.
    double taxTotal = 0;
    for (const orders::OrderDealTaxModel &tax : out.dealTaxes)
        taxTotal += tax.taxAmount;
    out.totalTaxPrice = AppUtils::formatPrice(taxTotal);
    out.applyDiscount = deal.applyDiscount;
    for (const CartDealItemModel &item : deal.items) {
        orders::OrderDealItemModel line;
        line.dealId = deal.dealId;
        // The stored group number is one higher than the cart's index: groupIndex 0 becomes
        // groupNo 1.
        line.groupNo = item.groupIndex + 1;
        line.orderItemId = item.itemId;
        line.orderItemName = item.itemName;
        line.orderSize = item.sizeName;
        line.orderItemSubtypeId = item.sizeId;
        line.customIds = item.customIds;
        line.customDesc = item.customDesc;
        line.preferenceNames = item.preferenceNames;
        // Each part takes the quantity of the deal: 3 deals mean 3 of every item in it.
        line.orderItemQty = deal.quantity;
        line.orderItemPrice = item.basePrice;
        line.basePrice = item.basePrice;
        line.orderItemCustPrice = item.extraPrice;
        out.items.append(line);
    }
    return out;
}

}   // namespace ordering
