/*
 * Builds one row of the items list from a reply whose fields may sit under several spellings,
 * writes a row back to JSON, and compares and hashes rows. fromJson() takes the ids, names, image
 * and flags through strict readers that can throw, and leaves price and sizes to the lenient
 * listPrice() and listVariants(). Equality and qHash() use the same members and must change
 * together.
 */
#include "admin_module/manage_menu/items/model/manage_item_model.h"

#include "admin_module/manage_menu/items/model/item_read_rules.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "core/utils/lenient_json.h"

#include <QHash>

namespace manageitem {

namespace {

using Json = jsonutil::Json;

// The list price: the item's own price, else its first size's net price,
// else its net price; the first of these above 0.
double listPrice(const Json &json)
{
    // A 0 under "Price" is present, so "price" is not tried after it; the search moves on to the
    // sizes instead.
    const double own = read::number(read::firstPresent(json, {"Price", "price"}));
    if (own > 0)
        return own;
    // Only the first size counts: with no own price and sizes at 80 and 120, the list price is 80.
    // If that first size has no price above 0, later sizes are not tried and the item's net price
    // decides.
    const Json &sizes = read::firstPresent(json, {"foodItemSizeList", "SizeListWidget"});
    if (sizes.is_array() && !sizes.empty() && sizes.front().is_object()) {
        const double first =
            read::number(read::firstPresent(sizes.front(), {"net_Price", "net_price", "Price", "price"}));
        if (first > 0)
            return first;
    }
    const double net = read::number(read::firstPresent(json, {"net_price", "net_Price"}));
    // A negative net price also ends as 0, so the list price is never below 0.
    return net > 0 ? net : 0.0;
}

// Sizes keep the order of the reply. The first spelling with a non-null value decides, so an empty
// array there gives no variants even if a later spelling holds some.
QList<AssignedVariantModel> listVariants(const Json &json)
{
    QList<AssignedVariantModel> out;
    const Json &sizes = read::firstPresent(
        json, {"foodItemSizeList", "SizeListWidget", "food_item_size_list", "FoodItemSizeList", "sizeListWidget"});
    if (!sizes.is_array())
        return out;
    for (const Json &size : sizes) {
        if (!size.is_object())
            continue;
        AssignedVariantModel variant;
        variant.sizeId =
            int(lenient::whole(read::firstPresent(size, {"size_id", "Size_ID", "sizeId", "SizeId", "size_Id"})));
        variant.sizeName =
            read::trimmedText(read::firstPresent(size, {"size_name", "Size_Name", "sizeName", "SizeName",
                                                        "food_item_size", "Food_Item_Size", "foodItemSize"}));
        variant.price = read::trimmedText(
            read::firstPresent(size, {"net_price", "Net_Price", "netPrice", "NetPrice", "price", "Price"}));
        variant.soldOutFlag = int(lenient::whole(
            read::firstPresent(size, {"sold_out_flag", "Sold_Out_Flag", "soldOutFlag", "mark_sold_out"})));
        variant.barcode = read::trimmedText(read::firstPresent(size, {"barcode", "Barcode", "barCode", "BarCode"}));
        // An id or a name is enough to keep a size: id 0 with the name "Large" stays, while id 0
        // without a name is dropped.
        if (variant.sizeId > 0 || !variant.sizeName.isEmpty())
            out.append(variant);
    }
    return out;
}

}   // namespace

ManageItemModel ManageItemModel::fromJson(const Json &json)
{
    ManageItemModel item;
    // The key passed last but one only names the field in the error text, so a bad "ItemId" is
    // reported as "item_Id" too.
    item.itemId = read::strictInteger(read::firstPresent(json, {"item_Id", "item_id", "ItemId"}), "item_Id", 0);
    item.itemName = textform::strictText(read::firstPresent(json, {"item_Name", "item_name", "ItemName"}), "item_Name");
    item.itemImage =
        textform::strictOptionalText(read::firstPresent(json, {"item_Image", "item_image", "ItemImage"}), "item_Image");
    item.categoryId =
        int(read::strictInteger(read::firstPresent(json, {"cate_Id", "cate_id", "category_id"}), "cate_Id", 0));
    item.categoryName =
        textform::strictText(read::firstPresent(json, {"cate_Name", "cate_name", "category_name"}), "cate_Name");
    item.price = listPrice(json);
    item.soldOutFlag = int(read::strictInteger(textform::at(json, "mark_sold_out"), "mark_sold_out", 0));
    // A row without a status counts as active, whereas a missing sold-out flag above gives 0, not
    // sold out.
    item.status = int(read::strictInteger(textform::at(json, "status"), "status", 1));
    item.barcode = textform::textOr(read::firstPresent(json, {"barcode", "Barcode", "barCode", "BarCode"}));
    item.variants = listVariants(json);
    return item;
}

Json ManageItemModel::toJson() const
{
    Json json = Json::object();
    json["item_Id"] = itemId;
    json["item_Name"] = jsonutil::str(itemName);
    json["item_Image"] = textform::optionalText(itemImage);
    json["cate_Id"] = categoryId;
    json["cate_Name"] = jsonutil::str(categoryName);
    json["price"] = price;
    json["sold_out_flag"] = soldOutFlag;
    json["status"] = status;
    return json;
}

ManageItemModel ManageItemModel::copyWith(std::optional<int> newSoldOutFlag, std::optional<int> newStatus) const
{
    ManageItemModel copy = *this;
    // The test is for presence, not for the value, so passing 0 does set the flag or status to 0;
    // an argument left out keeps the current one.
    if (newSoldOutFlag)
        copy.soldOutFlag = *newSoldOutFlag;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

bool ManageItemModel::hasPrintableBarcode() const
{
    if (!barcode.isEmpty())
        return true;
    // With no variants this gives false, so an item without its own barcode and without sizes has
    // nothing to print.
    return std::any_of(variants.cbegin(), variants.cend(),
                       [](const AssignedVariantModel &variant) { return !variant.barcode.isEmpty(); });
}

// Rows that differ only in sold-out flag or status are unequal, so a copyWith() that changes
// either one gives a row that no longer matches its source. A change in the variants alone goes
// unnoticed here.
bool operator==(const ManageItemModel &a, const ManageItemModel &b)
{
    return a.itemId == b.itemId && a.itemName == b.itemName && a.itemImage == b.itemImage
           && a.categoryName == b.categoryName && a.price == b.price && a.barcode == b.barcode
           && a.soldOutFlag == b.soldOutFlag && a.status == b.status;
}

// Equal rows must hash alike, so no member that operator== ignores may be added. The image goes in
// as text plus presence, because a missing image and an empty one compare unequal and the text
// alone would hash both the same.
size_t qHash(const ManageItemModel &item, size_t seed)
{
    return qHashMulti(seed, item.itemId, item.itemName, item.itemImage.value_or(QString()), item.itemImage.has_value(),
                      item.categoryName, item.price, item.barcode, item.soldOutFlag, item.status);
}

}   // namespace manageitem
