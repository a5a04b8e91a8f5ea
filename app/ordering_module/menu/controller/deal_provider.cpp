/*
 * Holds the state of one deal under construction: the deal, the group on show and the picks keyed
 * by group index. Each setter stores its value and emits changed(), even if the value is the same.
 * buildCartDeal() turns the state into a cart entry without altering it, and the static functions
 * answer questions about a deal without using the state.
 */
#include "ordering_module/menu/controller/deal_provider.h"

namespace menu {

int DealProvider::groupCount() const
{
    return m_currentDeal ? int(m_currentDeal->itemGroupList.value_or(QList<MenuDealGroupModel>()).size()) : 0;
}

void DealProvider::setCurrentDeal(const MenuDealModel &deal)
{
    m_currentDeal = deal;
    m_selectedGroupIndex = 0;
    // Picks are keyed only by group index, so those of the previous deal would pass for picks of
    // this one.
    m_selectedItems.clear();
    emit changed();
}

void DealProvider::setSelectedGroupIndex(int index)
{
    // Stored without a range check; the caller keeps it within groupCount().
    m_selectedGroupIndex = index;
    emit changed();
}

void DealProvider::selectItemForGroup(int index, const CartDealItemModel &pick)
{
    m_selectedItems.insert(index, pick);
    emit changed();
}

void DealProvider::resetDealSelections()
{
    m_currentDeal.reset();
    m_selectedGroupIndex = 0;
    m_selectedItems.clear();
    emit changed();
}

std::optional<CartDealModel> DealProvider::buildCartDeal() const
{
    if (!m_currentDeal)
        return std::nullopt;
    const MenuDealModel &deal = *m_currentDeal;
    CartDealModel cart;
    cart.dealId = deal.dealId.value_or(0);
    cart.dealName = deal.dealName.value_or(QString());
    cart.dealDesc = deal.dealDesc.value_or(QString());
    cart.dealPrice = deal.dealPrice.value_or(0);
    cart.quantity = 1;
    cart.taxList = deal.taxList.value_or(QList<MenuDealTaxModel>());
    // Picks made for groups 2, 0 and 1 come out as 0, 1, 2. A group without a pick adds no entry.
    cart.items = m_selectedItems.values();   // a QMap keeps the groups in order
    cart.applyDiscount = deal.applyDiscount.value_or(0);
    cart.orderMethod = deal.orderMethod.value_or(QString());
    cart.paymentMethod = deal.paymentMethod.value_or(QString());
    // A missing minimum counts as 1, while the other missing numbers become 0.
    cart.dealMinOrder = deal.dealMinOrder.value_or(1);
    return cart;
}

bool DealProvider::isOfferedFor(const MenuDealModel &deal, int orderMethod)
{
    return deal.isAvailableForOrderMethod(QString::number(orderMethod));
}

bool DealProvider::isVeg(const MenuDealModel &deal)
{
    for (const MenuDealGroupModel &group : deal.itemGroupList.value_or(QList<MenuDealGroupModel>())) {
        for (const MenuCategoryModel &category : group.categoryList.value_or(QList<MenuCategoryModel>())) {
            for (const MenuItemModel &item : category.itemListWidget.value_or(QList<MenuItemModel>())) {
                // One marked item settles it. Missing lists count as empty and a missing mark as
                // not non-veg, so a deal without items is vegetarian.
                if (item.nonVegType.value_or(0) == 1)
                    return false;
            }
        }
    }
    return true;
}

// The limits are exclusive: a width of 1350 gives 8 columns, anything above it 9, and 600 still
// gives 2.
int DealProvider::itemColumns(double width)
{
    if (width > 1350)
        return 9;
    if (width > 1200)
        return 8;
    if (width > 900)
        return 6;
    if (width > 600)
        return 4;
    return 2;
}

}   // namespace menu
