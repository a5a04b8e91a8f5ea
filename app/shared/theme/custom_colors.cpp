/*
 * Turns stored hexadecimal texts into colours and derives pale tints. parseHex() reports bad text
 * as no value, while itemCardColorFrom() falls back to brand teal, so its callers always get a
 * colour. Both read the digits as alpha, red, green, blue and run isHexDigits() before the number
 * parser.
 */
#include "shared/theme/custom_colors.h"

#include "core/prefs/app_pref.h"
#include "shared/theme/app_theme.h"

#include <cctype>

namespace {

QColor fromArgb(quint32 value)
{
    return QColor::fromRgba(QRgb(value));
}

// Only hexadecimal digits: the number parser would also take signs and blanks.
bool isHexDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // A character beyond ASCII is swapped for 'x', which isxdigit refuses; negative values
        // would be undefined there.
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    }
    return true;
}

}   // namespace

std::optional<QColor> CustomColors::parseHex(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString hex = *text;
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        hex.remove(hash, 1);
    // Without alpha the colour is opaque: "#0AA89E" ends as "FF0AA89E".
    if (hex.size() == 6)
        hex.prepend(QLatin1String("FF"));
    if (hex.size() != 8)
        return std::nullopt;
    bool ok = false;
    const quint32 value = isHexDigits(hex) ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
        return std::nullopt;
    return fromArgb(value);
}

QColor CustomColors::liteFrom(const QColor &color)
{
    // Alpha is lifted too. A channel at 10/255, about 0.04, becomes about 0.92, and 1.0 stays 1.0.
    auto lift = [](float c) { return c + (1.0f - c) * float(theme::kLiteTintAmount); };
    return QColor::fromRgbF(lift(color.redF()), lift(color.greenF()), lift(color.blueF()), lift(color.alphaF()));
}

QColor CustomColors::itemCardColor()
{
    return itemCardColorFrom(AppPref::getItemCardColor());
}

QColor CustomColors::itemCardColorFrom(const std::optional<QString> &stored)
{
    const QColor fallback = theme::color(theme::kBrandTeal);
    if (!stored || stored->isEmpty() || *stored == QLatin1String("null"))
        return fallback;
    QString hex = *stored;
    hex.remove(QLatin1Char('#'));
    // FF goes in front even of eight digits, and the mask below drops it again: "800AA89E" becomes
    // "FF800AA89E", then 0x800AA89E. A number too long for 64 bits fails and gives the fallback.
    hex = QLatin1String("FF") + hex.trimmed();
    bool ok = false;
    const qulonglong value = isHexDigits(hex) ? hex.toULongLong(&ok, 16) : 0;
    if (!ok)
        return fallback;
    return fromArgb(quint32(value & 0xFFFFFFFFull));
}
