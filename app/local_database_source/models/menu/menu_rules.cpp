/*
 * Answers questions about menu records (what can be chosen, what is sold out, what it costs) from
 * their optional flags and lists. An option group counts only when its flag is set and its list
 * has entries, so the size methods may dereference sizeListWidget once isVariantAvailable has
 * returned true. Sold-out state, default size and price all start from that check.
 */
#include "local_database_source/models/menu/menu_models.h"

namespace menu {

namespace {

// An empty optional, 0 and other numbers such as 2 all read as not set.
bool isSet(const std::optional<int> &flag)
{
    return flag == 1;
}

template<typename List>
bool hasElements(const std::optional<List> &list)
{
    return list && !list->empty();
}

}   // namespace

bool MenuItemModel::isVariantAvailable() const
{
    return isSet(isSizeAvailable) && hasElements(sizeListWidget);
}

bool MenuItemModel::isCustomizationAvailable() const
{
    return isSet(isCustom) && hasElements(foodItemCustomizationwidgetList);
}

bool MenuItemModel::isChoicesAvailable() const
{
    return isSet(isPreference) && hasElements(fooditemprefrencewidgetList);
}

bool MenuItemModel::itemWithoutAnyCustomization() const
{
    return !isVariantAvailable() && !isChoicesAvailable() && !isCustomizationAvailable();
}

bool MenuItemModel::isSoldOut() const
{
    // The item's own flag wins over its sizes. Without it, sizes flagged 1 and 0 give false, and 1
    // and 1 give true.
    if (isSet(markSoldOut))
        return true;
    if (!isVariantAvailable())
        return false;
    for (const MenuItemSizeModel &size : *sizeListWidget) {
        if (!isSet(size.soldOutFlag))
            return false;
    }
    return true;
}

std::optional<QString> MenuItemModel::getFirstAvailableSizeId() const
{
    if (!isVariantAvailable())
        return std::nullopt;
    for (const MenuItemSizeModel &size : *sizeListWidget) {
        if (!isSet(size.soldOutFlag))
            return size.sizeId;
    }
    // With all sizes sold out, the first still serves as the default, so the price lookup has a
    // size to work with.
    return sizeListWidget->first().sizeId;
}

double MenuItemModel::getEffectivePrice() const
{
    if (!isVariantAvailable())
        return price.value_or(0.0);
    const std::optional<QString> id = getFirstAvailableSizeId();
    // Starting at the first size keeps the pointer valid whatever the search finds. With size A
    // sold out at 5 and B free at 7, the result is 7.
    const MenuItemSizeModel *chosen = &sizeListWidget->first();
    for (const MenuItemSizeModel &size : *sizeListWidget) {
        if (size.sizeId == id) {
            chosen = &size;
            break;
        }
    }
    return chosen->price.value_or(0.0);
}

bool MenuItemModel::isItemContainWeight() const
{
    return unit && !unit->isEmpty();
}

MenuItemModel MenuItemModel::copyWith(double newPrice, double newBasePrice,
                                      const std::optional<QString> &newWeight) const
{
    MenuItemModel copy = *this;
    copy.price = newPrice;
    copy.basePrice = newBasePrice;
    if (newWeight)
        copy.weight = newWeight;
    return copy;
}

std::optional<MenuIngredientSubTypeModel> MenuIngredientModel::getSubTypeForSize(const QString &sizeName) const
{
    if (!isSet(isSizeAvalilable) || !foodSubTypeList)
        return std::nullopt;
    for (const MenuIngredientSubTypeModel &subType : *foodSubTypeList) {
        if (subType.sizeName && subType.sizeName->compare(sizeName, Qt::CaseInsensitive) == 0)
            return subType;
    }
    return std::nullopt;
}

double MenuIngredientModel::getEffectivePriceForSize(const std::optional<QString> &sizeName) const
{
    if (isSet(isSizeAvalilable) && sizeName) {
        const std::optional<MenuIngredientSubTypeModel> subType = getSubTypeForSize(*sizeName);
        if (subType && subType->price)
            return *subType->price;
    }
    return price.value_or(0.0);
}

bool MenuIngredientModel::isAvailableForSize(const std::optional<QString> &sizeName) const
{
    // False only for a sized ingredient with a given name that matches no subtype; without a name
    // there is nothing to rule out.
    return !(isSet(isSizeAvalilable) && sizeName && !getSubTypeForSize(*sizeName));
}

bool MenuDealModel::isAvailableForOrderMethod(const QString &orderMethodId) const
{
    const QString wanted = orderMethodId.trimmed();
    if (!orderMethod || wanted.isEmpty())
        return false;
    const QStringList tokens = orderMethod->split(QLatin1Char(','));
    for (const QString &token : tokens) {
        // Whole tokens are compared, so "1, 12" matches "12" but not "2".
        if (token.trimmed() == wanted)
            return true;
    }
    return false;
}

}   // namespace menu
