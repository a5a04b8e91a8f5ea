/*
 * Paints the label's text itself, shortened at its right end to the width of the contents
 * rectangle.
 */
#include "shared/controls/elided_label.h"

#include <QPainter>

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
}
