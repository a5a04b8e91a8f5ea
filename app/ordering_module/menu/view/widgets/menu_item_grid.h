#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

class CartProvider;
class QVBoxLayout;

namespace nav {
class Registry;
}

namespace menu {

class MenuProvider;

// A section title across a grid: a short teal bar and the title in bold.
QWidget *menuSectionHeader(const QString &title, QWidget *parent);

// Columns of the menu's item and deal grids for a window width.
int crossAxisCount(double windowWidth);

// What a tap on an item card led to.
enum class ItemTapOutcome { refusedSoldOut, addedToCart, openedWeight, openedAddOn, openedOpenPrice, notOffered };

// The weight sold for a scale reading in kilograms: grams for items priced per
// gram ("GM", "G", "GRAM", "GRAMS", any case and blanks), else kilograms.
double weightForUnit(double kilograms, const std::optional<QString> &unit);

// Routes a tap on an item: refuses a sold-out item with a toast, weighs a
// weighed item, opens the add-on screen for an item with options, asks the
// price of an open-price item, else adds the item to the cart. What needs a
// screen of another module goes through the registry; when that entry is
// not offered, a toast says the item cannot be added here yet.
ItemTapOutcome handleItemTap(const MenuItemModel &item, CartProvider &cart, const nav::Registry &registry);
// Opens the deal's dialog; without one, the same toast. True when opened.
bool handleDealTap(const MenuDealModel &deal, const nav::Registry &registry);

// The display switches of the item cards, read from the preferences.
struct CardDisplay {
    bool fixedSize = false;
    bool showImage = true;
    bool showPrice = true;
    bool showDefaultImage = true;
    double nameFontSize = 14;

    static CardDisplay fromPrefs();
    friend bool operator==(const CardDisplay &, const CardDisplay &) = default;
};

// One card of the item or deal grid: name, price, veg mark, sold-out badge.
class MenuItemCard : public QPushButton {
    Q_OBJECT

public:
    MenuItemCard(const QString &displayName, double price, const QString &imageFileName, std::function<void()> onTap,
                 bool veg, bool soldOut, const CardDisplay &display, bool dealCard, QWidget *parent = nullptr);

    // What a tap runs; a kept card takes the tap of its new item.
    void setOnTap(std::function<void()> onTap);
    bool isSoldOut() const { return m_soldOut; }
    bool hasImageArea() const { return m_hasImageArea; }
    // Whether the image file name names a picture (not blank, not "null").
    static bool hasImage(const QString &imageFileName);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    void handleOnTap();

    std::function<void()> m_onTap;
    bool m_soldOut;
    bool m_hasImageArea = false;
};

// The scrolling content of the menu: breadcrumb, sub-categories, the items
// of the current view, or the deals in the deals view. Rebuilds only when
// what it shows may have changed, and then keeps the cards of items still
// shown.
class MenuItemGridView : public QWidget {
    Q_OBJECT

public:
    MenuItemGridView(MenuProvider &menu, CartProvider &cart, QWidget *parent = nullptr);

    int rebuildCount() const { return m_rebuilds; }
    QList<MenuItemCard *> cards() const
    {
        QList<MenuItemCard *> shown;
        for (const ShownCard &card : m_cards)
            shown << card.card;
        return shown;
    }
    // The column of a card in the staggered grid; -1 with fixed-size cards.
    int staggeredColumnOf(const MenuItemCard *card) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Key {
        QString searchKey;
        CardDisplay display;
        bool dealsView = false;
        int columns = 0;
        int menuRevision = 0;
        friend bool operator==(const Key &, const Key &) = default;
    };
    Key currentKey() const;
    void refresh();
    void rebuild(const Key &key);
    struct CardSource {
        QString key;
        QString name;
        double price = 0;
        QString image;
        std::function<void()> onTap;
        bool veg = false;
        bool soldOut = false;
    };
    struct ShownCard {
        QString look;
        MenuItemCard *card = nullptr;
    };
    void placeCards(const QList<CardSource> &sources, int columns, const CardDisplay &display, bool dealCards);
    // "Your menu is empty" for a menu without items or deals, else the
    // no-item text of a view that shows nothing.
    QWidget *buildEmptyState();

    MenuProvider &m_menu;
    CartProvider &m_cart;
    QVBoxLayout *m_layout = nullptr;
    std::optional<Key> m_lastKey;
    QWidget *m_cardGrid = nullptr;
    QList<ShownCard> m_cards;
    CardDisplay m_cardsDisplay;
    int m_rebuilds = 0;
};

}   // namespace menu
