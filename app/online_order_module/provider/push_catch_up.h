#pragma once

#include "core/socket/online_order_push_sink.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>

class OnlineOrderRepository;

// Stands between the online-order channel and what handles its
// announcements, so that a drop of the channel loses no order: it notes
// every order id it hears of, and after each reconnection fetches the New
// orders and hands on, as announced, each one it had not heard of. The
// handler's own guards keep a printed order from printing again.
class PushCatchUp final : public OnlineOrderPushSink {
    Q_OBJECT

public:
    // Orders fetched after a reconnection; as many as the lookup of a pushed
    // order reads, so each one handed on is found.
    static constexpr int kFetchedOrders = 50;
    static constexpr std::chrono::milliseconds kRetryDelay{10000};

    PushCatchUp(OnlineOrderPushSink *next, OnlineOrderRepository *repository, QObject *parent = nullptr);
    ~PushCatchUp() override;

    // A seam for tests: the timer of the retry after a failed fetch.
    void setTimerFactory(IntervalTimerFactory timers) { m_timers = std::move(timers); }

    void orderAnnounced(const nlohmann::ordered_json &payload) override;
    void tableBooked() override;
    // The first connection only notes what is listed; a reconnection hands
    // on what was listed meanwhile. A failed fetch is tried again.
    void channelConnected(bool afterLoss) override;

    // A catch-up is running or owed after a failed fetch.
    bool isCatchingUp() const { return m_running || m_owed; }

private:
    QCoro::Task<> run(bool afterLoss);
    void retryLater();

    QPointer<OnlineOrderPushSink> m_next;
    OnlineOrderRepository *m_repository;
    IntervalTimerFactory m_timers = makeIntervalTimer;
    std::unique_ptr<IntervalTimer> m_retry;
    // Order ids announced, handed on, or listed when the channel came up.
    QSet<QString> m_heard;
    bool m_running = false;
    // A catch-up that failed or came in while one ran, and whether what it
    // lists may have been missed.
    bool m_owed = false;
    bool m_owedAfterLoss = false;
};
