/*
 * Stores active orders, past orders and table states in three boxes of the local store. Changes to
 * an active order load it, alter a copy and save the whole order back; removing tickets, items or
 * deals also recomputes its totals, and an order left without tickets is deleted. Past orders are
 * filtered on their stored records, and bulk removal takes only those already synced. Changing or
 * deleting an order that is not there counts as success, so a repeated call does no harm.
 */
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "core/utils/app_clock.h"

#include "core/utils/tax_calculator.h"
#include "ordering_module/ordering/models/table_order_matcher.h"

#include <algorithm>

namespace ordering {

namespace {

// An item's subTotal is both its share of the order subtotal and the base of its taxes, so it must
// be up to date before the totals are recomputed.
double itemAmount(const orders::OrderItemModel &item)
{
    return item.subTotal;
}

const QList<orders::OrderItemTaxModel> &itemTaxes(const orders::OrderItemModel &item)
{
    return item.itemTax;
}

// A deal's taxes apply to its own price, not to the extras of its items.
double dealTaxable(const orders::OrderDealModel &deal)
{
    return deal.orderDealPrice * double(deal.orderDealQty);
}

const QList<orders::OrderDealTaxModel> &dealTaxes(const orders::OrderDealModel &deal)
{
    return deal.dealTaxes;
}

// The deal's tax amounts for its current quantity.
orders::OrderDealModel withDealTaxAmounts(orders::OrderDealModel deal)
{
    // Needs the new quantity already in the deal, because the taxable amount is price times
    // quantity: a deal at 10 with quantity 2 is taxed on 20.
    for (orders::OrderDealTaxModel &tax : deal.dealTaxes)
        tax.taxAmount = TaxCalculator::taxOn(dealTaxable(deal), tax.taxPercentage, tax.taxType);
    return deal;
}

// Drops tickets that have neither items nor deals left; a ticket with only deals is kept.
QList<orders::OrderKotModel> nonEmptyKots(const QList<orders::OrderKotModel> &kots)
{
    QList<orders::OrderKotModel> kept;
    for (const orders::OrderKotModel &kot : kots) {
        if (!kot.itemList.isEmpty() || !kot.deals.isEmpty())
            kept.append(kot);
    }
    return kept;
}

// Days are compared in the terminal's local time. At UTC+2, 23:30 UTC on the 1st belongs to the
// 2nd.
bool sameDay(const QDateTime &a, const QDateTime &b)
{
    return a.toLocalTime().date() == b.toLocalTime().date();
}

}   // namespace

// Without a clock the application's own is used; passing one lets the caller decide what counts as
// old in cleanupOldSyncedOrders.
OrderLocalDataSource::OrderLocalDataSource(localdb::TypedBox<orders::ActiveOrderModel> activeOrders,
                                           localdb::TypedBox<orders::PastOrderModel> pastOrders,
                                           localdb::TypedBox<shop::ServiceModel> services, Clock now)
    : m_active(std::move(activeOrders)), m_past(std::move(pastOrders)), m_services(std::move(services)),
      m_now(now ? std::move(now) : Clock([] { return appclock::now(); }))
{
}

OrderLocalDataSource::OrderLocalDataSource(localdb::LocalStore &store, Clock now)
    : OrderLocalDataSource(store.box<orders::ActiveOrderModel>(QString::fromLatin1(kActiveOrderBox)),
                           store.box<orders::PastOrderModel>(QString::fromLatin1(kPastOrderBox)),
                           store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)), std::move(now))
{
}

// ---- active orders ----

localdb::Status OrderLocalDataSource::saveActiveOrder(const orders::ActiveOrderModel &order)
{
    return m_active.put(order.orderId, order);
}

std::optional<orders::ActiveOrderModel> OrderLocalDataSource::getActiveOrder(const QString &orderId) const
{
    return m_active.get(orderId);
}

QList<orders::ActiveOrderModel> OrderLocalDataSource::getAllActiveOrders() const
{
    return m_active.values();
}

localdb::Status OrderLocalDataSource::deleteActiveOrder(const QString &orderId)
{
    // An order already gone is reported as success, so deleting twice is not an error.
    if (!m_active.containsKey(orderId))
        return {};
    return m_active.remove(orderId);
}

