/*
 * Converts extra categories, their items and the items' sizes between JSON maps and model objects.
 * Reading goes down the tree, a category reading its items and an item its sizes, and unreadable
 * whole numbers become defaults instead of errors. Adding and updating write different keys, and
 * numbers go out as strings except for the item price in the update form. Equality and hash
 * functions have to cover the same fields, so that equal models hash alike.
 */
#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include "core/utils/json_utils.h"
#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"

#include <QHashFunctions>

#include <cmath>

namespace manageextra {

namespace {

// A missing key or one that is not a list is an empty list; elements that
// are not maps are skipped.
template<typename T, typename FromMap>
QList<T> lenientList(const Json &map, const char *key, FromMap fromMap)
{
    QList<T> out;
    const Json &value = textform::at(map, key);
    if (!value.is_array())
        return out;
    for (const Json &element : value)
        if (element.is_object())
            out.append(fromMap(element));
    return out;
}

// Writes a whole number as a JSON string, so 42 becomes "42".
Json text(qint64 number)
{
    return Json(std::to_string(number));
}

}   // namespace

qint64 wholeOr(const Json &map, const char *key, qint64 fallback)
{
    // Integers pass unchanged unless an unsigned one exceeds the qint64 range. Floats are cut
    // toward zero, so 12.9 gives 12 and -3.7 gives -3; the limit of 9.0e15 lies just below 2^53,
    // up to which doubles hold whole numbers exactly. Strings are parsed, and other kinds, such as
    // booleans or null, give the fallback.
    const Json &value = textform::at(map, key);
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())
                   ? fallback
                   : value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) && std::fabs(number) < 9.0e15 ? qint64(std::trunc(number)) : fallback;
    }
    if (!value.is_string())
        return fallback;
    return textform::integerOf(value).value_or(fallback);
}

double realOrZero(const Json &map, const char *key)
{
    // Non-finite numbers are refused, which matters for the comparisons below: a NaN price would
    // make a model unequal to its own copy.
    return lenient::decimal(textform::at(map, key), lenient::NonFinite::refused);
}

// The fallback uses fixed notation with one decimal, so 1e21 is written as 1 with 21 zeros and
// ".0", without an exponent.
QString priceText(double price)
{
    // Beyond the plain form's range: written out in full, never as 0.
    return textform::textOf(Json(price)).value_or(QString::number(price, 'f', 1));
}

ManageExtraItemSizeModel ManageExtraItemSizeModel::fromJson(const Json &map)
{
    ManageExtraItemSizeModel size;
    size.itemIngredientSizeId = wholeOr(map, "item_ingredient_size_id", 0);
    size.sizeId = wholeOr(map, "size_id", 0);
    size.sizeName = textform::text(map, "size_name");
    size.price = realOrZero(map, "price");
    size.status = wholeOr(map, "status", 1);
    size.soldOutFlag = wholeOr(map, "sold_out_flag", 0);
    return size;
}

// The add form names the size by its id alone, under a key spelled differently from the update
// form; the row id and the size name are written only on update.
Json ManageExtraItemSizeModel::toAddJson() const
{
    Json json = Json::object();
    json["Size_ID"] = text(sizeId);
    json["price"] = jsonutil::str(priceText(price));
    return json;
}

Json ManageExtraItemSizeModel::toUpdateJson() const
{
    Json json = Json::object();
    json["item_ingredient_size_id"] = text(itemIngredientSizeId);
    json["size_name"] = jsonutil::str(sizeName);
    json["size_id"] = text(sizeId);
    json["price"] = jsonutil::str(priceText(price));
    return json;
}

bool operator==(const ManageExtraItemSizeModel &a, const ManageExtraItemSizeModel &b)
{
    return a.itemIngredientSizeId == b.itemIngredientSizeId && a.sizeId == b.sizeId && a.sizeName == b.sizeName
           && a.price == b.price && a.soldOutFlag == b.soldOutFlag;
}

ManageExtraItemModel ManageExtraItemModel::fromJson(const Json &map)
{
    ManageExtraItemModel item;
    item.ingredientId = wholeOr(map, "ingredient_id", 0);
    item.ingredientName = textform::text(map, "ingredient_name").trimmed();
    item.isSize = wholeOr(map, "is_size", 0);
    item.isVeg = wholeOr(map, "is_veg", 1);
    item.status = wholeOr(map, "status", 1);
    item.price = realOrZero(map, "price");
    item.soldOutFlag = wholeOr(map, "sold_out_flag", 0);
    // The list is a temporary of this loop, so its sizes can be moved out. Sizes with id 0 are
    // dropped, which includes those whose size_id was missing or unreadable, since fromJson turns
    // these into 0.
    for (ManageExtraItemSizeModel &size :
         lenientList<ManageExtraItemSizeModel>(map, "extraCategoryOptionSizeList", ManageExtraItemSizeModel::fromJson))
        if (size.sizeId != 0)
            item.sizes.append(std::move(size));
    return item;
}

