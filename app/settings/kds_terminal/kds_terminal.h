#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

namespace settings {

// One kitchen-display terminal of the shop: the menu categories whose items
// it shows. Kept on the server only.
struct KdsTerminal {
    int terminalId = 0;
    int shopId = 0;
    QString terminalName;
    QList<int> categoryIds;

    // Ids read through their text form (0 when missing or not a number);
    // "food_category_id" is comma text whose blank, unreadable and zero
    // pieces are dropped.
    static KdsTerminal fromJson(const nlohmann::ordered_json &json);
    // The category ids as a JSON array, not as comma text.
    nlohmann::ordered_json toJson() const;

    // The ids as the server takes them: joined by commas, no blanks.
    static QString idsText(const QList<int> &ids);

    friend bool operator==(const KdsTerminal &, const KdsTerminal &) = default;
};

// A menu category a terminal may show, as the category list gives it.
struct KdsCategory {
    int id = 0;
    QString name;
    friend bool operator==(const KdsCategory &, const KdsCategory &) = default;
};

}   // namespace settings
