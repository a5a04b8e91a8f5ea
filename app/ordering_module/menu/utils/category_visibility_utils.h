#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QList>

namespace menu {

// Which categories are worth showing: shown status and something to sell,
// directly or in a shown sub-category.
struct CategoryVisibilityUtils {
    static bool hasVisibleContent(const MenuCategoryModel &category);
    // The categories with visible content, sorted by position (absent = 0).
    static QList<MenuCategoryModel> filterVisible(const QList<MenuCategoryModel> &categories);
    static QList<MenuCategoryModel> filterVisible(const std::vector<MenuCategoryModel> &categories);
};

}   // namespace menu
