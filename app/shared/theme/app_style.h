#pragma once

#include <QPalette>
#include <QString>

class QApplication;

// The one style sheet and palette of the program, built from the theme's
// named colours and sizes.
class AppStyle {
public:
    static QPalette palette();
    static QString styleSheet();
    // Palette, style sheet and default font on the whole application.
    static void apply(QApplication &app);
};
