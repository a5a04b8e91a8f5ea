#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

#include <chrono>

class OnlineOrderProvider;
class OrderCountdown;

namespace onlineorder {

// "mm:ss" of a remaining time, clamped between none and the missed-order
// time (in minutes).
QString countdownText(std::chrono::milliseconds remaining, qint64 missedOrderMinutes);

// The time a New order has left before it counts as missed, in red. It
// takes no room on the other tabs or while the desk counts the order down
// no more; a tick redraws only its text.
class OrderCountdownChip : public QLabel {
    Q_OBJECT

public:
    OrderCountdownChip(OnlineOrderProvider *desk, const QString &orderId, bool isMobile, QWidget *parent = nullptr);

private:
    void follow();
    void showRemaining();

    QPointer<OnlineOrderProvider> m_desk;
    QString m_orderId;
    qint64 m_missedOrderMinutes;
    QPointer<OrderCountdown> m_countdown;
    QMetaObject::Connection m_ticks;
};

}   // namespace onlineorder
