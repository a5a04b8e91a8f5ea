#pragma once

#include <QColor>

#include <chrono>

// The named colours and sizes of the look, in one place. Screens use these
// (or the style sheet built from them), never colour literals of their own.
namespace theme {

// Brand teal: success and information toasts, enabled and selected controls,
// focused fields, the default item-card colour.
inline constexpr QRgb kBrandTeal = 0xFF0AA89E;
// Failure red: failure toasts, the new-order alert, offline and missing-printer states.
inline constexpr QRgb kFailureRed = 0xFFF44336;
// Success green: printer configured, internet connected.
inline constexpr QRgb kSuccessGreen = 0xFF4CAF50;
// Greys: hints, idle borders, disabled controls.
inline constexpr QRgb kGrey500 = 0xFF9E9E9E;
inline constexpr QRgb kGrey300 = 0xFFE0E0E0;
inline constexpr QRgb kGrey100 = 0xFFF5F5F5;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kTextPrimary = 0xFF1F2933;
// Grey-green: a teal control that cannot be used now (the rate list's apply).
inline constexpr QRgb kMutedTeal = 0xFFA7BBBA;
// The background behind the first screen, and the product's name on it.
inline constexpr QRgb kShellBackground = 0xFFF5F6FA;
inline constexpr QRgb kBrandOrange = 0xFFE85D24;
// The demo's card on the welcome dashboard.
inline constexpr QRgb kNearBlack = 0xFF1A1A1A;

inline QColor color(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// Breakpoints on the window's logical width.
inline constexpr double kMobileBelow = 600;
inline constexpr double kLargeFrom = 1200;

// Toasts.
inline constexpr std::chrono::milliseconds kToastDuration{3000};
inline constexpr int kToastWidth = 340;
inline constexpr int kToastMargin = 16;
inline constexpr int kToastSpacing = 8;
inline constexpr int kToastMaxStacked = 5;

// Controls.
inline constexpr int kCornerRadius = 6;
inline constexpr int kDialogRadius = 12;
inline constexpr int kSearchFieldHeight = 45;
inline constexpr int kLoaderSize = 100;
inline constexpr int kButtonSpinnerSize = 23;
inline constexpr int kFullWidthButtonHeight = 50;
inline constexpr int kCountryRowHeight = 50;
inline constexpr int kCountryPickerMaxWidth = 400;
inline constexpr int kCountryPickerMaxHeight = 540;
inline constexpr int kRedirectDialogMaxWidth = 500;
inline constexpr int kRedirectPictureSize = 150;

// The grounds behind advertisement thumbnails, cycled by position.
inline constexpr QRgb kAdThumbTints[] = {0xFFE0F4F2, 0xFFFDEFE7, 0xFFE8EEFB, 0xFFF3E8FA};

// Light tint: how far a colour moves towards white.
inline constexpr double kLiteTintAmount = 0.92;

}   // namespace theme
