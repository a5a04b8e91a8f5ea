#pragma once

#include "ordering_module/menu/models/menu_type.h"

#include <QWidget>

#include <memory>

namespace menu {
class MenuProvider;
}
class CartProvider;
namespace ordering {
class ActiveOrderProvider;
}

// The menu half of the ordering workspace: the additional-menu chooser, the
// categories, the action buttons, the two searches, the item grid and, on a
// wide window, the cart column. A loader or an error view with a retry takes
// the grid's place while the menu is not ready.
class MenuScreen : public QWidget {
    Q_OBJECT

public:
    explicit MenuScreen(menu::MenuType type, QWidget *parent = nullptr);
    // Tests and the wiring hand in the state holders; the plain form takes
    // them from the registry. The orders button follows `orders`, by default the
    // registered order store.
    MenuScreen(menu::MenuType type, menu::MenuProvider &menu, CartProvider &cart, QWidget *parent = nullptr,
               ordering::ActiveOrderProvider *orders = nullptr);
    ~MenuScreen() override;

    menu::MenuType type() const { return m_type; }

private:
    struct Private;
    menu::MenuType m_type;
    std::unique_ptr<Private> d;
};
