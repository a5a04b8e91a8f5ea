#include "online_order_module/view/widgets/card/order_action_button.h"

#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace onlineorder {

namespace {

constexpr int kButtonIconSize = 20;
constexpr qreal kDisabledOpacity = 0.4;

}   // namespace

OrderActionButton::OrderActionButton(const QString &text, Look look, bool isMobile, const QString &iconAsset,
                                     QWidget *parent)
    : QAbstractButton(parent), m_look(std::move(look)), m_isMobile(isMobile), m_iconAsset(iconAsset),
      m_spinner(new ProgressSpinner(kSpinnerSize, m_look.text, this))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    QFont font = this->font();
    font.setPixelSize(isMobile ? 12 : 14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_spinner->hide();
    refresh();
}

void OrderActionButton::setLook(const QString &text, Look look)
{
    if (text == this->text() && look.background == m_look.background && look.text == m_look.text
        && look.border == m_look.border)
        return;
    m_look = std::move(look);
    m_spinner->setColor(m_look.text);
    setText(text);
    update();
}

void OrderActionButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    refresh();
}

void OrderActionButton::setDisabledState(bool disabled, const QString &tooltip)
{
    if (disabled == m_disabled && tooltip == m_disabledTooltip)
        return;
    m_disabled = disabled;
    m_disabledTooltip = tooltip;
    refresh();
}

void OrderActionButton::refresh()
{
    setEnabled(!m_busy && !m_disabled);
    setToolTip(m_disabled ? m_disabledTooltip : QString());
    m_spinner->setVisible(m_busy);
    update();
}

QSize OrderActionButton::sizeHint() const
{
    const int content = showsIcon() ? kButtonIconSize : fontMetrics().horizontalAdvance(text());
    return {content + (m_isMobile ? 20 : 32), kMinHeight};
}

QSize OrderActionButton::minimumSizeHint() const
{
    return {showsIcon() ? kButtonIconSize + 12 : 48, kMinHeight};
}

void OrderActionButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_spinner->move((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2);
}

void OrderActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    QColor fill = m_look.background;
    if (m_disabled)
        fill.setAlphaF(fill.alphaF() * kDisabledOpacity);
    painter.fillPath(shape, fill);
    if (m_look.border) {
        QColor border = *m_look.border;
        if (m_disabled)
            border.setAlphaF(border.alphaF() * kDisabledOpacity);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }
    if (m_busy)
        return;
    if (showsIcon()) {
        const qreal ratio = devicePixelRatioF();
        const QPixmap icon = svgPixmap(m_iconAsset, QSize(kButtonIconSize, kButtonIconSize), m_look.text, ratio);
        painter.drawPixmap(
            QRect((width() - kButtonIconSize) / 2, (height() - kButtonIconSize) / 2, kButtonIconSize, kButtonIconSize),
            icon);
        return;
    }
    painter.setPen(m_look.text);
    painter.setFont(font());
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width() - 12));
}

}   // namespace onlineorder
