#pragma once

#include <QPixmap>
#include <QString>

// A small rectangular flag tile for an ISO code: no flag artwork ships with
// the program, so the tile carries the code's letters on a colour derived
// from it (codes without a flag, such as "AN" or "XK", get one the same way).
QPixmap countryFlag(const QString &isoCode, int height = 16);
