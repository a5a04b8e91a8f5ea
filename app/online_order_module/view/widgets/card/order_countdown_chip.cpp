#include "online_order_module/view/widgets/card/order_countdown_chip.h"

#include "core/prefs/app_pref.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/provider/order_countdown.h"
#include "shared/theme/app_theme.h"

#include <algorithm>

namespace onlineorder {

QString countdownText(std::chrono::milliseconds remaining, qint64 missedOrderMinutes)
{
    const qint64 limit = std::max<qint64>(0, missedOrderMinutes) * 60;
    const qint64 seconds =
        std::clamp<qint64>(std::chrono::duration_cast<std::chrono::seconds>(remaining).count(), 0, limit);
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, zero).arg(seconds % 60, 2, 10, zero);
}

OrderCountdownChip::OrderCountdownChip(OnlineOrderProvider *desk, const QString &orderId, bool isMobile,
                                       QWidget *parent)
    : QLabel(parent), m_desk(desk), m_orderId(orderId), m_missedOrderMinutes(AppPref::getMissedOrderTime())
{
    setObjectName(QStringLiteral("orderCountdownChip"));
    QFont font = this->font();
    font.setPixelSize(isMobile ? 12 : 14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, theme::color(theme::kFailureRed));
    setPalette(colours);
    hide();
    if (m_desk)
        connect(m_desk, &OnlineOrderProvider::changed, this, &OrderCountdownChip::follow);
    follow();
}

void OrderCountdownChip::follow()
{
    OrderCountdown *countdown = nullptr;
    if (m_desk && m_desk->selectedTab() == OnlineOrderTab::newOrders)
        countdown = m_desk->countdownListenable(m_orderId);
    if (countdown != m_countdown) {
        disconnect(m_ticks);
        m_countdown = countdown;
        if (countdown)
            m_ticks = connect(countdown, &OrderCountdown::changed, this, &OrderCountdownChip::showRemaining);
    }
    setVisible(m_countdown != nullptr);
    showRemaining();
}

void OrderCountdownChip::showRemaining()
{
    if (!m_countdown) {
        setVisible(false);
        return;
    }
    const QString shown = countdownText(m_countdown->remaining(), m_missedOrderMinutes);
    if (shown != text())
        setText(shown);
}

}   // namespace onlineorder
