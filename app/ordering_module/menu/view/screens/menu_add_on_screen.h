#pragma once

#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/order_item_model.h"

#include <QWidget>

#include <functional>

class CartProvider;
class QLabel;
class QPushButton;

namespace menu {

class ItemCustomizationProvider;

// The customisation of one item picked in a deal group, handed back to the
// deal builder instead of a cart line.
struct DealItemCustomizationResult {
    double extrasTotal = 0;
    QString sizeName;
    double sizePrice = 0;
    QString sizeId;
    QList<orders::OrderCustomizationIdModel> customIds;
    QList<orders::OrderCustomDescModel> customDesc;
    QString customizationDetails;
    QString preferenceNames;
};

// The full page on which one item is customised (size, extras, choices)
// before it goes into the cart; a bar at the bottom shows the running total
// and the button. All choices live in the shared customisation state, which
// the caller resets for the item before opening the page.
class MenuAddOnScreen : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool showVariants = false;
        bool showPreferences = false;
        bool showExtras = false;
        // Set: the result goes here and no cart line is added.
        std::function<void(const DealItemCustomizationResult &)> onSaved;
    };

    MenuAddOnScreen(const MenuItemModel &item, Options options, ItemCustomizationProvider &provider, CartProvider *cart,
                    QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_addButton; }
    QLabel *totalLabel() const { return m_total; }
    double shownTotal() const;

private:
    double _getBasePrice() const;
    const MenuItemSizeModel *_selectedSize() const;
    void _handleAddToCart();
    void _performAddToCart(double basePrice);
    void refreshTotal();
    void closeScreen();

    MenuItemModel m_item;
    Options m_options;
    ItemCustomizationProvider &m_provider;
    CartProvider *m_cart = nullptr;
    QList<MenuItemSizeModel> m_sizes;
    QList<MenuCustomizationModel> m_extras;
    QList<MenuPreferenceModel> m_preferences;
    QLabel *m_total = nullptr;
    QPushButton *m_addButton = nullptr;
};

}   // namespace menu
