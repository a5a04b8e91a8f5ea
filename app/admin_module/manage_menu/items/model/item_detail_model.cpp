/*
 * Turns the server's JSON for a menu item into the models of the edit form, and stored stock into
 * the settings the stock fields start from. A value that is not a list reads as an empty one, and
 * variants, choices and extras without an id are left out. StoreItemDetailModel reads the base
 * item first, then its own switches and the stock of the item and its variants. The settings are
 * made in a second step, because stored units are ids and names that must be matched against a
 * list of units. A lock decides there whether stored stock and batches also fill the editable
 * fields.
 */
#include "admin_module/manage_menu/items/model/item_detail_model.h"

#include "admin_module/manage_menu/items/model/item_read_rules.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "core/utils/lenient_json.h"

#include <algorithm>

namespace manageitem {

namespace {

using Json = jsonutil::Json;
using textform::at;

// Sorts after every numbered customisation entry.
constexpr qint64 kUnnumbered = qint64(1) << 30;

// A null gives an empty text and skips the price formatting, so a price that was not given stays
// apart from one that was.
QString optionalPriceText(const Json &value)
{
    return value.is_null() ? QString() : read::priceText(value);
}

QList<AssignedVariantModel> detailVariants(const Json &value)
{
    QList<AssignedVariantModel> out;
    if (!value.is_array())
        return out;
    for (const Json &size : value) {
        if (!size.is_object())
            continue;
        AssignedVariantModel variant;
        // Some keys are accepted in several spellings, here and in the item itself.
        variant.sizeId = int(lenient::whole(read::firstPresent(size, {"size_id", "Size_ID"})));
        variant.sizeName = read::text(read::firstPresent(size, {"size_name", "Size_Name"}));
        variant.price = read::priceText(read::firstPresent(size, {"net_Price", "net_price", "Net_Price", "price"}));
        variant.soldOutFlag = int(lenient::whole(at(size, "sold_out_flag")));
        variant.barcode = read::text(read::firstPresent(size, {"barcode", "Barcode"}));
        variant.originalPrice = optionalPriceText(at(size, "original_price"));
        variant.deductQty = optionalPriceText(at(size, "deduct_qty"));
        // An id of 0 stands for a missing one; such an entry could not be told apart by size id
        // later.
        if (variant.sizeId != 0)
            out.append(variant);
    }
    return out;
}

QList<AssignedChoiceModel> detailChoices(const Json &value)
{
    QList<AssignedChoiceModel> out;
    if (!value.is_array())
        return out;
    for (const Json &group : value) {
        if (!group.is_object())
            continue;
        AssignedChoiceModel choice;
        choice.choiceGroupId = int(lenient::whole(at(group, "preference_id")));
        choice.name = read::text(at(group, "preference_name"));
        choice.isMandatory = read::flag(at(group, "is_mandatory"));
        const qint64 max = lenient::whole(at(group, "preference_max_list"));
        // At least one selection is allowed: 0 and -2 become 1, while 3 stays 3.
        choice.maxSelections = max <= 0 ? 1 : int(max);
        if (choice.choiceGroupId != 0)
            out.append(choice);
    }
    return out;
}

// Takes the ids from a comma-separated text if there is one and from the list of objects
// otherwise; the two are not merged.
QList<int> extraItemIds(const Json &category)
{
    QList<int> ids;
    const QString assigned = read::text(at(category, "ingredient_ids_assign"));
    if (!assigned.isEmpty()) {
        for (const QString &piece : assigned.split(QLatin1Char(','))) {
            // toInt() gives 0 for a piece that is not a number, so "3, x,0,7" yields 3 and 7.
            const int id = piece.trimmed().toInt();
            if (id != 0)
                ids.append(id);
        }
        // A text that is not empty settles the matter, even when no piece of it was a usable id.
        return ids;
    }
    const Json &list = at(category, "extra_ingredient_list");
    if (!list.is_array())
        return ids;
    for (const Json &extra : list) {
        if (!extra.is_object())
            continue;
        const int id = int(lenient::whole(at(extra, "ingredient_id")));
        if (id != 0)
            ids.append(id);
    }
    return ids;
}

QList<AssignedExtraModel> detailExtras(const Json &value)
{
    QList<AssignedExtraModel> out;
    if (!value.is_array())
        return out;
    for (const Json &category : value) {
        if (!category.is_object())
            continue;
        AssignedExtraModel extra;
        extra.extraCategoryId = int(lenient::whole(at(category, "custom_cat_id")));
        extra.name = read::text(at(category, "custom_cat_name"));
        extra.extraItemIds = extraItemIds(category);
        extra.isMandatory = read::flag(at(category, "is_mandatory"));
        extra.isMultipleSelection = read::flag(at(category, "selection_type"));
        extra.minValue = int(lenient::whole(at(category, "min_value")));
        extra.maxValue = int(lenient::whole(at(category, "max_value")));
        // An extra category is also dropped when no item ids were found for it.
        if (extra.extraCategoryId != 0 && !extra.extraItemIds.isEmpty())
            out.append(extra);
    }
    return out;
}

// Merges choices and extras into one list sorted by their sequence numbers. With choice A at 2,
// choice B at 0 and extra C at 1 the result is C, A, B.
QList<CustomizationSequenceModel> readCustomizationOrder(const Json &choices, const Json &extras)
{
    // The sequence number is needed for sorting alone, so it stays beside the model and is not
    // passed on.
    struct Entry {
        CustomizationSequenceModel model;
        qint64 sequence;
    };
    QList<Entry> entries;
    const auto collect = [&entries](const Json &list, CustomizationType type, const char *idKey, const char *nameKey) {
        if (!list.is_array())
            return;
        for (const Json &element : list) {
            if (!element.is_object())
                continue;
            const qint64 sequence = lenient::whole(at(element, "sequence_id"));
            // Numbers below 1 count as not numbered and get a very large value, which puts them at
            // the end and not at the front.
            entries.append({{type, int(lenient::whole(at(element, idKey))), read::text(at(element, nameKey))},
                            sequence < 1 ? kUnnumbered : sequence});
        }
    };
    // Choices are collected before extras, and the stable sort keeps that order among equal
    // numbers. Swapping these calls would put extras first on a tie and among the unnumbered.
    collect(choices, CustomizationType::choice, "preference_id", "preference_name");
    collect(extras, CustomizationType::extra, "custom_cat_id", "custom_cat_name");
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.sequence < b.sequence; });
    QList<CustomizationSequenceModel> out;
    for (const Entry &entry : entries) {
        if (entry.model.id != 0)
            out.append(entry.model);
    }
    return out;
}

