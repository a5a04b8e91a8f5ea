/*
 * Holds the open orders of this shop in memory and derives two views from them: the orders that
 * pass search and type filter, and a board of their tickets sorted by time. A full load rebuilds
 * both, while a single changed order is put in its place when the list is known to be in id order.
 * Changes go to the store first, and a failure there throws before memory, tables, kitchen display
 * or other devices hear of it. The deletions of tickets, items and deals share one frame that
 * checks permission, reloads and then broadcasts. Listeners learn of new state through the change
 * signal.
 */
#include "ordering_module/ordering/controller/active_order_provider.h"

#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/table_state_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"
#include "core/utils/failure_text.h"
#include "core/utils/tax_calculator.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/order_method.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/helper/online_order_converter.h"
#include "ordering_module/ordering/models/table_order_matcher.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <exception>
#include <functional>

namespace ordering {

namespace {

using orders::ActiveOrderModel;
using orders::OrderKotModel;

constexpr qint64 kDineInId = orders::orderMethodId(orders::OrderMethod::DineIn);

// When the ticket was made, in ms since the epoch: "dd MMM yyyy hh:mm a",
// else ISO, else the start of 1970, the zone-less ones in `local`. The zone
// is looked up once per board: a local-time QDateTime would ask the C
// library, which reads the zone file again, for every ticket.
qint64 parseKotInstant(const QString &raw, const QTimeZone &local)
{
    const QString text = raw.trimmed();
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}) ([A-Za-z]{3}) (\\d{4}) (\\d{1,2}):(\\d{2}) ([AaPp][Mm])$"));
    if (const QRegularExpressionMatch m = pattern.match(text); m.hasMatch()) {
        // An unknown month name gives no value; 0 then makes the date invalid, and the text goes
        // on to the ISO attempt.
        const std::optional<int> month = DateText::monthFromName(m.captured(2));
        const int hour12 = m.captured(4).toInt();
        const bool pm = m.captured(6).toUpper() == QLatin1String("PM");
        const QDate date(m.captured(3).toInt(), month.value_or(0), m.captured(1).toInt());
        if (month && date.isValid() && hour12 >= 1 && hour12 <= 12) {
            // The remainder turns 12 into 0 before the afternoon's 12 is added: 12:30 AM becomes
            // 0:30, 12:30 PM stays 12:30 and 03:15 PM becomes 15:15.
            const QTime time((hour12 % 12) + (pm ? 12 : 0), m.captured(5).toInt());
            if (time.isValid())
                return QDateTime(date, time, local).toMSecsSinceEpoch();
        }
    }
    if (!text.isEmpty()) {
        if (const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs); iso.isValid())
            return iso.timeSpec() == Qt::LocalTime ? QDateTime(iso.date(), iso.time(), local).toMSecsSinceEpoch()
                                                   : iso.toMSecsSinceEpoch();
    }
    // Empty or unreadable text gets this early time, so such tickets gather at the old end of the
    // board instead of failing the sort.
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), local).toMSecsSinceEpoch();
}

// parseKotInstant() kept per text for the zone it was read in: the board
// sorts the same tickets again at every change. The order store lives on
// the GUI thread.
class KotInstants {
public:
    // Looks the system zone up; a change of it drops what is kept.
    KotInstants() : m_zone(QTimeZone::systemTimeZone())
    {
        static QByteArray keptZone;
        // The size is checked here and not on each insert, so a pass under way keeps its entries
        // and may grow beyond the limit until the next object is made.
        if (m_zone.id() != keptZone || kept().size() > 4096) {
            kept().clear();
            keptZone = m_zone.id();
        }
    }
    qint64 of(const QString &raw)
    {
        const auto found = kept().constFind(raw);
        if (found != kept().cend())
            return *found;
        const qint64 instant = parseKotInstant(raw, m_zone);
        kept().insert(raw, instant);
        return instant;
    }

private:
    static QHash<QString, qint64> &kept()
    {
        static QHash<QString, qint64> instants;
        return instants;
    }
    QTimeZone m_zone;
};

// Item quantity and deal quantity over all tickets.
std::pair<qint64, qint64> quantitiesOf(const ActiveOrderModel &order)
{
    // The deletions compare these sums with the quantity to be removed to see whether the order
    // ends. Tickets with 2 and 1 items and one deal of 2 give {3, 2}.
    qint64 items = 0, deals = 0;
    for (const OrderKotModel &kot : order.kotList) {
        for (const orders::OrderItemModel &item : kot.itemList)
            items += item.quantity;
        for (const orders::OrderDealModel &deal : kot.deals)
            deals += deal.orderDealQty;
    }
    return {items, deals};
}

}   // namespace

