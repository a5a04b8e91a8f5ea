#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/shop/people_models.h"

#include <QList>

// The customers kept on this terminal (box "OfflineCustomerDataModel"), for
// the register, the order store and the caller-id popup.
class CustomerLocalDataSource {
public:
    explicit CustomerLocalDataSource(localdb::TypedBox<shop::OfflineCustomerDataModel> box);

    // Every stored customer, synced or not, in box order; empty when the box
    // is not open.
    QList<shop::OfflineCustomerDataModel> getCustomers() const;

private:
    localdb::TypedBox<shop::OfflineCustomerDataModel> m_box;
};
