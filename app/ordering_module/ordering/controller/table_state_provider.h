#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/ordering/models/table_status.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

namespace ordering {

class OrderRepository;

// The live state of the dining tables as the orders leave it: read and
// written in the local store, kept nowhere else.
class TableStateProvider {
public:
    explicit TableStateProvider(OrderRepository *repository);

    std::optional<shop::TableInfo> getTableData(const QString &tableNo) const;
    // The table whose number is exactly `tableNo`. Throws OrderStoreError.
    void updateTableData(const QString &tableNo, TableStatus status, const QString &orderId);
    // Each table of a table text (merged tables joined by ",").
    void updateTablesOfText(const QString &tableText, TableStatus status, const QString &orderId);
    // Frees each table of the text that no stored active order holds.
    QCoro::Task<> freeTableIfNoOrdersRemain(QString tableText);

    // The trimmed, non-empty numbers of a table text.
    static QStringList splitTableNumbers(const QString &tableText);
    // A dine-in table's state from its order's tickets.
    static TableStatus tableStatusFromKots(const orders::ActiveOrderModel &order);

private:
    OrderRepository *m_repository = nullptr;
};

}   // namespace ordering