// Loads nothing: the lists are filled by the first load. The tables, kitchen and permissions are
// held by reference and must outlive this object. Loads and changes need a repository; isStored()
// also accepts a null one.
ActiveOrderProvider::ActiveOrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network,
                                         TableStateProvider &tables, KitchenDisplayProvider &kitchen,
                                         const OrderPermissions &permissions, QObject *parent)
    : QObject(parent), m_repository(repository), m_network(network), m_tables(tables), m_kitchen(kitchen),
      m_permissions(permissions)
{
}

void ActiveOrderProvider::setCompletion(Completion completion)
{
    // updateKotStatus() calls this with the changed order; an answer of true means the order needs
    // no update broadcast any more.
    m_completion = std::move(completion);
}

void ActiveOrderProvider::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit changed();
}

void ActiveOrderProvider::setActiveOrderTypeFilter(OrderType type)
{
    // The lists are rebuilt before the signal, so a listener that reads them at once sees the new
    // filter applied.
    m_activeOrderTypeFilter = type;
    applyActiveFilter();
    emit changed();
}

// Resets the inputs alone and sends no signal: the lists keep their content until the next load or
// filtering.
void ActiveOrderProvider::clearSearchAndFilter()
{
    m_activeSearchQuery.clear();
    m_activeOrderTypeFilter = OrderType::all;
}

// Takes the value as given; the two steps below keep to the range from 1 to the maximum, and at
// its ends they send no signal.
void ActiveOrderProvider::initDeletionQuantity(int value)
{
    m_deletionQuantity = value;
    emit changed();
}

void ActiveOrderProvider::incrementDeletionQuantity(int max)
{
    // The maximum itself can be reached: with 3, a quantity of 2 becomes 3 and a further call does
    // nothing.
    if (m_deletionQuantity >= max)
        return;
    ++m_deletionQuantity;
    emit changed();
}

void ActiveOrderProvider::decrementDeletionQuantity()
{
    if (m_deletionQuantity <= 1)
        return;
    --m_deletionQuantity;
    emit changed();
}

// ---- loading and views ----

QCoro::Task<> ActiveOrderProvider::loadAllActiveOrders()
{
    // Nothing is awaited in between, so the load is over when the call returns; listeners get one
    // signal with the flag set and one with it cleared. A failed read is caught in
    // reloadActiveOrders(), so the flag is cleared then too.
    m_isActiveOrdersLoading = true;
    emit changed();
    reloadActiveOrders();
    m_isActiveOrdersLoading = false;
    emit changed();
    co_return;
}

// Replaces the whole list from the store and derives the views anew. If the read fails, the former
// list stays, a toast tells the user and nothing is thrown to the caller. The change signal is
// left to the callers.
void ActiveOrderProvider::reloadActiveOrders()
{
    try {
        QList<ActiveOrderModel> all = m_repository->getAllActiveOrders();
        // Without a stored shop id no order is filtered out.
        const QString shopId = AppPref::getShopId().value_or(QString());
        if (!shopId.isEmpty())
            all.removeIf([&](const ActiveOrderModel &order) { return order.shopId != shopId; });
        m_activeOrders = std::move(all);
        // The store gives them in the order of their keys, their ids; only
        // then can one changed order be put in its place.
        m_activeInIdOrder = true;
        // Ids must rise strictly, so a repeated id counts as out of order too. With A1, A3, A2 the
        // check fails at the third order and stops there.
        for (qsizetype i = 1; i < m_activeOrders.size() && m_activeInIdOrder; ++i)
            m_activeInIdOrder = m_activeOrders.at(i - 1).orderId < m_activeOrders.at(i).orderId;
        applyActiveFilter();
        emit activeOrdersLoaded(m_activeOrders);
    } catch (...) {
        // With the order no longer vouched for, the next applyStoredOrder() makes a full reload
        // instead of a binary search.
        m_activeInIdOrder = false;
        qWarning().noquote() << "Error in loadAllActiveOrders: " + failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_failed_to_load_active_orders"));
    }
}

