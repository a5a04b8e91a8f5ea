#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// The light menu of the item-selection screen, read from the admin call.
// Nothing here is stored.
namespace selectitem {

using Json = nlohmann::ordered_json;

// A value of the wrong kind in the reply; the whole load fails.
class MenuFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ItemVariant {
    int sizeId = 0;
    QString sizeName;
    double price = 0;

    static ItemVariant fromJson(const Json &json);
};

struct MenuItem {
    int itemId = 0;
    QString itemName;
    double price = 0;
    int itemSizeId = 0;   // kept for the modules that receive the selection
    int categoryId = 0;
    QString categoryName;
    QList<ItemVariant> sizeList;

    // Category fields default to the enclosing category's.
    static MenuItem fromJson(const Json &json, int defaultCategoryId, const QString &defaultCategoryName);
};

struct MenuCategory {
    int categoryId = 0;
    QString categoryName;
    QList<MenuItem> itemList;

    static MenuCategory fromJson(const Json &json);
};

// One chosen row: an item alone, or one of its sizes. Two rows are equal
// when their selection keys are.
struct SelectedItem {
    MenuItem item;
    std::optional<ItemVariant> variant;

    // "42" for item 42 alone, "42_7" for its size 7.
    QString selectionKey() const;
    // "Pizza" or "Pizza (Large)".
    QString displayName() const;

    bool operator==(const SelectedItem &other) const { return selectionKey() == other.selectionKey(); }
};

inline size_t qHash(const SelectedItem &row, size_t seed = 0)
{
    return ::qHash(row.selectionKey(), seed);
}

}   // namespace selectitem
