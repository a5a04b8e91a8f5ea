#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace manageitem {

// One row of the items list.
struct ManageItemModel {
    qint64 itemId = 0;
    QString itemName;
    std::optional<QString> itemImage;
    int categoryId = 0;
    QString categoryName;
    double price = 0;
    int soldOutFlag = 0;   // 1 = sold out
    int status = 1;        // 1 active, 0 inactive
    QString barcode;
    QList<AssignedVariantModel> variants;

    // Lenient on most members, but the ids, names, image, sold-out flag and
    // status must be of their JSON kind: another kind throws
    // textform::MapFormError, which fails the whole list.
    static ManageItemModel fromJson(const nlohmann::ordered_json &json);
    // Barcode and variants are not written.
    nlohmann::ordered_json toJson() const;

    QString id() const { return QString::number(itemId); }
    ManageItemModel copyWith(std::optional<int> soldOutFlag = std::nullopt,
                             std::optional<int> status = std::nullopt) const;
    bool hasVariants() const { return !variants.isEmpty(); }
    // The item or at least one variant has a barcode.
    bool hasPrintableBarcode() const;

    // Category id and variants take no part.
    friend bool operator==(const ManageItemModel &a, const ManageItemModel &b);
};

size_t qHash(const ManageItemModel &item, size_t seed = 0);

}   // namespace manageitem
