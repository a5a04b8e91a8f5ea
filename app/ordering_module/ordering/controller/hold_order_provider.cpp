// The order store's held carts and the held-table bookkeeping that keeps the
// table map and the other terminals in line with them.
#include "ordering_module/ordering/controller/order_provider.h"

#include "core/utils/failure_text.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QDebug>

namespace ordering {

void OrderProvider::loadHoldOrders()
{
    m_holdOrders = m_repository->getAllHoldOrders();
    applyHoldFilter();
    emit changed();
}

void OrderProvider::saveHoldOrder(const orders::HoldOrderModel &holdOrder)
{
    OrderStoreError::check(m_repository->saveHoldOrder(holdOrder));
    loadHoldOrders();
}

void OrderProvider::deleteHoldOrder(int filteredIndex)
{
    if (filteredIndex < 0 || filteredIndex >= m_filteredHoldOrders.size())
        return;
    const orders::HoldOrderModel held = m_filteredHoldOrders.at(filteredIndex);
    // The filtered row stands for its first equal in store order.
    const qsizetype position = m_holdOrders.indexOf(held);
    if (position < 0)
        return;
    OrderStoreError::check(m_repository->deleteHoldOrder(int(position)));
    loadHoldOrders();
    releaseHeldTables(splitTableNumbers(held.tableNo.value_or(QString())));
}

void OrderProvider::releaseHeldTables(const QStringList &tableNumbers)
{
    const QStringList released = applyReleaseTables(tableNumbers);
    if (!released.isEmpty())
        broadcastTables(false, released);
}

void OrderProvider::broadcastTables(bool hold, const QStringList &tableNumbers)
{
    if (!m_network)
        return;
    try {
        const QString device = m_network->service().deviceId();
        m_network->broadcast(hold ? netsync::PosNetworkEvent::holdTables(device, tableNumbers)
                                  : netsync::PosNetworkEvent::releaseTables(device, tableNumbers));
    } catch (...) {
        qWarning().noquote() << "Broadcast tables error: " + failureText(std::current_exception());
    }
}

void OrderProvider::holdTables(const QString &tableText)
{
    const QStringList numbers = splitTableNumbers(tableText);
    if (numbers.isEmpty())
        return;
    applyHoldTables(numbers);
    broadcastTables(true, numbers);
}

void OrderProvider::applyHoldTables(const QStringList &tableNumbers)
{
    for (const QString &no : tableNumbers)
        updateTableData(no, TableStatus::hold, QString());
}

QStringList OrderProvider::applyReleaseTables(const QStringList &tableNumbers)
{
    QSet<QString> stillHeld;
    for (const orders::HoldOrderModel &held : m_repository->getAllHoldOrders()) {
        for (const QString &no : splitTableNumbers(held.tableNo.value_or(QString())))
            stillHeld.insert(no);
    }
    QStringList released;
    for (const QString &no : tableNumbers) {
        if (stillHeld.contains(no))
            continue;
        released.append(no);
        const QList<orders::ActiveOrderModel> open = m_repository->getActiveOrdersForTable(no);
        if (open.isEmpty())
            updateTableData(no, TableStatus::available, QString());
        else
            updateTableData(no, tableStatusFromKots(open.first()), open.first().orderId);
    }
    return released;
}

void OrderProvider::replaceHeldTables(const QStringList &tableNumbers)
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

QStringList OrderProvider::heldTableNos() const
{
    return m_repository->getTableNosWithStatus();
}

}   // namespace ordering
