/*
 * Paints a label's text itself, with a font fitted to the contents width at each paint, and
 * reports a minimum width of zero so that a layout may squeeze it.
 */
#include "cfd/views/widgets/fit_label.h"

#include "cfd/views/widgets/cfd_look.h"

#include <QPainter>

namespace cfd {

FitLabel::FitLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize FitLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(fittedFont(font(), text(), contentsRect().width()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()), text());
}

}   // namespace cfd
