#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace manageitem {

// The server's "item_type" codes: sell only 1, purchase only 2, both 3.
enum class ItemType { sellOnly, purchaseOnly, purchaseAndSell };
int itemTypeCode(ItemType type);
// Any other code is sell only.
ItemType itemTypeFromApi(qint64 code);

enum class ItemSoldBy { each, weight };

// The full detail of one item, read from the detail reply's "data". Never
// fails: missing or ill-typed members give their defaults.
struct ItemDetailModel {
    qint64 itemId = 0;
    int categoryId = 0;
    QString categoryName;
    QString itemName;
    QString description;
    QString imageName;
    bool isVeg = true;
    QString unit;
    double price = 0;
    bool openPrice = false;
    QString barcode;
    QList<AssignedVariantModel> variants;
    QList<AssignedChoiceModel> choices;
    QList<AssignedExtraModel> extras;
    // The order in which the choice groups and extra categories are offered.
    QList<CustomizationSequenceModel> customizationOrder;

    static ItemDetailModel fromJson(const nlohmann::ordered_json &json);
    bool hasImage() const { return !imageName.isEmpty(); }

    friend bool operator==(const ItemDetailModel &, const ItemDetailModel &) = default;
};

struct ItemOrderLimits {
    bool soldOut = false;
    std::optional<qint64> maxOrderQty;
    std::optional<qint64> minOrderQty;

    friend bool operator==(const ItemOrderLimits &, const ItemOrderLimits &) = default;
};

// Stock settings stored on the server for the item or one variant.
struct StoredInventory {
    qint64 stockId = 0;
    std::optional<qint64> purchaseUnitId;
    QString purchaseUnitName;
    std::optional<qint64> sellingUnitId;
    QString sellingUnitName;
    double conversionQty = 0;
    double purchaseUnitPrice = 0;
    double openingStock = 0;
    double lowStockAlert = 0;
    QString sku;
    QList<InventoryBatch> batches;

    // `batches` is the raw batches value, which sits beside the stock map.
    static StoredInventory fromJson(const nlohmann::ordered_json &json, const nlohmann::ordered_json &batches);

    // The settings for a stock section; units are matched in `units`.
    ItemInventorySettings toSettings(const QList<ItemUnitModel> &units, bool locked, bool batchTracking,
                                     bool expiryTracking, bool trackInventory, InventoryLevel level) const;

    friend bool operator==(const StoredInventory &, const StoredInventory &) = default;
};

struct StoredVariant {
    qint64 stockId = 0;
    bool isConfigured = false;
    std::optional<StoredInventory> stock;

    static StoredVariant fromJson(const nlohmann::ordered_json &json);

    friend bool operator==(const StoredVariant &, const StoredVariant &) = default;
};

// The item detail together with its stock settings.
struct StoreItemDetailModel {
    ItemDetailModel detail;
    QString originalPrice;   // price text, empty when not stored
    bool soldByWeight = false;
    ItemType itemType = ItemType::sellOnly;
    ItemOrderLimits orderLimits;
    bool trackInventory = false;
    InventoryLevel inventoryLevel = InventoryLevel::item;
    bool batchTracking = false;
    bool expiryTracking = false;
    std::optional<StoredInventory> itemStock;
    // By size id, in the order the sizes first came; a repeated size id
    // replaces the earlier stock in its place.
    QList<std::pair<int, StoredVariant>> variantStock;

    static StoreItemDetailModel fromJson(const nlohmann::ordered_json &json);

    // The seed of the item-level stock section.
    ItemInventorySettings itemSettings(const QList<ItemUnitModel> &units) const;
    // The seeds of the variant-level stock sections, by size id, for the
    // configured variants that have stock.
    QList<std::pair<int, ItemInventorySettings>> variantSettings(const QList<ItemUnitModel> &units) const;

    friend bool operator==(const StoreItemDetailModel &, const StoreItemDetailModel &) = default;
};

}   // namespace manageitem
