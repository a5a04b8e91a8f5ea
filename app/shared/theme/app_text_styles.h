#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

// A text style: the Poppins typeface at a size in logical pixels and a
// weight, with an optional colour (none: inherited).
struct TextStyle {
    QFont font;
    std::optional<QColor> color;

    // Sets the widget's font and, when given, its text colour.
    void applyTo(QWidget *widget) const;
};

class AppTextStyles {
public:
    static TextStyle poppins(std::optional<QColor> color = std::nullopt, double size = 14,
                             QFont::Weight weight = QFont::Medium);
    static TextStyle header(double size);
    static TextStyle body(double size, std::optional<QColor> color = std::nullopt);
    static TextStyle light(double size, std::optional<QColor> color = std::nullopt);
    static TextStyle semiBold(double size, std::optional<QColor> color = std::nullopt);

    // Poppins, then the faces that stand in while it is not installed.
    static QStringList fontFamilies();
    // Registers the font files shipped in "assets/fonts" (if any); returns how many loaded.
    static int loadBundledFonts();
};