// Brings the lists in line with what the store now holds for one id: the order is inserted,
// replaced or erased as needed. Use it after the store has been changed.
void ActiveOrderProvider::applyStoredOrder(const QString &orderId)
{
    std::optional<ActiveOrderModel> stored = m_repository->getActiveOrderById(orderId);
    // Stored under another key than its id, it is not where a reload puts it.
    if (!m_activeInIdOrder || (stored && stored->orderId != orderId)) {
        reloadActiveOrders();
        emit changed();
        return;
    }
    // An order of another shop is treated as gone, so a held one that moved there is erased below.
    const QString shopId = AppPref::getShopId().value_or(QString());
    if (stored && !shopId.isEmpty() && stored->shopId != shopId)
        stored.reset();
    const auto byId = [](const ActiveOrderModel &order, const QString &id) { return order.orderId < id; };
    // The search needs the id order checked above. Its result is also the place to insert: with A1
    // and A3 held, A2 finds A3 and goes in before it.
    const auto place = std::lower_bound(m_activeOrders.begin(), m_activeOrders.end(), orderId, byId);
    const bool held = place != m_activeOrders.end() && place->orderId == orderId;
    if (stored && held)
        *place = *stored;
    else if (stored)
        m_activeOrders.insert(place, *stored);
    else if (held)
        m_activeOrders.erase(place);
    // An id neither stored nor held leaves the lists alone. A null order tells refilterOrder()
    // that it has gone.
    if (stored || held) {
        refilterOrder(orderId, stored ? &*stored : nullptr);
        emit activeOrdersLoaded(m_activeOrders);
    }
    emit changed();
}

// The query is looked for anywhere in the order id, the customer's name or a ticket id, regardless
// of case; the type must match as well. An empty query lets every order through to the type check.
bool ActiveOrderProvider::passesActiveFilter(const ActiveOrderModel &order) const
{
    if (!m_activeSearchQuery.isEmpty()) {
        const QString query = m_activeSearchQuery.toLower();
        const bool hit = order.orderId.toLower().contains(query)
                         || order.customerDetails.userName.toLower().contains(query)
                         || std::any_of(order.kotList.begin(), order.kotList.end(),
                                        [&](const OrderKotModel &kot) { return kot.kotId.toLower().contains(query); });
        if (!hit)
            return false;
    }
    return m_activeOrderTypeFilter == OrderType::all
           || order.orderDetails.deliveryMethod == orderTypeMatchValue(m_activeOrderTypeFilter);
}

// Rebuilds both views from the full list: first the orders that pass, then one board entry for
// each of their tickets. It sends no signal, so callers do that afterwards.
void ActiveOrderProvider::applyActiveFilter()
{
    QList<ActiveOrderModel> kept;
    for (const ActiveOrderModel &order : m_activeOrders) {
        if (passesActiveFilter(order))
            kept.append(order);
    }
    m_filteredActiveOrders = kept;

    // The time travels with its entry, so it is looked up once per ticket and not at each
    // comparison of the sort.
    struct Timed {
        qint64 time;
        KotEntry entry;
    };
    std::vector<Timed> entries;
    KotInstants instants;
    for (const ActiveOrderModel &order : m_filteredActiveOrders) {
        for (const OrderKotModel &kot : order.kotList)
            entries.push_back({instants.of(kot.kotDateTime), {kot, order}});
    }
    const bool newestFirst = AppPref::getActiveOrderSortOrder() == QLatin1String("Newest First");
    // Remembered so that refilterOrder() notices when the setting has changed since the board was
    // sorted.
    m_boardNewestFirst = newestFirst;
    // A stable sort keeps tickets of equal time in the sequence of their orders and, within an
    // order, of its ticket list. refilterOrder() inserts by the same rule, so both ways must
    // change together.
    std::stable_sort(entries.begin(), entries.end(), [newestFirst](const Timed &a, const Timed &b) {
        return newestFirst ? a.time > b.time : a.time < b.time;
    });
    m_flattenedKots.clear();
    for (Timed &timed : entries)
        m_flattenedKots.append(std::move(timed.entry));
}

