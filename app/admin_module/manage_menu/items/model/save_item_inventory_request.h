#pragma once

#include "admin_module/manage_menu/items/model/item_detail_model.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace manageitem {

// The stock settings of the item or of one variant.
struct InventoryStockRequest {
    int stockId = 0;   // 0 for new stock settings
    std::optional<ItemUnitModel> purchaseUnit;
    std::optional<ItemUnitModel> sellingUnit;
    double conversionQty = 1;   // selling units per purchase unit
    double purchaseUnitPrice = 0;
    double openingStock = 0;
    double lowStockAlert = 0;
    QString sku;

    friend bool operator==(const InventoryStockRequest &, const InventoryStockRequest &) = default;
};

// A variant's own batch and expiry flags, in place of the item's.
struct VariantTrackingFlags {
    bool batchTracking = false;
    bool expiryTracking = false;

    friend bool operator==(const VariantTrackingFlags &, const VariantTrackingFlags &) = default;
};

struct ItemVariantRequest {
    int stockId = 0;
    int sizeId = 0;
    QString sizeName;
    double price = 0;
    std::optional<double> originalPrice;
    QString barcode;
    QString unit;
    // How much of the item's stock one sale of this variant uses.
    std::optional<double> deductQty;
    bool soldOut = false;
    std::optional<InventoryStockRequest> stock;
    std::optional<QList<InventoryBatch>> batches;
    std::optional<VariantTrackingFlags> ownFlags;

    friend bool operator==(const ItemVariantRequest &, const ItemVariantRequest &) = default;
};

// The body with which an item is created or changed, with its variants,
// its stock and, when given, its choice groups and extra categories.
struct SaveItemInventoryRequest {
    qint64 itemId = 0;   // 0 for a new item
    int categoryId = 0;
    QString itemName;
    QString description;
    bool isVeg = true;
    bool soldByWeight = false;
    QString unit;
    QString barcode;
    double price = 0;
    std::optional<double> originalPrice;
    bool openPrice = false;
    bool soldOut = false;
    std::optional<qint64> minOrderQty;
    std::optional<qint64> maxOrderQty;
    ItemType itemType = ItemType::sellOnly;
    bool trackInventory = false;
    InventoryLevel inventoryLevel = InventoryLevel::item;
    bool batchTracking = false;
    bool expiryTracking = false;
    std::optional<InventoryStockRequest> itemStock;
    std::optional<QList<InventoryBatch>> itemBatches;   // none when the stock is locked
    QList<ItemVariantRequest> variants;
    std::optional<QString> imagePath;   // a newly picked local file
    std::optional<QList<AssignedChoiceModel>> choices;
    std::optional<QList<AssignedExtraModel>> extras;

    bool hasImage() const { return imagePath && !imagePath->isEmpty(); }

    // The body: flags as 1/0, amounts as reals, dates as "yyyy-MM-dd".
    nlohmann::ordered_json toJson(qint64 shopId, const std::optional<QString> &imageName = std::nullopt,
                                  const std::optional<QString> &base64Image = std::nullopt) const;

    friend bool operator==(const SaveItemInventoryRequest &, const SaveItemInventoryRequest &) = default;
};

// What an edit does with the item's picture.
struct KeepItemImage {
    QString imageName;   // the name stored on the server
    friend bool operator==(const KeepItemImage &, const KeepItemImage &) = default;
};
struct ReplaceItemImage {
    QString path;   // the picked local file
    friend bool operator==(const ReplaceItemImage &, const ReplaceItemImage &) = default;
};
struct RemoveItemImage {
    friend bool operator==(const RemoveItemImage &, const RemoveItemImage &) = default;
};
using ItemImageChange = std::variant<KeepItemImage, ReplaceItemImage, RemoveItemImage>;

}   // namespace manageitem
