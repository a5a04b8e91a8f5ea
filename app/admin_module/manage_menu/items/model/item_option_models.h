#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The records of an item's assigned customisations and of its stock that
// the item records, the save body and the item form share.
namespace manageitem {

// One variant (size) of an item; the texts are empty when not given.
struct AssignedVariantModel {
    int sizeId = 0;
    QString sizeName;
    QString price;
    int soldOutFlag = 0;   // 1 = sold out
    QString barcode;
    QString originalPrice;
    QString deductQty;

    friend bool operator==(const AssignedVariantModel &, const AssignedVariantModel &) = default;
};

// One choice group assigned to an item.
struct AssignedChoiceModel {
    int choiceGroupId = 0;
    QString name;
    bool isMandatory = false;
    int maxSelections = 1;   // at least 1

    friend bool operator==(const AssignedChoiceModel &, const AssignedChoiceModel &) = default;
};

// One extra category assigned to an item, with the extra items offered.
struct AssignedExtraModel {
    int extraCategoryId = 0;
    QString name;
    QList<int> extraItemIds;
    bool isMandatory = false;
    bool isMultipleSelection = false;
    int minValue = 0;
    int maxValue = 0;

    friend bool operator==(const AssignedExtraModel &, const AssignedExtraModel &) = default;
};

enum class CustomizationType { choice, extra };

// The "Type" text that the customisation-order request sends. The server's
// texts are crossed: a choice group is sent as "Extra", an extra category
// as "Choice".
QString customizationTypeWire(CustomizationType type);

// One entry of an item's customisation order.
struct CustomizationSequenceModel {
    CustomizationType type = CustomizationType::choice;
    int id = 0;
    QString name;

    // "Type", "Id", "ItemId", "SequenceId", each as text.
    nlohmann::ordered_json toJson(qint64 itemId, int sequenceId) const;

    friend bool operator==(const CustomizationSequenceModel &, const CustomizationSequenceModel &) = default;
};

// Where stock is tracked: for the item as a whole or per variant.
enum class InventoryLevel { item, variant };

// One stock batch.
struct InventoryBatch {
    QString batchNumber;
    double quantity = 0;
    QDateTime purchaseDate;
    std::optional<double> purchaseCost;
    std::optional<QDateTime> expiryDate;

    friend bool operator==(const InventoryBatch &, const InventoryBatch &) = default;
};

// A unit of measure. Either list of units may lack the id.
struct ItemUnitModel {
    std::optional<int> unitId;
    QString unitName;
    QString unitCode;

    // The admin API's unit list: "unit_name" and "unit_symbol"; no id.
    static ItemUnitModel fromJson(const nlohmann::ordered_json &json);
    // The inventory API's unit list: "unit_id", "unit_name", "unit_code".
    static ItemUnitModel fromInventoryJson(const nlohmann::ordered_json &json);

    friend bool operator==(const ItemUnitModel &, const ItemUnitModel &) = default;
};

// The stock settings of the item or of one variant as plain values: what the
// stored detail gives, what seeds the stock fields and what a snapshot holds.
struct ItemInventorySettings {
    bool isTracking = false;
    InventoryLevel level = InventoryLevel::item;
    std::optional<ItemUnitModel> purchaseUnit;
    std::optional<ItemUnitModel> sellingUnit;
    std::optional<double> conversion;
    std::optional<double> purchasePrice;
    std::optional<double> openingStock;
    std::optional<double> lowStock;
    QString sku;
    bool isBatchTracking = false;
    bool isExpiryTracking = false;
    QList<InventoryBatch> batches;
    qint64 inventoryId = 0;
    // The server holds this stock already: the opening stock and batches
    // are no longer edited here.
    bool hasSavedStock = false;
    double storedStock = 0;

    friend bool operator==(const ItemInventorySettings &, const ItemInventorySettings &) = default;
};

}   // namespace manageitem