// Updates both views for one order; null means it has gone. The full list must already hold the
// change, since the fallback rebuilds from that list.
void ActiveOrderProvider::refilterOrder(const QString &orderId, const ActiveOrderModel *order)
{
    const bool newestFirst = AppPref::getActiveOrderSortOrder() == QLatin1String("Newest First");
    // Placing one order needs lists in id order and a board sorted in the current direction;
    // otherwise everything is filtered and sorted again.
    if (!m_activeInIdOrder || newestFirst != m_boardNewestFirst) {
        applyActiveFilter();
        return;
    }
    const auto byId = [](const ActiveOrderModel &held, const QString &id) { return held.orderId < id; };
    auto place = std::lower_bound(m_filteredActiveOrders.begin(), m_filteredActiveOrders.end(), orderId, byId);
    const bool held = place != m_filteredActiveOrders.end() && place->orderId == orderId;
    const bool shown = order && passesActiveFilter(*order);
    // Most changes keep an order's tickets and their times: nothing moves.
    if (held && shown && updateInPlace(*place, *order))
        return;
    // By its id, an order shown before keeps its place.
    if (held && shown)
        *place = *order;
    else if (held)
        m_filteredActiveOrders.erase(place);
    // The order's old tickets leave the board before the new ones are placed; otherwise they would
    // show twice.
    m_flattenedKots.removeIf([&](const KotEntry &entry) { return entry.second.orderId == orderId; });
    if (!shown)
        return;
    // The place found above is still good here: for an order not held, neither branch has touched
    // the filtered list.
    if (!held)
        m_filteredActiveOrders.insert(place, *order);
    // Where a stable sort of the whole board by the tickets' times puts each
    // ticket: after the tickets of an earlier time, and at an equal time
    // after those of the orders before it and its own earlier tickets.
    KotInstants instants;
    for (const OrderKotModel &kot : order->kotList) {
        const qint64 time = instants.of(kot.kotDateTime);
        // True for a leading run of entries, as the partition search requires. Newest first with
        // times 300, 200 (A1), 200 (A5) and 100, a ticket of A3 at 200 goes between A1 and A5.
        const auto before = [&](const KotEntry &entry) {
            const qint64 other = instants.of(entry.first.kotDateTime);
            if (other != time)
                return newestFirst ? other > time : other < time;
            // Equal ids count as before, so tickets of this order placed in an earlier round stay
            // ahead of this one.
            return !(orderId < entry.second.orderId);
        };
        const auto at = std::partition_point(m_flattenedKots.begin(), m_flattenedKots.end(), before);
        m_flattenedKots.insert(at, KotEntry{kot, *order});
    }
}

// Swaps in the new content without moving a ticket, and returns false with nothing changed if that
// is not possible. The ticket ids and times must match one by one, since both decide where an
// entry stands.
bool ActiveOrderProvider::updateInPlace(ActiveOrderModel &held, const ActiveOrderModel &order)
{
    const QList<OrderKotModel> &before = held.kotList;
    const QList<OrderKotModel> &after = order.kotList;
    if (before.size() != after.size())
        return false;
    QHash<QString, qsizetype> places;
    for (qsizetype i = 0; i < after.size(); ++i) {
        // A ticket id used twice is refused, because the map below could lead both board entries
        // to the same ticket.
        if (before[i].kotId != after[i].kotId || before[i].kotDateTime != after[i].kotDateTime
            || places.contains(after[i].kotId))
            return false;
        places.insert(after[i].kotId, i);
    }
    // The board must show as many tickets of this order as it has; a different count means entries
    // have to be added or removed.
    qsizetype entries = 0;
    for (const KotEntry &entry : std::as_const(m_flattenedKots))
        entries += entry.second.orderId == order.orderId ? 1 : 0;
    if (entries != after.size())
        return false;
    // The old ticket list is a reference into the held order, so comparisons with it must be
    // finished before this assignment.
    held = order;
    // Each board entry carries its own copy of the order, so all of its entries are renewed, even
    // those whose ticket is unchanged.
    for (KotEntry &entry : m_flattenedKots) {
        if (entry.second.orderId == order.orderId)
            entry = KotEntry{after[places.value(entry.first.kotId)], order};
    }
    return true;
}

void ActiveOrderProvider::sortActiveOrders()
{
    // Reads the sort setting again, so call this after the setting has been changed.
    applyActiveFilter();
    emit changed();
}

void ActiveOrderProvider::searchActiveOrders(const QString &text)
{
    m_activeSearchQuery = text;
    applyActiveFilter();
    emit changed();
}

QList<ActiveOrderModel> ActiveOrderProvider::getOrdersForTable(const QString &tableNo) const
{
    // Searches the full list, so the screen's search and type filter do not hide an order from its
    // table.
    return TableOrderMatcher::forTable(m_activeOrders, tableNo);
}

