#pragma once

#include "shared/theme/app_theme.h"

#include <QColor>

// The few looks the ledger's parts share.
namespace credit::ledgerlook {

// Secondary texts: chips, captions, the "by" line.
inline constexpr QRgb kDarkGrey = 0xFF616161;

inline QColor teal()
{
    return theme::color(theme::kBrandTeal);
}

}   // namespace credit::ledgerlook
