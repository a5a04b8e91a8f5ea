/*
 * Reads one item from JSON and makes copies that differ only in the code.
 */
#include "settings/item_code/item_model.h"

#include "core/utils/text_form.h"

namespace settings {

ItemModel ItemModel::fromJson(const nlohmann::ordered_json &map)
{
    // Follows the struct's field order; all four are strings, so a swap would still compile.
    return {textform::text(map, "item_id"), textform::text(map, "item_code"), textform::text(map, "item_name"),
            textform::text(map, "item_description")};
}

ItemModel ItemModel::copyWith(const QString &code) const
{
    ItemModel copy = *this;
    copy.itemCode = code;
    return copy;
}

}   // namespace settings
