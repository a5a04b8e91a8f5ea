/*
 * Brings orders, deletions and table holds received from other devices into the local store, the
 * board and the table states, and hands out the local state as maps and lists. applyEvent takes
 * the received events; for an order it calls applyNetworkOrder, which stores it, announces tickets
 * that are new here and then has syncTablesForNetworkOrder adjust the tables. joinAddedTickets and
 * keepRefusedTickets deal with copies of an order that have gone apart: the first computes a
 * joined map without storing it, the second stores chosen tickets as an order of their own.
 */
#include "ordering_module/ordering/controller/synced_order_store.h"

#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/order_method.h"
#include "localization/app_keys.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/synced_orders.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/data_source/remote_kot_prints.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>

namespace ordering {

namespace {

constexpr qint64 kDineIn = orders::orderMethodId(orders::OrderMethod::DineIn);

void logApplyFailure(const netsync::PosNetworkEvent &event, const std::exception_ptr &failure)
{
    qWarning().noquote() << "applyNetworkEvent error [" + netsync::posEventActionName(event.action)
                                + "]: " + failureText(failure);
}

}   // namespace

SyncedOrderStore::SyncedOrderStore(Parts parts, const TableGroups *tables, QObject *parent)
    : QObject(parent), m_parts(parts), m_tableGroups(tables)
{
}

SyncedOrderStore::~SyncedOrderStore() = default;

QList<jsonutil::Json> SyncedOrderStore::activeOrderMaps() const
{
    QList<jsonutil::Json> maps;
    for (const orders::ActiveOrderModel &order : m_parts.repository->getAllActiveOrders())
        maps.append(order.toMap());
    return maps;
}

QList<QStringList> SyncedOrderStore::mergeGroups() const
{
    return m_tableGroups ? m_tableGroups->mergedGroups() : QList<QStringList>();
}

QStringList SyncedOrderStore::heldTables() const
{
    return m_parts.held.heldTableNos();
}

QString SyncedOrderStore::shopId() const
{
    return AppPref::getShopId().value_or(QString());
}

// Made on first use, from the store handed in or else from the registered LocalStore, which must
// be registered by then. Later calls return the same object.
RemoteKotPrints &SyncedOrderStore::remoteKotPrints()
{
    if (!m_remoteKotPrints)
        m_remoteKotPrints =
            std::make_unique<RemoteKotPrints>(m_parts.store ? *m_parts.store : getIt().get<localdb::LocalStore>());
    return *m_remoteKotPrints;
}

// Ending normally means the event counts as taken. A refused single order reaches the caller as
// EventRefused. Other failures are logged, and become an OrderStoreError when the action needs an
// acknowledgement and its change was not stored: a failed write throws, while a stored order whose
// board update fails does not.
QCoro::Task<> SyncedOrderStore::applyEvent(netsync::PosNetworkEvent event)
{
    using netsync::PosEventAction;
    // Once the order change is stored, what follows (the board, the
    // tables) no longer decides whether it counts as taken.
    bool stored = false;
    std::exception_ptr failure;
    std::exception_ptr refused;
    try {
        switch (event.action) {
        case PosEventAction::upsertOrder:
            if (event.orderMap) {
                const QString orderId = co_await applyNetworkOrder(std::move(*event.orderMap));
                stored = true;
                m_parts.active.applyStoredOrder(orderId);
            }
            break;
        case PosEventAction::deleteOrder: {
            const QString orderId = event.orderId.value_or(QString());
            if (orderId.isEmpty())
                break;
            // Read before the deletion, because the table number is needed afterwards. An order
            // that is not on the board, or is not dine-in, frees no table.
            const std::optional<orders::ActiveOrderModel> known = m_parts.active.findActiveOrder(orderId);
            OrderStoreError::check(m_parts.repository->local().deleteActiveOrder(orderId));
            stored = true;
            if (known && known->orderDetails.deliveryMethodId == kDineIn)
                co_await m_parts.tables.freeTableIfNoOrdersRemain(known->orderDetails.tableNo);
            m_parts.active.applyStoredOrder(orderId);
            m_parts.past.reload();
            emit orderClosedElsewhere(orderId);
            break;
        }
        case PosEventAction::snapshot:
            // One after another, so a later copy of an order wins; one that
            // cannot be stored leaves the others be.
            for (const jsonutil::Json &map : event.snapshotOrders()) {
                // The inner handler also takes EventRefused, so an order of another shop is
                // skipped without refusing the whole snapshot.
                try {
                    co_await applyNetworkOrder(map);
                } catch (...) {
                    logApplyFailure(event, std::current_exception());
                }
            }
            // The held tables are replaced as a whole, and the board is loaded once, after the
            // last order, instead of after each.
            m_parts.held.replaceHeldTables(event.holdTableNos());
            co_await m_parts.active.loadAllActiveOrders();
            break;
        case PosEventAction::holdTables:
            m_parts.held.applyHoldTables(event.tableNos());
            break;
        case PosEventAction::releaseTables:
            m_parts.held.applyReleaseTables(event.tableNos());
            break;
        default:
            break;
        }
    } catch (const netsync::EventRefused &) {
        refused = std::current_exception();
        logApplyFailure(event, refused);
    } catch (...) {
        failure = std::current_exception();
        logApplyFailure(event, failure);
    }
    // Thrown outside the handler: a throw inside one is not safe in a coroutine.
    if (refused)
        std::rethrow_exception(refused);
    if (failure && netsync::PosEventActionX::needsAck(event.action) && !stored)
        throw OrderStoreError(failureText(failure).toStdString());
}

// Stores one received order and returns its id; throws when it belongs to another shop or cannot
// be stored. The board is left to the caller, which refreshes it per order or, for a snapshot, at
// the end.
QCoro::Task<QString> SyncedOrderStore::applyNetworkOrder(jsonutil::Json orderMap)
{
    const QString mapShop = textform::text(orderMap, "shopId");
    const QString currentShop = AppPref::getShopId().value_or(QString());
    // Once a shop is stored, an order must name it: an order without a shop
    // id may be another restaurant's.
    if (!currentShop.isEmpty() && mapShop != currentShop)
        throw netsync::EventRefused(
            QStringLiteral("otherShop"),
            ("order of another shop dropped (got " + mapShop + ", current " + currentShop + ")").toStdString());
    const orders::ActiveOrderModel order = orders::ActiveOrderModel::fromMap(orderMap);
    // Has to be read before the insert below replaces the stored copy; both the new tickets and
    // the tables the order has left are found by comparing with it.
    const std::optional<orders::ActiveOrderModel> previous = m_parts.repository->getActiveOrderById(order.orderId);
    QSet<QString> knownKots;
    if (previous) {
        for (const orders::OrderKotModel &kot : previous->kotList)
            knownKots.insert(kot.kotId);
    }
    QStringList newKots;
    for (const orders::OrderKotModel &kot : order.kotList) {
        // A ticket is new when it is neither in the stored copy nor in the kept record. With K1
        // stored, K3 recorded and K1, K2, K3 received, newKots is K2.
        if (!knownKots.contains(kot.kotId) && !remoteKotPrints().contains(order.orderId, kot.kotId))
            newKots.append(kot.kotId);
    }
    const OrderResult<QString> stored = m_parts.repository->insertIntoActiveOrder(order);
    if (!stored)
        throw OrderStoreError(stored.failure().message.toStdString());
    // Tickets another device kept apart from an order that had moved on
    // here: whoever takes the bill is told the table has two.
    if (!previous && !order.splitOrderId.isEmpty())
        CustomToast::show(CustomToast::Kind::Information,
                          l10n::LocalServerKeys().localServerSplitOrderArrived(order.splitOrderId, order.orderId));
    if (!newKots.isEmpty()) {
        // Recorded after the order is stored, so a failed insert leaves the tickets new for the
        // next try, and before the signal, so a repeat of the order does not announce them twice.
        remoteKotPrints().add(order.orderId, newKots);
        emit remoteKotsReceived(order, newKots);
    }
    // The order is stored: the tables' state alone does not undo that.
    try {
        co_await syncTablesForNetworkOrder(order, previous);
    } catch (...) {
        qWarning().noquote() << "applyNetworkEvent: tables of " + order.orderId
                                    + " not updated: " + failureText(std::current_exception());
    }
    co_return order.orderId;
}

// Builds our order plus the tickets they added, or gives none when the copies conflict. With K1,
// K2 on our side, K1, K2, K3 on theirs and K3 in added, the result holds all three; without K3 in
// added, it counts as a ticket missing on our side and the result is none.
std::optional<jsonutil::Json> SyncedOrderStore::joinAddedTickets(const jsonutil::Json &theirs,
                                                                 const jsonutil::Json &ours,
                                                                 const QStringList &added) const
{
    orders::ActiveOrderModel their, our;
    try {
        their = orders::ActiveOrderModel::fromMap(theirs);
        our = orders::ActiveOrderModel::fromMap(ours);
    } catch (const std::exception &error) {
        qWarning().noquote() << "joinAddedTickets: " + QString::fromUtf8(error.what());
        return std::nullopt;
    }
    if (our.isOrderSettled || their.isOrderSettled || their.orderId != our.orderId || added.isEmpty())
        return std::nullopt;
    // Starting with our tickets puts the added ones last. Each of ours must be on their side with
    // the same items, deals and notes; other ticket fields are not compared, and ours are kept.
    QList<orders::OrderKotModel> tickets = our.kotList;
    for (const orders::OrderKotModel &mine : std::as_const(our.kotList)) {
        const auto same = std::find_if(their.kotList.cbegin(), their.kotList.cend(),
                                       [&](const orders::OrderKotModel &kot) { return kot.kotId == mine.kotId; });
        // A ticket whose lines changed on either side is a real conflict.
        if (same == their.kotList.cend() || same->itemList != mine.itemList || same->deals != mine.deals
            || same->orderNotes != mine.orderNotes)
            return std::nullopt;
    }
    for (const orders::OrderKotModel &kot : std::as_const(their.kotList)) {
        if (added.contains(kot.kotId))
            tickets.append(kot);
        else if (std::none_of(our.kotList.cbegin(), our.kotList.cend(),
                              [&](const orders::OrderKotModel &mine) { return mine.kotId == kot.kotId; }))
            return std::nullopt;   // a ticket this device dropped
    }
    // The added tickets' money is what their copy added to the bill.
    orders::OrderDetailsModel::Changes money;
    // Taken over as they are, not added to ours: their totals already cover the shared tickets.
    // The details not set here stay ours.
    money.subtotalAmount = their.orderDetails.subtotalAmount;
    money.totalAmount = their.orderDetails.totalAmount;
    money.serviceCharge = their.orderDetails.serviceCharge;
    orders::ActiveOrderModel::Changes joined;
    joined.kotList = tickets;
    joined.kotId = their.kotId;
    joined.taxList = their.taxList;
    joined.orderTotalAmount = their.orderTotalAmount;
    joined.orderDetails = our.orderDetails.copyWith(money);
    return our.copyWith(joined).toMap();
}

// Saves the tickets named in kotIds from a refused order as a new active order and returns its
// map. When the order has none of them the result is none, and no order id is asked for.
QCoro::Task<std::optional<jsonutil::Json>> SyncedOrderStore::keepRefusedTickets(jsonutil::Json orderMap,
                                                                                QStringList kotIds)
{
    const orders::ActiveOrderModel refused = orders::ActiveOrderModel::fromMap(orderMap);
    QList<orders::OrderKotModel> kots;
    for (const orders::OrderKotModel &kot : refused.kotList) {
        if (kotIds.contains(kot.kotId))
            kots.append(kot);
    }
    if (kots.isEmpty())
        co_return std::nullopt;
    const QString orderId = co_await OrderService::getOrderId();
    // A bill of its own for these tickets: nothing of the refused order's
    // payment, discounts or charges goes with them.
    orders::ActiveOrderModel kept = refused;
    // The copy keeps what is not overwritten here, such as the table. splitOrderId points back to
    // the refused order; applyNetworkOrder shows its split notice for a received order that has it
    // set and is not stored yet.
    kept.orderId = orderId;
    kept.splitOrderId = refused.orderId;
    kept.kotId = kots.last().kotId;
    kept.isOrderSettled = false;
    kept.isBillPrinted = false;
    kept.splitPaymentDetails.clear();
    kept.splitByPersonAmount.clear();
    orders::OrderDetailsModel &details = kept.orderDetails;
    details.paymentMethod.clear();
    details.paymentMethodId = OrderService::kUnsettledPaymentMethodId;
    details.paidAmount = 0;
    details.paymentCharges = 0;
    details.deliveryCharges = 0;
    details.discountedAmount = 0;
    details.onlineDiscountAmount = 0;
    details.couponCode.clear();
    // The totals copied from the refused order covered all of its tickets, so they are worked out
    // again from the kept ones, once payment, discounts and charges are cleared.
    kept = OrderLocalDataSource::withRecomputedTotals(kept, kots);
    co_await m_parts.active.insertIntoActiveOrder(kept);
    try {
        co_await syncTablesForNetworkOrder(kept, std::nullopt);
    } catch (...) {
        qWarning().noquote() << "keepRefusedTickets: tables of " + orderId
                                    + " not updated: " + failureText(std::current_exception());
    }
    m_parts.active.applyStoredOrder(orderId);
    CustomToast::show(CustomToast::Kind::Information,
                      l10n::LocalServerKeys().localServerRefusedTicketsKept(refused.orderId, orderId));
    co_return kept.toMap();
}

// Frees the tables the order has left, then marks the ones it uses. An order moved from tables 4,5
// to 5,6 frees 4, if no other order is there, and sets 5 and 6. It has to run after the new copy
// is stored, or the old one would still count for table 4.
QCoro::Task<> SyncedOrderStore::syncTablesForNetworkOrder(orders::ActiveOrderModel order,
                                                          std::optional<orders::ActiveOrderModel> previous)
{
    const QStringList tables = TableStateProvider::splitTableNumbers(order.orderDetails.tableNo);
    if (previous && previous->orderDetails.deliveryMethodId == kDineIn) {
        QStringList left;
        for (const QString &no : TableStateProvider::splitTableNumbers(previous->orderDetails.tableNo)) {
            if (!tables.contains(no))
                left.append(no);
        }
        // The stored copy was already replaced, so only other orders keep these.
        if (!left.isEmpty())
            co_await m_parts.tables.freeTableIfNoOrdersRemain(left.join(QLatin1Char(',')));
    }
    // A settled order or one that is not dine-in marks no tables; those it has left were handled
    // above.
    if (order.orderDetails.deliveryMethodId != kDineIn || order.isOrderSettled)
        co_return;
    const TableStatus status = TableStateProvider::tableStatusFromKots(order);
    for (const QString &no : tables)
        m_parts.tables.updateTableData(no, status, order.orderId);
}

}   // namespace ordering
