/*
 * Turns an item with its variants, stock, batches, choices and extras into the JSON body that is
 * posted when it is created or edited. toJson() first settles which tracking flags hold for the
 * item, then writes the item's fields, its variants with their own or the item's flags, and last
 * the choices and extras. Stock goes to one level only, the item or its variants, and the other
 * level gets null. Both levels use the same stock and batch helpers, so their objects share one
 * shape.
 */
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"

#include "core/utils/json_utils.h"

#include <QStringList>

namespace manageitem {

namespace {

using Json = jsonutil::Json;

int bit(bool value)
{
    return value ? 1 : 0;
}

// A missing amount goes as null and not as 0, so that "no original price" stays distinct from a
// price of 0.
Json optionalReal(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The time of day is dropped without any time zone conversion. An invalid date gives an empty
// text, as QDateTime::toString() does.
QString dateText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd"));
}

// The batch and expiry flags in force for the item or one variant.
struct Pair {
    bool batches = false;
    // In the item's pair this is true only when batches is true as well.
    bool expiry = false;
};

// Null stands for two cases: no unit chosen, or a unit without an id. In the second case
// unitName() still sends the name.
Json unitId(const std::optional<ItemUnitModel> &unit)
{
    return unit && unit->unitId ? Json(*unit->unitId) : Json(nullptr);
}

Json unitName(const std::optional<ItemUnitModel> &unit)
{
    return unit ? jsonutil::str(unit->unitName) : Json(nullptr);
}

Json stockJson(const InventoryStockRequest &stock, qint64 itemId, Pair pair)
{
    Json json = Json::object();
    json["id"] = stock.stockId;
    json["item_id"] = itemId;
    json["purchase_unit_id"] = unitId(stock.purchaseUnit);
    json["purchase_unit_name"] = unitName(stock.purchaseUnit);
    json["selling_unit_id"] = unitId(stock.sellingUnit);
    json["selling_unit_name"] = unitName(stock.sellingUnit);
    json["conversion_qty"] = stock.conversionQty;
    json["purchase_unit_price"] = stock.purchaseUnitPrice;
    json["opening_stock"] = stock.openingStock;
    json["low_stock_alert"] = stock.lowStockAlert;
    json["sku"] = jsonutil::str(stock.sku);
    json["is_batch_expiry_enabled"] = bit(pair.batches);
    json["track_expiry_date"] = bit(pair.expiry);
    return json;
}

// A sizeId of 0 marks batches that belong to the item itself and not to a variant. With expiry
// false every expiry_date is null, even for a batch that holds a date.
Json batchesJson(const QList<InventoryBatch> &batches, qint64 itemId, int sizeId, bool expiry)
{
    Json out = Json::array();
    for (const InventoryBatch &batch : batches) {
        Json json = Json::object();
        // Batches always go as new ones.
        json["id"] = 0;
        json["item_id"] = itemId;
        json["item_size_id"] = sizeId;
        json["batch_number"] = jsonutil::str(batch.batchNumber);
        json["purchase_date"] = jsonutil::str(dateText(batch.purchaseDate));
        // An unknown cost goes as 0.0, unlike the optional prices, which go as null.
        json["purchase_cost"] = batch.purchaseCost.value_or(0.0);
        json["expiry_date"] = expiry && batch.expiryDate ? jsonutil::str(dateText(*batch.expiryDate)) : Json(nullptr);
        json["batch_stock_qty"] = batch.quantity;
        out.push_back(std::move(json));
    }
    return out;
}

}   // namespace

Json SaveItemInventoryRequest::toJson(qint64 shopId, const std::optional<QString> &imageName,
                                      const std::optional<QString> &base64Image) const
{
    const bool tracked = trackInventory;
    const bool itemLevel = inventoryLevel == InventoryLevel::item;
    // Each flag counts only when the ones above it are on. With trackInventory off and
    // batchTracking on, both go as 0; expiry needs all three.
    const Pair itemPair{tracked && batchTracking, tracked && batchTracking && expiryTracking};

    Json json = Json::object();
    json["item_id"] = itemId;
    json["shop_id"] = shopId;
    json["cate_id"] = categoryId;
    json["item_name"] = jsonutil::str(itemName);
    json["description"] = jsonutil::str(description);
    json["item_image"] = jsonutil::str(imageName.value_or(QString()));
    // The repository passes no base64 text here. encodeWithImage() later fills this same key when
    // there is a picture to send.
    json["base64_image"] = jsonutil::str(base64Image.value_or(QString()));
    json["is_veg"] = bit(isVeg);
    json["sold_by"] = bit(soldByWeight);
    json["barcode"] = jsonutil::str(barcode);
    json["price"] = price;
    json["original_price"] = optionalReal(originalPrice);
    json["open_price"] = bit(openPrice);
    json["unit"] = jsonutil::str(unit);
    json["sold_out_flag"] = bit(soldOut);
    // The flag tells "no limit" from a limit of 0: no value gives 0 and 0, a limit of 0 gives 1
    // and 0, a limit of 5 gives 1 and 5.
    json["is_min_order_qty"] = bit(minOrderQty.has_value());
    json["min_order_qty"] = minOrderQty.value_or(0);
    json["is_max_order_qty"] = bit(maxOrderQty.has_value());
    json["max_order_qty"] = maxOrderQty.value_or(0);
    json["item_type"] = itemTypeCode(itemType);
    json["track_inventory"] = bit(tracked);
    json["inventory_level"] = itemLevel ? 1 : 2;
    json["is_batch_expiry_enabled"] = bit(itemPair.batches);
    json["track_expiry_date"] = bit(itemPair.expiry);
    json["item_inventory"] =
        tracked && itemLevel && itemStock ? stockJson(*itemStock, itemId, itemPair) : Json(nullptr);
    // Null means that no batches were given, while an empty list goes as an empty array.
    json["item_batches"] = tracked && itemLevel && batchTracking && itemBatches
                               ? batchesJson(*itemBatches, itemId, 0, itemPair.expiry)
                               : Json(nullptr);
    json["is_size_available"] = bit(!variants.isEmpty());

    if (variants.isEmpty()) {
        json["variants"] = nullptr;
    } else {
        Json list = Json::array();
        for (const ItemVariantRequest &variant : variants) {
            // A variant's own flags replace the item's pair as a whole, not one by one. They need
            // no check of trackInventory here, because pair is used only for a stocked variant,
            // and that requires tracking.
            const Pair pair =
                variant.ownFlags ? Pair{variant.ownFlags->batchTracking, variant.ownFlags->expiryTracking} : itemPair;
            Json entry = Json::object();
            entry["id"] = variant.stockId;
            entry["item_id"] = itemId;
            entry["size_id"] = variant.sizeId;
            entry["size_name"] = jsonutil::str(variant.sizeName);
            entry["price"] = variant.price;
            entry["original_price"] = optionalReal(variant.originalPrice);
            entry["barcode"] = jsonutil::str(variant.barcode);
            entry["unit"] = jsonutil::str(variant.unit);
            // Only stock kept on the item can be drawn down by its variants, so with stock per
            // variant this is null.
            entry["deduct_qty"] = tracked && itemLevel ? optionalReal(variant.deductQty) : Json(nullptr);
            entry["sold_out_flag"] = bit(variant.soldOut);
            const bool stocked = tracked && !itemLevel && variant.stock;
            if (stocked) {
                Json stock = stockJson(*variant.stock, itemId, pair);
                stock["item_size_id"] = variant.sizeId;
                // A JSON boolean, unlike the flags written through bit().
                stock["is_configured"] = true;
                entry["variant_inventory"] = std::move(stock);
            } else {
                entry["variant_inventory"] = nullptr;
            }
            entry["batches"] = stocked && pair.batches && variant.batches
                                   ? batchesJson(*variant.batches, itemId, variant.sizeId, pair.expiry)
                                   : Json(nullptr);
            list.push_back(std::move(entry));
        }
        json["variants"] = std::move(list);
    }

    // Without a value both keys are left out of the body. An empty list is different: it sends
    // is_preference 0 with an empty array.
    if (choices) {
        json["is_preference"] = bit(!choices->isEmpty());
        Json list = Json::array();
        for (const AssignedChoiceModel &choice : *choices) {
            Json entry = Json::object();
            entry["item_id"] = itemId;
            entry["preference_id"] = choice.choiceGroupId;
            entry["is_mandatory"] = bit(choice.isMandatory);
            entry["preference_max_list"] = choice.maxSelections;
            entry["shop_id"] = shopId;
            list.push_back(std::move(entry));
        }
        json["foodItemChoicesList"] = std::move(list);
    }
    // The same rule as for choices: no value leaves the keys out, an empty list sends is_custom 0
    // with an empty array.
    if (extras) {
        json["is_custom"] = bit(!extras->isEmpty());
        Json list = Json::array();
        for (const AssignedExtraModel &extra : *extras) {
            // The ids travel as one text, so 4 and 9 become "4,9".
            QStringList ids;
            for (const int id : extra.extraItemIds)
                ids.append(QString::number(id));
            Json entry = Json::object();
            entry["item_id"] = itemId;
            entry["custom_cat_id"] = extra.extraCategoryId;
            entry["ingredient_ids_assign"] = jsonutil::str(ids.join(QLatin1Char(',')));
            entry["is_mandatory"] = bit(extra.isMandatory);
            entry["selection_type"] = bit(extra.isMultipleSelection);
            entry["min_value"] = extra.minValue;
            entry["max_value"] = extra.maxValue;
            list.push_back(std::move(entry));
        }
        json["foodItemExtraList"] = std::move(list);
    }
    return json;
}

}   // namespace manageitem
