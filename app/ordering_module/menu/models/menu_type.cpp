/*
 * Translates the menu layouts to and from their stored texts and gives their labels and phone
 * availability, all from one constant table. Lookups by layout index the table directly, while
 * fromStorage() scans the accepted texts row by row.
 */
#include "ordering_module/menu/models/menu_type.h"

#include <array>

namespace menu {

namespace {

struct TypeInfo {
    MenuType type;
    const char *name;
    const char *storage;
    // An unused second slot holds nullptr, which the loops over this array have to skip.
    std::array<const char *, 2> accepted;
    const char *label;
    bool onMobile;
};

// Rows must follow the order of the enum, because info() uses the value as the index:
// categoryGridView is 3 and reads the fourth row. The storage text must also be among the accepted
// ones, or a saved layout would come back as vertical. The other accepted text is read but not
// written: "h" loads as horizontal, which is saved as "horizontal_tabs".
constexpr std::array<TypeInfo, 4> kTypes{{
    {MenuType::vertical, "vertical", "one_column", {"one_column", "v"}, "One Column", true},
    {MenuType::horizontal, "horizontal", "horizontal_tabs", {"horizontal_tabs", "h"}, "Horizontal Tabs", true},
    {MenuType::twoColumn, "twoColumn", "two_column", {"two_column", nullptr}, "Two Column", false},
    {MenuType::categoryGridView,
     "categoryGridView",
     "category_grid_view",
     {"category_grid_view", "grid_view"},
     "Category Grid View",
     true},
}};

const TypeInfo &info(MenuType type)
{
    return kTypes[static_cast<size_t>(type)];
}

}   // namespace

MenuType fromStorage(const QString &text)
{
    for (const TypeInfo &t : kTypes) {
        for (const char *accepted : t.accepted) {
            if (accepted && text == QLatin1String(accepted))
                return t.type;
        }
    }
    return MenuType::vertical;
}

QString storageText(MenuType type)
{
    return QString::fromLatin1(info(type).storage);
}

QStringList acceptedStoredTexts(MenuType type)
{
    QStringList texts;
    for (const char *accepted : info(type).accepted) {
        if (accepted)
            texts << QString::fromLatin1(accepted);
    }
    return texts;
}

QString displayLabel(MenuType type)
{
    return QString::fromLatin1(info(type).label);
}

bool isAvailableOnMobile(MenuType type)
{
    return info(type).onMobile;
}

QString menuTypeText(MenuType type)
{
    return QLatin1String("MenuType.") + QLatin1String(info(type).name);
}

}   // namespace menu