QList<InventoryBatch> storedBatches(const Json &value)
{
    QList<InventoryBatch> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value) {
        if (!element.is_object())
            continue;
        // A batch needs a readable purchase date and is skipped without one. The expiry date
        // further down may be missing.
        const std::optional<QDateTime> purchased = read::isoDateTime(at(element, "purchase_date"));
        if (!purchased)
            continue;
        InventoryBatch batch;
        batch.batchNumber = read::text(at(element, "batch_number"));
        batch.quantity = read::number(at(element, "batch_stock_qty"));
        batch.purchaseDate = *purchased;
        batch.purchaseCost = read::number(at(element, "purchase_cost"));
        batch.expiryDate = read::isoDateTime(at(element, "expiry_date"));
        out.append(batch);
    }
    return out;
}

// Looks through the whole list for the id before trying the name, so a match by id wins over an
// earlier unit of the same name. With id 7 and name "KG", a list without id 7 still gives its unit
// "kg". A missing or zero id means no unit, and the name is not tried then.
std::optional<ItemUnitModel> matchUnit(const QList<ItemUnitModel> &units, std::optional<qint64> id, const QString &name)
{
    if (!id || *id == 0)
        return std::nullopt;
    for (const ItemUnitModel &unit : units) {
        // Units in the list may have no id of their own; those can be found by name alone.
        if (unit.unitId && *unit.unitId == *id)
            return unit;
    }
    if (name.isEmpty())
        return std::nullopt;
    for (const ItemUnitModel &unit : units) {
        if (unit.unitName.compare(name, Qt::CaseInsensitive) == 0)
            return unit;
    }
    return std::nullopt;
}

// The switch rules over the number: with the flag off a stored 5 is ignored and there is no limit,
// with it on the limit is 5.
std::optional<qint64> limit(const Json &json, const char *flagKey, const char *valueKey)
{
    if (!read::flag(at(json, flagKey)))
        return std::nullopt;
    return lenient::whole(at(json, valueKey));
}

}   // namespace

int itemTypeCode(ItemType type)
{
    switch (type) {
    case ItemType::sellOnly:
        return 1;
    case ItemType::purchaseOnly:
        return 2;
    case ItemType::purchaseAndSell:
        return 3;
    }
    // Reached just for a value outside the enum, for which the switch has no case.
    return 1;
}

// Searches through itemTypeCode(), so the numbers stand in one place. A new type has to be added
// to this list too, or its code would read as sellOnly, as unknown codes do.
ItemType itemTypeFromApi(qint64 code)
{
    for (const ItemType type : {ItemType::sellOnly, ItemType::purchaseOnly, ItemType::purchaseAndSell}) {
        if (itemTypeCode(type) == code)
            return type;
    }
    return ItemType::sellOnly;
}

