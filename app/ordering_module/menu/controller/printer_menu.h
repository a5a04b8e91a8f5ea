#pragma once

#include "print_module/controller/printer_menu_source.h"

namespace menu {

class MenuProvider;

// The shown menu for the kitchen printers' item picker.
class PrinterMenu final : public print::PrinterMenuSource {
public:
    explicit PrinterMenu(const MenuProvider &menu) : m_menu(menu) {}

    QList<MenuCategoryModel> visibleCategories() const override;

private:
    const MenuProvider &m_menu;
};

}   // namespace menu
