#include "admin_module/credit_module/repository/credit_repository.h"

#include "admin_module/credit_module/model/credit_customer_mappers.h"
#include "admin_module/credit_module/model/credit_json.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <exception>

namespace credit {

namespace {

QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The stored id as a whole decimal number; 0 when absent or not one.
int wholeNumberOf(const std::optional<QString> &stored)
{
    bool ok = false;
    const int value = stored.value_or(QString()).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

int shopNumber()
{
    return wholeNumberOf(AppPref::getShopId());
}

int cashierNumber()
{
    return wholeNumberOf(AppPref::getUserId());
}

bool isTransportFailure(const CreditError &error)
{
    return error.apiError()
           && (error.apiError()->kind == ApiErrorKind::NoConnection || error.apiError()->kind == ApiErrorKind::Timeout);
}

// A failed exchange as the call's error: a lost connection and a time-out
// keep the client's error, a refused status becomes `failure` and the code.
[[noreturn]] void raise(const ApiError &error, const char *failure)
{
    if (error.kind == ApiErrorKind::ServerError)
        throw CreditError(QString::fromLatin1(failure) + QString::number(error.status));
    throw CreditError(error);
}

// One GET of the credit API: the reply's "data" (null when absent). The shop
// id goes in as a query value, so no stored text can add a parameter.
QCoro::Task<Json> fetchData(ApiClient &client, std::chrono::milliseconds timeout, const char *path,
                            QList<std::pair<QString, QString>> extra, const char *failure)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main,
                                         QString::fromLatin1(CreditRepository::kBasePath) + QString::fromLatin1(path));
    request.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(storedShopId()));
    for (const auto &[name, value] : extra)
        request.query.addQueryItem(name, queryLiteral(value));
    request.timeout = timeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        raise(result.error(), failure);
    const Json &body = result.value().body;
    if (!body.is_object())
        throw CreditError(QStringLiteral("The credit reply is not a JSON object"));
    Json data = read::at(body, "data");
    co_return data;
}

QCoro::Task<> postBody(ApiClient &client, std::chrono::milliseconds timeout, const char *path, Json body,
                       const char *failure)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main,
                         QString::fromLatin1(CreditRepository::kBasePath) + QString::fromLatin1(path), std::move(body));
    request.timeout = timeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        raise(result.error(), failure);
}

}   // namespace

CreditRepository::CreditRepository(ApiClient *client, CreditCustomerLocalDataSource local)
    : m_client(client), m_local(local)
{
}

CreditRepository::CreditRepository(ApiClient *client, localdb::LocalStore &store)
    : CreditRepository(client, CreditCustomerLocalDataSource(store))
{
}

QCoro::Task<CreditCustomerModel> CreditRepository::downloadCreditCustomers() const
{
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto fetching = fetchData(client, m_timeout, "/GetCreditCustomers", {}, "Failed to load credit customers: ");
    const Json data = co_await std::move(fetching);
    if (!data.is_null() && !data.is_object())
        throw CreditError(QStringLiteral("The credit customer list is not a JSON object"));
    CreditCustomerModel model = CreditCustomerModel::fromJson(data.is_null() ? Json::object() : data);
    co_return model;
}

QCoro::Task<CreditCustomerModel> CreditRepository::getCreditCustomers() const
{
    std::exception_ptr unreachable;
    try {
        auto downloading = downloadCreditCustomers();
        CreditCustomerModel model = co_await std::move(downloading);
        m_local.saveCreditCustomers(toOffline(model));
        co_return model;
    } catch (const CreditError &error) {
        if (!isTransportFailure(error))
            throw;
        unreachable = std::current_exception();
    }
    const std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        std::rethrow_exception(unreachable);
    CreditCustomerModel copy = toApi(*stored);
    co_return copy;
}