QList<orders::ActiveOrderModel> OrderLocalDataSource::getActiveOrdersForTable(const QString &tableNo) const
{
    // Reads all the active orders on each call and leaves the choice to the matcher, so table
    // texts are interpreted in one place.
    return TableOrderMatcher::forTable(getAllActiveOrders(), tableNo);
}

bool OrderLocalDataSource::hasActiveOrdersForUser(const QString &shopId, const QString &userId) const
{
    const QList<orders::ActiveOrderModel> all = getAllActiveOrders();
    return std::any_of(all.begin(), all.end(), [&](const orders::ActiveOrderModel &order) {
        // An order without a captain counts for every user of its shop; one with a captain counts
        // for that user alone.
        return order.shopId == shopId && (order.captainUserId.isEmpty() || order.captainUserId == userId);
    });
}

localdb::Status OrderLocalDataSource::updateBillPrintedStatus(const QString &orderId)
{
    std::optional<orders::ActiveOrderModel> order = getActiveOrder(orderId);
    if (!order)
        return {};
    orders::ActiveOrderModel::Changes changes;
    changes.isBillPrinted = true;
    return saveActiveOrder(order->copyWith(changes));
}

// Only the ticket's status changes, so the totals are left alone. An unknown ticket id saves the
// order back with its tickets as they were.
localdb::Status OrderLocalDataSource::updateKotStatus(const QString &orderId, const QString &kotId,
                                                      const QString &status)
{
    std::optional<orders::ActiveOrderModel> order = getActiveOrder(orderId);
    if (!order)
        return {};
    QList<orders::OrderKotModel> kots = order->kotList;
    for (orders::OrderKotModel &kot : kots) {
        if (kot.kotId == kotId)
            kot = kot.copyWith(std::nullopt, status);
    }
    orders::ActiveOrderModel::Changes changes;
    changes.kotList = kots;
    return saveActiveOrder(order->copyWith(changes));
}

// Common end of the three removals below: an active order is not kept without tickets, and one
// that still has some is saved with totals that match them.
localdb::Status OrderLocalDataSource::storeOrRemove(const orders::ActiveOrderModel &order,
                                                    const QList<orders::OrderKotModel> &kots)
{
    if (kots.isEmpty())
        return deleteActiveOrder(order.orderId);
    return saveActiveOrder(withRecomputedTotals(order, kots));
}

localdb::Status OrderLocalDataSource::deleteKot(const QString &orderId, const QString &kotId)
{
    std::optional<orders::ActiveOrderModel> order = getActiveOrder(orderId);
    if (!order)
        return {};
    QList<orders::OrderKotModel> kept;
    for (const orders::OrderKotModel &kot : order->kotList) {
        if (kot.kotId != kotId)
            kept.append(kot);
    }
    // Removing the last ticket therefore removes the whole order.
    return storeOrRemove(*order, kept);
}

localdb::Status OrderLocalDataSource::deleteItemQuantityFromKot(int itemIndex, const QString &kotId,
                                                                const QString &orderId, qint64 orderItemId,
                                                                qint64 quantity)
{
    std::optional<orders::ActiveOrderModel> order = getActiveOrder(orderId);
    if (!order)
        return {};
    QList<orders::OrderKotModel> kots = order->kotList;
    for (orders::OrderKotModel &kot : kots) {
        // The ticket and the index must both fit before the item is read; a call that fits no
        // ticket removes nothing.
        if (kot.kotId != kotId || itemIndex < 0 || itemIndex >= kot.itemList.size())
            continue;
        const orders::OrderItemModel &item = kot.itemList.at(itemIndex);
        // The index alone could point at another item if the list has changed since the caller
        // read it, so the item's own id must agree as well.
        if (item.orderItemId != orderItemId)
            continue;
        QList<orders::OrderItemModel> items = kot.itemList;
        // Taking 2 from 5 leaves 3, and at a price of 10 the amount becomes 30. Taking 5 or more
        // leaves less than 1, so the line is removed.
        const qint64 remaining = item.quantity - quantity;
        if (remaining < 1) {
            items.removeAt(itemIndex);
        } else {
            const double amount = item.orderItemPrice * double(remaining);
            // The quantity before the change is handed over along with the new values.
            items[itemIndex] = item.copyWith(remaining, remaining, amount, amount, item.quantity);
        }
        kot = kot.copyWith(std::nullopt, std::nullopt, std::nullopt, items);
    }
    // Taking a ticket's last line leaves an empty ticket, which must go before the order is
    // judged: otherwise the list would not be empty and the order would stay stored.
    return storeOrRemove(*order, nonEmptyKots(kots));
}

