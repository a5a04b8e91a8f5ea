#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace manageitem {

// The stock settings of the item, or of one variant: what the stored detail
// seeded and what goes back with a save. The stock section that edits them
// brings its own field checks; until then the seeded values are sent as
// they came.
class ItemInventoryController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool trackInventory() const { return m_settings.trackInventory; }
    InventoryLevel level() const { return m_settings.level; }
    const std::optional<ItemUnitModel> &purchaseUnit() const { return m_settings.purchaseUnit; }
    const std::optional<ItemUnitModel> &sellingUnit() const { return m_settings.sellingUnit; }
    bool purchaseUnitInScope() const { return m_purchaseInScope; }
    bool sellingUnitInScope() const { return m_sellingInScope; }
    bool isLocked() const { return m_settings.locked; }
    bool batchTracking() const { return m_settings.batchTracking; }
    bool expiryTracking() const { return m_settings.expiryTracking; }
    const QList<InventoryBatch> &batches() const { return m_settings.batches; }
    const ItemInventorySettings &settings() const { return m_settings; }

    // Notify on a change.
    void setTrackInventory(bool on);
    void setLevel(InventoryLevel level);
    void setUnitScope(bool purchase, bool selling);
    void seed(const ItemInventorySettings &settings);

    // The first error of the stock fields, or none.
    std::optional<QString> stockError() const;
    // The batches' error (with `expiry`, a batch without an expiry date too), or none.
    std::optional<QString> batchError(bool expiry) const;
    InventoryStockRequest stockRequest() const;
    // A purchase unit chosen, or a purchase price, opening stock or alert given.
    bool hasStockData() const;

signals:
    void changed();

private:
    ItemInventorySettings m_settings;
    bool m_purchaseInScope = true;
    bool m_sellingInScope = true;
};

}   // namespace manageitem
