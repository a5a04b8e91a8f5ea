/*
 * Reads the server's widget settings into a struct, with its defaults for what is missing, and
 * converts colours from and to the server's text.
 */
#include "settings/widget_setting/widget_setting_data.h"

#include "core/utils/text_form.h"

namespace settings {

WidgetSettingData WidgetSettingData::fromJson(const nlohmann::ordered_json &object)
{
    WidgetSettingData data;
    data.emailRequired = int(textform::integer(object, "email_required", 0));
    data.colorPicker = textform::text(object, "color_picker", data.colorPicker);
    return data;
}

std::optional<QColor> WidgetSettingData::colorFromServer(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    // Six digits make the colour; an alpha of its own is not part of the wire.
    if (digits.size() != 6)
        return std::nullopt;
    // "#1E90FF" has lost its hash by now and reads as 0x1E90FF, made opaque as 0xFF1E90FF; "#FFF"
    // left three digits and was turned away above.
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

QString WidgetSettingData::colorToServer(const QColor &color)
{
    // The mask drops the alpha and the padding keeps leading zeros: red 0, green 10, blue 255
    // gives "#000AFF".
    const QRgb argb = color.rgba();
    return QLatin1Char('#') + QStringLiteral("%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

}   // namespace settings
