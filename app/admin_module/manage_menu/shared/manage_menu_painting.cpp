/*
 * Paints the row controls with a painter lent by the caller and keeps no state, so a busy control
 * moves only when its owner repaints it. The public functions that change the painter save it
 * first and restore it after; roundedFill does not, so it is called between the two. The busy
 * looks of the stock button and the switch both go through spinner, which takes its angle from the
 * time of day.
 */
#include "admin_module/manage_menu/shared/manage_menu_painting.h"

#include "shared/table/painted_rows.h"
#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>

namespace managemenu::paint {

namespace {

// The menu screens' own state colours.
constexpr QRgb kAvailableGreen = 0xFF15803D;
constexpr QRgb kSquareDeleteRed = 0xFFEF4444;
constexpr QRgb kEditGround = 0xFFF8FAFC;

// Leaves its pen and brush set on the painter. The default border is an invalid colour, which
// means no outline.
void roundedFill(QPainter *painter, const QRectF &rect, const QColor &fill, const QColor &border = {})
{
    painter->setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(rect, theme::kCornerRadius, theme::kCornerRadius);
}

}   // namespace

void spinner(QPainter *painter, const QRect &rect, const QColor &color, int size)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half of the 2-wide pen falls outside the path, hence the inset of 1: a size of 16 gives a
    // path 14 wide whose stroke fills 16.
    const QRect ring = paintedrows::centredIn(rect, size, size).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    // Turns with the clock; the lists repaint while a request runs.
    const int turn = int(QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000;
    // Qt counts arcs in sixteenths of a degree, counterclockwise, so the minus sign makes the ring
    // turn clockwise. At 250 ms past the second `turn` is 90 and the arc starts at -1440.
    painter->drawArc(ring, -turn * 16, 270 * 16);
    painter->restore();
}

void dashedBox(QPainter *painter, const QRect &rect, const QColor &border, const QColor &fill, int radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(border, 1.5);
    // Dashes count in pen widths: at 1.5 wide they are 9 long with gaps of 6.
    pen.setDashPattern({6, 4});
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius, radius);
    painter->restore();
}

void stockButton(QPainter *painter, const QRect &rect, bool available, bool busy)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor fill = available ? QColor::fromRgba(kAvailableGreen) : theme::color(theme::kFailureRed);
    // Only the ground fades; the white spinner stays opaque.
    if (busy)
        fill.setAlphaF(0.7);
    roundedFill(painter, QRectF(rect), fill);
    if (busy) {
        spinner(painter, rect, Qt::white, 14);
    } else {
        QFont font = painter->font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(Qt::white);
        // Fixed English texts, as on every terminal of the shop.
        painter->drawText(rect, Qt::AlignCenter, available ? QStringLiteral("Available") : QStringLiteral("Sold Out"));
    }
    painter->restore();
}

void statusSwitch(QPainter *painter, const QRect &rect, bool on, bool busy)
{
    if (busy) {
        spinner(painter, rect, theme::color(theme::kBrandTeal), 20);
        return;
    }
    paintedrows::paintSwitch(painter, rect, on);
}

void editButton(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on whole pixels, so it stays sharp and
    // inside `rect`.
    roundedFill(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), QColor::fromRgba(kEditGround),
                theme::color(theme::kGrey500));
    painter->restore();
    // Drawn after the restore, so the pencil starts from the caller's painter state; a 32 x 32
    // button leaves it 20 x 20.
    paintedrows::paintPencil(painter, rect.adjusted(6, 6, -6, -6));
}

void deleteButton(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    roundedFill(painter, QRectF(rect), QColor::fromRgba(kSquareDeleteRed));
    // A bin: lid, handle and a body narrowing downwards.
    const QRectF box = QRectF(rect).adjusted(9, 8, -9, -8);
    painter->setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // In a 32 x 32 button the box is 14 x 16 and the lid lies 11 below the button's top; the body
    // narrows from 11 wide at the lid to 9 at the bottom.
    const qreal lid = box.top() + 3;
    painter->drawLine(QPointF(box.left(), lid), QPointF(box.right(), lid));
    painter->drawLine(QPointF(box.center().x() - 2.5, box.top()), QPointF(box.center().x() + 2.5, box.top()));
    QPainterPath body;
    body.moveTo(box.left() + 1.5, lid);
    body.lineTo(box.left() + 2.5, box.bottom());
    body.lineTo(box.right() - 2.5, box.bottom());
    body.lineTo(box.right() - 1.5, lid);
    painter->drawPath(body);
    painter->drawLine(QPointF(box.center().x(), lid + 3), QPointF(box.center().x(), box.bottom() - 2.5));
    painter->restore();
}

void printButton(QPainter *painter, const QRect &rect, bool enabled)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = theme::color(enabled ? theme::kBrandTeal : theme::kGrey500);
    const QRectF box = QRectF(paintedrows::centredIn(rect, 22, 20));
    painter->setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // Paper in, the printer's body, paper out.
    painter->drawRect(QRectF(box.left() + 5, box.top(), box.width() - 10, 5));
    painter->drawRoundedRect(QRectF(box.left(), box.top() + 5, box.width(), 9), 2, 2);
    // Drawn last and filled white, the paper hides the part of the printer's lower edge behind it
    // and seems to come out in front.
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(box.left() + 5, box.top() + 11, box.width() - 10, 8));
    painter->restore();
}

}   // namespace managemenu::paint
