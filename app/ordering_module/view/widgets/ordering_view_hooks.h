#pragma once

#include <functional>

class QWidget;

// What the ordering controls reach of other modules; the start-up wiring
// fills these. An empty hook is not offered.
struct OrderingViewHooks {
    // A fresh ordering screen (the phone clear-cart starts the counter anew).
    std::function<QWidget *()> newOrderingScreen;
    // The order store's part of clearing: no selected table, one guest.
    std::function<void()> resetSelectedTable;
};

OrderingViewHooks &orderingViewHooks();
