#pragma once

#include "admin_module/credit_module/data_source/credit_customer_local_data_source.h"
#include "admin_module/credit_module/model/credit_models.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class ApiClient;

namespace localdb {
class LocalStore;
}

namespace credit {

// A failed call of the credit API. A lost connection and a time-out carry
// the client's error (see outcomeOf); a refused status carries the call's
// message ("Failed to load credit customers: 500").
class CreditError : public OperationFailure {
public:
    using OperationFailure::OperationFailure;
};

// The only component that talks to the credit API, and the checkout's view
// of the stored credit list. Every call throws CreditError on failure.
class CreditRepository {
public:
    static constexpr char kBasePath[] = "/api/POSCredit";
    static constexpr char kPayPath[] = "/PayOutstandingAmount";
    static constexpr char kSettingsPath[] = "/SaveCreditSettings";
    static constexpr char kHistoryPath[] = "/UpdateCustomerCreditHistory";

    CreditRepository(ApiClient *client, CreditCustomerLocalDataSource local);
    CreditRepository(ApiClient *client, localdb::LocalStore &store);

    // The whole exchange of every call; 15 seconds unless a test shortens it.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The list; replaces the stored copy. Without a connection or in time
    // it gives the stored copy when there is one.
    QCoro::Task<CreditCustomerModel> getCreditCustomers() const;
    // The empty statement when the reply holds none.
    QCoro::Task<CustomerLedgerModel> getCustomerLedger(int customerId) const;
    QCoro::Task<QList<ReceivePaymentModel>> getReceivePaymentCustomers() const;
    // The "data" object ("isEnabled", "isHideBalance", "isOnSale"), or an
    // empty object.
    QCoro::Task<Json> getCreditSetting() const;
    QCoro::Task<> setCreditSetting(bool isEnabled, bool isHideBalance, bool isOnSale) const;
    QCoro::Task<> payOutstandingAmount(int cashierId, int customerId, QString paymentMethod, QString remarks,
                                       QString shopId, double amount) const;
    // Creates (id 0) or updates a customer.
    QCoro::Task<> updateCustomerCreditHistory(SaveCustomerRequest request) const;

    // From the stored copy only; none without a copy or such a customer.
    std::optional<CreditCustomer> getCreditCustomerById(int id) const;
    // A sale on account used `amount` of the customer's credit: the stored
    // copy follows until the next download. False when nothing was stored.
    bool chargeStoredCredit(int id, double amount) const;
    // After a sale on account: sends the customer's record as the server
    // holds it now, never the stored copy, which may be days old. Sends
    // nothing when the server no longer lists the customer.
    QCoro::Task<> resendCustomerAfterSale(int id) const;

private:
    QCoro::Task<CreditCustomerModel> downloadCreditCustomers() const;

    ApiClient *m_client;
    CreditCustomerLocalDataSource m_local;
    std::chrono::milliseconds m_timeout{15000};
};

}   // namespace credit