// Adds the orders of a table group up into one order made in memory; nothing is stored. An empty
// group, or one without orders, gives no value.
std::optional<ActiveOrderModel> ActiveOrderProvider::getCombinedOrderForGroup(const QStringList &tableNumbers) const
{
    if (tableNumbers.isEmpty())
        return std::nullopt;
    QList<ActiveOrderModel> collected;
    for (const QString &no : tableNumbers) {
        // The table text must equal the number exactly, and the first such order stands for that
        // table.
        const auto found = std::find_if(m_activeOrders.begin(), m_activeOrders.end(),
                                        [&](const ActiveOrderModel &o) { return o.orderDetails.tableNo == no; });
        if (found != m_activeOrders.end())
            collected.append(*found);
    }
    if (collected.isEmpty())
        return std::nullopt;
    // The first table's order lends the fields that are not summed, such as its id. For tables 4,
    // 5 and 6 with orders on 5 and 6 alone, the order of 5 does so.
    const auto base = std::find_if(collected.begin(), collected.end(), [&](const ActiveOrderModel &o) {
        return o.orderDetails.tableNo == tableNumbers.first();
    });
    const ActiveOrderModel &baseOrder = base != collected.end() ? *base : collected.first();

    double total = 0, subtotal = 0, service = 0;
    QList<orders::OrderTaxModel> taxes;
    QList<OrderKotModel> kots;
    for (const ActiveOrderModel &order : collected) {
        // Orders of 20 and 35 give 55, which is written both to the details and to the order's own
        // total so that the two agree.
        total += order.orderDetails.totalAmount;
        subtotal += order.orderDetails.subtotalAmount;
        service += order.orderDetails.serviceCharge;
        taxes = TaxCalculator::mergeTaxSummaries(taxes, order.taxList);
        kots.append(order.kotList);
    }
    orders::OrderDetailsModel::Changes details;
    // Names all the tables asked for, including those without an order: 4, 5 and 6 become "4, 5,
    // 6".
    details.tableNo = tableNumbers.join(QStringLiteral(", "));
    details.totalAmount = total;
    details.subtotalAmount = subtotal;
    details.serviceCharge = service;
    ActiveOrderModel::Changes changes;
    changes.orderDetails = baseOrder.orderDetails.copyWith(details);
    changes.kotList = kots;
    changes.orderTotalAmount = total;
    changes.taxList = taxes;
    return baseOrder.copyWith(changes);
}

// ---- changes ----

bool ActiveOrderProvider::allows(settings::OrderPermission permission) const
{
    return m_permissions.allows(permission);
}

bool ActiveOrderProvider::isStored(const QString &orderId) const
{
    // Asks the local store and not the list in memory, so orders left out of that list are found
    // too.
    return m_repository && m_repository->local().getActiveOrder(orderId).has_value();
}

std::optional<ActiveOrderModel> ActiveOrderProvider::findActiveOrder(const QString &orderId) const
{
    // Returns a copy, so changes to it reach the list only through replaceActiveOrder(). The
    // search is linear because id order is not guaranteed here.
    const auto found = std::find_if(m_activeOrders.begin(), m_activeOrders.end(),
                                    [&](const ActiveOrderModel &o) { return o.orderId == orderId; });
    if (found == m_activeOrders.end())
        return std::nullopt;
    return *found;
}

// Renews an order that is already held; an unknown one is not added, though the change signal is
// sent either way. Unlike applyStoredOrder(), it does not announce a loaded list.
void ActiveOrderProvider::replaceActiveOrder(const ActiveOrderModel &order)
{
    const auto present = std::find_if(m_activeOrders.begin(), m_activeOrders.end(),
                                      [&](const ActiveOrderModel &o) { return o.orderId == order.orderId; });
    if (present != m_activeOrders.end()) {
        *present = order;
        refilterOrder(order.orderId, &order);
    }
    emit changed();
}

void ActiveOrderProvider::broadcastOrder(const QString &orderId)
{
    // Sends the version held in memory, so after a change in the store the list must be reloaded
    // first.
    if (const std::optional<ActiveOrderModel> order = findActiveOrder(orderId))
        OrderService::broadcastUpsert(*order, m_network);
}

