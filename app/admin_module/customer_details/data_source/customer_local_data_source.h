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
    // The customers the server does not have yet, in box order.
    QList<shop::OfflineCustomerDataModel> getUnsyncedCustomers() const;
    // Stores a customer made here, unsynced; false when a stored customer has
    // the same (non-empty) phone number or it is a "guest" without one.
    localdb::Result<bool> insertCustomer(const shop::OfflineCustomerDataModel &customer);
    // The server took this stored customer: it is not sent again.
    localdb::Status markSynced(const shop::OfflineCustomerDataModel &customer);
    // The server's list in place of the stored one. Customers stored here
    // that were not sent yet (added while the list was on its way) are kept
    // after it, for the next sync.
    localdb::Status syncAll(const QList<shop::OfflineCustomerDataModel> &fromServer);

private:
    localdb::TypedBox<shop::OfflineCustomerDataModel> m_box;
};
