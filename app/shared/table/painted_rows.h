#pragma once

#include <QRect>

class QPainter;
class QTableView;

// Lists whose rows a delegate paints whole, controls included: a table view
// used as a plain list (cards on narrow screens, rows under captions of
// their own on wide ones).
namespace paintedrows {

// No headers, grid, frame, selection, focus or editors; rows of a fixed
// height set by the caller; scrolls by pixel, vertically only.
void setUpView(QTableView *view);
// The card of a narrow list inside its cell, clear of the edges.
QRect cardRect(const QRect &cell);
// A white card with a grey outline and the theme's corners.
void paintCard(QPainter *painter, const QRect &card);
// An on/off switch; a dimmed one is waiting and takes no taps.
void paintSwitch(QPainter *painter, const QRect &rect, bool on, bool dimmed = false);

}   // namespace paintedrows
