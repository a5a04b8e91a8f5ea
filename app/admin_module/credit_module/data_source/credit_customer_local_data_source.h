#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <optional>

namespace localdb {
class LocalStore;
}

namespace credit {

// The one stored copy of the last credit list download, which the credit
// list and the checkout read when there is no connection. The box is looked
// up at each call: the start opens it after the registry is filled.
class CreditCustomerLocalDataSource {
public:
    explicit CreditCustomerLocalDataSource(localdb::LocalStore &store) : m_store(&store) {}

    // The stored copy; none when nothing was stored or the box is closed.
    std::optional<shop::OfflineCreditCustomerModel> getCreditCustomers() const;
    // Replaces the stored copy whole; throws std::runtime_error when the
    // store fails.
    void saveCreditCustomers(const shop::OfflineCreditCustomerModel &model) const;

private:
    localdb::LocalStore *m_store;
};

}   // namespace credit
