#pragma once

#include "local_database_source/models/shop/group_discount_models.h"
#include "settings/group_discount/group_discount_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace settings {

// What the last save got onto the server.
struct GroupDiscountSaveReport {
    // The categories whose exclusions or clears the server accepted, in the
    // order they were sent.
    QList<int> saved;
    // After a failed save: whether the exclusions were read back from the
    // server, so that the list shows what it holds.
    bool reloaded = false;
};

// The categories and items the owner leaves out of group discounts. The
// exclusions live on the server, one record per category, and in the box
// "GroupDiscountData", which the checkout reads offline; the menu catalogue
// they are picked from is kept in the box "ShopCategoryData".
//
// The box is rewritten only from a state the server confirmed: a full load
// that reached the server, or a save whose every request succeeded, so that
// a failure never leaves the checkout discounting what the owner excluded.
class GroupDiscountProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString kSuccess = QStringLiteral("success");
    static inline const QString kFailed = QStringLiteral("failed");

    GroupDiscountProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);

    const QList<shop::ShopCategoryModel> &categoryList() const { return m_categoryList; }
    const QList<int> &removedCategoryIds() const { return m_removedCategoryIds; }
    // Category id to the excluded item ids as text, in id order.
    const std::map<int, QStringList> &discountMap() const { return m_discountMap; }
    // Category id as text: 1 when the server holds a record, 0 when it holds
    // none; a category without an entry counts as 1.
    const std::map<QString, int> &categoryStatus() const { return m_categoryStatus; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }

    // The catalogue (downloaded again after a menu change), the stored
    // exclusions and the server's records merged over them. After a menu
    // change the server's records replace the stored exclusions, but only
    // once both downloads succeeded; until then the box keeps its records.
    // Never throws.
    QCoro::Task<> getNoDiscountGroup();
    // Downloads the catalogue into "ShopCategoryData"; whether it was stored.
    QCoro::Task<bool> getItemByCategory();
    // Rewrites "ShopCategoryData" from a list of category maps or its JSON
    // text; whether it was stored.
    bool saveCategoryListToHive(const jsonutil::Json &data);
    QList<shop::ShopCategoryModel> loadCategoryListFromHive() const;
    // Refills the exclusions from "GroupDiscountData".
    void loadFromHive();
    // Rewrites "GroupDiscountData" from the exclusions; whether it was stored.
    bool saveToHive();
    // The server's records; {"Status": false, "success": false, "data": []}
    // when they could not be fetched.
    QCoro::Task<jsonutil::Json> getDiscountByShopId();
    // Merges the server's records into the exclusions (over none when
    // `overNone`) and stores them; whether the server's reply was read.
    QCoro::Task<bool> checkIsDiscountApplied(bool overNone = false);

    // Edits of the screen's list; nothing is sent or stored before a save.
    void setDiscount(int categoryId, bool marked);
    void setDiscountByItem(int categoryId, const QStringList &itemIds);

    // Sends every exclusion, one request per category, stopping at the first
    // that fails, then every pending clear, and stores the exclusions:
    // kSuccess, or kFailed when any request failed. The categories sent
    // before a failure stay on the server (and a request whose answer was
    // lost may have reached it too), so a failed save reads the exclusions
    // back over none: the list and the box then hold what the server holds,
    // and pending clears of categories it still lists are dropped. When the
    // server cannot be read, the edits, the pending clears and the box stay
    // as they were. lastSave() tells what was saved.
    QCoro::Task<QString> saveAllDiscounts();
    const GroupDiscountSaveReport &lastSave() const { return m_lastSave; }
    // The catalogue's names of these categories, in this order; the id
    // stands for a category the catalogue does not list.
    QStringList categoryNames(const QList<int> &ids) const;

signals:
    void changed();

private:
    // kSuccess or a failure text; `itemIds` none for a clear.
    QCoro::Task<QString> sendDiscountToServer(int categoryId, std::optional<QString> itemIds);
    void unmark(int categoryId);
    // A category that holds exclusions is not waiting to be cleared.
    void dropPendingClearsOfExcluded();

    GroupDiscountRepository m_repository;
    localdb::LocalStore &m_store;
    QList<shop::ShopCategoryModel> m_categoryList;
    QList<int> m_removedCategoryIds;
    std::map<int, QStringList> m_discountMap;
    std::map<QString, int> m_categoryStatus;
    bool m_isLoading = false;
    bool m_isSaving = false;
    GroupDiscountSaveReport m_lastSave;
};

}   // namespace settings
