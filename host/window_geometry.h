#pragma once

#include <cstdint>
#include <optional>

// The pure parts of the main window's geometry and theme, kept apart from
// the window so that they can be checked on any platform.

struct WindowPoint {
    int x = 0;
    int y = 0;
};

struct WindowSize {
    unsigned width = 0;
    unsigned height = 0;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

// Logical origin and size scaled by the monitor's DPI (96 is 100 %), each
// value truncated toward zero.
WindowRect ScaleToDpi(WindowPoint origin, WindowSize size, double dpi);

enum class TitleBarTheme { Light, Dark };

// Title bar from the "AppsUseLightTheme" value: dark exactly when it is 0;
// no value leaves the title bar as it is.
std::optional<TitleBarTheme> TitleBarThemeFromLightThemeValue(std::optional<std::uint32_t> appsUseLightTheme);
