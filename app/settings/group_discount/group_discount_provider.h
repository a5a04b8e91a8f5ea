#pragma once

#include "local_database_source/models/shop/group_discount_models.h"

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

    // Sends every exclusion and every pending clear, then stores the
    // exclusions: kSuccess, or kFailed when any request failed. Failed
    // clears stay pending for the next save; the box is then left as it was.
    QCoro::Task<QString> saveAllDiscounts();

signals:
    void changed();

private:
    // kSuccess or a failure text; `itemIds` none for a clear.
    QCoro::Task<QString> sendDiscountToServer(int categoryId, std::optional<QString> itemIds);
    void unmark(int categoryId);
    // A category that holds exclusions is not waiting to be cleared.
    void dropPendingClearsOfExcluded();

    ApiClient &m_client;
    localdb::LocalStore &m_store;
    QList<shop::ShopCategoryModel> m_categoryList;
    QList<int> m_removedCategoryIds;
    std::map<int, QStringList> m_discountMap;
    std::map<QString, int> m_categoryStatus;
    bool m_isLoading = false;
    bool m_isSaving = false;
};

}   // namespace settings
