#pragma once

#include "admin_module/customer_details/model/customer_model.h"
#include "core/utils/completion_token.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class ApiClient;
class ApiResult;
class CustomerLocalDataSource;
class QNetworkAccessManager;

namespace customerdetails {

// How a sync ended. Only the list's download reports a lost connection: a
// push that fails is a failure whatever its cause.
struct SyncResult {
    enum class End { Synced, NoConnection, Failed };
    End end = End::Synced;
    QString error;   // for Failed (and the connection's cause for NoConnection)
    bool ok() const { return end == End::Synced; }
};

struct InsertResult {
    enum class End { Inserted, Refused, Failed };
    End end = End::Inserted;
    QString error;   // for Failed; the customer stays stored for the next sync
};

// What the import of a customer file came to.
struct UploadResult {
    bool ok = false;
    QString error;          // when not ok
    QString message;        // the back end's summary, when it gave one
    QStringList rejected;   // the rows it did not take: "Row 7: the name is missing"
};

// The customer register's server calls over the local store: the insert
// and the list of the main API's "/api/UserMaster", the customer file upload
// of the admin API. A sync and an insert never run at the same time: each
// waits for the one before it to end.
class CustomerRepo {
public:
    CustomerRepo(ApiClient &client, CustomerLocalDataSource &local);
    ~CustomerRepo();
    CustomerRepo(const CustomerRepo &) = delete;
    CustomerRepo &operator=(const CustomerRepo &) = delete;

    // Sends every stored customer the server does not have, one at a time,
    // marking each as sent once the server took it; then replaces the store
    // by the server's list (customers stored meanwhile are kept).
    QCoro::Task<SyncResult> syncCustomers();
    // Stores the customer, then sends it and takes the server's list.
    QCoro::Task<InsertResult> insertCustomer(CustomerModel customer);
    // Every stored customer, in box order.
    QList<CustomerModel> getCustomersFromLocal() const;
    // Hands a customer file (.csv or .xlsx) to the back end for import.
    QCoro::Task<UploadResult> uploadCsv(QString path);

private:
    struct Turn;
    QCoro::Task<std::shared_ptr<Turn>> takeTurn();
    void endTurn();
    QCoro::Task<SyncResult> refreshFromServer();
    QCoro::Task<ApiResult> push(shop::OfflineCustomerDataModel record);

    ApiClient &m_client;
    CustomerLocalDataSource &m_local;
    std::unique_ptr<QNetworkAccessManager> m_uploads;
    bool m_busy = false;
    std::deque<asyncutil::CompletionToken> m_waiting;
};

}   // namespace customerdetails
