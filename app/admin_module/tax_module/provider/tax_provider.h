#pragma once

#include "admin_module/tax_module/model/tax_models.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

namespace tax {

class TaxRepository;

// The shared state of the tax screens: the shop's registrations, its store
// taxes and store tax type, and the item sizes and deals of the tax being
// applied. Nothing is stored locally. Operations show their own toasts (one
// generic failure text for every failure, written to the debug log only) and
// never fail towards the caller. One instance for the process.
class TaxProvider : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kUnknownTaxType = "null";

    explicit TaxProvider(TaxRepository &repository, QObject *parent = nullptr);

    bool isRegistrationLoading() const { return m_isRegistrationLoading; }
    bool isRegistrationSaving() const { return m_isRegistrationSaving; }
    const QList<TaxRegistrationModel> &registrations() const { return m_registrations; }
    bool hasTaxRegistrationNo() const;

    bool isStoreTaxLoading() const { return m_isStoreTaxLoading; }
    const QList<FoodShopTaxModel> &storeTaxes() const { return m_storeTaxes; }
    // The store's tax type as the admin API reports it; "null" while unknown.
    const QString &taxType() const { return m_taxType; }
    bool isTaxTypeKnown() const { return m_taxType != QLatin1String(kUnknownTaxType); }
    // Whether a tax of `taxType` may be applied: only once the store's type
    // is known, and only when it is the same.
    bool canApplyTaxOfType(std::optional<int> taxType) const;

    const QList<ItemTaxModel> &itemRecords() const { return m_itemRecords; }
    const QList<ItemTaxModel> &filteredItemRecords() const { return m_filteredItemRecords; }
    const QList<DealTaxModel> &dealRecords() const { return m_dealRecords; }
    const QList<DealTaxModel> &filteredDealRecords() const { return m_filteredDealRecords; }
    bool isItemListLoading() const { return m_isItemListLoading; }
    const QString &searchText() const { return m_searchText; }
    bool isApplying() const { return m_isApplying; }
    bool isRemoving() const { return m_isRemoving; }
    bool isOnAllBusy() const { return m_isOnAllBusy; }
    int applyTabIndex() const { return m_applyTabIndex; }

    QCoro::Task<> getAllStoreTax();
    QCoro::Task<> getTaxType();
    // Both loads at once; completes when both have.
    QCoro::Task<> refreshStoreTaxes();
    // The server's reply message; "" on failure.
    QCoro::Task<QString> addNewTax(FoodShopTaxModel tax);
    QCoro::Task<QString> deleteTax(int taxId);
    // False also when the check fails: a tax is never deleted on a failed check.
    QCoro::Task<bool> isTaxDeletable(QString taxId);

    QCoro::Task<> getTaxRegistrationNo();
    QCoro::Task<bool> saveTaxRegistrationNo(QString label, QString number);

    void searchQuery(const QString &text);
    void setApplyTaxTab(int index);
    QCoro::Task<> getItemListForTax(int taxId, int taxType);

    // Single records; each ends with a reload of both lists.
    QCoro::Task<> setItemsTax(bool apply, QList<ItemTaxModel> records, int taxId, int taxType);
    QCoro::Task<> setDealTax(bool apply, DealTaxModel deal, int taxId, int taxType);
    // All items or all deals; the apply operations are refused unless
    // canApplyTaxOfType(taxType).
    QCoro::Task<> applyTaxOnAllItems(int taxId, int taxType);
    QCoro::Task<> removeTaxOnAllItems(int taxId, int taxType);
    QCoro::Task<> applyTaxOnAllDeals(int taxId, int taxType);
    QCoro::Task<> removeTaxOnAllDeals(int taxId, int taxType);

signals:
    void changed();

private:
    enum class OnAll { ApplyItems, RemoveItems, ApplyDeals, RemoveDeals };

    void applyFilter();
    // Shows why a tax of `taxType` may not go on everything; false when it may.
    bool refuseOtherType(int taxType);
    // Applying is refused here when refuseOtherType() says so.
    QCoro::Task<> onAll(OnAll which, int taxId, int taxType);
    // Loads the lists again after a change, then shows `successKey`; false
    // when the provider went away meanwhile.
    QCoro::Task<bool> reloadWithToast(int taxId, int taxType, const char *successKey);
    // The end of a change of single records: reloadWithToast() when `ok`,
    // then no longer applying or removing.
    QCoro::Task<> endRecordChange(bool ok, bool apply, int taxId, int taxType);

    TaxRepository &m_repository;
    bool m_isRegistrationLoading = false;
    bool m_isRegistrationSaving = false;
    QList<TaxRegistrationModel> m_registrations;
    bool m_isStoreTaxLoading = false;
    QList<FoodShopTaxModel> m_storeTaxes;
    QString m_taxType = QString::fromLatin1(kUnknownTaxType);
    QList<ItemTaxModel> m_itemRecords;
    QList<ItemTaxModel> m_filteredItemRecords;
    QList<DealTaxModel> m_dealRecords;
    QList<DealTaxModel> m_filteredDealRecords;
    bool m_isItemListLoading = false;
    QString m_searchText;
    bool m_isApplying = false;
    bool m_isRemoving = false;
    bool m_isOnAllBusy = false;
    int m_applyTabIndex = 0;
    // Only the latest load of a list fills it and clears its flag.
    RequestSequence m_storeTaxSequence;
    RequestSequence m_taxTypeSequence;
    RequestSequence m_registrationSequence;
    RequestSequence m_itemListSequence;
};

}   // namespace tax
