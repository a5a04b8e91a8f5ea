#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace managecategory {

// One menu category with its sub-categories, to any depth, as the server
// keeps them.
struct ManageCategoryItemModel {
    using Json = nlohmann::ordered_json;

    std::optional<qint64> id;
    std::optional<QString> shopId;
    std::optional<QString> cateName;
    // The image's file name on the server.
    std::optional<QString> cateImage;
    std::optional<qint64> catePosition;
    std::optional<QString> description;
    // 1 is active, anything else inactive.
    std::optional<qint64> status;
    // Items filed directly under this category.
    std::optional<qint64> itemCount;
    // Absent or 0 for a top-level category.
    std::optional<qint64> parentId;
    QList<ManageCategoryItemModel> children;

    // Whole numbers come as numbers or as decimal text (text that does not
    // parse gives no value); a fraction, a flag, a list or a map where a
    // whole number belongs, or a name or image that is not text, throws
    // textform::MapFormError.
    static ManageCategoryItemModel fromJson(const Json &map);

    ManageCategoryItemModel copyWith(std::optional<QString> newName, std::optional<QString> newImage = std::nullopt,
                                     std::optional<QList<ManageCategoryItemModel>> newChildren = std::nullopt) const;

    bool isActive() const { return status.value_or(0) == 1; }

    // The bodies the server takes; a field without a value goes as null.
    Json toJsonMainCategory(const QString &shop) const;
    Json toJsonSubCategory(const QString &shop) const;
    Json toJsonUpdateCategory(const QString &shop) const;
    // Every field, the children in the same form with the same shop id.
    Json toJson(const QString &shop) const;

    // The shop, position, description and parent take no part.
    friend bool operator==(const ManageCategoryItemModel &a, const ManageCategoryItemModel &b);
};

size_t qHash(const ManageCategoryItemModel &category, size_t seed = 0);

}   // namespace managecategory
