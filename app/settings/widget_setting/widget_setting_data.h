#pragma once

#include <QColor>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace settings {

// The appearance of the shop's web ordering page as the server keeps it:
// whether the page asks for the customer's e-mail, and its colour.
struct WidgetSettingData {
    // 1: the page carries the e-mail field; anything else: it does not.
    int emailRequired = 0;
    // "#RRGGBB".
    QString colorPicker = QStringLiteral("#000000");

    static WidgetSettingData fromJson(const nlohmann::ordered_json &object);

    // "#RRGGBB" (either case) as an opaque colour; none when the text after
    // the first "#" is not a hexadecimal number.
    static std::optional<QColor> colorFromServer(const QString &text);
    // "#" and the six upper-case digits of red, green and blue; the alpha
    // is not sent.
    static QString colorToServer(const QColor &color);
};

}   // namespace settings
