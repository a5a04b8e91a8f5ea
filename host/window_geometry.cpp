/*
 * Converts a logical window rectangle to a monitor's pixels, so that 10 at 120 DPI gives 12, and
 * turns the light-theme number into an optional title bar theme.
 */
#include "window_geometry.h"

WindowRect ScaleToDpi(WindowPoint origin, WindowSize size, double dpi)
{
    const double scale = dpi / 96.0;
    return WindowRect{static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                      static_cast<int>(size.width * scale), static_cast<int>(size.height * scale)};
}

std::optional<TitleBarTheme> TitleBarThemeFromLightThemeValue(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0 ? TitleBarTheme::Dark : TitleBarTheme::Light;
}
