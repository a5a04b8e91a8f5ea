/*
 * Draws a small tick box in one of three looks and repaints it when its mark changes. The stored
 * mark alone decides the drawing, and a click leaves it as it is until setMark() is called.
 */
#include "admin_module/manage_menu/customization/assignment_box.h"

#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace manageitem {

AssignmentBox::AssignmentBox(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(24, 24);
}

void AssignmentBox::setMark(Mark mark)
{
    if (m_mark == mark)
        return;
    m_mark = mark;
    update();
}

void AssignmentBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 1.5 wide and centred on its path, so 0.75 falls outside it; the inset of 1
    // keeps that part inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_mark == Mark::none) {
        painter.setPen(QPen(theme::color(theme::kGrey500), 1.5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 4, 4);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (m_mark == Mark::dash) {
        painter.drawLine(QPointF(7, 12), QPointF(17, 12));
        return;
    }
    // These points, like those of the dash, rely on the fixed 24 by 24 size.
    QPainterPath check;
    check.moveTo(6, 12.5);
    check.lineTo(10.5, 17);
    check.lineTo(18, 7.5);
    painter.drawPath(check);
}

}   // namespace manageitem
