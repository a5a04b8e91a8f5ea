#include "ordering_module/ordering/controller/synced_order_store.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "ordering_module/ordering/repository/order_repository.h"

namespace ordering {

SyncedOrderStore::SyncedOrderStore(OrderProvider &orders, const TableGroups *tables)
    : m_orders(orders), m_tables(tables)
{
}

QCoro::Task<> SyncedOrderStore::applyEvent(netsync::PosNetworkEvent event)
{
    return m_orders.applyNetworkEvent(std::move(event));
}

QCoro::Task<std::optional<jsonutil::Json>> SyncedOrderStore::keepRefusedTickets(jsonutil::Json orderMap,
                                                                                QStringList kotIds)
{
    return m_orders.keepRefusedTickets(std::move(orderMap), std::move(kotIds));
}

QList<jsonutil::Json> SyncedOrderStore::activeOrderMaps() const
{
    QList<jsonutil::Json> maps;
    for (const orders::ActiveOrderModel &order : m_orders.repository().getAllActiveOrders())
        maps.append(order.toMap());
    return maps;
}

QList<QStringList> SyncedOrderStore::mergeGroups() const
{
    return m_tables ? m_tables->mergedGroups() : QList<QStringList>();
}

QStringList SyncedOrderStore::heldTables() const
{
    return m_orders.heldTableNos();
}

QString SyncedOrderStore::shopId() const
{
    return AppPref::getShopId().value_or(QString());
}

}   // namespace ordering
