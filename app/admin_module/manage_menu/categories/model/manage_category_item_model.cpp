/*
 * Turns the server's JSON for a menu category into a value type and back into the request bodies
 * the server takes. Reading goes field by field through wholeNumber and the textform helpers and
 * then recurses into the children, so one malformed element anywhere in the tree makes the whole
 * read throw. Writing puts a field without a value down as null, and takes the shop id from the
 * caller, not from the stored shopId. Equality and hash work on the same subset of fields and must
 * be changed together.
 */
#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace managecategory {

namespace {

using Json = ManageCategoryItemModel::Json;

[[noreturn]] void wrongKind(const char *key, const char *what)
{
    throw textform::MapFormError(std::string("\"") + key + "\" is not " + what);
}

std::optional<qint64> wholeNumber(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer()) {
        // The JSON library counts unsigned numbers as integers too, so one above the qint64
        // maximum has to be stopped here, before the conversion below would turn it into a
        // negative id.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            wrongKind(key, "a whole number in range");
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The limit lies just under 2^53, up to which a double holds each whole number exactly, so
        // the cast below cannot change the value or overflow.
        if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9.0e15)
            wrongKind(key, "a whole number");
        return qint64(number);
    }
    if (value.is_string()) {
        // Only plain digits with an optional sign pass: "7" gives 7, but "7.0" fails to parse and
        // counts as absent, unlike the number 7.0.
        bool ok = false;
        const qint64 parsed = jsonutil::toQString(value.get_ref<const std::string &>()).trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    wrongKind(key, "a whole number");
}

// A default-built Json is null, which keeps the key in the body when there is no value.
Json orNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json();
}

Json orNull(const std::optional<qint64> &number)
{
    return number ? Json(*number) : Json();
}

}   // namespace

ManageCategoryItemModel ManageCategoryItemModel::fromJson(const Json &map)
{
    ManageCategoryItemModel category;
    category.id = wholeNumber(map, "id");
    category.shopId = textform::anyTextAt(map, "shop_id");
    category.cateName = textform::strictOptionalTextAt(map, "cate_name");
    category.cateImage = textform::strictOptionalTextAt(map, "cate_image");
    category.catePosition = wholeNumber(map, "cate_position");
    category.description = textform::anyTextAt(map, "description");
    category.status = wholeNumber(map, "status");
    category.itemCount = wholeNumber(map, "item_count");
    category.parentId = wholeNumber(map, "parent_id");
    // Anything but a list, null included, leaves the children empty, whereas a list with an
    // element that is not a map throws.
    const Json &children = textform::at(map, "children");
    if (children.is_array()) {
        for (const Json &child : children) {
            if (!child.is_object())
                throw textform::MapFormError("an element of \"children\" is not a map");
            category.children.append(fromJson(child));
        }
    }
    return category;
}

ManageCategoryItemModel
ManageCategoryItemModel::copyWith(std::optional<QString> newName, std::optional<QString> newImage,
                                  std::optional<QList<ManageCategoryItemModel>> newChildren) const
{
    // An argument without a value means "keep the old one", so this cannot clear a name or image.
    // An empty children list is a value and does replace the old children.
    ManageCategoryItemModel copy = *this;
    if (newName)
        copy.cateName = std::move(newName);
    if (newImage)
        copy.cateImage = std::move(newImage);
    if (newChildren)
        copy.children = std::move(*newChildren);
    return copy;
}

Json ManageCategoryItemModel::toJsonMainCategory(const QString &shop) const
{
    Json body = Json::object();
    body["shop_id"] = shop.toStdString();
    body["cate_name"] = orNull(cateName);
    body["cate_image"] = orNull(cateImage);
    body["description"] = orNull(description);
    return body;
}

Json ManageCategoryItemModel::toJsonSubCategory(const QString &shop) const
{
    Json body = toJsonMainCategory(shop);
    body["parent_id"] = orNull(parentId);
    return body;
}

Json ManageCategoryItemModel::toJsonUpdateCategory(const QString &shop) const
{
    // Unlike the bodies for adding, this one carries the id. It leaves out the parent, position
    // and status.
    Json body = Json::object();
    body["id"] = orNull(id);
    body["shop_id"] = shop.toStdString();
    body["cate_name"] = orNull(cateName);
    body["cate_image"] = orNull(cateImage);
    body["description"] = orNull(description);
    return body;
}

Json ManageCategoryItemModel::toJson(const QString &shop) const
{
    Json body = Json::object();
    body["id"] = orNull(id);
    body["shop_id"] = shop.toStdString();
    body["cate_name"] = orNull(cateName);
    body["cate_image"] = orNull(cateImage);
    body["cate_position"] = orNull(catePosition);
    body["description"] = orNull(description);
    body["status"] = orNull(status);
    body["item_count"] = orNull(itemCount);
    body["parent_id"] = orNull(parentId);
    Json list = Json::array();
    for (const ManageCategoryItemModel &child : children)
        list.push_back(child.toJson(shop));
    body["children"] = std::move(list);
    return body;
}

bool operator==(const ManageCategoryItemModel &a, const ManageCategoryItemModel &b)
{
    // The children are compared in order and to any depth.
    return a.id == b.id && a.status == b.status && a.cateName == b.cateName && a.cateImage == b.cateImage
           && a.itemCount == b.itemCount && a.children == b.children;
}

size_t qHash(const ManageCategoryItemModel &category, size_t seed)
{
    // Mixes in just the fields operator== compares, so equal categories hash alike. An absent
    // number hashes like -1 and an absent text like an empty one; that only makes a collision,
    // which operator== then tells apart.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, category.id.value_or(-1));
    seed = combine(seed, category.status.value_or(-1));
    seed = combine(seed, category.cateName.value_or(QString()));
    seed = combine(seed, category.cateImage.value_or(QString()));
    seed = combine(seed, category.itemCount.value_or(-1));
    for (const ManageCategoryItemModel &child : category.children)
        seed = combine(seed, qHash(child, 0));
    return seed;
}

}   // namespace managecategory
