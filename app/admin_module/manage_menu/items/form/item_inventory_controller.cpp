#include "admin_module/manage_menu/items/form/item_inventory_controller.h"

namespace manageitem {

void ItemInventoryController::setTrackInventory(bool on)
{
    if (on == m_settings.trackInventory)
        return;
    m_settings.trackInventory = on;
    emit changed();
}

void ItemInventoryController::setLevel(InventoryLevel level)
{
    if (level == m_settings.level)
        return;
    m_settings.level = level;
    emit changed();
}

void ItemInventoryController::setUnitScope(bool purchase, bool selling)
{
    if (purchase == m_purchaseInScope && selling == m_sellingInScope)
        return;
    m_purchaseInScope = purchase;
    m_sellingInScope = selling;
    emit changed();
}

void ItemInventoryController::seed(const ItemInventorySettings &settings)
{
    m_settings = settings;
    emit changed();
}

std::optional<QString> ItemInventoryController::stockError() const
{
    return std::nullopt;
}

std::optional<QString> ItemInventoryController::batchError(bool) const
{
    return std::nullopt;
}

InventoryStockRequest ItemInventoryController::stockRequest() const
{
    InventoryStockRequest request;
    request.stockId = m_settings.stockId;
    if (m_purchaseInScope)
        request.purchaseUnit = m_settings.purchaseUnit;
    if (m_sellingInScope)
        request.sellingUnit = m_settings.sellingUnit;
    request.conversionQty = m_settings.conversionQty.value_or(1);
    request.purchaseUnitPrice = m_settings.purchaseUnitPrice;
    request.openingStock = m_settings.openingStock.value_or(0);
    request.lowStockAlert = m_settings.lowStockAlert;
    request.sku = m_settings.sku;
    return request;
}

bool ItemInventoryController::hasStockData() const
{
    return m_settings.purchaseUnit.has_value() || m_settings.purchaseUnitPrice != 0
           || m_settings.openingStock.value_or(0) != 0 || m_settings.lowStockAlert != 0;
}

}   // namespace manageitem
