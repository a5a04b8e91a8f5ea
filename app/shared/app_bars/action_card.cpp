/*
 * Draws a clickable card whose content sits in the card's own layout, while the paint code adds
 * only the shadow, body, border and focus ring behind it. The strip kept free for the shadow
 * counts both in the layout margins and in the painted shape, so the two must change together.
 */
#include "shared/app_bars/action_card.h"

#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kSidePadding = 12;
constexpr int kShadow = 2;
}   // namespace

ActionCard::ActionCard(bool square, QWidget *parent)
    : QAbstractButton(parent), m_square(square), m_layout(new QHBoxLayout(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The bottom margin centres the content on the body alone, not on the body plus its shadow.
    m_layout->setContentsMargins(square ? 0 : kSidePadding, 0, square ? 0 : kSidePadding, kShadow);
    m_layout->setSpacing(6);
    if (square)
        m_layout->setAlignment(Qt::AlignCenter);
    if (square)
        setFixedSize(kHeight, kHeight);
    else
        setFixedHeight(kHeight);
}

void ActionCard::setFill(std::optional<QColor> fill)
{
    m_fill = std::move(fill);
    update();
}

void ActionCard::setBorder(std::optional<QColor> border)
{
    m_border = std::move(border);
    update();
}

QColor ActionCard::fill() const
{
    return m_fill.value_or(theme::color(theme::kWhite));
}

QSize ActionCard::sizeHint() const
{
    if (m_square)
        return QSize(kHeight, kHeight);
    // The layout's width already includes the side padding: content 60 wide gives 84.
    return QSize(m_layout->sizeHint().width(), kHeight);
}

QSize ActionCard::minimumSizeHint() const
{
    if (m_square)
        return QSize(kHeight, kHeight);
    return QSize(m_layout->minimumSize().width(), kHeight);
}

void ActionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a card 44 high the body runs from 0.5 to 41.5, and the same shape moved down by 2 ends at
    // 43.5, still inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kShadow);
    const qreal radius = theme::kCornerRadius;
    // A soft shadow under the card stands for its elevation.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isDown() ? 10 : 28));
    painter.drawRoundedRect(card.translated(0, kShadow), radius, radius);
    // A busy (disabled) card keeps its colour, faded.
    QColor body = fill();
    if (!isEnabled())
        body.setAlphaF(0.55f);
    painter.setBrush(body);
    // The pen is still NoPen from the shadow, so a card without a border gets no outline.
    if (m_border)
        painter.setPen(QPen(*m_border, 1));
    painter.drawRoundedRect(card, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(theme::color(theme::kBrandTeal), 1.5));
        // Without this the ring would be filled with the body colour a second time.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);
    }
}
