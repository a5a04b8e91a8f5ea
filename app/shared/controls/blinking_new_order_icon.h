#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// The small new-order card of the app bars: pulses red (transparent to
// failure red and back, 2 s a blink) while the new-order alert is on, and
// keeps its normal colour otherwise. The holder feeds it the alert flag of
// the online-order state (setAlert) and gets taps through the callback.
class BlinkingNewOrderIcon : public QWidget {
    Q_OBJECT

public:
    explicit BlinkingNewOrderIcon(std::function<void()> onTap, QWidget *parent = nullptr);

    void setAlert(bool on);
    bool alert() const { return m_alert; }
    // The card's fill as drawn now.
    QColor cardColor() const;
    bool isBlinking() const { return m_animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_alert = false;
    QVariantAnimation m_animation;
};
