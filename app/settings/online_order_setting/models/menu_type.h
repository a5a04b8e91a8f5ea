#pragma once

#include "core/utils/json_utils.h"

#include <QString>

namespace onlineordersetting {

// One entry of the shop's menu list in the online-ordering settings: an
// additional menu by id and name.
struct MenuType {
    int id = 0;
    QString menuName;

    // "id" and "shop_id" must be integers and "menu_name" text; a missing or
    // mistyped field throws textform::MapFormError. The shop id is checked,
    // not kept.
    static MenuType fromJson(const jsonutil::Json &map);

    friend bool operator==(const MenuType &, const MenuType &) = default;
};

}   // namespace onlineordersetting
