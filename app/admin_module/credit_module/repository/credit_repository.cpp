/*
 * Reads and writes the shop's customer credit through the credit API and keeps a stored copy of
 * the customer list. fetchData() and postBody() carry the requests, and raise() turns their
 * failures into CreditError. A sale charged by chargeStoredCredit() waits in the stored copy as a
 * pending charge. getCreditCustomers() later merges such charges into a fresh download, drops
 * those the customer's statement already shows, and saves the result. It falls back on the stored
 * copy only when the server cannot be reached.
 */
#include "admin_module/credit_module/repository/credit_repository.h"

#include "admin_module/credit_module/model/credit_customer_mappers.h"
#include "admin_module/credit_module/model/credit_json.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <QDebug>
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
    // Spaces around the number are ignored, so " 42 " gives 42, while "4.2" and a number too large
    // for an int give 0.
    bool ok = false;
    const int value = stored.value_or(QString()).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// The number form goes into the bodies for the settings and the customer history. The GET requests
// send the stored text instead.
int shopNumber()
{
    return wholeNumberOf(AppPref::getShopId());
}

int cashierNumber()
{
    return wholeNumberOf(AppPref::getUserId());
}

// Only these two kinds let getCreditCustomers() fall back on the stored copy. Any other failure
// reaches the caller, so a refusal is not hidden behind old figures.
bool isTransportFailure(const CreditError &error)
{
    return error.apiError()
           && (error.apiError()->kind == ApiErrorKind::NoConnection || error.apiError()->kind == ApiErrorKind::Timeout);
}

// A failed exchange as the call's error: a lost connection and a time-out
// keep the client's error, a refused status becomes `failure` and the code.
[[noreturn]] void raise(const ApiError &error, const char *failure)
{
    // The code is added to the caller's text: status 500 while paying gives "Failed to record
    // payment: 500". Since this function does not return, callers may read the result right after
    // their check.
    if (error.kind == ApiErrorKind::ServerError)
        throw CreditError(QString::fromLatin1(failure) + QString::number(error.status));
    throw CreditError(error);
}

// One GET of the credit API: the reply's "data" (null when absent). The shop
// id goes in as a query value, so no stored text can add a parameter.
QCoro::Task<Json> fetchData(ApiClient &client, std::chrono::milliseconds timeout, const char *path,
                            QList<std::pair<QString, QString>> extra, const char *failure)
{
    // The client, the path and the failure text are held by reference or pointer across the wait,
    // so they must outlive it. The extra parameters are taken by value for the same reason.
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
    // A reply of another shape is an error, not an empty result, so a caller cannot mistake it for
    // a shop without data.
    if (!body.is_object())
        throw CreditError(QStringLiteral("The credit reply is not a JSON object"));
    Json data = read::at(body, "data");
    co_return data;
}

// Sends a JSON body and reads nothing from the reply: returning without an exception is the only
// sign of success.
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

// An amount that is not a number counts as 0, so charges of 10 and 5.5 beside a damaged entry give
// 15.5.
double pendingTotal(const localdb::Map &pending)
{
    double total = 0;
    for (const auto &[order, amount] : pending)
        total += amount.toReal().value_or(0);
    return total;
}

}   // namespace

// The client may be null. Each request then takes the registered client at the time of the call,
// so it must be registered by then.
CreditRepository::CreditRepository(ApiClient *client, CreditCustomerLocalDataSource local)
    : m_client(client), m_local(local)
{
}

CreditRepository::CreditRepository(ApiClient *client, localdb::LocalStore &store)
    : CreditRepository(client, CreditCustomerLocalDataSource(store))
{
}

// Missing data counts as an empty list. Data of another type throws, which keeps
// getCreditCustomers() from saving a malformed reply over the stored list.
QCoro::Task<CreditCustomerModel> CreditRepository::downloadCreditCustomers() const
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto fetching = fetchData(client, m_timeout, "/GetCreditCustomers", {}, "Failed to load credit customers: ");
    const Json data = co_await std::move(fetching);
    if (!data.is_null() && !data.is_object())
        throw CreditError(QStringLiteral("The credit customer list is not a JSON object"));
    CreditCustomerModel model = CreditCustomerModel::fromJson(data.is_null() ? Json::object() : data);
    co_return model;
}

