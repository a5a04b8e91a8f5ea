/*
 * Supplies the colours, font sizes and box style of the add-on controls. Most colours come from
 * the theme's constants, and two are derived from those by making them partly transparent. The
 * size functions choose between a narrow and a wide value.
 */
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_styles.h"

#include "shared/theme/app_theme.h"

namespace AddOnStyles {

QColor primary() { return QColor::fromRgba(theme::kBrandTeal); }
QColor red() { return QColor::fromRgba(theme::kFailureRed); }
QColor soldOut()
{
    QColor c = red();
    // Works on a copy, so red() itself stays as the theme defines it.
    c.setAlphaF(0.9);
    return c;
}
QColor grey() { return QColor::fromRgba(theme::kGrey500); }
QColor hintText() { return QColor::fromRgba(theme::kGrey500); }
QColor white() { return QColor::fromRgba(theme::kWhite); }
QColor black() { return QColor::fromRgba(theme::kBlack); }
QColor blackSubtext() { return QColor(0x42, 0x42, 0x42); }
QColor borderLight() { return QColor::fromRgba(theme::kGrey300); }
QColor borderDivider() { return QColor(0xEE, 0xEE, 0xEE); }
QColor primaryBorder()
{
    QColor c = primary();
    c.setAlphaF(0.5);
    return c;
}

int cardTitleSize(bool narrow) { return narrow ? 13 : 15; }
int cardSubtitleSize(bool narrow) { return narrow ? 12 : 14; }
int sectionTitleSize(bool narrow) { return narrow ? 15 : 17; }
int priceTextSize(bool narrow) { return narrow ? 12 : 14; }
int badgeTextSize(bool narrow) { return narrow ? 12 : 14; }

QString sectionCard(const QColor &border, const QColor &fill)
{
    // HexArgb writes the alpha first, as in #ffffffff for opaque white. The plain name() would
    // drop it and turn a half-transparent border such as primaryBorder() solid.
    return QStringLiteral("background:%1;border:1px solid %2;border-radius:10px;")
        .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb));
}

} // namespace AddOnStyles
