#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

class ApiClient;

namespace localdb {
class LocalStore;
}

namespace credit {

using CreditCustomer = shop::OfflineCreditCustomer;

// A failed call of the credit API.
class CreditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The credit accounts: the stored copy of the credit customers and the
// credit API.
class CreditRepository {
public:
    static constexpr char kBasePath[] = "/api/POSCredit";
    static constexpr char kHistoryPath[] = "/UpdateCustomerCreditHistory";

    CreditRepository(ApiClient *client, localdb::LocalStore &store);

    // From the stored copy only; none without a copy or such a customer.
    std::optional<CreditCustomer> getCreditCustomerById(int id) const;
    // A sale on account used `amount` of the customer's credit: the stored
    // copy follows until the next download. False when nothing was stored.
    bool chargeStoredCredit(int id, double amount) const;
    // Sends the customer's record again; throws CreditError on any failure.
    QCoro::Task<> updateCustomerCreditHistory(CreditCustomer customer) const;

private:
    ApiClient *m_client;
    localdb::LocalStore &m_store;
};

}   // namespace credit
