#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

// The small controls of the menu lists, drawn by the rows' delegates: the
// available / sold-out button, the status switch, the square edit and
// delete buttons and the print button.
namespace managemenu::paint {

inline constexpr QSize kStockButtonSize{84, 30};
inline constexpr QSize kStatusSwitchSize{40, 24};
inline constexpr int kSquareButton = 32;

// "Available" on green or "Sold Out" on red; while busy a spinner on the
// faded colour.
void stockButton(QPainter *painter, const QRect &rect, bool available, bool busy);
// The switch, or a small spinner in its place while busy.
void statusSwitch(QPainter *painter, const QRect &rect, bool on, bool busy);
void editButton(QPainter *painter, const QRect &rect);
void deleteButton(QPainter *painter, const QRect &rect);
// A printer in the accent colour, grey when there is nothing to print.
void printButton(QPainter *painter, const QRect &rect, bool enabled);
// A three-quarter ring on the middle of `rect`, at the angle of the moment.
void spinner(QPainter *painter, const QRect &rect, const QColor &color, int size);
// A box filled with `fill` under a dashed rounded outline: where files are
// dropped or a scan is offered.
void dashedBox(QPainter *painter, const QRect &rect, const QColor &border, const QColor &fill, int radius = 12);

}   // namespace managemenu::paint
