// What the ordering menu shows: the top-level row with its synthetic
// entries, sub-categories, the navigation path and the filtered items.

#include "ordering_module/menu/controller/menu_provider.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/menu/utils/category_visibility_utils.h"

#include <algorithm>
#include <vector>

namespace menu {

namespace {

// Only the id, name and parent are filled in. The content behind these entries is found by id:
// getFilteredItems() answers the All Items id from m_allItems, and deals come from
// getFilteredDeals().
MenuCategoryModel syntheticCategory(int id, const char *name)
{
    MenuCategoryModel category;
    category.categryId = id;
    category.categryName = QString::fromLatin1(name);
    category.parentId = 0;
    return category;
}

}   // namespace

// Deals come first when the menu has some, then All Items when the preference is on, then the
// menu's own visible categories. The returned reference points into the cache, so it must not be
// kept across a menu load or a change of that preference.
const QList<MenuCategoryModel> &MenuProvider::visibleTopLevelCategories() const
{
    const bool allItems = AppPref::getIsAllItemsCategory();
    // The preference can change without a menu load, so the value the cached row was built with is
    // compared too. A new menu drops the cache in cacheAllItems().
    if (m_visibleCategoriesCache && m_visibleCategoriesCacheAllItems == allItems)
        return *m_visibleCategoriesCache;
    QList<MenuCategoryModel> list;
    if (hasDeals())
        list.append(syntheticCategory(kDealsCategoryId, "Deals"));
    if (allItems)
        list.append(syntheticCategory(kAllItemsCategoryId, "All Items"));
    list.append(m_topLevelCategories);
    m_visibleCategoriesCache = std::move(list);
    m_visibleCategoriesCacheAllItems = allItems;
    return *m_visibleCategoriesCache;
}

bool MenuProvider::hasDeals() const
{
    return m_currentMenu && m_currentMenu->dealList && !m_currentMenu->dealList->isEmpty();
}

// Depth first, a category before its sub-categories, and the first match wins. A category without
// an id never matches, though its sub-categories are still searched. The result points into the
// list passed in and lasts only as long as that list is unchanged.
const MenuCategoryModel *MenuProvider::findCategoryRecursively(const QList<MenuCategoryModel> &categories, int id)
{
    for (const MenuCategoryModel &category : categories) {
        if (category.categryId && *category.categryId == id)
            return &category;
        if (category.subCategory) {
            if (const MenuCategoryModel *found = findCategoryRecursively(*category.subCategory, id))
                return found;
        }
    }
    return nullptr;
}

// Same walk for the other container; the recursive call picks its overload by the type of
// subCategory.
const MenuCategoryModel *MenuProvider::findCategoryRecursively(const std::vector<MenuCategoryModel> &categories, int id)
{
    for (const MenuCategoryModel &category : categories) {
        if (category.categryId && *category.categryId == id)
            return &category;
        if (category.subCategory) {
            if (const MenuCategoryModel *found = findCategoryRecursively(*category.subCategory, id))
                return found;
        }
    }
    return nullptr;
}

// Searches the whole category tree of the menu, not just the visible row. The pointer is stale
// once m_currentMenu is replaced.
const MenuCategoryModel *MenuProvider::findInMenu(int id) const
{
    if (!m_currentMenu || !m_currentMenu->categoryList)
        return nullptr;
    return findCategoryRecursively(*m_currentMenu->categoryList, id);
}

QList<MenuCategoryModel> MenuProvider::visibleSubCategories() const
{
    // The deepest opened category decides; the selected one counts only while the path is empty.
    if (!m_navigationStack.isEmpty()) {
        const auto &sub = m_navigationStack.last().subCategory;
        return sub ? CategoryVisibilityUtils::filterVisible(*sub) : QList<MenuCategoryModel>();
    }
    // All Items is already a flat list over the whole tree, so it offers no sub-categories.
    if (isAllItemsView())
        return {};
    const MenuCategoryModel *selected = findInMenu(m_selectedCategoryId);
    if (!selected || !selected->subCategory)
        return {};
    return CategoryVisibilityUtils::filterVisible(*selected->subCategory);
}

QStringList MenuProvider::breadcrumb() const
{
    QStringList crumbs;
    // The selected category is crumb 0 and each opened sub-category adds one.
    // jumpToBreadcrumbLevel() relies on this numbering.
    if (const MenuCategoryModel *selected = findInMenu(m_selectedCategoryId))
        crumbs << selected->categryName.value_or(QString());
    else if (isAllItemsView())
        crumbs << QStringLiteral("All Items");
    for (const MenuCategoryModel &category : m_navigationStack)
        crumbs << category.categryName.value_or(QString());
    return crumbs;
}

// Picks the source list first, then narrows it by the searches, then sorts it. A category
// contributes just the items it holds directly; those of its sub-categories appear once they are
// opened.
QList<MenuItemModel> MenuProvider::getFilteredItems() const
{
    if (!m_currentMenu)
        return {};
    QList<MenuItemModel> items;
    if (!m_navigationStack.isEmpty()) {
        if (m_navigationStack.last().itemListWidget)
            items = *m_navigationStack.last().itemListWidget;
    } else if (isAllItemsView()) {
        items = m_allItems;
    } else if (const MenuCategoryModel *selected = findInMenu(m_selectedCategoryId)) {
        if (selected->itemListWidget)
            items = *selected->itemListWidget;
    }
    if (isSearchActive()) {
        QList<MenuItemModel> matching;
        for (const MenuItemModel &item : std::as_const(items)) {
            // Both searches must match when both are set, and an item lacking the searched field
            // drops out. The search texts were lowered in applySearch(), so only the item's side
            // is lowered here: "piz" finds "Pizza".
            if (!m_searchItemCode.isEmpty() && (!item.itemCode || !item.itemCode->toLower().contains(m_searchItemCode)))
                continue;
            if (!m_searchItemName.isEmpty() && (!item.itemName || !item.itemName->toLower().contains(m_searchItemName)))
                continue;
            matching.append(item);
        }
        items = std::move(matching);
    }
    if (AppPref::getIsItemSortingEnable()) {
        // Each name is lowered once and only indexes move while sorting:
        // a keystroke in a large menu stays well under a frame.
        const bool ascending = AppPref::getItemListSortOrder() == QLatin1String("A-Z");
        std::vector<std::pair<QString, qsizetype>> keys;
        keys.reserve(std::size_t(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i)
            keys.emplace_back(items.at(i).itemName.value_or(QString()).toLower(), i);
        // Empty names go last in either direction, and two empty names count as equal, which keeps
        // the ordering valid for the sort. Equal names stay in menu order. Comparison is by
        // character code, so ascending puts "10 wings" before "2 wings".
        std::stable_sort(keys.begin(), keys.end(), [ascending](const auto &a, const auto &b) {
            if (a.first.isEmpty() || b.first.isEmpty())
                return !a.first.isEmpty() && b.first.isEmpty();
            const int order = QString::compare(a.first, b.first, Qt::CaseSensitive);
            return ascending ? order < 0 : order > 0;
        });
        QList<MenuItemModel> sorted;
        sorted.reserve(items.size());
        for (const auto &key : keys)
            sorted.append(items.at(key.second));
        items = std::move(sorted);
    }
    return items;
}

QList<MenuDealModel> MenuProvider::getFilteredDeals() const
{
    QList<MenuDealModel> deals;
    if (!m_currentMenu || !m_currentMenu->dealList)
        return deals;
    for (const MenuDealModel &deal : *m_currentMenu->dealList) {
        // A deal without a status counts as 0 and is left out.
        if (deal.dealStatus.value_or(0) == 1)
            deals.append(deal);
    }
    return deals;
}

void MenuProvider::navigateToSubCategory(const MenuCategoryModel &category)
{
    // The path holds copies of categories, not pointers into the menu, so cacheAllItems() has to
    // empty it when the menu changes.
    m_navigationStack.append(category);
    emit changed();
}

void MenuProvider::navigateBack()
{
    if (m_navigationStack.isEmpty())
        return;
    m_navigationStack.removeLast();
    emit changed();
}

void MenuProvider::jumpToBreadcrumbLevel(int level)
{
    // Level 0 is the selected category itself, which is not on the stack, so the whole path goes.
    // Level n keeps the first n entries: with Drinks and Hot opened, level 1 leaves Drinks.
    if (level == 0) {
        resetNavigation();
        return;
    }
    // Without the upper bound, resize() would append blank categories to the path.
    if (level < 0 || level > m_navigationStack.size())
        return;
    m_navigationStack.resize(level);
    emit changed();
}

void MenuProvider::resetNavigation()
{
    if (m_navigationStack.isEmpty())
        return;
    m_navigationStack.clear();
    emit changed();
}

}   // namespace menu
