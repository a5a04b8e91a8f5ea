/*
 * Paints a checkable button of fixed size as a rounded track with a knob. The checked state picks
 * the track's colour and, together with the layout direction, the knob's side; the toggling itself
 * is left to QAbstractButton.
 */
#include "shared/controls/toggle_switch.h"

#include "shared/theme/app_theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {44, 24};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(isChecked() ? theme::kBrandTeal : theme::kGrey500));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = height() - 2;
    // "On" puts the knob at the trailing end: the left in a right-to-left language.
    const bool atRight = isChecked() != isRightToLeft();
    // At 44 by 24 the knob is 22 wide, so x is 21 at the right and 1 at the left.
    const qreal x = atRight ? width() - knob - 1 : 1;
    painter.setBrush(theme::color(theme::kWhite));
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.drawEllipse(QRectF(x, 1, knob, knob));
}
