#pragma once

#include <QImage>
#include <QSizeF>

class QPainter;

namespace referearn {

struct QrStandeeModel;

// The standee card is this wide; its height follows its texts.
inline constexpr double kStandeeWidth = 260;

// The side of the logo badge: 40 at 10 % up to 140 at 100 %.
double standeeBadgeSide(double logoSizePercent);

// The card's logical size for `model`.
QSizeF qrStandeeSize(const QrStandeeModel &model);

// Draws the card of `model` from (0, 0) at its logical size.
void paintQrStandee(QPainter &painter, const QrStandeeModel &model);

// The card at `pixelRatio` device pixels per logical pixel on white; null
// when it cannot be drawn.
QImage renderQrStandee(const QrStandeeModel &model, double pixelRatio);

}   // namespace referearn
