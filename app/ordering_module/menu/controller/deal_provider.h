#pragma once

#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/cart/cart_deal_model.h"

#include <QMap>
#include <QObject>

#include <optional>

namespace menu {

// The deal being built on the deal screen: one pick per item group, taken
// in group order; the pick in the last group completes it.
class DealProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<MenuDealModel> &currentDeal() const { return m_currentDeal; }
    int selectedGroupIndex() const { return m_selectedGroupIndex; }
    const QMap<int, CartDealItemModel> &selectedItems() const { return m_selectedItems; }
    int groupCount() const;

    void setCurrentDeal(const MenuDealModel &deal);
    void setSelectedGroupIndex(int index);
    // A new pick for a group replaces the old one.
    void selectItemForGroup(int index, const CartDealItemModel &pick);
    void resetDealSelections();
    // The finished deal with the picks in group order; none without a deal.
    std::optional<CartDealModel> buildCartDeal() const;

    // Offered for the cart's order method when the deal's method text holds it.
    static bool isOfferedFor(const MenuDealModel &deal, int orderMethod);
    // Vegetarian unless some item of some group is marked non-veg.
    static bool isVeg(const MenuDealModel &deal);
    // Columns of the deal screen's item grid for a width.
    static int itemColumns(double width);

signals:
    void changed();

private:
    std::optional<MenuDealModel> m_currentDeal;
    int m_selectedGroupIndex = 0;
    QMap<int, CartDealItemModel> m_selectedItems;
};

}   // namespace menu
