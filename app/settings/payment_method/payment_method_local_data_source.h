#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QList>

namespace localdb {
class LocalStore;
}

namespace settings {

// The offline read of the downloaded payment methods (box
// "OfflinePaymentMethodDatabase", which the start opens), for the forms that
// take a payment.
class PaymentMethodLocalDataSource {
public:
    explicit PaymentMethodLocalDataSource(localdb::LocalStore &store) : m_store(store) {}

    // The active methods (status 1) in key order; none while the box is closed.
    QList<shop::OfflinePaymentMethodDataModel> getPaymentMethods() const;

private:
    localdb::LocalStore &m_store;
};

}   // namespace settings
