#pragma once

#include "local_database_source/models/shop/coupon_models.h"

#include <optional>

namespace localdb {
class LocalStore;
}

// The stored service charges (box "ChargeModel", keyed by order method id).
class ChargesLocalDataSource {
public:
    // Without a store no method has a charge.
    explicit ChargesLocalDataSource(localdb::LocalStore *store = nullptr) : m_store(store) {}

    // The box is asked for on every call, opened when it is not, so a rewrite
    // by the settings is seen at once.
    std::optional<shop::ChargeModel> getChargeByMethodId(int methodId) const;

private:
    localdb::LocalStore *m_store = nullptr;
};
