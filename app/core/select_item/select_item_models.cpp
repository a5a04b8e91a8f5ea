/*
 * Turns menu JSON into categories, items and sizes, and derives the key and label of a chosen row.
 * Each fromJson() checks that it got an object, reads its fields through the shared helpers and
 * calls the level below for its list. A value of the wrong kind throws MenuFormatError, which no
 * level catches, so one bad size fails the category around it.
 */
#include "core/select_item/select_item_models.h"

#include "core/utils/text_form.h"

namespace selectitem {

namespace {

// Absent and null keys take the default; a present value must be of the kind.
const Json *field(const Json &object, const char *key)
{
    // The pointer leads into the object, which must outlive it.
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

int integerOf(const Json &object, const char *key, int fallback)
{
    const Json *value = field(object, key);
    if (!value)
        return fallback;
    // A fraction form such as 5.0 is refused here as well as the text "5".
    if (!value->is_number_integer())
        throw MenuFormatError(std::string("\"") + key + "\" is not an integer");
    try {
        return textform::strictInteger(*value, key);
    } catch (const textform::MapFormError &error) {
        // Rethrown as MenuFormatError, so callers meet one exception type for a bad field.
        throw MenuFormatError(error.what());
    }
}

QString textOf(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        throw MenuFormatError(std::string("\"") + key + "\" is not a text");
    return jsonutil::toQString(value->get<std::string>());
}

double numberOf(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return 0;
    // Whole numbers pass as well as fractions: 5 and 5.5 are both accepted.
    if (!value->is_number())
        throw MenuFormatError(std::string("\"") + key + "\" is not a number");
    return value->get<double>();
}

const Json &requireObject(const Json &json, const char *what)
{
    if (!json.is_object())
        throw MenuFormatError(std::string(what) + " is not a JSON object");
    return json;
}

const Json *listOf(const Json &object, const char *key)
{
    // Null means no list, so the callers' lists stay empty for an absent, null or empty one alike.
    const Json *value = field(object, key);
    if (value && !value->is_array())
        throw MenuFormatError(std::string("\"") + key + "\" is not a list");
    return value;
}

}   // namespace

ItemVariant ItemVariant::fromJson(const Json &json)
{
    const Json &object = requireObject(json, "a size");
    return ItemVariant{integerOf(object, "SizeId", 0), textOf(object, "SizeName", QString()),
                       numberOf(object, "Price")};
}

MenuItem MenuItem::fromJson(const Json &json, int defaultCategoryId, const QString &defaultCategoryName)
{
    const Json &object = requireObject(json, "an item");
    MenuItem item;
    item.itemId = integerOf(object, "ItemId", 0);
    item.itemName = textOf(object, "ItemName", QString());
    item.price = numberOf(object, "Price");
    item.itemSizeId = integerOf(object, "ItemSizeId", 0);
    // An item without its own CategoryID takes the one passed in: inside category 3, an item
    // holding only ItemId 42 gets categoryId 3.
    item.categoryId = integerOf(object, "CategoryID", defaultCategoryId);
    item.categoryName = textOf(object, "CategoryName", defaultCategoryName);
    if (const Json *sizes = listOf(object, "SizeList")) {
        for (const Json &size : *sizes)
            item.sizeList.append(ItemVariant::fromJson(size));
    }
    return item;
}

MenuCategory MenuCategory::fromJson(const Json &json)
{
    const Json &object = requireObject(json, "a category");
    MenuCategory category;
    // The category's own fields must be read before its items, which receive them as defaults.
    category.categoryId = integerOf(object, "CategoryID", 0);
    category.categoryName = textOf(object, "CategoryName", QString());
    if (const Json *items = listOf(object, "ItemList")) {
        for (const Json &item : *items)
            category.itemList.append(MenuItem::fromJson(item, category.categoryId, category.categoryName));
    }
    return category;
}

QString SelectedItem::selectionKey() const
{
    if (!variant)
        return QString::number(item.itemId);
    // The separator keeps pairs apart: item 4 with size 27 gives "4_27" and item 42 with size 7
    // gives "42_7", where bare digits would make both "427".
    return QString::number(item.itemId) + QLatin1Char('_') + QString::number(variant->sizeId);
}

QString SelectedItem::displayName() const
{
    if (!variant)
        return item.itemName;
    return item.itemName + QStringLiteral(" (") + variant->sizeName + QLatin1Char(')');
}

}   // namespace selectitem
