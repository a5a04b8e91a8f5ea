#pragma once

// What the counter's menu, as the program downloads it, shows of an extra
// category: the extras tests check their changes reach it.
#include "ordering_module/menu/repository/menu_repository.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace extratest {

// The extras of category `categoryId` on the counter's item `itemName`.
inline QString counterExtras(menu::MenuRepository &menus, const QString &itemName, int categoryId)
{
    auto fetching = menus.getRestaurantMenu();
    const menu::MenuFetch fetch = QCoro::waitFor(std::move(fetching));
    QStringList found;
    for (const menu::MenuCategoryModel &category : fetch.menu.categoryList.value_or(QList<menu::MenuCategoryModel>()))
        for (const menu::MenuItemModel &item : category.itemListWidget.value_or(QList<menu::MenuItemModel>()))
            if (item.itemName == itemName)
                for (const menu::MenuCustomizationModel &group :
                     item.foodItemCustomizationwidgetList.value_or(QList<menu::MenuCustomizationModel>()))
                    if (group.customCatId == categoryId)
                        for (const menu::MenuIngredientModel &extra :
                             group.ingredientwidgetList.value_or(QList<menu::MenuIngredientModel>())) {
                            QString entry = extra.ingredientName.value_or(QString());
                            for (const auto &size :
                                 extra.foodSubTypeList.value_or(QList<menu::MenuIngredientSubTypeModel>()))
                                entry += QStringLiteral(" %1=%2")
                                             .arg(size.sizeName.value_or(QString()))
                                             .arg(size.price.value_or(-1));
                            found << entry;
                        }
    return found.join(QStringLiteral(", "));
}

}   // namespace extratest
