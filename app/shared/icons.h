#pragma once

#include <QColor>
#include <QIcon>

// Small icons drawn in code (no icon theme is guaranteed on the machine).
QIcon searchIcon(const QColor &color);