// Asks for the statement of each listed customer with pending charges and collects the orders it
// already counts. A customer without an entry in the result is one for whom nothing was proved.
// The requests run one after another, so the time grows with the number of such customers.
QCoro::Task<QHash<int, CreditRepository::CountedSales>>
CreditRepository::countPendingSales(CreditCustomerModel listed) const
{
    QHash<int, CountedSales> counted;
    const std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        co_return counted;
    QSet<int> listedIds;
    for (const CreditCustomer &customer : listed.customers)
        listedIds.insert(customer.tablorixCustomerId);
    for (const shop::OfflineCreditCustomer &customer : stored->customers) {
        const int id = customer.customerId;
        // Skips customers with nothing pending, those missing from the new list and an id that was
        // already read, which saves needless requests.
        if (customer.pendingCharges.empty() || !listedIds.contains(id) || counted.contains(id))
            continue;
        // The try covers one customer at a time, so one failed statement does not lose the others
        // or the download.
        try {
            auto loading = getCustomerLedger(id);
            const CustomerLedgerModel ledger = co_await std::move(loading);
            // A statement the server does not have is no proof of anything.
            if (ledger == CustomerLedgerModel::empty())
                continue;
            CountedSales sales;
            for (const LedgerItemModel &line : ledger.ledger) {
                // Only lines that used credit can settle a sale. The order number is trimmed and
                // put in lower case, and getCreditCustomers() does the same to its side before
                // comparing.
                if (line.isCreditUsed())
                    sales.orders.insert(line.orderNumber.trimmed().toLower());
            }
            // The statement's own figures: they and its lines are one answer.
            sales.creditUsed = ledger.creditUsed;
            sales.availableCredit = ledger.availableCredit;
            counted.insert(id, sales);
        } catch (const std::exception &error) {
            // Still pending: a later download asks again.
            qDebug().noquote() << "countPendingSales:" << id << error.what();
        }
    }
    co_return counted;
}

QCoro::Task<CreditCustomerModel> CreditRepository::getCreditCustomers() const
{
    // Keeps the original connection error, to be thrown again if there is no stored copy to show
    // instead.
    std::exception_ptr unreachable;
    try {
        auto downloading = downloadCreditCustomers();
        const CreditCustomerModel model = co_await std::move(downloading);
        auto counting = countPendingSales(model);
        const QHash<int, CountedSales> counted = co_await std::move(counting);
        // Read after the waits: a sale charged meanwhile stays pending.
        const std::optional<shop::OfflineCreditCustomerModel> before = m_local.getCreditCustomers();
        shop::OfflineCreditCustomerModel fresh = toOffline(model);
        for (shop::OfflineCreditCustomer &customer : fresh.customers) {
            const std::optional<shop::OfflineCreditCustomer> old =
                before ? before->customer(customer.customerId) : std::nullopt;
            if (!old || old->pendingCharges.empty())
                continue;
            const auto statement = counted.constFind(customer.customerId);
            const bool read = statement != counted.cend();
            localdb::Map pending;
            // Say the list shows 100 used and 400 available, charges A of 30 and B of 20 are
            // pending, and the statement holds A with 130 used and 370 available. A is dropped and
            // B kept, which gives 150 used and 350 available.
            for (const auto &[order, amount] : old->pendingCharges) {
                // A key that is not text cannot be matched to an order, so its charge stays
                // pending.
                const QString *orderId = order.text();
                if (read && orderId && statement->orders.contains(orderId->trimmed().toLower()))
                    continue;
                pending.emplace_back(order, amount);
            }
            // Kept before the figures are replaced, since the shop's total is corrected by the
            // difference. In the example above the total grows by 150 - 100 = 50.
            const double listedUsed = customer.creditUsed;
            if (read) {
                customer.creditUsed = statement->creditUsed;
                customer.availableCredit = statement->availableCredit;
            }
            const double charged = pendingTotal(pending);
            customer.creditUsed += charged;
            customer.availableCredit -= charged;
            customer.pendingCharges = std::move(pending);
            fresh.totalPending += customer.creditUsed - listedUsed;
        }
        // The merged list is saved before it is returned, so the caller sees the same figures that
        // a later offline call will read.
        m_local.saveCreditCustomers(fresh);
        CreditCustomerModel shown = toApi(fresh);
        co_return shown;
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

// Data that is not an object gives the empty ledger, which countPendingSales() treats as no
// statement at all.
QCoro::Task<CustomerLedgerModel> CreditRepository::getCustomerLedger(int customerId) const
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto fetching =
        fetchData(client, m_timeout, "/GetCustomerLedger",
                  {{QStringLiteral("customerId"), QString::number(customerId)}}, "Failed to load customer ledger: ");
    const Json data = co_await std::move(fetching);
    CustomerLedgerModel ledger = data.is_object() ? CustomerLedgerModel::fromJson(data) : CustomerLedgerModel::empty();
    co_return ledger;
}

// These rows have no stored copy, so a lost connection throws here instead of giving older data.
QCoro::Task<QList<ReceivePaymentModel>> CreditRepository::getReceivePaymentCustomers() const
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto fetching =
        fetchData(client, m_timeout, "/GetReceivePaymentCustomers", {}, "Failed to load receive payment customers: ");
    const Json data = co_await std::move(fetching);
    QList<ReceivePaymentModel> rows = read::records<ReceivePaymentModel>(data, &ReceivePaymentModel::fromJson);
    co_return rows;
}

