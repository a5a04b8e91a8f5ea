/*
 * Works out the state of dining tables and stores it: a table text is cut into single numbers, and
 * each number is then written or checked by itself through the repository. A store failure leaves
 * as an exception, so a loop over several tables stops at the first one that fails. Nothing is
 * cached here; each read asks the repository again.
 */
#include "ordering_module/ordering/controller/table_state_provider.h"

#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/repository/order_repository.h"

namespace ordering {

TableStateProvider::TableStateProvider(OrderRepository *repository) : m_repository(repository) {}

std::optional<shop::TableInfo> TableStateProvider::getTableData(const QString &tableNo) const
{
    return m_repository->getTableData(tableNo);
}

void TableStateProvider::updateTableData(const QString &tableNo, TableStatus status, const QString &orderId)
{
    OrderStoreError::check(m_repository->local().updateTableStatusByNumber(tableNo, status, orderId));
}

void TableStateProvider::updateTablesOfText(const QString &tableText, TableStatus status, const QString &orderId)
{
    for (const QString &no : splitTableNumbers(tableText))
        updateTableData(no, status, orderId);
}

// The order being closed must already be out of the active orders, or it still counts as holding
// its table and the table keeps its state.
QCoro::Task<> TableStateProvider::freeTableIfNoOrdersRemain(QString tableText)
{
    for (const QString &no : splitTableNumbers(tableText)) {
        if (m_repository->getActiveOrdersForTable(no).isEmpty())
            updateTableData(no, TableStatus::available, QString());
    }
    // Nothing is awaited above; this makes the function a coroutine, which QCoro starts at once,
    // so the tables are written before the caller gets the task.
    co_return;
}

QStringList TableStateProvider::splitTableNumbers(const QString &tableText)
{
    QStringList out;
    // "4, ,5 " gives "4" and "5"; an empty text gives an empty list, so callers then touch no
    // table.
    for (const QString &part : tableText.split(QLatin1Char(','))) {
        if (const QString no = part.trimmed(); !no.isEmpty())
            out.append(no);
    }
    return out;
}

TableStatus TableStateProvider::tableStatusFromKots(const orders::ActiveOrderModel &order)
{
    bool ready = false;
    for (const orders::OrderKotModel &kot : order.kotList) {
        const QString status = kot.kotStatus.trimmed();
        // One cooking ticket outweighs the others: ready plus cooking gives cooking, while served
        // plus ready gives readyToServe.
        if (status == QLatin1String(KotStatusConstants::kCooking))
            return TableStatus::cooking;
        ready = ready || status == QLatin1String(KotStatusConstants::kReadyToServe);
    }
    if (order.kotList.isEmpty())
        return TableStatus::cooking;
    return ready ? TableStatus::readyToServe : TableStatus::served;
}

}   // namespace ordering