ItemDetailModel ItemDetailModel::fromJson(const Json &json)
{
    ItemDetailModel item;
    item.itemId = lenient::whole(read::firstPresent(json, {"item_Id", "item_id"}));
    item.categoryId = int(lenient::whole(read::firstPresent(json, {"cate_Id", "cate_id"})));
    item.categoryName = read::text(read::firstPresent(
        json, {"cate_Name", "cate_name", "category_name", "Category_Name", "cateName", "categoryName"}));
    item.itemName = read::text(read::firstPresent(json, {"item_Name", "item_name"}));
    item.description = read::text(at(json, "description"));
    item.imageName = read::text(read::firstPresent(json, {"item_Image", "item_image"}));
    // An item without the flag counts as vegetarian: missing becomes 1. A 0 or any other number
    // than 1 does not.
    item.isVeg = read::optionalInteger(read::firstPresent(json, {"is_Veg", "is_veg"})).value_or(1) == 1;
    // A unit such as "1,000 g" is kept without its thousands comma.
    item.unit = read::text(at(json, "unit")).remove(QLatin1Char(',')).trimmed();
    item.price = read::number(read::firstPresent(json, {"price", "Price"}));
    item.openPrice = read::flag(at(json, "open_price"));
    item.barcode = read::text(at(json, "barcode"));
    item.variants = detailVariants(read::firstPresent(json, {"foodItemSizeList", "variants"}));
    item.choices = detailChoices(at(json, "foodItemChoicesList"));
    item.extras = detailExtras(at(json, "foodItemExtraList"));
    // The same two arrays are read a second time, now for the order across both kinds, which the
    // separate lists above cannot hold.
    item.customizationOrder = readCustomizationOrder(at(json, "foodItemChoicesList"), at(json, "foodItemExtraList"));
    return item;
}

// The batches come as a value of their own because they stand beside the stock object in the JSON,
// not inside it.
StoredInventory StoredInventory::fromJson(const Json &json, const Json &batches)
{
    StoredInventory stock;
    stock.stockId = lenient::whole(at(json, "id"));
    stock.purchaseUnitId = read::optionalInteger(at(json, "purchase_unit_id"));
    stock.purchaseUnitName = read::text(at(json, "purchase_unit_name"));
    stock.sellingUnitId = read::optionalInteger(at(json, "selling_unit_id"));
    stock.sellingUnitName = read::text(at(json, "selling_unit_name"));
    stock.conversionQty = read::number(at(json, "conversion_qty"));
    stock.purchaseUnitPrice = read::number(at(json, "purchase_unit_price"));
    stock.openingStock = read::number(at(json, "opening_stock"));
    stock.lowStockAlert = read::number(at(json, "low_stock_alert"));
    stock.sku = read::text(at(json, "sku"));
    stock.batches = storedBatches(batches);
    return stock;
}

// When locked, the stock is held as saved: an opening stock of 40 then goes into storedStock
// alone, and the opening stock field and the batches keep their defaults. When not locked, both
// the field and storedStock get 40 and the batches are copied.
ItemInventorySettings StoredInventory::toSettings(const QList<ItemUnitModel> &units, bool locked, bool batchTracking,
                                                  bool expiryTracking, bool trackInventory, InventoryLevel level) const
{
    ItemInventorySettings settings;
    settings.isTracking = trackInventory;
    settings.level = level;
    settings.purchaseUnit = matchUnit(units, purchaseUnitId, purchaseUnitName);
    settings.sellingUnit = matchUnit(units, sellingUnitId, sellingUnitName);
    // A conversion of 0 or less is no usable factor, so the default of the settings stays.
    if (conversionQty > 0)
        settings.conversion = conversionQty;
    settings.purchasePrice = purchaseUnitPrice;
    if (!locked)
        settings.openingStock = openingStock;
    settings.lowStock = lowStockAlert;
    settings.sku = sku;
    settings.isBatchTracking = batchTracking;
    // Expiry dates belong to batches, so this flag is dropped when batch tracking is off, even if
    // it was stored as on.
    settings.isExpiryTracking = batchTracking && expiryTracking;
    if (!locked)
        settings.batches = batches;
    settings.inventoryId = stockId;
    settings.hasSavedStock = locked;
    settings.storedStock = openingStock;
    return settings;
}

