#pragma once

#include <QObject>

#include <chrono>

// The time a New order has left before it counts as missed; the order
// card's countdown listens to it.
class OrderCountdown : public QObject {
    Q_OBJECT

public:
    explicit OrderCountdown(std::chrono::milliseconds remaining, QObject *parent = nullptr)
        : QObject(parent), m_remaining(remaining)
    {
    }

    std::chrono::milliseconds remaining() const { return m_remaining; }
    // Notifies when the value changes.
    void setRemaining(std::chrono::milliseconds remaining);

signals:
    void changed();

private:
    std::chrono::milliseconds m_remaining;
};