// Turns a refused write into an exception, so callers can go on as if each write succeeded. The
// lists in memory are not touched: a reload has to follow.
QCoro::Task<QString> ActiveOrderProvider::insertIntoActiveOrder(ActiveOrderModel order)
{
    const OrderResult<QString> stored = m_repository->insertIntoActiveOrder(order);
    if (!stored)
        throw OrderStoreError(stored.failure().message.toStdString());
    co_return stored.value();
}

QCoro::Task<ActiveOrderModel> ActiveOrderProvider::acceptOnlineOrder(jsonutil::Json onlineOrder)
{
    try {
        const QString onlineId = textform::text(onlineOrder, "orderId");
        for (const ActiveOrderModel &order : m_activeOrders) {
            // An order accepted before is returned as it is, with nothing stored or sent again. An
            // empty online id is no match, or orders without one would be taken for each other.
            if (!onlineId.isEmpty() && order.orderDetails.onlineOrderId == onlineId) {
                qDebug().noquote() << "acceptOnlineOrder: Order with onlineOrderId " + onlineId
                                          + " already exists in active orders! Skipping duplicate conversion.";
                co_return order;
            }
        }
        const int method = OnlineOrderConverter::mapDeliveryMethodToId(textform::text(onlineOrder, "delivery_method"));
        const QString tableNo = textform::text(onlineOrder, "tableNo").trimmed();
        std::optional<ActiveOrderModel> open;
        // A dine-in order for a table with an unsettled dine-in order is added to the first such
        // order; other online orders become orders of their own.
        if (method == kDineInId && !tableNo.isEmpty()) {
            for (const ActiveOrderModel &order : m_activeOrders) {
                if (order.orderDetails.deliveryMethodId == kDineInId && !order.isOrderSettled
                    && TableOrderMatcher::belongsToTable(order, tableNo)) {
                    open = order;
                    break;
                }
            }
        }
        ActiveOrderModel order;
        if (open) {
            qDebug().noquote() << "acceptOnlineOrder: Active Dine-In order found for table " + tableNo
                                      + ". Appending KOT onto order " + open->orderId;
            order = co_await OnlineOrderConverter::appendOnlineOrderToActiveOrder(*open, onlineOrder);
        } else {
            order = co_await OnlineOrderConverter::convertToActiveOrder(onlineOrder);
        }
        // Stored first: if this throws, neither the other devices nor the tables have been told of
        // the order.
        co_await insertIntoActiveOrder(order);
        OrderService::broadcastUpsert(order, m_network);
        m_tables.updateTablesOfText(order.orderDetails.tableNo, TableStatus::cooking, order.orderId);
        co_await loadAllActiveOrders();
        co_return order;
    } catch (...) {
        qWarning().noquote() << "Error in acceptOnlineOrder: " + failureText(std::current_exception());
        // Passed on after logging, so the caller learns that the order was not accepted.
        throw;
    }
}

QCoro::Task<> ActiveOrderProvider::updateKotStatus(QString kotId, QString status, QString orderId)
{
    // The store is written before memory, so a failure throws here and leaves the lists as they
    // were.
    OrderStoreError::check(m_repository->local().updateKotStatus(orderId, kotId, status));
    std::optional<ActiveOrderModel> order = findActiveOrder(orderId);
    // An order not held in memory has its status stored, but tables, completion and broadcast are
    // skipped.
    if (!order)
        co_return;
    QList<OrderKotModel> kots = order->kotList;
    const auto kot = std::find_if(kots.begin(), kots.end(), [&](const OrderKotModel &k) { return k.kotId == kotId; });
    if (kot == kots.end())
        co_return;
    *kot = kot->copyWith(std::nullopt, status);
    ActiveOrderModel::Changes changes;
    changes.kotList = kots;
    const ActiveOrderModel changed = order->copyWith(changes);
    replaceActiveOrder(changed);
    // The ticket's status text also sets the status of the order's tables, whatever its other
    // tickets say.
    if (changed.orderDetails.deliveryMethodId == kDineInId)
        m_tables.updateTablesOfText(changed.orderDetails.tableNo, tableStatusFromString(status), orderId);
    bool moved = false;
    if (m_completion) {
        auto completing = m_completion(changed);
        moved = co_await std::move(completing);
    }
    // Once the completion has taken the order over, an update would hand it to the other devices
    // as still open.
    if (!moved)
        OrderService::broadcastUpsert(changed, m_network);
}