localdb::Status OrderLocalDataSource::deleteDealQuantityFromKot(int dealIndex, const QString &kotId,
                                                                const QString &orderId, qint64 quantity)
{
    std::optional<orders::ActiveOrderModel> order = getActiveOrder(orderId);
    if (!order)
        return {};
    QList<orders::OrderKotModel> kots = order->kotList;
    for (orders::OrderKotModel &kot : kots) {
        // Deals are found by index alone, with no id to compare, so the caller's index must come
        // from the ticket as it is stored now.
        if (kot.kotId != kotId || dealIndex < 0 || dealIndex >= kot.deals.size())
            continue;
        QList<orders::OrderDealModel> deals = kot.deals;
        const orders::OrderDealModel &deal = deals.at(dealIndex);
        // Read before removeAt, which would leave the reference to the deal unusable.
        const qint64 remaining = deal.orderDealQty - quantity;
        if (remaining < 1) {
            deals.removeAt(dealIndex);
        } else {
            // A customized price above zero replaces the deal price in the subtotal, but not in
            // the tax base. With a deal price of 10, a customized price of 12 and 2 left, the
            // subtotal is 24 and tax is taken on 20.
            const double unit = deal.withCustomizePrice > 0 ? deal.withCustomizePrice : deal.orderDealPrice;
            deals[dealIndex] =
                withDealTaxAmounts(deal.copyWith(remaining, unit * double(remaining), deal.orderDealQty));
        }
        kot = kot.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, deals);
    }
    return storeOrRemove(*order, nonEmptyKots(kots));
}

// Rebuilds the money fields from the tickets given, not from those still in the order. Nothing is
// stored here; the caller saves the copy that is returned.
orders::ActiveOrderModel OrderLocalDataSource::withRecomputedTotals(const orders::ActiveOrderModel &order,
                                                                    const QList<orders::OrderKotModel> &kots)
{
    QList<orders::OrderItemModel> items;
    QList<orders::OrderDealModel> deals;
    for (const orders::OrderKotModel &kot : kots) {
        items.append(kot.itemList);
        deals.append(kot.deals);
    }
    const double itemSubTotal = TaxCalculator::calculateSubTotal(items, itemAmount);
    const double dealSubTotal =
        TaxCalculator::calculateSubTotal(deals, [](const orders::OrderDealModel &d) { return d.subTotal; });
    const double subtotal = itemSubTotal + dealSubTotal;
    // Items are taxed on their subTotal, deals on price times quantity, which is why the two are
    // summed separately.
    const double itemTax = TaxCalculator::calculateTaxAmount(items, itemAmount, itemTaxes);
    const double dealTax = TaxCalculator::calculateTaxAmount(deals, dealTaxable, dealTaxes);

    const orders::OrderDetailsModel &header = order.orderDetails;
    // The service charge keeps its share of the subtotal: 20 on 200 becomes 15 when 150 is left. A
    // header subtotal of zero gives no ratio and would divide by zero, so the charge then stays as
    // it is.
    const double serviceCharge =
        header.subtotalAmount > 0 ? header.serviceCharge * subtotal / header.subtotalAmount : header.serviceCharge;
    // Delivery and payment charges and both discounts are carried over as fixed amounts, not
    // scaled to the smaller order.
    const double total = itemTax + dealTax + subtotal + serviceCharge + header.deliveryCharges + header.paymentCharges
                         - header.discountedAmount - header.onlineDiscountAmount;

    orders::OrderDetailsModel::Changes headerChanges;
    headerChanges.subtotalAmount = subtotal;
    headerChanges.serviceCharge = serviceCharge;
    headerChanges.totalAmount = total;
    orders::ActiveOrderModel::Changes changes;
    changes.kotList = kots;
    changes.orderDetails = header.copyWith(headerChanges);
    // The total is held in the header and on the order itself; both are set from the same value so
    // that they agree.
    changes.orderTotalAmount = total;
    changes.taxList = TaxCalculator::generateTaxSummary<orders::OrderTaxModel>(items, itemAmount, itemTaxes);
    return order.copyWith(changes);
}

// ---- tables ----

