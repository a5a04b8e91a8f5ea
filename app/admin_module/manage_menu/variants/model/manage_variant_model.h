#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QHashFunctions>
#include <QString>

namespace managevariant {

using Json = nlohmann::ordered_json;

// One variant master: a named size that items are sold in.
struct ManageVariantModel {
    int sizeId = 0;   // 0 until saved
    int shopId = 0;
    QString sizeName;
    int status = 1;   // carried, never edited here

    static ManageVariantModel fromJson(const Json &map);
    // {"shop_id", "Size_Name"}
    Json toAddJson(const QString &shop) const;
    // {"Size_Id", "Size_Name", "Update_Date"}
    Json toUpdateJson(const QString &updateDate) const;
    ManageVariantModel copyWith(const QString &newName) const;

    // shopId takes no part: the screens only show the rest.
    bool operator==(const ManageVariantModel &other) const
    {
        return sizeId == other.sizeId && sizeName == other.sizeName && status == other.status;
    }
};

size_t qHash(const ManageVariantModel &variant, size_t seed = 0);

}   // namespace managevariant