QCoro::Task<> ActiveOrderProvider::updateBillPrintedStatus(QString orderId)
{
    OrderStoreError::check(m_repository->local().updateBillPrintedStatus(orderId));
    // Memory and the other devices follow the store only if the order is held here.
    if (const std::optional<ActiveOrderModel> order = findActiveOrder(orderId)) {
        ActiveOrderModel::Changes changes;
        changes.isBillPrinted = true;
        const ActiveOrderModel printed = order->copyWith(changes);
        replaceActiveOrder(printed);
        OrderService::broadcastUpsert(printed, m_network);
    }
    co_return;
}

QCoro::Task<> ActiveOrderProvider::transferOrderToCaptain(ActiveOrderModel order, QString captainName,
                                                          QString captainUserId)
{
    // The captain's name is kept both on the order and as the person in its details, so both are
    // set together.
    orders::OrderDetailsModel::Changes details;
    details.orderPersonName = captainName;
    ActiveOrderModel::Changes changes;
    changes.captainName = captainName;
    changes.captainUserId = captainUserId;
    changes.orderDetails = order.orderDetails.copyWith(details);
    const ActiveOrderModel moved = order.copyWith(changes);
    // The whole order handed in goes to the store, not just the captain's fields, so it should be
    // current.
    co_await insertIntoActiveOrder(moved);
    co_await loadAllActiveOrders();
    OrderService::broadcastUpsert(moved, m_network);
}

// Common frame of the ticket, item and deal deletions. The work deletes and returns whether the
// order is now empty, which decides what the other devices are told. The result is true when the
// deletion went through.
QCoro::Task<bool> ActiveOrderProvider::runDeletion(settings::OrderPermission permission, QString logPrefix,
                                                   QString failureToast, QString orderId,
                                                   std::function<QCoro::Task<bool>()> work)
{
    Operation operation = loggedOperation(this, logPrefix, failureToast);
    operation.busy = &m_isDeleting;
    operation.notify = [this] { emit changed(); };
    // The work captures this function's parameters by reference. They are taken by value and live
    // in this coroutine, so the task must be awaited here and not handed out.
    auto running = runOperationFor<bool>(std::move(operation), [&]() -> QCoro::Task<bool> {
        if (!m_permissions.allows(permission)) {
            CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
            co_return false;
        }
        auto deleting = work();
        const bool emptied = co_await std::move(deleting);
        // Reloaded before the broadcast, because broadcastOrder() sends what the list in memory
        // holds.
        co_await loadAllActiveOrders();
        if (emptied)
            OrderService::broadcastDelete(orderId, m_network);
        else
            broadcastOrder(orderId);
        co_return true;
    });
    const OperationResult<bool> result = co_await std::move(running);
    // A refused permission and a failed operation both come out as false.
    co_return result.valueOr(false);
}

QCoro::Task<bool> ActiveOrderProvider::deleteKot(QString kotId, QString orderId)
{
    auto deleting =
        runDeletion(settings::OrderPermission::deleteKot, QStringLiteral("Error in deleteKot: "),
                    l10n::tr("order_detail_failed_to_delete_kot"), orderId, [=, this]() -> QCoro::Task<bool> {
                        // Looked up before the deletion, while the ticket is still listed. The
                        // order ends when this is its one ticket: deleting K1 from K1 and K2
                        // leaves it open.
                        const std::optional<ActiveOrderModel> order = findActiveOrder(orderId);
                        const bool emptied =
                            order && order->kotList.size() == 1 && order->kotList.first().kotId == kotId;
                        OrderStoreError::check(m_repository->local().deleteKot(orderId, kotId));
                        co_await m_kitchen.voidKotAndItemForKDS(kotId, orderId);
                        co_await m_kitchen.notifyKdsOrderStatus(orderId, QStringLiteral("void order"));
                        // The emptied flag implies that the order was found, so it can be read
                        // here. Other order methods have no table to free.
                        if (emptied && order->orderDetails.deliveryMethodId == kDineInId)
                            co_await m_tables.freeTableIfNoOrdersRemain(order->orderDetails.tableNo);
                        co_return emptied;
                    });
    co_return co_await std::move(deleting);
}

