#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace manageextra {

using Json = nlohmann::ordered_json;

// The price of one extra in one size (a variant of the variant master).
struct ManageExtraItemSizeModel {
    // The server's id of this size row; 0 for a new row.
    qint64 itemIngredientSizeId = 0;
    qint64 sizeId = 0;
    // As sent, blanks included.
    QString sizeName;
    double price = 0;
    qint64 status = 1;
    qint64 soldOutFlag = 0;

    static ManageExtraItemSizeModel fromJson(const Json &map);
    Json toAddJson() const;
    Json toUpdateJson() const;

    // The status takes no part.
    friend bool operator==(const ManageExtraItemSizeModel &a, const ManageExtraItemSizeModel &b);
};

// One extra (an add-on), sold at one flat price or priced per size.
struct ManageExtraItemModel {
    qint64 ingredientId = 0;
    QString ingredientName;
    // 1: priced per size.
    qint64 isSize = 0;
    qint64 isVeg = 1;
    qint64 status = 1;
    // The flat price; 0 for an extra priced per size.
    double price = 0;
    qint64 soldOutFlag = 0;
    QList<ManageExtraItemSizeModel> sizes;

    // Size rows without a size id are dropped.
    static ManageExtraItemModel fromJson(const Json &map);
    ManageExtraItemModel copyWith(std::optional<qint64> newSoldOutFlag, std::optional<qint64> newStatus) const;
    Json toAddJson(qint64 categoryId, const QString &shopId) const;
    Json toUpdateJson() const;

    friend bool operator==(const ManageExtraItemModel &a, const ManageExtraItemModel &b);
};

// One extra category with its extras.
struct ManageExtraCategoryModel {
    qint64 customCatId = 0;
    QString customCatName;
    qint64 status = 1;
    QList<ManageExtraItemModel> items;

    static ManageExtraCategoryModel fromJson(const Json &map);
    // `custom_cat_id` (as text) only with `includeId`; status and extras are never written.
    Json toJson(const QString &shopId, bool includeId = false) const;
    ManageExtraCategoryModel copyWith(std::optional<QList<ManageExtraItemModel>> newItems,
                                      std::optional<qint64> newStatus = std::nullopt) const;

    friend bool operator==(const ManageExtraCategoryModel &a, const ManageExtraCategoryModel &b);
};

size_t qHash(const ManageExtraItemSizeModel &size, size_t seed = 0);
size_t qHash(const ManageExtraItemModel &item, size_t seed = 0);
size_t qHash(const ManageExtraCategoryModel &category, size_t seed = 0);

// Readers of the server's loosely typed values. A whole number takes a JSON
// integer, any other number cut toward zero, or text that is a whole number;
// anything else gives `fallback`. A real takes a number or decimal text, else 0.
qint64 wholeOr(const Json &map, const char *key, qint64 fallback);
double realOrZero(const Json &map, const char *key);

// The price as the server takes it in text: shortest form, always with a
// fraction part ("12.0", "12.5").
QString priceText(double price);

}   // namespace manageextra
