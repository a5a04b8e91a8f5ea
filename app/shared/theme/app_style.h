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
    // Sets a property the style sheet selects on and re-applies the look of
    // a widget already shown: the sheet reads properties only when it polishes.
    static void setLook(QWidget *widget, const char *name, const QVariant &value);
    // A screen or page drawn on white (the window's own colour is grey).
    static void paintWhite(QWidget *widget);
};
