/*
 * Wraps a child widget in a box that can be dragged by its body or resized by its corners. A press
 * stores the grip, the pointer and the starting rectangle; each move computes a new rectangle from
 * those and only reports it through rectChanged. The box changes place when setRect is called, so
 * the receiver can adjust or refuse a step. The release ends with gestureEnded after a drag and
 * with tapped otherwise.
 */
#include "ManageTable/service_management/view/editor/transform_box.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace managetable {

TransformBox::TransformBox(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    m_child->setParent(this);
    m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(false);
}

// Keeps the exact rectangle, while the widget gets the whole-pixel one around it; gestures start
// from m_rect and so do not pick up rounding.
void TransformBox::setRect(const QRectF &rect)
{
    m_rect = rect;
    setGeometry(rect.toAlignedRect());
}

void TransformBox::setEditable(bool editable)
{
    m_editable = editable;
    update();
}

void TransformBox::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void TransformBox::resizeEvent(QResizeEvent *)
{
    m_child->setGeometry(2, 2, std::max(0, width() - 4), std::max(0, height() - 4));
}

// Corners are tested first and everything else is the body, edges included. None, for a box that
// is not editable, still allows a tap.
TransformBox::Grip TransformBox::gripAt(const QPointF &point) const
{
    if (!m_editable)
        return Grip::None;
    const double half = kHandleHitSize / 2.0;
    const bool left = point.x() <= half;
    const bool right = point.x() >= width() - half;
    const bool top = point.y() <= half;
    const bool bottom = point.y() >= height() - half;
    if (top && left)
        return Grip::TopLeft;
    if (top && right)
        return Grip::TopRight;
    if (bottom && left)
        return Grip::BottomLeft;
    if (bottom && right)
        return Grip::BottomRight;
    return Grip::Body;
}

void TransformBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grip = gripAt(event->position());
    // Window coordinates, because the box may move under the pointer during the drag and local
    // ones would move with it.
    m_pressAt = event->scenePosition();
    m_startRect = m_rect;
    m_moved = false;
    event->accept();
}

QRectF TransformBox::dragged(const QPointF &delta) const
{
    QRectF next = m_startRect.translated(delta);
    if (!m_clamp.isNull()) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow; a box wider than the clamp sits at its left edge.
        next.moveLeft(
            std::clamp(next.left(), m_clamp.left(), std::max(m_clamp.left(), m_clamp.right() - next.width())));
        next.moveTop(std::clamp(next.top(), m_clamp.top(), std::max(m_clamp.top(), m_clamp.bottom() - next.height())));
    }
    return next;
}

// One factor scales both sides, so the proportions stay. From 100 x 80, a pull of (20, 8) at the
// bottom right wants 1.2 and 1.1; the larger wins and gives 120 x 96.
QRectF TransformBox::resized(const QPointF &delta) const
{
    const bool fromLeft = m_grip == Grip::TopLeft || m_grip == Grip::BottomLeft;
    const bool fromTop = m_grip == Grip::TopLeft || m_grip == Grip::TopRight;
    const double w = std::max(1.0, m_startRect.width());
    const double h = std::max(1.0, m_startRect.height());
    const double wantW = w + (fromLeft ? -delta.x() : delta.x());
    const double wantH = h + (fromTop ? -delta.y() : delta.y());
    double factor = std::max(wantW / w, wantH / h);
    factor = std::max({factor, m_minimum.width() / w, m_minimum.height() / h});
    // The corner opposite the grip stays put.
    const QPointF anchor(fromLeft ? m_startRect.right() : m_startRect.left(),
                         fromTop ? m_startRect.bottom() : m_startRect.top());
    if (!m_clamp.isNull()) {
        const double roomW = fromLeft ? anchor.x() - m_clamp.left() : m_clamp.right() - anchor.x();
        const double roomH = fromTop ? anchor.y() - m_clamp.top() : m_clamp.bottom() - anchor.y();
        // Applied after the minimum, so the clamp wins when the two conflict.
        factor = std::min(factor, std::max(std::min(roomW / w, roomH / h), 0.0));
    }
    const double nw = w * factor;
    const double nh = h * factor;
    return QRectF(fromLeft ? anchor.x() - nw : anchor.x(), fromTop ? anchor.y() - nh : anchor.y(), nw, nh);
}

void TransformBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_grip == Grip::None)
        return;
    const QPointF delta = event->scenePosition() - m_pressAt;
    // Movement under 3 pixels still counts as a tap. Once passed, the threshold no longer applies,
    // so the box can be dragged back to its start.
    if (!m_moved && std::hypot(delta.x(), delta.y()) < 3)
        return;
    m_moved = true;
    emit rectChanged(m_grip == Grip::Body ? dragged(delta) : resized(delta));
}

void TransformBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The state is reset before the signal, so receivers see the gesture as finished.
    const bool moved = m_moved;
    m_grip = Grip::None;
    m_moved = false;
    if (moved)
        emit gestureEnded();
    else
        emit tapped();
}

void TransformBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_border.alpha() > 0) {
        painter.setPen(QPen(m_border, 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel pen centred 1 pixel inside fills just the rim that resizeEvent keeps free of
        // the child.
        painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
    }
    if (!m_editable)
        return;
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::white);
    const double s = 8;
    for (const QPointF &corner :
         {QPointF(0, 0), QPointF(width() - s, 0), QPointF(0, height() - s), QPointF(width() - s, height() - s)})
        painter.drawRect(QRectF(corner, QSizeF(s, s)));
}

}   // namespace managetable