localdb::Status OrderLocalDataSource::updateTableStatusByNumber(const QString &tableNo, TableStatus status,
                                                                const QString &orderId)
{
    const localdb::Result<bool> set =
        shop::setTableStatus(m_services, tableNo, tableStatusStoredText(status), localdb::Value(orderId));
    // Only success or failure is passed on; the bool in the result is dropped.
    return set.status();
}

std::optional<shop::TableInfo> OrderLocalDataSource::getTableInfoByNumber(const QString &tableNo) const
{
    return shop::tableInfo(m_services, tableNo);
}

QStringList OrderLocalDataSource::getTableNosWithStatus() const
{
    return shop::tablesOnHold(m_services);
}

// ---- past orders ----

localdb::Status OrderLocalDataSource::insertIntoPastOrder(const QString &key, const orders::PastOrderModel &pastOrder)
{
    return m_past.put(key, pastOrder);
}

localdb::Status
OrderLocalDataSource::insertAllPastOrders(const QList<std::pair<QString, orders::PastOrderModel>> &orders)
{
    // Collected first so that the box gets all the orders in a single call.
    QList<std::pair<localdb::BoxKey, orders::PastOrderModel>> entries;
    entries.reserve(orders.size());
    for (const auto &[key, order] : orders)
        entries.append({localdb::BoxKey(key), order});
    return m_past.putAll(entries);
}

std::optional<orders::PastOrderModel> OrderLocalDataSource::getPastOrderById(const QString &key) const
{
    return m_past.get(key);
}

QList<orders::PastOrderModel> OrderLocalDataSource::getPastOrdersByDate(const QDateTime &date) const
{
    // The day is tested on the stored record, so the filter needs no full order model.
    QList<orders::PastOrderModel> day = m_past.valuesWhere([&](const localdb::RecordValue &order) {
        return sameDay(orders::PastOrderModel::storedTransDate(order), date);
    });
    // Newest first; orders with the same time keep the order in which the box gave them.
    std::stable_sort(day.begin(), day.end(), [](const orders::PastOrderModel &a, const orders::PastOrderModel &b) {
        return a.transDate > b.transDate;
    });
    return day;
}

QList<orders::PastOrderModel> OrderLocalDataSource::getUnsyncedPastOrders() const
{
    return m_past.valuesWhere(
        [](const localdb::RecordValue &order) { return !orders::PastOrderModel::storedIsSync(order); });
}

localdb::Status OrderLocalDataSource::updatePastOrderSyncStatus(const QString &key)
{
    const std::optional<orders::PastOrderModel> order = getPastOrderById(key);
    if (!order)
        return {};
    // Put back under the same key, so the synced copy takes the place of the old one. From then on
    // getUnsyncedPastOrders leaves it out and the clean-ups below may remove it.
    return m_past.put(key, order->copyWith(true));
}

localdb::Status OrderLocalDataSource::deletePastOrder(const QString &key)
{
    if (!m_past.containsKey(key))
        return {};
    return m_past.remove(key);
}

// Both clean-ups go through here, so the rule that an unsynced order is kept, whatever its date,
// stands in one place.
localdb::Status OrderLocalDataSource::removeSyncedPastWhere(const std::function<bool(const QDateTime &)> &drop)
{
    const QList<localdb::BoxKey> keys = m_past.keysWhere([&](const localdb::RecordValue &order) {
        // The sync flag is tested first; `drop` is asked only about synced orders.
        return orders::PastOrderModel::storedIsSync(order) && drop(orders::PastOrderModel::storedTransDate(order));
    });
    // The keys are gathered before anything is removed, and with no match the box is not written
    // to.
    return keys.isEmpty() ? localdb::Status() : m_past.removeAll(keys);
}

localdb::Status OrderLocalDataSource::clearSyncedPastOrdersByDate(const QDateTime &date)
{
    return removeSyncedPastWhere([&](const QDateTime &transDate) { return sameDay(transDate, date); });
}

localdb::Status OrderLocalDataSource::cleanupOldSyncedOrders()
{
    // The cutoff is a moment, not a day: an order exactly kSyncedKeepSeconds old is kept, one a
    // moment older goes.
    const QDateTime cutoff = m_now().addSecs(-kSyncedKeepSeconds);
    return removeSyncedPastWhere([&](const QDateTime &transDate) { return transDate < cutoff; });
}

}   // namespace ordering
