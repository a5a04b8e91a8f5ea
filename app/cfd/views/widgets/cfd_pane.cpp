/*
 * Paints an area as a fill or a gradient, whichever was set last; both setters only store values
 * and ask for a repaint.
 */
#include "cfd/views/widgets/cfd_pane.h"

#include "cfd/views/widgets/cfd_look.h"

#include <QPainter>

namespace cfd {

CfdPane::CfdPane(QWidget *parent) : QWidget(parent) {}

void CfdPane::setFill(const QColor &fill, double radius)
{
    m_fill = fill;
    m_radius = radius;
    m_gradient = false;
    update();
}

void CfdPane::setGradient(const QColor &lite)
{
    m_lite = lite;
    m_gradient = true;
    update();
}

void CfdPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_gradient) {
        paintGradient(painter, rect(), m_lite);
    } else if (m_radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    } else if (m_fill.isValid()) {
        // Until a colour is set, a square pane paints nothing and what lies behind it shows
        // through.
        painter.fillRect(rect(), m_fill);
    }
}

}   // namespace cfd
