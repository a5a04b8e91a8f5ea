#pragma once

#include <QWidget>

class CartProvider;

namespace ordering {

class OrderProvider;

// The held orders board: this terminal's parked carts, to recall or delete.
class HoldOrderScreen : public QWidget {
    Q_OBJECT

public:
    HoldOrderScreen(OrderProvider &orders, CartProvider &cart, bool phone, QWidget *parent = nullptr);
};

}   // namespace ordering
