#pragma once

#include "local_database_source/models/hold_order_model.h"
#include "ordering_module/ordering/models/order_type.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace netsync {
class PosNetworkProvider;
}

namespace ordering {

class OrderRepository;
class TableStateProvider;

// The held carts of the held board, and the held-table bookkeeping that
// keeps the table map and the other terminals in line with them.
class HoldOrderProvider : public QObject {
    Q_OBJECT

public:
    // Without a terminal-sync holder the held tables are told to no terminal.
    HoldOrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network, TableStateProvider &tables,
                      QObject *parent = nullptr);

    // Store failures of these are passed on as OrderStoreError.
    void loadHoldOrders();
    void saveHoldOrder(const orders::HoldOrderModel &holdOrder);
    // The row of the held board; releases its tables that no other held
    // order names and tells the other terminals.
    void deleteHoldOrder(int filteredIndex);
    // Marks the tables of a table text held here and on the other terminals.
    void holdTables(const QString &tableText);
    // These three change this terminal's tables only.
    void applyHoldTables(const QStringList &tableNumbers);
    // Gives the tables released: those no held order names any more.
    QStringList applyReleaseTables(const QStringList &tableNumbers);
    // A full list from the main terminal replaces the held tables.
    void replaceHeldTables(const QStringList &tableNumbers);
    QStringList heldTableNos() const;

    QList<orders::HoldOrderModel> holdOrders() const { return m_holdOrders; }
    QList<orders::HoldOrderModel> filteredHoldOrders() const { return m_filteredHoldOrders; }
    OrderType holdOrderTypeFilter() const { return m_holdOrderTypeFilter; }
    // Stores the board's filter and re-filters; notifies.
    void setHoldOrderTypeFilter(OrderType type);
    // The board's filter back to none; notifies.
    void clearFilter() { setHoldOrderTypeFilter(OrderType::all); }

signals:
    void changed();

private:
    void applyHoldFilter();
    void releaseHeldTables(const QStringList &tableNumbers);
    void broadcastTables(bool hold, const QStringList &tableNumbers);

    OrderRepository *m_repository = nullptr;
    netsync::PosNetworkProvider *m_network = nullptr;
    TableStateProvider &m_tables;
    QList<orders::HoldOrderModel> m_holdOrders;
    QList<orders::HoldOrderModel> m_filteredHoldOrders;
    OrderType m_holdOrderTypeFilter = OrderType::all;
};

}   // namespace ordering
