#include "settings/online_order_setting/models/menu_type.h"

#include "core/utils/text_form.h"

namespace onlineordersetting {

namespace {

// The strict readers take null as zero or empty; here a field must be there.
const jsonutil::Json &requiredField(const jsonutil::Json &map, const char *key)
{
    const jsonutil::Json &value = textform::at(map, key);
    if (value.is_null())
        throw textform::MapFormError(std::string("\"") + key + "\" is missing");
    return value;
}

}   // namespace

MenuType MenuType::fromJson(const jsonutil::Json &map)
{
    if (!map.is_object())
        throw textform::MapFormError("a menu entry is not an object");
    MenuType entry;
    entry.id = textform::strictInteger(requiredField(map, "id"), "id");
    textform::strictInteger(requiredField(map, "shop_id"), "shop_id");
    entry.menuName = textform::strictText(requiredField(map, "menu_name"), "menu_name");
    return entry;
}

}   // namespace onlineordersetting
