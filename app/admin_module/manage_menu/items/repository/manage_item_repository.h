#pragma once

#include "admin_module/manage_menu/items/model/item_detail_model.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

namespace manageitem {

// The answer to a change: the text for the user and whether it took.
struct ItemWriteResult {
    QString message;
    bool success = false;
};

struct ItemSaveResult {
    qint64 itemId = 0;
    QString message;
    bool success = false;
};

// Every server call of the menu items. Keeps nothing but its two bases, the
// menu base and the inventory base, both paths of the main API; the admin
// API's paths are fixed. Sets no time-out of its own beyond the client's:
// callers bound the wait.
//
// Which failures are thrown (as OperationFailure) and which are answered:
//  - getItems throws every failure, a status other than 200 included;
//  - getInventoryUnits and getItemDetail throw a lost connection, a time-out
//    and a body that is not JSON, and answer empty / none otherwise;
//  - saveItem and editItem throw a lost connection, a time-out, an image
//    over the size limit and an image that cannot be read; a bad status or
//    reply is an unsuccessful result;
//  - getUnits, deleteItem, the switches and the assigning calls never throw.
class ManageItemRepository {
public:
    // Images larger than this are refused before anything is sent.
    static constexpr qint64 kMaxImageBytes = 3 * 1024 * 1024;

    explicit ManageItemRepository(ApiClient &client, QString menuBase = QStringLiteral("/api/MenuMaster"),
                                  QString inventoryBase = QStringLiteral("/api/ItemInventory"));
    virtual ~ManageItemRepository() = default;

    // The shop's items in the server's order.
    virtual QCoro::Task<QList<ManageItemModel>> getItems(QString shopId);
    virtual QCoro::Task<QList<ItemUnitModel>> getUnits();
    virtual QCoro::Task<QList<ItemUnitModel>> getInventoryUnits();
    virtual QCoro::Task<std::optional<StoreItemDetailModel>> getItemDetail(qint64 itemId, QString shopId);
    virtual QCoro::Task<ItemSaveResult> saveItem(SaveItemInventoryRequest request, QString shopId);
    virtual QCoro::Task<ItemWriteResult> editItem(SaveItemInventoryRequest request, ItemImageChange image,
                                                  QString shopId);
    virtual QCoro::Task<ItemWriteResult> deleteItem(qint64 itemId, QString shopId);
    // The switches: true when the server answered 200 and its JSON reply,
    // if any, does not say "success" false.
    virtual QCoro::Task<bool> updateItemStatus(qint64 itemId, int status);
    virtual QCoro::Task<bool> updateSoldOutStatus(int flag, qint64 itemId, QString shopId);
    virtual QCoro::Task<bool> updateVariantSoldOut(int flag, qint64 itemId, int sizeId);
    virtual QCoro::Task<ItemWriteResult> assignVariantToItem(QString barcode, qint64 itemId, QString price, int sizeId);
    virtual QCoro::Task<ItemWriteResult> assignChoiceToItem(int choiceGroupId, bool mandatory, qint64 itemId,
                                                            int maxSelections);
    // `extraItemIds`: the chosen extras' ids, comma-separated.
    virtual QCoro::Task<ItemWriteResult> assignExtraToItem(int extraCategoryId, QString extraItemIds, bool mandatory,
                                                           bool multipleSelection, qint64 itemId, int maximum,
                                                           int minimum);
    // The groups in the wanted order.
    virtual QCoro::Task<ItemWriteResult> updateCustomizationSequence(qint64 itemId,
                                                                     QList<CustomizationSequenceModel> order);

    // A new image name: "item", the shop and item ids (digits only, "new"
    // for an item not stored yet), the time in milliseconds and a random
    // part, then ".jpg". Two saves in the same moment get different names.
    static QString newImageName(qint64 shopId, qint64 itemId);

private:
    ApiClient &m_client;
    QString m_menuBase;
    QString m_inventoryBase;
};

}   // namespace manageitem
