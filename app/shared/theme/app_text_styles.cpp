/*
 * Builds pairs of a font and an optional colour and puts them on widgets. The named styles differ
 * in weight and go through poppins(), which gives the font a list of families, so a missing face
 * falls back to the next. loadBundledFonts() registers files with the running application, so a
 * QGuiApplication must exist first.
 */
#include "shared/theme/app_text_styles.h"

#include "localization/asset_loader.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

void TextStyle::applyTo(QWidget *widget) const
{
    widget->setFont(font);
    // Without a colour the palette is left alone, so a colour set by an earlier style stays.
    if (color) {
        QPalette palette = widget->palette();
        // Labels draw with WindowText, text fields with Text and buttons with ButtonText.
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
        palette.setColor(QPalette::ButtonText, *color);
        widget->setPalette(palette);
    }
}

QStringList AppTextStyles::fontFamilies()
{
    return {QStringLiteral("Poppins"), QStringLiteral("Inter"), QStringLiteral("Roboto"),
            QStringLiteral("DejaVu Sans")};
}

TextStyle AppTextStyles::poppins(std::optional<QColor> color, double size, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(fontFamilies());
    // Qt refuses a pixel size of zero or less: 0.4 rounds to 0 and becomes 1, while 13.5 becomes
    // 14.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    return TextStyle{font, color};
}

TextStyle AppTextStyles::header(double size)
{
    return poppins(std::nullopt, size, QFont::Bold);
}

TextStyle AppTextStyles::body(double size, std::optional<QColor> color)
{
    return poppins(color, size, QFont::Medium);
}

TextStyle AppTextStyles::light(double size, std::optional<QColor> color)
{
    return poppins(color, size, QFont::Normal);
}

TextStyle AppTextStyles::semiBold(double size, std::optional<QColor> color)
{
    return poppins(color, size, QFont::DemiBold);
}

int AppTextStyles::loadBundledFonts()
{
    int loaded = 0;
    // One folder per typeface, each beside its licence. Web fonts are unpacked
    // at set-up, since unpacking them here would delay the first frame.
    QDirIterator files(assets::resolve(QStringLiteral("assets/fonts")),
                       {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // A file that fails gives -1, and 0 is a valid id.
        if (QFontDatabase::addApplicationFont(files.next()) >= 0)
            ++loaded;
    }
    return loaded;
}
