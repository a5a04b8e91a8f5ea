/*
 * Draws one of two signs with plain painter strokes, chosen by the kind given at construction. All
 * measures are fractions of the width, so the sign scales with the fixed square size, and
 * setColor() only stores the colour and asks for a repaint.
 */
#include "cfd/views/widgets/cfd_mark.h"

#include <QPainter>
#include <QPainterPath>

namespace cfd {

CfdMark::CfdMark(Kind kind, int size, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setFixedSize(size, size);
}

void CfdMark::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CfdMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    if (m_kind == Kind::check) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
        QPainterPath tick;
        // At a size of 128 the tick runs from about (36, 67) down to (56, 86) and up to (93, 47).
        tick.moveTo(w * 0.28, w * 0.52);
        tick.lineTo(w * 0.44, w * 0.67);
        tick.lineTo(w * 0.73, w * 0.37);
        painter.setPen(QPen(Qt::white, w * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        return;
    }
    // Four corners of a frame and the scan line across it.
    painter.setPen(QPen(m_color, w * 0.1, Qt::SolidLine, Qt::RoundCap));
    // At a size of 100 the frame spans 12 to 88 with arms of 27, and the scan line runs from 24 to
    // 76.
    const double a = w * 0.12, b = w * 0.88, l = w * 0.27;
    painter.drawPolyline(QPolygonF{{a, a + l}, {a, a}, {a + l, a}});
    painter.drawPolyline(QPolygonF{{b - l, a}, {b, a}, {b, a + l}});
    painter.drawPolyline(QPolygonF{{a, b - l}, {a, b}, {a + l, b}});
    painter.drawPolyline(QPolygonF{{b - l, b}, {b, b}, {b, b - l}});
    painter.drawLine(QPointF(a + w * 0.12, w / 2), QPointF(b - w * 0.12, w / 2));
}

}   // namespace cfd
