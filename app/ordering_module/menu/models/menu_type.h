#pragma once

#include <QString>
#include <QStringList>

namespace menu {

// The layout of the menu screen, as chosen in the appearance settings.
enum class MenuType { vertical, horizontal, twoColumn, categoryGridView };

// The layout whose accepted stored texts hold `text` (exact, case included);
// vertical when none does.
MenuType fromStorage(const QString &text);
// The text written to the "menuType" preference when the layout is chosen.
QString storageText(MenuType type);
// The stored texts that select the layout when read back.
QStringList acceptedStoredTexts(MenuType type);
// The label shown for the current layout in the appearance settings.
QString displayLabel(MenuType type);
// Whether the layout is offered on a phone-sized screen.
bool isAvailableOnMobile(MenuType type);
// "MenuType." followed by the value's name.
QString menuTypeText(MenuType type);

}   // namespace menu
