#pragma once

#include "admin_module/credit_module/data_source/credit_customer_local_data_source.h"
#include "admin_module/credit_module/model/credit_models.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>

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

    // The list; replaces the stored copy, keeping on top of the server's
    // figures the sales on account charged here that the server has not
    // counted yet (see chargeStoredCredit). Without a connection or in time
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
    // The sale on account `orderId` used `amount` of the customer's credit:
    // the stored copy counts it, also across downloads, until the server's
    // statement of the customer lists the order. Charging one order twice
    // counts it once. False when the copy does not hold the customer.
    bool chargeStoredCredit(int id, const QString &orderId, double amount) const;
    // After a sale on account: sends the customer's stored record (only the
    // customer's own fields travel, never the credit figures). Sends nothing
    // when the copy does not hold the customer.
    QCoro::Task<> resendCustomerAfterSale(int id) const;

private:
    // What a customer's statement says of the sales it has counted.
    struct CountedSales {
        QSet<QString> orders;   // the order numbers of its sales, lower-cased
        double creditUsed = 0;
        double availableCredit = 0;
    };

    QCoro::Task<CreditCustomerModel> downloadCreditCustomers() const;
    // The statements of the listed customers that have sales pending here.
    QCoro::Task<QHash<int, CountedSales>> countPendingSales(CreditCustomerModel listed) const;

    ApiClient *m_client;
    CreditCustomerLocalDataSource m_local;
    std::chrono::milliseconds m_timeout{15000};
};

}   // namespace credit
