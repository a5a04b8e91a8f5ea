/*
 * Paints a rounded card whose red fill follows a looping animation, and reports left clicks
 * through a callback. setAlert() starts or stops the animation, its value changes ask for
 * repaints, and paintEvent() takes the fill from cardColor().
 */
#include "shared/controls/blinking_new_order_icon.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kHalfBlinkMs = 1000;
constexpr int kIconSize = 24;
}   // namespace

BlinkingNewOrderIcon::BlinkingNewOrderIcon(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Forward for one second, back for one: a linear pulse without end.
    m_animation.setDuration(2 * kHalfBlinkMs);
    // The value is used directly as opacity: 0 at the start, 0.5 after 500 ms, 1 after 1000 ms and
    // 0 again at 2000 ms, so the loop restarts without a jump.
    m_animation.setStartValue(0.0);
    m_animation.setKeyValueAt(0.5, 1.0);
    m_animation.setEndValue(0.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BlinkingNewOrderIcon::setAlert(bool on)
{
    if (on == m_alert)
        return;
    m_alert = on;
    // The pulse only runs while it shows; off, the card keeps its colour.
    if (on)
        m_animation.start();
    else
        m_animation.stop();
    // Needed when the alert goes off: a stopped animation sends no more valueChanged, and the last
    // red would stay on screen.
    update();
}

QColor BlinkingNewOrderIcon::cardColor() const
{
    if (!m_alert)
        return theme::color(theme::kWhite);
    QColor red = theme::color(theme::kFailureRed);
    const QVariant value = m_animation.currentValue();
    red.setAlphaF(value.isValid() ? float(value.toDouble()) : 0.0f);
    return red;
}

void BlinkingNewOrderIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.setBrush(cardColor());
    // Half a pixel of inset keeps the one-pixel border, which is centred on its path, inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius, theme::kCornerRadius);
    const QPixmap icon = svgPixmap(QStringLiteral("assets/newOrderIcon.svg"), QSize(kIconSize, kIconSize), std::nullopt,
                                   devicePixelRatioF());
    if (!icon.isNull())
        painter.drawPixmap((width() - kIconSize) / 2, (height() - kIconSize) / 2, icon);
}

void BlinkingNewOrderIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // The release also arrives when the pointer was dragged off the card; the rect test lets the
    // user back out that way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}