// Returns an empty object when the data is missing or of another type, so callers can look up keys
// without checking the type first.
QCoro::Task<Json> CreditRepository::getCreditSetting() const
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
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
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto posting = postBody(client, m_timeout, kSettingsPath, std::move(body), "Failed to set credit setting: ");
    co_await std::move(posting);
}

// Sends the payment once, with no retry. A time-out throws although the server may have recorded
// the payment, so callers must not treat it as a refusal and simply send again.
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
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto posting = postBody(client, m_timeout, kPayPath, std::move(body), "Failed to record payment: ");
    co_await std::move(posting);
}

QCoro::Task<> CreditRepository::updateCustomerCreditHistory(SaveCustomerRequest request) const
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto posting = postBody(client, m_timeout, kHistoryPath, request.toJson(shopNumber(), cashierNumber()),
                            "Failed to save customer: ");
    co_await std::move(posting);
}

// Looks only in the stored copy and sends nothing. No stored list and an unknown id both give
// nullopt.
std::optional<CreditCustomer> CreditRepository::getCreditCustomerById(int id) const
{
    const std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        return std::nullopt;
    const std::optional<shop::OfflineCreditCustomer> found = stored->customer(id);
    return found ? std::optional<CreditCustomer>(toApi(*found)) : std::nullopt;
}

// Gives true when the charge is in the stored copy afterwards, and false when there is no list,
// the customer is not in it or saving fails.
bool CreditRepository::chargeStoredCredit(int id, const QString &orderId, double amount) const
{
    std::optional<shop::OfflineCreditCustomerModel> stored = m_local.getCreditCustomers();
    if (!stored)
        return false;
    for (shop::OfflineCreditCustomer &customer : stored->customers) {
        if (customer.customerId != id)
            continue;
        // An order already pending is not charged again, so repeating the call for the same sale
        // is harmless.
        if (localdb::findInMap(customer.pendingCharges, orderId))
            return true;
        // The charge and the three figures must move together. Charging 25 to a customer with 200
        // available and 50 used leaves 175 and 75, and adds 25 to the shop's total.
        customer.pendingCharges.emplace_back(localdb::Value(orderId), localdb::Value(amount));
        customer.availableCredit -= amount;
        customer.creditUsed += amount;
        stored->totalPending += amount;
        try {
            // The changes were made on a local copy and reach the store only here. A failed save
            // is reported as false, not thrown.
            m_local.saveCreditCustomers(*stored);
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }
    return false;
}

// Builds the request from the stored customer, so a sale should be charged with
// chargeStoredCredit() before this is called. A customer who is not stored is skipped silently,
// while a failed request throws.
QCoro::Task<> CreditRepository::resendCustomerAfterSale(int id) const
{
    const std::optional<CreditCustomer> customer = getCreditCustomerById(id);
    if (!customer)
        co_return;
    auto sending = updateCustomerCreditHistory(toSaveRequest(*customer));
    co_await std::move(sending);
}

}   // namespace credit
