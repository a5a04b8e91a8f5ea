#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QList>

namespace print {

// The menu as a kitchen printer's item picker offers it: the visible
// categories, each holding only its visible subcategories. The menu module
// provides this.
class PrinterMenuSource {
public:
    virtual ~PrinterMenuSource() = default;
    virtual QList<menu::MenuCategoryModel> visibleCategories() const = 0;
};

}   // namespace print