QCoro::Task<CustomerLedgerModel> CreditRepository::getCustomerLedger(int customerId) const
{
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto fetching =
        fetchData(client, m_timeout, "/GetCustomerLedger",
                  {{QStringLiteral("customerId"), QString::number(customerId)}}, "Failed to load customer ledger: ");
    const Json data = co_await std::move(fetching);
    CustomerLedgerModel ledger = data.is_object() ? CustomerLedgerModel::fromJson(data) : CustomerLedgerModel::empty();
    co_return ledger;
}

QCoro::Task<QList<ReceivePaymentModel>> CreditRepository::getReceivePaymentCustomers() const
{
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto fetching =
        fetchData(client, m_timeout, "/GetReceivePaymentCustomers", {}, "Failed to load receive payment customers: ");
    const Json data = co_await std::move(fetching);
    QList<ReceivePaymentModel> rows = read::records<ReceivePaymentModel>(data, &ReceivePaymentModel::fromJson);
    co_return rows;
}

QCoro::Task<Json> CreditRepository::getCreditSetting() const
{
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto fetching = fetchData(client, m_timeout, "/GetCreditSettings", {}, "Failed to load credit setting: ");
    const Json data = co_await std::move(fetching);
    Json settings = data.is_object() ? data : Json::object();
    co_return settings;
}

QCoro::Task<> CreditRepository::setCreditSetting(bool isEnabled, bool isHideBalance, bool isOnSale) const
{
    Json body = Json::object();
    body["shopId"] = shopNumber();
    body["isEnabled"] = isEnabled;
    body["isHideBalance"] = isHideBalance;
    body["isOnSale"] = isOnSale;
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto posting = postBody(client, m_timeout, kSettingsPath, std::move(body), "Failed to set credit setting: ");
    co_await std::move(posting);
}

QCoro::Task<> CreditRepository::payOutstandingAmount(int cashierId, int customerId, QString paymentMethod,
                                                     QString remarks, QString shopId, double amount) const
{
    Json body = Json::object();
    body["shopId"] = jsonutil::str(shopId);
    body["tablorixCustomerId"] = customerId;
    body["amount"] = amount;
    body["paymentMethod"] = jsonutil::str(paymentMethod);
    body["remarks"] = jsonutil::str(remarks);
    body["cashierId"] = cashierId;
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto posting = postBody(client, m_timeout, kPayPath, std::move(body), "Failed to record payment: ");
    co_await std::move(posting);
}

QCoro::Task<> CreditRepository::updateCustomerCreditHistory(SaveCustomerRequest request) const
{
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    auto posting = postBody(client, m_timeout, kHistoryPath, request.toJson(shopNumber(), cashierNumber()),
                            "Failed to save customer: ");
    co_await std::move(posting);
}

std::optional<CreditCustomer> CreditRepository::getCreditCustomerById(int id) const
{
    const std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        return std::nullopt;
    const std::optional<shop::OfflineCreditCustomer> found = stored->customer(id);
    return found ? std::optional<CreditCustomer>(toApi(*found)) : std::nullopt;
}

bool CreditRepository::chargeStoredCredit(int id, double amount) const
{
    std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        return false;
    for (shop::OfflineCreditCustomer &customer : stored->customers) {
        if (customer.customerId != id)
            continue;
        customer.availableCredit -= amount;
        customer.creditUsed += amount;
        stored->totalPending += amount;
        try {
            m_local.saveCreditCustomers(*stored);
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }
    return false;
}

QCoro::Task<> CreditRepository::resendCustomerAfterSale(int id) const
{
    // Not stored: the server may not have counted this sale yet, and the
    // stored copy already has.
    auto downloading = downloadCreditCustomers();
    const CreditCustomerModel current = co_await std::move(downloading);
    for (const CreditCustomer &customer : current.customers) {
        if (customer.tablorixCustomerId != id)
            continue;
        auto sending = updateCustomerCreditHistory(toSaveRequest(customer));
        co_await std::move(sending);
        co_return;
    }
}

}   // namespace credit
