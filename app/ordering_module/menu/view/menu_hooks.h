#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <functional>
#include <optional>

namespace menu {

// What the menu screen opens of other modules. The start-up wiring fills
// these once those modules exist; an empty hook is not offered (its button
// stays hidden, and a tap that needs it does nothing).
struct MenuHooks {
    // Action row.
    std::function<void()> openOrders;        // the orders page
    std::function<void()> openOnlineOrders;  // the online-order desk (only while working online)
    std::function<bool()> isOnlineMode;      // whether the shop works online
    std::function<int()> activeOrderCount;   // shown beside the orders label
    std::function<int()> newOnlineOrderCount;
    std::function<void()> openClearCart;     // the clear-cart dialog
    std::function<void()> openCustomer;      // the customer details popup
    // Item tap.
    // The shared scale's latest reading in kilograms while it is in its
    // success state; none otherwise (manual entry then).
    std::function<std::optional<double>()> scaleReadingKg;
    // The weight dialog; on confirm it reports line amount, weight, unit price.
    std::function<void(const MenuItemModel &, std::function<void(double, double, double)>)> openWeight;
    // Resets the customisation state for the item and pushes the add-on
    // screen with showVariants, showPreferences, showExtras.
    std::function<void(const MenuItemModel &, bool, bool, bool)> openAddOn;
    // The open-price dialog with the item name and its price; reports the price.
    std::function<void(const QString &, double, std::function<void(double)>)> openOpenPrice;
    // A tap on a deal card (the deal builder).
    std::function<void(const MenuDealModel &)> openDeal;
    // The menu administration screen, offered on the empty menu to administrators.
    std::function<void()> openManageMenu;
};

MenuHooks &menuHooks();

} // namespace menu
