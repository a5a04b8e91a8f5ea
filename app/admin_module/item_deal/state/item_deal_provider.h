#pragma once

#include "admin_module/item_deal/model/item_deal_models.h"
#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}

namespace itemdeal {

class ItemDealRepository;

// The item-deal module's state: the shop's deal list with the marks of the
// requests running per deal, and the one deal being created or edited. Every
// server operation goes through the repository; after each successful
// change the list is reloaded, then the menu-change notice goes out. Nothing
// is thrown to the screens: failures end in the toasts.
class ItemDealProvider : public QObject {
    Q_OBJECT

public:
    // menuSync may be null (no notice is sent then).
    ItemDealProvider(menusync::MenuSyncProvider *menuSync, ItemDealRepository &repository, QObject *parent = nullptr);

    const QList<ItemDealModel> &deals() const { return m_deals; }
    bool isListLoading() const { return m_listLoading; }
    bool isUpdatingStatus(const QString &dealId) const { return m_statusIds.contains(dealId); }
    bool isFetchingDeal(const QString &dealId) const { return m_fetchIds.contains(dealId); }
    bool isDeletingDeal(const QString &dealId) const { return m_deleteIds.contains(dealId); }

    const std::optional<DealDetailsModel> &currentDetail() const { return m_detail; }
    bool isEditMode() const { return m_detail.has_value(); }
    const QString &dealName() const { return m_name; }
    const QString &description() const { return m_description; }
    const QString &priceText() const { return m_price; }
    const QString &mrpText() const { return m_mrp; }
    bool isActive() const { return m_active; }
    const QStringList &orderTypes() const { return m_orderTypes; }
    const QList<ItemGroupModel> &itemGroups() const { return m_groups; }
    const QList<tax::FoodShopTaxModel> &selectedTaxes() const { return m_taxes; }
    bool isSaving() const { return m_saving; }

    void setDealName(const QString &name);
    void setDescription(const QString &description);
    void setPriceText(const QString &price);
    void setMrpText(const QString &mrp);
    void setActive(bool active);
    void toggleOrderType(const QString &label);
    void addItemGroup();
    void removeItemGroup(int index);
    void setGroupItems(int index, const QList<selectitem::SelectedItem> &items);
    void removeGroupItem(int index, const selectitem::SelectedItem &item);
    void reset();
    void populateFromDealDetails(const DealDetailsModel &detail, const QList<selectitem::MenuCategory> &menuCategories,
                                 const QList<tax::FoodShopTaxModel> &storeTaxes);

    QCoro::Task<> getAllDeals();
    QCoro::Task<> getDealByDealId(QString dealId);
    // imagePath: a local file, the deal's present picture link, or none.
    QCoro::Task<bool> addDeal(std::optional<QString> imagePath);
    QCoro::Task<bool> updateDeal(std::optional<QString> imagePath);
    QCoro::Task<> updateDealStatus(QString dealId, QString status);
    QCoro::Task<bool> deleteDeal(QString dealId);

    // The bodies the save would send now (for the wire and its tests).
    Json addDealBody() const;
    Json updateDealBody(const QString &imageName) const;

    // The id of a group added now; tests fix it.
    void setGroupIdSource(std::function<QString()> source) { m_groupId = std::move(source); }

signals:
    void changed();

private:
    // Runs `work` under the common failure path; true when it succeeded.
    QCoro::Task<bool> run(const char *name, std::function<QCoro::Task<>()> work);
    QCoro::Task<> afterChange();
    static ItemGroupModel startGroup();

    menusync::MenuSyncProvider *m_menuSync;
    ItemDealRepository &m_repository;
    std::function<QString()> m_groupId;

    QList<ItemDealModel> m_deals;
    bool m_listLoading = false;
    QSet<QString> m_statusIds;
    QSet<QString> m_fetchIds;
    QSet<QString> m_deleteIds;

    std::optional<DealDetailsModel> m_detail;
    QString m_name;
    QString m_description;
    QString m_price;
    QString m_mrp;
    bool m_active = true;
    QStringList m_orderTypes;
    QList<ItemGroupModel> m_groups;
    QList<tax::FoodShopTaxModel> m_taxes;
    bool m_saving = false;
};

}   // namespace itemdeal
