#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <utility>

class ApiClient;

namespace tax {

// The tax master of the main API ("/api/TaxMaster/...") and the store's tax
// type and in-use check on the admin API. Keeps no state; the shop id is read
// from the preferences at every call.
//
// Every failure is thrown as OperationFailure: a lost connection, the
// time-out, a status other than 200, a body that is not JSON, a reply of the
// wrong shape, and a reply that refuses ("success" false, or a response code
// other than 1 where the reply carries one).
class TaxRepository {
public:
    explicit TaxRepository(ApiClient &client) : m_client(client) {}
    virtual ~TaxRepository() = default;

    virtual QCoro::Task<QList<FoodShopTaxModel>> getAllStoreTax();
    // The reply's "message"; "" when the status is not 200 or it has none.
    virtual QCoro::Task<QString> saveStoreTax(FoodShopTaxModel tax);
    virtual QCoro::Task<QString> deleteStoreTax(int taxId);
    // False when the server says the tax is applied somewhere.
    virtual QCoro::Task<bool> isTaxDeletable(QString taxId);
    // The store's tax type as text; "null" when the server reports none.
    virtual QCoro::Task<QString> getTaxType();
    virtual QCoro::Task<QList<ItemTaxModel>> getItemListForTax(int taxId, int taxType);
    virtual QCoro::Task<QList<DealTaxModel>> getDealListForTax(int taxId, int taxType);
    virtual QCoro::Task<> addTaxWithTaxID(QString itemId, QString sizeId, QString taxId);
    virtual QCoro::Task<> deleteTaxDetailsWithSize(QString itemId, QString sizeId, QString taxId);
    virtual QCoro::Task<> addTaxWithDealID(QString dealId, QString taxId);
    virtual QCoro::Task<> deleteTaxDetailsWithDeal(QString dealId, QString taxId);
    virtual QCoro::Task<> applyTaxOnAllItems(int taxId);
    virtual QCoro::Task<> removeTaxOnAllItems(int taxId);
    virtual QCoro::Task<> applyTaxOnAllDeals(int taxId);
    virtual QCoro::Task<> removeTaxOnAllDeals(int taxId);
    virtual QCoro::Task<QList<TaxRegistrationModel>> getTaxRegistrations();
    virtual QCoro::Task<> saveTaxRegistration(QString label, QString number);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{30000};
};

}   // namespace tax
