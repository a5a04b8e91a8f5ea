#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QWidget>

#include <functional>

class CartProvider;
class QLabel;
class QPushButton;
class QScrollArea;

namespace menu {

class DealProvider;
struct DealItemCustomizationResult;

// What a deal tile's tap does: refuses a deal not offered for the cart's
// order method with a toast, else starts building it and opens the screen.
bool openDeal(const MenuDealModel &deal, DealProvider &deals, const CartProvider &cart);

// A pick on the deal screen: an item with options goes through the add-on
// screen, which hands its result back; any other item is taken as it is.
// The pick in the last group adds the deal to the cart and then runs `close`.
void pickDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                  std::function<void()> close);
void selectSimpleDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                          std::function<void()> close);
void takeCustomizedDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                            const DealItemCustomizationResult &result, std::function<void()> close);

// The deal builder's page: the deal's name and price, a back button, the
// group stepper and the items of the group shown.
class DealScreen : public QWidget {
    Q_OBJECT

public:
    DealScreen(DealProvider &deals, CartProvider &cart, QWidget *parent = nullptr);

    QPushButton *backButton() const { return m_back; }
    QList<QPushButton *> itemCards() const;
    QWidget *stepper() const { return m_stepper; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildGroup();
    void rebuildStepper();
    void closeScreen();

    DealProvider &m_deals;
    CartProvider &m_cart;
    QPushButton *m_back = nullptr;
    QWidget *m_stepper = nullptr;
    QScrollArea *m_content = nullptr;
    int m_shownGroup = -1;
    int m_shownColumns = 0;
};

}   // namespace menu
