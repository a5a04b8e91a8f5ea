#pragma once

#include <QIcon>
#include <QPixmap>

class QColor;

namespace managemenu {

// A plus drawn as a mask: ManageMenuButton tints it in its text colour.
QIcon plusIcon();

// Line icons drawn in code (no icon theme is sure to be there).
enum class LineIcon { bin, picture };
QPixmap lineIcon(LineIcon kind, const QColor &color, int size);

}   // namespace managemenu