// An empty optional keeps the old value. The optional itself is tested and not its number, so
// passing 0 does set the field to 0.
ManageExtraItemModel ManageExtraItemModel::copyWith(std::optional<qint64> newSoldOutFlag,
                                                    std::optional<qint64> newStatus) const
{
    ManageExtraItemModel copy = *this;
    if (newSoldOutFlag)
        copy.soldOutFlag = *newSoldOutFlag;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

Json ManageExtraItemModel::toAddJson(qint64 categoryId, const QString &shopId) const
{
    Json json = Json::object();
    // The id is fixed at "0" whatever ingredientId holds, and the category and shop come from the
    // caller because the item stores neither.
    json["ingredient_id"] = "0";
    json["shop_id"] = jsonutil::str(shopId);
    json["ingredient_name"] = jsonutil::str(ingredientName);
    json["ingredient_category_id"] = text(categoryId);
    json["is_size_available"] = text(isSize);
    json["is_veg"] = text(isVeg);
    json["status"] = text(status);
    json["price"] = jsonutil::str(priceText(price));
    json["ItemSizeList"] = textform::listToJson(sizes, &ManageExtraItemSizeModel::toAddJson);
    return json;
}

Json ManageExtraItemModel::toUpdateJson() const
{
    Json json = Json::object();
    json["ingredient_id"] = text(ingredientId);
    json["ingredient_name"] = jsonutil::str(ingredientName);
    json["is_size"] = text(isSize);
    json["is_veg"] = text(isVeg);
    json["status"] = text(status);
    // A double, so a whole price is written 12.0 like the text forms.
    json["price"] = price;
    // The sizes use their own update form here, so their prices remain strings although the item's
    // price is a number.
    json["extraCategoryOptionSizeList"] = textform::listToJson(sizes, &ManageExtraItemSizeModel::toUpdateJson);
    return json;
}

bool operator==(const ManageExtraItemModel &a, const ManageExtraItemModel &b)
{
    return a.ingredientId == b.ingredientId && a.ingredientName == b.ingredientName && a.isSize == b.isSize
           && a.isVeg == b.isVeg && a.status == b.status && a.price == b.price && a.soldOutFlag == b.soldOutFlag
           && a.sizes == b.sizes;
}

ManageExtraCategoryModel ManageExtraCategoryModel::fromJson(const Json &map)
{
    ManageExtraCategoryModel category;
    category.customCatId = wholeOr(map, "custom_cat_id", 0);
    category.customCatName = textform::text(map, "custom_cat_name").trimmed();
    category.status = wholeOr(map, "status", 1);
    // Items are kept even with id 0, unlike the sizes within an item.
    category.items = lenientList<ManageExtraItemModel>(map, "extraCategoryOptionList", ManageExtraItemModel::fromJson);
    return category;
}

Json ManageExtraCategoryModel::toJson(const QString &shopId, bool includeId) const
{
    Json json = Json::object();
    if (includeId)
        json["custom_cat_id"] = text(customCatId);
    json["shop_id"] = jsonutil::str(shopId);
    json["custom_cat_name"] = jsonutil::str(customCatName);
    return json;
}

// An empty list passed in clears the items, while an empty optional leaves them as they are.
ManageExtraCategoryModel ManageExtraCategoryModel::copyWith(std::optional<QList<ManageExtraItemModel>> newItems,
                                                            std::optional<qint64> newStatus) const
{
    ManageExtraCategoryModel copy = *this;
    if (newItems)
        copy.items = std::move(*newItems);
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

bool operator==(const ManageExtraCategoryModel &a, const ManageExtraCategoryModel &b)
{
    return a.customCatId == b.customCatId && a.customCatName == b.customCatName && a.status == b.status
           && a.items == b.items;
}

size_t qHash(const ManageExtraItemSizeModel &size, size_t seed)
{
    // Status is left out here as it is in the comparison of sizes. A field added to one must be
    // added to the other, or equal sizes could get different hashes.
    return qHashMulti(seed, size.itemIngredientSizeId, size.sizeId, size.sizeName, size.price, size.soldOutFlag);
}

size_t qHash(const ManageExtraItemModel &item, size_t seed)
{
    // The sizes are folded in through their own hash in list order, which fits the comparison,
    // where the same sizes in another order are unequal.
    return qHashMulti(seed, item.ingredientId, item.ingredientName, item.isSize, item.isVeg, item.status, item.price,
                      item.soldOutFlag, qHashRange(item.sizes.begin(), item.sizes.end()));
}

size_t qHash(const ManageExtraCategoryModel &category, size_t seed)
{
    return qHashMulti(seed, category.customCatId, category.customCatName, category.status,
                      qHashRange(category.items.begin(), category.items.end()));
}

}   // namespace manageextra
