#pragma once

#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"

#include <QDateTime>

namespace menu {
struct MenuItemModel;
}

// The web-store order of a demo customer for one menu item, taken away and
// paid by card, that lets an admin try online ordering.
namespace TestOrderPayloadBuilder {

inline constexpr const char *kDemoCustomerEmail = "demo.user@tablorix.test";

// Reads the shop id preference; `now` is the delivery time written.
jsonutil::Json buildFromMenuItem(const menu::MenuItemModel &item, const QDateTime &now = appclock::now());

}   // namespace TestOrderPayloadBuilder