StoredVariant StoredVariant::fromJson(const Json &json)
{
    StoredVariant variant;
    variant.stockId = lenient::whole(at(json, "id"));
    const Json &inventory = at(json, "variant_inventory");
    // Accepts a JSON true and nothing else; a 1 or a "true" text counts as false. The type is
    // tested first because get<bool>() throws on other types.
    const auto isTrue = [](const Json &value) { return value.is_boolean() && value.get<bool>(); };
    // The mark may stand on the variant or inside its stock object, and either one is enough.
    variant.isConfigured =
        isTrue(at(json, "is_configured")) || (inventory.is_object() && isTrue(at(inventory, "is_configured")));
    // Without a stock object the optional stays empty, which variantSettings() takes as nothing to
    // show.
    if (inventory.is_object())
        variant.stock = StoredInventory::fromJson(inventory, at(json, "batches"));
    return variant;
}

StoreItemDetailModel StoreItemDetailModel::fromJson(const Json &json)
{
    StoreItemDetailModel item;
    // The base item is read from the same JSON object, so both models describe one answer.
    item.detail = ItemDetailModel::fromJson(json);
    item.originalPrice = optionalPriceText(at(json, "original_price"));
    item.soldByWeight = read::flag(at(json, "sold_by"));
    item.itemType = itemTypeFromApi(lenient::whole(at(json, "item_type")));
    item.orderLimits.soldOut = read::flag(at(json, "sold_out_flag"));
    item.orderLimits.maxOrderQty = limit(json, "is_max_order_qty", "max_order_qty");
    item.orderLimits.minOrderQty = limit(json, "is_min_order_qty", "min_order_qty");
    item.trackInventory = read::flag(at(json, "track_inventory"));
    // Code 2 means stock per variant; other values, a missing one included, fall back to stock on
    // the item.
    item.inventoryLevel =
        lenient::whole(at(json, "inventory_level")) == 2 ? InventoryLevel::variant : InventoryLevel::item;
    item.batchTracking = read::flag(at(json, "is_batch_expiry_enabled"));
    item.expiryTracking = read::flag(at(json, "track_expiry_date"));
    const Json &itemInventory = at(json, "item_inventory");
    if (itemInventory.is_object())
        item.itemStock = StoredInventory::fromJson(itemInventory, at(json, "item_batches"));
    const Json &variants = at(json, "variants");
    if (variants.is_array()) {
        for (const Json &element : variants) {
            if (!element.is_object())
                continue;
            const std::optional<qint64> sizeId = read::optionalInteger(at(element, "size_id"));
            if (!sizeId || *sizeId == 0)
                continue;
            const StoredVariant variant = StoredVariant::fromJson(element);
            // The list holds one entry per size. A repeated size overwrites the earlier entry in
            // its place: sizes 4, 7, 4 give 4 and 7, with the stock of the last 4.
            const auto same = std::find_if(item.variantStock.begin(), item.variantStock.end(),
                                           [&](const auto &entry) { return entry.first == int(*sizeId); });
            if (same != item.variantStock.end())
                same->second = variant;
            else
                item.variantStock.append({int(*sizeId), variant});
        }
    }
    return item;
}

ItemInventorySettings StoreItemDetailModel::itemSettings(const QList<ItemUnitModel> &units) const
{
    // Stands in when the item has no stock record. The conversion of 1 passes the check for a
    // positive factor in toSettings(), so the form starts with one to one.
    StoredInventory fallback;
    fallback.conversionQty = 1;
    // Locked when tracking is on, the stock is kept on the item and a record exists. Stock kept
    // per variant leaves the item's own fields open.
    const bool locked = trackInventory && inventoryLevel == InventoryLevel::item && itemStock.has_value();
    ItemInventorySettings settings = itemStock.value_or(fallback).toSettings(
        units, locked, batchTracking, expiryTracking, trackInventory, inventoryLevel);
    // Never stocked: the fields start blank, so that turning tracking on asks
    // for them rather than passing with zeros nobody typed.
    if (!itemStock) {
        settings.purchasePrice.reset();
        settings.openingStock.reset();
        settings.lowStock.reset();
    }
    return settings;
}

QList<std::pair<int, ItemInventorySettings>>
StoreItemDetailModel::variantSettings(const QList<ItemUnitModel> &units) const
{
    // The lock depends on the item's switches and so is the same for all variants; the loop below
    // lets through those that have a stock record.
    const bool locked = trackInventory && inventoryLevel == InventoryLevel::variant;
    QList<std::pair<int, ItemInventorySettings>> out;
    for (const auto &[sizeId, variant] : variantStock) {
        // A variant needs both a stock record and the set-up mark; otherwise it gets no entry
        // here.
        if (!variant.stock || !variant.isConfigured)
            continue;
        // Tracking is passed as on whatever the item's switch says, while that switch still
        // decides the lock. The batch and expiry flags are the item's too.
        out.append({sizeId, variant.stock->toSettings(units, locked, batchTracking, expiryTracking, true,
                                                      InventoryLevel::variant)});
    }
    return out;
}

}   // namespace manageitem
