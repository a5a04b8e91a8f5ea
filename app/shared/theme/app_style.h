#pragma once

#include <QPalette>
#include <QString>

class QApplication;
class QVariant;
class QWidget;

// The one style sheet and palette of the program, built from the theme's
// named colours and sizes.
class AppStyle {
public:
    static QPalette palette();
    static QString styleSheet();
    // Palette, style sheet and default font on the whole application.
    static void apply(QApplication &app);
    // Sets a dynamic property that the style sheet reads and re-polishes the
    // widget, so that a state chosen at run time shows at once.
    static void setState(QWidget *widget, const char *name, const QVariant &value);
};
