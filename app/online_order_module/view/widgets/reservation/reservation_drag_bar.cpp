/*
 * Draws a slim scroll indicator and turns drags on it into scroll bar values. Two free functions
 * hold the geometry, one from offset to thumb and one from drag distance back to offset. Scroll
 * bar signals refresh the cached offset and extent, which painting, hit testing and dragging then
 * use.
 */
#include "online_order_module/view/widgets/reservation/reservation_drag_bar.h"

#include "shared/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace onlineorder {

DragBarThumb dragBarThumb(double barWidth, double extent, double offset)
{
    if (barWidth <= 0 || extent <= 0)
        return {barWidth, 0};
    // The thumb's share of the bar is the visible share of the content. A 400 px bar with 400 px
    // of extent gets a 200 px thumb, and offset 100 puts it at 100 / 400 * 200 = 50.
    const double width = barWidth * barWidth / (extent + barWidth);
    const double left = std::clamp(offset / extent * (barWidth - width), 0.0, barWidth - width);
    return {width, left};
}

double draggedOffset(double barWidth, double extent, double offset, double dx)
{
    if (barWidth <= 0 || extent <= 0)
        return 0;
    // Inverse of the thumb's placement: with the same 400 and 400, moving 50 px adds 50 * 800 /
    // 400 = 100.
    return std::clamp(offset + dx * (extent + barWidth) / barWidth, 0.0, extent);
}

ReservationDragBar::ReservationDragBar(QScrollBar *scroll, QWidget *parent) : QWidget(parent), m_scroll(scroll)
{
    setObjectName(QStringLiteral("reservationDragBar"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // Moves reach the bar between the press and the release however the
    // platform groups them.
    setMouseTracking(true);
    connect(scroll, &QScrollBar::valueChanged, this, &ReservationDragBar::updateScrollPosition);
    connect(scroll, &QScrollBar::rangeChanged, this, &ReservationDragBar::updateScrollPosition);
    updateScrollPosition();
}

void ReservationDragBar::updateScrollPosition()
{
    if (!m_scroll)
        return;
    m_offset = m_scroll->value() - m_scroll->minimum();
    m_extent = m_scroll->maximum() - m_scroll->minimum();
    setVisible(m_extent > 0);
    update();
}

QRectF ReservationDragBar::thumbRect() const
{
    const DragBarThumb thumb = dragBarThumb(width(), m_extent, m_offset);
    return QRectF(thumb.left, 0, thumb.width, height());
}

void ReservationDragBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(theme::color(theme::kGrey300));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setBrush(theme::color(theme::kBrandTeal));
    painter.drawRoundedRect(thumbRect(), radius, radius);
}

void ReservationDragBar::mousePressEvent(QMouseEvent *event)
{
    // A press beside the thumb starts no drag and does not scroll.
    m_dragging = event->button() == Qt::LeftButton && thumbRect().contains(event->position());
    m_dragX = event->position().x();
    event->accept();
}

void ReservationDragBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_scroll)
        return;
    const double dx = event->position().x() - m_dragX;
    m_dragX = event->position().x();
    const double moved = draggedOffset(width(), m_extent, m_offset, dx);
    // setValue() runs updateScrollPosition() through valueChanged, which writes the rounded value
    // to m_offset, so the exact offset must be stored afterwards.
    m_scroll->setValue(m_scroll->minimum() + qRound(moved));
    // The whole-pixel scroll would lose slow drags; the bar keeps the exact offset.
    m_offset = moved;
    update();
}

void ReservationDragBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

}   // namespace onlineorder
