// The order store's side of the terminal sync: one received event applied to
// the stored orders and the tables, kitchen tickets new to this terminal
// reported, and a snapshot of the main terminal re-applied.
#include "ordering_module/ordering/controller/order_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/order_method.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QDebug>

namespace ordering {

namespace {

// Compared with the delivery method of an order: only dine-in orders occupy tables here.
constexpr qint64 kDineIn = orders::orderMethodId(orders::OrderMethod::DineIn);

} // namespace

// Each branch first changes the store or the tables and then, where orders changed, reloads the
// active ones. An exception is logged here and ends the branch where it stands, so its later
// steps, such as the reload, are skipped.
QCoro::Task<> OrderProvider::applyNetworkEvent(netsync::PosNetworkEvent event)
{
    using netsync::PosEventAction;
    try {
        switch (event.action) {
        case PosEventAction::upsertOrder:
            if (event.orderMap) {
                co_await applyNetworkOrder(*event.orderMap, true);
                co_await loadAllActiveOrders();
            }
            break;
        case PosEventAction::deleteOrder: {
            const QString orderId = event.orderId.value_or(QString());
            if (orderId.isEmpty())
                break;
            // Looked up before the delete, since the tables to free are read from this copy
            // afterwards. An order not found here is still deleted from the store, but no table is
            // touched.
            const std::optional<orders::ActiveOrderModel> known = findActiveOrder(orderId);
            OrderStoreError::check(m_repository->local().deleteActiveOrder(orderId));
            if (known && known->orderDetails.deliveryMethodId == kDineIn)
                co_await freeTableIfNoOrdersRemain(known->orderDetails.tableNo);
            co_await loadAllActiveOrders();
            loadPastOrdersByDate(m_selectedDate);
            break;
        }
        case PosEventAction::snapshot:
            // One after another, so a later copy of an order wins.
            for (const jsonutil::Json &map : event.snapshotOrders())
                co_await applyNetworkOrder(map, false);
            // Runs after the orders, and not at all when storing one of them threw.
            replaceHeldTables(event.holdTableNos());
            co_await loadAllActiveOrders();
            break;
        case PosEventAction::holdTables:
            applyHoldTables(event.tableNos());
            break;
        case PosEventAction::releaseTables:
            applyReleaseTables(event.tableNos());
            break;
        default:
            break;
        }
    } catch (...) {
        qWarning().noquote() << "applyNetworkEvent error [" + netsync::posEventActionName(event.action)
                                    + "]: " + failureText(std::current_exception());
    }
}

// Stores one received order and works out which of its tickets are new here. With stored tickets
// K1 and K2 and a received list K1, K2, K3, `newKots` holds K3; for an order not stored before, it
// holds every ticket. Only a live event reports them, a snapshot does not.
QCoro::Task<> OrderProvider::applyNetworkOrder(jsonutil::Json orderMap, bool live)
{
    const QString mapShop = textform::text(orderMap, "shopId");
    const QString currentShop = AppPref::getShopId().value_or(QString());
    // Once a shop is stored, an order must name it: an order without a shop
    // id may be another restaurant's.
    if (!currentShop.isEmpty() && mapShop != currentShop) {
        qWarning().noquote() << "applyNetworkEvent: shopId mismatch — dropping (got " + mapShop + ", current "
                                    + currentShop + ")";
        // A return and not a throw, so a snapshot goes on with its next order.
        co_return;
    }
    const orders::ActiveOrderModel order = orders::ActiveOrderModel::fromMap(orderMap);
    // Read before the insert replaces this row; afterwards the old tickets and tables could no
    // longer be compared.
    const std::optional<orders::ActiveOrderModel> previous = m_repository->getActiveOrderById(order.orderId);
    QSet<QString> knownKots;
    if (previous) {
        for (const orders::OrderKotModel &kot : previous->kotList)
            knownKots.insert(kot.kotId);
    }
    QStringList newKots;
    for (const orders::OrderKotModel &kot : order.kotList) {
        if (!knownKots.contains(kot.kotId))
            newKots.append(kot.kotId);
    }
    const OrderResult<QString> stored = m_repository->insertIntoActiveOrder(order);
    // Thrown before the tables are touched, so they never follow an order that was not stored.
    if (!stored)
        throw OrderStoreError(stored.failure().message.toStdString());
    co_await syncTablesForNetworkOrder(order, previous);
    if (live && !newKots.isEmpty() && onRemoteKotsReceived)
        onRemoteKotsReceived(order, newKots);
}

// Moves the tables from the old copy of an order to the new one. If the stored order had tables
// 4,5 and the received one has 5,6, table 4 is freed unless another order holds it, and 5 and 6
// take the new status.
QCoro::Task<> OrderProvider::syncTablesForNetworkOrder(orders::ActiveOrderModel order,
                                                       std::optional<orders::ActiveOrderModel> previous)
{
    const QStringList tables = splitTableNumbers(order.orderDetails.tableNo);
    if (previous && previous->orderDetails.deliveryMethodId == kDineIn) {
        QStringList left;
        for (const QString &no : splitTableNumbers(previous->orderDetails.tableNo)) {
            if (!tables.contains(no))
                left.append(no);
        }
        // The stored copy was already replaced, so only other orders keep these.
        if (!left.isEmpty())
            co_await freeTableIfNoOrdersRemain(left.join(QLatin1Char(',')));
    }
    // Only an unsettled dine-in order marks tables; for the rest the work ends with the freeing
    // above.
    if (order.orderDetails.deliveryMethodId != kDineIn || order.isOrderSettled)
        co_return;
    const TableStatus status = tableStatusFromKots(order);
    for (const QString &no : tables)
        updateTableData(no, status, order.orderId);
}

} // namespace ordering
