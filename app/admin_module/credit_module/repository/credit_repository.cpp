#include "admin_module/credit_module/repository/credit_repository.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <chrono>

namespace credit {

namespace {

int numberOf(const std::optional<QString> &stored)
{
    bool ok = false;
    const int value = stored.value_or(QString()).toInt(&ok);
    return ok ? value : 0;
}

nlohmann::ordered_json saveRequest(const CreditCustomer &c)
{
    const auto text = [](const QString &value) { return value.toStdString(); };
    return nlohmann::ordered_json{
        {"tablorixCustomerId", c.customerId},       {"country", text(c.country)},
        {"firstName", text(c.firstName)},           {"lastName", text(c.lastName)},
        {"phoneNumber", text(c.phoneNumber)},       {"email", text(c.email)},
        {"countryCode", text(c.countryCode)},       {"address", text(c.address)},
        {"whatsappNumber", text(c.whatsappNumber)}, {"whatsappCountryCode", text(c.whatsappCountryCode)},
        {"carNumber", text(c.carNumber)},           {"creditLimit", c.creditLimit},
        {"paymentTerms", c.paymentTerms},           {"status", text(c.status)},
        {"customerType", text(c.customerType)},     {"isTaxInvoice", c.isTaxInvoice},
        {"gstNumber", text(c.gstNumber)},           {"taxLabel", text(c.taxLabel)},
        {"shopId", numberOf(AppPref::getShopId())}, {"cashierId", numberOf(AppPref::getUserId())},
    };
}

}   // namespace

CreditRepository::CreditRepository(ApiClient *client, localdb::LocalStore &store) : m_client(client), m_store(store) {}

std::optional<CreditCustomer> CreditRepository::getCreditCustomerById(int id) const
{
    const auto box = m_store.box<shop::OfflineCreditCustomerModel>(QString::fromLatin1(shop::kCreditCustomerBox));
    if (!box.isOpen())
        return std::nullopt;
    const std::optional<shop::OfflineCreditCustomerModel> summary = shop::creditSummary(box);
    return summary ? summary->customer(id) : std::nullopt;
}

bool CreditRepository::chargeStoredCredit(int id, double amount) const
{
    const auto box = m_store.box<shop::OfflineCreditCustomerModel>(QString::fromLatin1(shop::kCreditCustomerBox));
    if (!box.isOpen())
        return false;
    std::optional<shop::OfflineCreditCustomerModel> summary = shop::creditSummary(box);
    if (!summary)
        return false;
    for (shop::OfflineCreditCustomer &customer : summary->customers) {
        if (customer.customerId != id)
            continue;
        customer.availableCredit -= amount;
        customer.creditUsed += amount;
        summary->totalPending += amount;
        return bool(shop::saveCreditSummary(box, *summary));
    }
    return false;
}

QCoro::Task<> CreditRepository::updateCustomerCreditHistory(CreditCustomer customer) const
{
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main, QString::fromLatin1(kBasePath) + QLatin1String(kHistoryPath), saveRequest(customer));
    request.timeout = std::chrono::seconds(15);
    request.successRule = SuccessRule::AnyBody;
    ApiClient &client = m_client ? *m_client : ApiClient::shared();
    const ApiResult result = co_await client.send(std::move(request));
    if (!result)
        throw CreditError("Failed to save customer: " + std::to_string(result.error().status));
}

}   // namespace credit
