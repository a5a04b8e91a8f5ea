#pragma once

#include <QIcon>
#include <QPixmap>

class QColor;

namespace managemenu {

// A plus drawn as a mask: ManageMenuButton tints it in its text colour.
QIcon plusIcon();
// Two opposed arrows, a mask as the plus is: the order can be changed.
QIcon swapVerticalIcon();

// Line icons drawn in code (no icon theme is sure to be there).
enum class LineIcon { bin, picture };
QPixmap lineIcon(LineIcon kind, const QColor &color, int size);

}   // namespace managemenu
