#pragma once

#include <QDialog>

class CartProvider;

// The confirmation before the whole cart is emptied. "Clear" resets the
// cart and the selected table; on a phone it then starts the counter anew.
class ClearCartDialog : public QDialog {
    Q_OBJECT

public:
    explicit ClearCartDialog(CartProvider &cart, QWidget *parent = nullptr);
    // Opens a new dialog over `parent` (dismissed by an outside tap or Esc).
    static ClearCartDialog *present(CartProvider &cart, QWidget *parent);

    void clearCart();

private:
    CartProvider &m_cart;
};
