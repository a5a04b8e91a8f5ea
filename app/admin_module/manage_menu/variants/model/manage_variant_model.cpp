/*
 * Reads a variant from the server's JSON under several key spellings and builds the separate
 * bodies that an add and a rename send back.
 */
#include "admin_module/manage_menu/variants/model/manage_variant_model.h"

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

namespace managevariant {

using managechoice::firstPresent;
using managechoice::lenientInt;

ManageVariantModel ManageVariantModel::fromJson(const Json &map)
{
    ManageVariantModel variant;
    variant.sizeId = lenientInt(firstPresent(map, {"id", "Id", "size_id", "Size_Id"}));
    variant.shopId = lenientInt(firstPresent(map, {"shop_id", "Shop_Id"}));
    const Json &name = firstPresent(map, {"size_name", "Size_Name"});
    // A null name leaves sizeName empty; a value that textOf gives no text for is kept as its raw
    // JSON.
    if (!name.is_null())
        variant.sizeName = textform::textOf(name).value_or(QString::fromStdString(name.dump()));
    variant.status = lenientInt(firstPresent(map, {"status", "Status"}), 1);
    return variant;
}

Json ManageVariantModel::toAddJson(const QString &shop) const
{
    Json body = Json::object();
    body["shop_id"] = jsonutil::str(shop);
    body["Size_Name"] = jsonutil::str(sizeName);
    return body;
}

Json ManageVariantModel::toUpdateJson(const QString &updateDate) const
{
    Json body = Json::object();
    // The id goes out as text: 12 becomes "12".
    body["Size_Id"] = QString::number(sizeId).toStdString();
    body["Size_Name"] = jsonutil::str(sizeName);
    body["Update_Date"] = jsonutil::str(updateDate);
    return body;
}

ManageVariantModel ManageVariantModel::copyWith(const QString &newName) const
{
    // Copying first keeps the id, shop and status, so a renamed entry is still found by its id.
    ManageVariantModel copy = *this;
    copy.sizeName = newName;
    return copy;
}

// Hashes the same fields that operator== compares; adding shopId here would let equal variants
// hash differently.
size_t qHash(const ManageVariantModel &variant, size_t seed)
{
    return qHashMulti(seed, variant.sizeId, variant.sizeName, variant.status);
}

}   // namespace managevariant
