#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/hold_order_model.h"

#include <QList>

namespace ordering {

// The held carts of this terminal (box "HoldOrderDatabase"). New ones are
// appended under increasing keys, so the store order is the order of holding
// and a position in it addresses one held order.
class HoldOrderLocalDataSource {
public:
    explicit HoldOrderLocalDataSource(localdb::TypedBox<orders::HoldOrderModel> box);
    // The box of the store, which must be open.
    explicit HoldOrderLocalDataSource(localdb::LocalStore &store);

    static constexpr char kHoldOrderBox[] = "HoldOrderDatabase";

    QList<orders::HoldOrderModel> getAllHoldOrders() const;
    localdb::Status saveHoldOrder(const orders::HoldOrderModel &holdOrder);
    // A position past the end is refused.
    localdb::Status deleteHoldOrder(int position);

private:
    localdb::TypedBox<orders::HoldOrderModel> m_box;
};

}   // namespace ordering
