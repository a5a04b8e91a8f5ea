/*
 * Builds the category list for the item picker from the menu's visible top-level categories, with
 * branches that show nothing removed. The menu is read again on every call and nothing is kept
 * here, so a later call follows the menu as it then stands.
 */
#include "ordering_module/menu/controller/printer_menu.h"

#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/utils/category_visibility_utils.h"

namespace menu {

namespace {

// The category with only the subcategories that show something, at every depth.
MenuCategoryModel withVisibleSubcategories(MenuCategoryModel category)
{
    // A category without a subcategory list keeps it absent, while one whose subcategories are all
    // hidden ends up with an empty list.
    if (!category.subCategory)
        return category;
    std::vector<MenuCategoryModel> kept;
    // The test comes before the recursion, so a hidden branch is dropped whole without being
    // walked.
    for (const MenuCategoryModel &sub : *category.subCategory)
        if (CategoryVisibilityUtils::hasVisibleContent(sub))
            kept.push_back(withVisibleSubcategories(sub));
    category.subCategory = std::move(kept);
    return category;
}

}   // namespace

QList<MenuCategoryModel> PrinterMenu::visibleCategories() const
{
    QList<MenuCategoryModel> categories;
    for (const MenuCategoryModel &category : CategoryVisibilityUtils::filterVisible(m_menu.visibleTopLevelCategories()))
        categories.append(withVisibleSubcategories(category));
    return categories;
}

}   // namespace menu
