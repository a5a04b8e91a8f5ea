#pragma once

#include <QColor>
#include <QIcon>

// Small icons drawn in code (no icon theme is guaranteed on the machine).
QIcon searchIcon(const QColor &color);

// A picture that points the way on or back, turned round when the screens
// read right to left (Arabic): back points right there.
QPixmap followingDirection(const QPixmap &picture);
// The arrow of a back button drawn as text: "←", or "→" right to left.
QString backArrowGlyph();
