#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QList>

namespace localdb {
class LocalStore;
}

namespace settings {

// The stored copy of the shop's address fields, box
// "offlineAddressCustomizationDatabase", which the start opens.
class AddressCustomizationLocalDataSource {
public:
    explicit AddressCustomizationLocalDataSource(localdb::LocalStore &store) : m_store(store) {}

    // Every stored field by display position. Throws std::runtime_error
    // when the box is not open.
    QList<shop::OfflineAddressCustomizationModel> getAll() const;
    // Replaces the stored fields, each under its id; on failure the old
    // ones stay and the status says why.
    localdb::Status putAll(const QList<shop::OfflineAddressCustomizationModel> &fields) const;
    // What the address forms show: the visible fields by display position.
    QList<shop::OfflineAddressCustomizationModel> getEnableFields() const;

private:
    localdb::LocalStore &m_store;
};

}   // namespace settings