QCoro::Task<bool> ActiveOrderProvider::deleteItemQuantityFromKot(int itemIndex, QString kotId, QString orderId,
                                                                 qint64 orderItemId, qint64 quantity)
{
    const auto work = [=, this]() -> QCoro::Task<bool> {
        const std::optional<ActiveOrderModel> order = findActiveOrder(orderId);
        bool emptied = false;
        if (order) {
            const auto [items, deals] = quantitiesOf(*order);
            // The sums cover all tickets. With 3 items and no deals, removing 3 ends the order;
            // with a deal left, or with 2 removed, it stays open.
            emptied = quantity == items && deals == 0;
        }
        OrderStoreError::check(
            m_repository->local().deleteItemQuantityFromKot(itemIndex, kotId, orderId, orderItemId, quantity));
        if (emptied && order->orderDetails.deliveryMethodId == kDineInId)
            co_await m_tables.freeTableIfNoOrdersRemain(order->orderDetails.tableNo);
        if (emptied) {
            co_await m_kitchen.voidKotAndItemForKDS(kotId, orderId);
            // Not awaited, unlike the ticket update before it: the deletion goes on without
            // waiting for this notice.
            m_kitchen.notifyKdsOrderStatus(orderId, QStringLiteral("void order"));
        } else {
            co_await m_kitchen.updateKotItemQtyForKds(QString::number(orderItemId), kotId, orderId, quantity);
            m_kitchen.notifyKdsOrderStatus(orderId, QStringLiteral("void item"));
        }
        co_return emptied;
    };
    auto deleting =
        runDeletion(settings::OrderPermission::deleteItem, QStringLiteral("Error in deleteItemQuantityFromKot: "),
                    l10n::tr("order_detail_failed_to_delete_item_quantity"), orderId, work);
    co_return co_await std::move(deleting);
}

QCoro::Task<bool> ActiveOrderProvider::deleteDealQuantityFromKot(int dealIndex, QString kotId, QString orderId,
                                                                 qint64 quantity)
{
    const auto work = [=, this]() -> QCoro::Task<bool> {
        const std::optional<ActiveOrderModel> order = findActiveOrder(orderId);
        bool emptied = false;
        if (order) {
            const auto [items, deals] = quantitiesOf(*order);
            // The mirror of the item case: no items may be left and the removed quantity must be
            // all the deals, as when 2 are removed from an order of 2 deals.
            emptied = items == 0 && quantity == deals;
        }
        OrderStoreError::check(m_repository->local().deleteDealQuantityFromKot(dealIndex, kotId, orderId, quantity));
        if (emptied && order->orderDetails.deliveryMethodId == kDineInId)
            co_await m_tables.freeTableIfNoOrdersRemain(order->orderDetails.tableNo);
        co_return emptied;
    };
    auto deleting =
        runDeletion(settings::OrderPermission::deleteItem, QStringLiteral("Error in deleteDealQuantityFromKot: "),
                    l10n::tr("order_detail_failed_to_delete_deal"), orderId, work);
    co_return co_await std::move(deleting);
}

QCoro::Task<> ActiveOrderProvider::dropEndedOrder(QString orderId)
{
    // Read from the store, so an order missing from the list in memory is dropped too. Once it is
    // gone, a repeated call ends here and broadcasts nothing.
    const std::optional<ActiveOrderModel> stored = m_repository->local().getActiveOrder(orderId);
    if (!stored)
        co_return;
    co_await deleteActiveOrder(orderId, stored->orderDetails.tableNo);
    // deleteActiveOrder() works on this device alone, so the other devices are told here, after it
    // has succeeded.
    OrderService::broadcastDelete(orderId, m_network);
}

QCoro::Task<> ActiveOrderProvider::deleteActiveOrder(QString orderId, QString tableText)
{
    // Taken before the deletion, as the method of the order is needed afterwards to decide about
    // its table.
    const std::optional<ActiveOrderModel> order = findActiveOrder(orderId);
    // Only the order itself goes: a table of a merged group may record
    // another order that is still open.
    OrderStoreError::check(m_repository->local().deleteActiveOrder(orderId));
    // Runs on by itself: the kitchen display is told without holding the counter.
    auto telling = m_kitchen.notifyKdsOrderStatus(orderId, QStringLiteral("void order"));
    Q_UNUSED(telling);
    // A comma marks a merged group, so "4, 5" is handled even if the order is not in memory; a
    // single "4" needs a held dine-in order.
    if (tableText.contains(QLatin1Char(',')) || (order && order->orderDetails.deliveryMethodId == kDineInId))
        co_await m_tables.freeTableIfNoOrdersRemain(tableText);
    co_await loadAllActiveOrders();
}

}   // namespace ordering
