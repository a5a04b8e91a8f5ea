/*
 * Keeps held carts in a box of the local store and turns a position in the list into the key of
 * the record to delete.
 */
#include "ordering_module/ordering/data_source/hold_order_local_data_source.h"

namespace ordering {

HoldOrderLocalDataSource::HoldOrderLocalDataSource(localdb::TypedBox<orders::HoldOrderModel> box)
    : m_box(std::move(box))
{
}

HoldOrderLocalDataSource::HoldOrderLocalDataSource(localdb::LocalStore &store)
    : HoldOrderLocalDataSource(store.box<orders::HoldOrderModel>(QString::fromLatin1(kHoldOrderBox)))
{
}

QList<orders::HoldOrderModel> HoldOrderLocalDataSource::getAllHoldOrders() const
{
    return m_box.values();
}

localdb::Status HoldOrderLocalDataSource::saveHoldOrder(const orders::HoldOrderModel &holdOrder)
{
    const localdb::Result<quint32> added = m_box.add(holdOrder);
    // The new record's key is dropped, since held orders are addressed by position.
    return added ? localdb::Status() : added.status();
}

localdb::Status HoldOrderLocalDataSource::deleteHoldOrder(int position)
{
    // Positions count held orders only, as getAllHoldOrders gives them.
    int seen = 0;
    // Keys can have gaps, so they are counted rather than used as positions. With keys 3, 5 and 8,
    // where 5 gives no order, position 1 is key 8. A negative position matches nothing and ends in
    // the failure below.
    for (const localdb::BoxKey &key : m_box.keys()) {
        if (!m_box.get(key))
            continue;
        if (seen == position)
            return m_box.remove(key);
        ++seen;
    }
    return localdb::Status::failure(QStringLiteral("no held order at position %1").arg(position));
}

}   // namespace ordering
