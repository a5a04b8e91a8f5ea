/*
 * Decides recursively whether a category has something to show, then keeps and orders the
 * categories that do.
 */
#include "ordering_module/menu/utils/category_visibility_utils.h"

#include <algorithm>

namespace menu {

bool CategoryVisibilityUtils::hasVisibleContent(const MenuCategoryModel &category)
{
    // A missing status counts as shown, while a hidden category hides its whole subtree, even one
    // full of items.
    if (category.categryStatus.value_or(1) != 1)
        return false;
    if (category.itemListWidget && !category.itemListWidget->isEmpty())
        return true;
    if (!category.subCategory || category.subCategory->empty())
        return false;
    return std::any_of(category.subCategory->begin(), category.subCategory->end(),
                       [](const MenuCategoryModel &sub) { return hasVisibleContent(sub); });
}

// Only the given level is filtered and sorted: a kept category still carries its hidden
// sub-categories.
QList<MenuCategoryModel> CategoryVisibilityUtils::filterVisible(const QList<MenuCategoryModel> &categories)
{
    QList<MenuCategoryModel> visible;
    for (const MenuCategoryModel &category : categories) {
        if (hasVisibleContent(category))
            visible.append(category);
    }
    // The stable sort leaves categories with equal positions in their incoming order.
    std::stable_sort(visible.begin(), visible.end(), [](const MenuCategoryModel &a, const MenuCategoryModel &b) {
        return a.categryPosition.value_or(0) < b.categryPosition.value_or(0);
    });
    return visible;
}

QList<MenuCategoryModel> CategoryVisibilityUtils::filterVisible(const std::vector<MenuCategoryModel> &categories)
{
    return filterVisible(QList<MenuCategoryModel>(categories.begin(), categories.end()));
}

}   // namespace menu
