#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace settings {

// One menu item as the item-code list shows it; every field is text.
struct ItemModel {
    QString itemId;
    QString itemCode;
    QString itemName;
    QString itemDescription;   // kept, not shown

    // Each value in its text form; missing or null gives "".
    static ItemModel fromJson(const nlohmann::ordered_json &map);
    ItemModel copyWith(const QString &code) const;

    bool operator==(const ItemModel &other) const = default;
};

}   // namespace settings
