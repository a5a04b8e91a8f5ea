#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Stored colour texts turned into colours.
class CustomColors {
public:
    // "#RRGGBB", "RRGGBB", "#AARRGGBB" or "AARRGGBB" (only the first "#" is
    // dropped); no value for anything else.
    static std::optional<QColor> parseHex(const std::optional<QString> &text);
    // The colour moved 92 % of the way to opaque white, for backgrounds.
    static QColor liteFrom(const QColor &color);
    // The restaurant's item-card colour from the preferences; brand teal
    // when unset or unreadable.
    static QColor itemCardColor();
    // The same rule on a stored text (what itemCardColor reads).
    static QColor itemCardColorFrom(const std::optional<QString> &stored);
};
