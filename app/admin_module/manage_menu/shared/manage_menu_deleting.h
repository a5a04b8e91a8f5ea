#pragma once

#include <QRect>

class QPainter;

namespace managemenu::paint {

// What stands in place of a row's delete button while its delete runs: a
// small red spinner in a box of the button's size.
void deletingIndicator(QPainter *painter, const QRect &rect);

}   // namespace managemenu::paint
