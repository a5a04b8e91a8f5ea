#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// What the cart panel opens or shows of other modules. The start-up wiring
// fills these once those modules exist; an empty hook is not offered.
struct CartViewHooks {
    // Selects the menu's first tab (the phone's "add item" button).
    std::function<void()> showMenuTab;
    // After a dine-in tap: the table map, pushed (wide) or in place of the
    // phone cart screen (narrow, after selecting the tables tab).
    std::function<void(bool narrow)> openTableMap;
    // The manual quantity dialog; none when dismissed.
    std::function<std::optional<int>(QWidget *parent, int current)> askQuantity;
    // The item note dialog; none when dismissed.
    std::function<std::optional<QString>(QWidget *parent, const QString &current)> askNote;
    // The placed order's tickets above the new lines.
    std::function<QWidget *(QWidget *parent)> placedTickets;
    // The cart's action buttons (place, hold, settle).
    std::function<QWidget *(bool narrow, QWidget *parent)> actionButtons;
    // The order store's selected table number and guest count.
    std::function<std::pair<QString, int>()> selectedTable;
    // The phone cart screen's camera scan.
    std::function<void()> scanAndAddToCart;
};

CartViewHooks &cartViewHooks();
