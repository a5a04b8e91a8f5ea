/*
 * Paints the payment mark by hand. The constructor fixes text and font once, sizeHint() measures
 * them, and paintEvent() picks the colour from the paid flag and places dot and text with the same
 * two constants.
 */
#include "online_order_module/view/widgets/card/order_payment_status_badge.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

namespace onlineorder {

namespace {

constexpr int kBadgeDot = 8;
constexpr int kBadgeGap = 6;

}   // namespace

OrderPaymentStatusBadge::OrderPaymentStatusBadge(bool isPaid, bool isMobile, QWidget *parent)
    : QWidget(parent), m_isPaid(isPaid), m_text(l10n::tr(isPaid ? "online_order_paid" : "online_order_unpaid"))
{
    setObjectName(QStringLiteral("orderPaymentStatusBadge"));
    QFont font = this->font();
    font.setPixelSize(isMobile ? 12 : 14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OrderPaymentStatusBadge::sizeHint() const
{
    // A text 50 px wide gives 8 + 6 + 50 + 2 = 66 px. The fixed size policy makes layouts keep to
    // this hint.
    return {kBadgeDot + kBadgeGap + fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height() + 4};
}

void OrderPaymentStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = theme::color(m_isPaid ? theme::kSuccessGreen : theme::kFailureRed);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Centres the dot: at height 21 it starts at 6.5, and dividing by 2.0 keeps that half pixel.
    painter.drawEllipse(QRectF(0, (height() - kBadgeDot) / 2.0, kBadgeDot, kBadgeDot));
    painter.setPen(colour);
    painter.drawText(QRect(kBadgeDot + kBadgeGap, 0, width() - kBadgeDot - kBadgeGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

}   // namespace onlineorder
