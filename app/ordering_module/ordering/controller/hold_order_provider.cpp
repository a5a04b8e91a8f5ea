/*
 * Keeps the held orders in memory with a filtered view of them, and sets the status of their
 * tables. Changes to held orders go to the repository first, and both lists are then rebuilt from
 * it. The apply methods change table states here without telling the other terminals; holdTables
 * and releaseHeldTables call them and then broadcast.
 */
#include "ordering_module/ordering/controller/hold_order_provider.h"

#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/table_state_provider.h"

#include "core/utils/failure_text.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QDebug>
#include <QSet>

namespace ordering {

HoldOrderProvider::HoldOrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network,
                                     TableStateProvider &tables, QObject *parent)
    : QObject(parent), m_repository(repository), m_network(network), m_tables(tables)
{
}

void HoldOrderProvider::setHoldOrderTypeFilter(OrderType type)
{
    m_holdOrderTypeFilter = type;
    applyHoldFilter();
    emit changed();
}

// Rebuilds the view from m_holdOrders without reading the store, so it has to run after each
// change of that list or of the filter. The order type matches whatever its case or outer spaces.
void HoldOrderProvider::applyHoldFilter()
{
    m_filteredHoldOrders.clear();
    const QString wanted = orderTypeMatchValue(m_holdOrderTypeFilter);
    for (const orders::HoldOrderModel &order : m_holdOrders) {
        if (m_holdOrderTypeFilter == OrderType::all
            || order.orderType.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            m_filteredHoldOrders.append(order);
    }
}

void HoldOrderProvider::loadHoldOrders()
{
    m_holdOrders = m_repository->getAllHoldOrders();
    applyHoldFilter();
    emit changed();
}

void HoldOrderProvider::saveHoldOrder(const orders::HoldOrderModel &holdOrder)
{
    OrderStoreError::check(m_repository->saveHoldOrder(holdOrder));
    loadHoldOrders();
}

void HoldOrderProvider::deleteHoldOrder(int filteredIndex)
{
    if (filteredIndex < 0 || filteredIndex >= m_filteredHoldOrders.size())
        return;
    // A copy, because loadHoldOrders refills the list this row stands in while its table text is
    // still needed below.
    const orders::HoldOrderModel held = m_filteredHoldOrders.at(filteredIndex);
    // The filtered row stands for its first equal in store order.
    const qsizetype position = m_holdOrders.indexOf(held);
    if (position < 0)
        return;
    // The repository deletes by position in the full list, not in the filtered one: row 0 of the
    // view may be position 2 here.
    OrderStoreError::check(m_repository->deleteHoldOrder(int(position)));
    loadHoldOrders();
    // Comes after the delete, since the release reads the store again and would otherwise still
    // find this order holding its tables.
    releaseHeldTables(TableStateProvider::splitTableNumbers(held.tableNo.value_or(QString())));
}

void HoldOrderProvider::releaseHeldTables(const QStringList &tableNumbers)
{
    const QStringList released = applyReleaseTables(tableNumbers);
    if (!released.isEmpty())
        broadcastTables(false, released);
}

void HoldOrderProvider::broadcastTables(bool hold, const QStringList &tableNumbers)
{
    if (!m_network)
        return;
    // The table changes are already made here, so a failed broadcast is logged and not passed on
    // to the caller.
    try {
        const QString device = m_network->service().deviceId();
        m_network->broadcast(hold ? netsync::PosNetworkEvent::holdTables(device, tableNumbers)
                                  : netsync::PosNetworkEvent::releaseTables(device, tableNumbers));
    } catch (...) {
        qWarning().noquote() << "Broadcast tables error: " + failureText(std::current_exception());
    }
}

void HoldOrderProvider::holdTables(const QString &tableText)
{
    const QStringList numbers = TableStateProvider::splitTableNumbers(tableText);
    if (numbers.isEmpty())
        return;
    applyHoldTables(numbers);
    broadcastTables(true, numbers);
}

void HoldOrderProvider::applyHoldTables(const QStringList &tableNumbers)
{
    for (const QString &no : tableNumbers)
        m_tables.updateTableData(no, TableStatus::hold, QString());
}

// Frees the tables that no stored held order names any more and returns those. With "3" and "4"
// given and "4" in another held order, "3" alone is released and returned.
QStringList HoldOrderProvider::applyReleaseTables(const QStringList &tableNumbers)
{
    QSet<QString> stillHeld;
    for (const orders::HoldOrderModel &held : m_repository->getAllHoldOrders()) {
        for (const QString &no : TableStateProvider::splitTableNumbers(held.tableNo.value_or(QString())))
            stillHeld.insert(no);
    }
    QStringList released;
    for (const QString &no : tableNumbers) {
        if (stillHeld.contains(no))
            continue;
        released.append(no);
        const QList<orders::ActiveOrderModel> open = m_repository->getActiveOrdersForTable(no);
        // A released table is not always free: with active orders on it, it takes the status and
        // id of the first one.
        if (open.isEmpty())
            m_tables.updateTableData(no, TableStatus::available, QString());
        else
            m_tables.updateTableData(no, TableStateProvider::tableStatusFromKots(open.first()), open.first().orderId);
    }
    return released;
}

// Makes the given tables the held ones without a broadcast. With 1 and 2 held and 2 and 3 given, 1
// is released, then 2 and 3 are set to hold. A dropped table that a stored held order still names
// stays held, as applyReleaseTables skips it.
void HoldOrderProvider::replaceHeldTables(const QStringList &tableNumbers)
{
    QStringList wanted;
    for (const QString &no : tableNumbers) {
        if (!wanted.contains(no))
            wanted.append(no);
    }
    QStringList dropped;
    for (const QString &no : heldTableNos()) {
        if (!wanted.contains(no))
            dropped.append(no);
    }
    if (!dropped.isEmpty())
        applyReleaseTables(dropped);
    applyHoldTables(wanted);
}

QStringList HoldOrderProvider::heldTableNos() const
{
    return m_repository->getTableNosWithStatus();
}

}   // namespace ordering
