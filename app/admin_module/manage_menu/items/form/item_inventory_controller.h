#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace manageitem {

class FormText;

// The standard units whose conversion is known, looked up by code in lower
// case; a pair with any other unit has its conversion typed.
struct InventoryUnitConversion {
    // Selling units in one purchase unit: 1 for equal units, else known only
    // for two units of one dimension.
    static std::optional<double> fixedFactor(const std::optional<ItemUnitModel> &purchase,
                                             const std::optional<ItemUnitModel> &selling);
    // Both units are known and measure different things (kg with ml).
    static bool isCrossDimension(const std::optional<ItemUnitModel> &purchase,
                                 const std::optional<ItemUnitModel> &selling);
};

// The stock settings of the item, or of one variant, while the item form is
// open: tracking and level, the two units and their conversion, the typed
// numbers, batch and expiry tracking with the batches, and what the server
// holds already. The form checks it before a save and sends its request.
class ItemInventoryController : public QObject {
    Q_OBJECT

public:
    explicit ItemInventoryController(QObject *parent = nullptr);
    ~ItemInventoryController() override;

    bool isTracking() const { return m_isTracking; }
    InventoryLevel level() const { return m_level; }
    const std::optional<ItemUnitModel> &purchaseUnit() const { return m_purchaseUnit; }
    const std::optional<ItemUnitModel> &sellingUnit() const { return m_sellingUnit; }
    // The item is bought (purchase unit, price and conversion apply) and
    // sold (selling unit applies).
    bool purchaseApplies() const { return m_purchaseApplies; }
    bool sellingApplies() const { return m_sellingApplies; }
    FormText &conversionText() const { return *m_conversion; }
    FormText &purchasePriceText() const { return *m_purchasePrice; }
    FormText &openingStockText() const { return *m_openingStock; }
    FormText &lowStockText() const { return *m_lowStock; }
    FormText &skuText() const { return *m_sku; }
    qint64 inventoryId() const { return m_inventoryId; }
    bool hasSavedStock() const { return m_hasSavedStock; }
    double storedStock() const { return m_storedStock; }
    bool isBatchTracking() const { return m_isBatchTracking; }
    bool isExpiryTracking() const { return m_isExpiryTracking; }
    const QList<InventoryBatch> &batches() const { return m_batches; }

    // The purchase unit when the item is bought, else the selling unit:
    // opening stock and batches are counted in it.
    const std::optional<ItemUnitModel> &stockUnit() const;
    // The selling unit when the item is sold, else the purchase unit: the
    // low-stock alert is counted in it.
    const std::optional<ItemUnitModel> &alertUnit() const;
    // The unit's code, its name when it has no code, the fallback text
    // without a unit.
    static QString shortLabel(const std::optional<ItemUnitModel> &unit);

    void seed(const ItemInventorySettings &settings);
    ItemInventorySettings snapshot() const;

    // Each notifies only on a change; a changed unit or scope fills in the
    // conversion of two standard units.
    void setUnitScope(bool purchase, bool selling);
    void setTracking(bool value);
    void setLevel(InventoryLevel level);
    void setPurchaseUnit(const std::optional<ItemUnitModel> &unit);
    void setSellingUnit(const std::optional<ItemUnitModel> &unit);
    // Off also turns expiry tracking off.
    void setBatchTracking(bool value);
    // On also turns batch tracking on.
    void setExpiryTracking(bool value);
    // Always notifies.
    void setBatches(const QList<InventoryBatch> &batches);
    // Starts a variant's stock from another's units and conversion as typed.
    void copyStockFrom(const ItemInventoryController &other);

    // The typed numbers; none where blank or not a number. A field left as
    // seeded gives the stored value itself, not its shown rounding.
    std::optional<double> conversion() const;
    std::optional<double> purchasePrice() const;
    std::optional<double> openingStock() const;
    std::optional<double> lowStock() const;

    std::optional<double> fixedConversion() const;
    bool isConversionLocked() const { return fixedConversion().has_value(); }
    bool hasValidConversion() const;
    bool canManageBatches() const;
    // A purchase unit chosen, or a purchase price, opening stock or alert
    // typed.
    bool hasStockData() const;
    double batchedQuantity() const;
    bool batchesMatchStock() const;

    // The first failing rule of the stock fields, translated; none when all
    // pass.
    std::optional<QString> stockError() const;
    // Batches that do not add up to the opening stock fail, as does a batch
    // of 0 or less; with `expiryTracked` also one without an expiry date or
    // expiring on or before its purchase date.
    std::optional<QString> batchError(bool expiryTracked) const;
    InventoryStockRequest stockRequest() const;

    // At most 3 decimals, without trailing zeros or point (2.5, 3, 0.125).
    static QString formatQuantity(double value);
    // A blank or non-numeric text gives none.
    static std::optional<double> parseNumber(const QString &text);

signals:
    void changed();
    // The controller changed, or one of the conversion, price, opening
    // stock and low-stock texts was typed in: helper lines follow it.
    void stockFieldsChanged();

private:
    // A number field as seeded: its text and the value behind it.
    struct SeededNumber {
        QString text;
        std::optional<double> value;
    };

    std::optional<double> numberOf(const FormText &field, const SeededNumber &seeded) const;
    void applyFixedConversion();
    void notify();

    bool m_isTracking = false;
    InventoryLevel m_level = InventoryLevel::item;
    std::optional<ItemUnitModel> m_purchaseUnit;
    std::optional<ItemUnitModel> m_sellingUnit;
    bool m_purchaseApplies = true;
    bool m_sellingApplies = true;
    FormText *m_conversion;
    FormText *m_purchasePrice;
    FormText *m_openingStock;
    FormText *m_lowStock;
    FormText *m_sku;
    SeededNumber m_seededConversion;
    SeededNumber m_seededPurchasePrice;
    SeededNumber m_seededOpeningStock;
    SeededNumber m_seededLowStock;
    qint64 m_inventoryId = 0;
    bool m_hasSavedStock = false;
    double m_storedStock = 0;
    bool m_isBatchTracking = false;
    bool m_isExpiryTracking = false;
    QList<InventoryBatch> m_batches;
};

}   // namespace manageitem
