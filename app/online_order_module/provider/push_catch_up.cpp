#include "online_order_module/provider/push_catch_up.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QDebug>

using Json = nlohmann::ordered_json;

PushCatchUp::PushCatchUp(OnlineOrderPushSink *next, OnlineOrderRepository *repository, QObject *parent)
    : OnlineOrderPushSink(parent), m_next(next), m_repository(repository)
{
}

PushCatchUp::~PushCatchUp() = default;

void PushCatchUp::orderAnnounced(const Json &payload)
{
    // Noted whatever the handler makes of it: it has had its chance.
    if (payload.is_array() && payload.size() >= 2 && (payload[1].is_string() || payload[1].is_number()))
        if (const std::optional<QString> id = textform::textOf(payload[1]); id && !id->isEmpty())
            m_heard.insert(*id);
    if (m_next)
        m_next->orderAnnounced(payload);
}

void PushCatchUp::tableBooked()
{
    if (m_next)
        m_next->tableBooked();
}

void PushCatchUp::channelConnected(bool afterLoss)
{
    if (m_running) {
        m_owed = true;
        m_owedAfterLoss = m_owedAfterLoss || afterLoss;
        return;
    }
    auto running = run(afterLoss);
    Q_UNUSED(running);   // runs on by itself
}

QCoro::Task<> PushCatchUp::run(bool afterLoss)
{
    // A terminal that takes no online orders has nothing to catch up on.
    if (!m_repository || AppPref::getDeviceFlag() == QLatin1String("0"))
        co_return;
    QPointer<PushCatchUp> self(this);
    m_running = true;
    m_owed = false;
    m_owedAfterLoss = false;
    auto fetching = m_repository->fetchOrders(kFetchedOrders, 0, onlineorder::OnlineOrderTab::newOrders);
    const OnlineResult<QList<onlineorder::OrderDetailsModel>> result = co_await std::move(fetching);
    if (!self)
        co_return;
    m_running = false;
    if (!result.ok()) {
        qWarning().noquote() << "Online orders of the channel's drop not fetched: " + result.failure->toString()
                                    + "; trying again";
        m_owed = true;
        m_owedAfterLoss = m_owedAfterLoss || afterLoss;
        retryLater();
        co_return;
    }
    QStringList missed;
    for (const onlineorder::OrderDetailsModel &order : result.value) {
        if (order.orderId.isEmpty() || m_heard.contains(order.orderId))
            continue;
        m_heard.insert(order.orderId);
        if (afterLoss)
            missed.append(order.orderId);
    }
    if (!missed.isEmpty())
        qInfo().noquote() << "Online orders listed while the channel was down: " + missed.join(QStringLiteral(", "));
    const std::string shopId = AppPref::getShopId().value_or(QString()).toStdString();
    for (const QString &orderId : std::as_const(missed)) {
        if (!self || !m_next)
            co_return;
        m_next->orderAnnounced(Json::array({shopId, orderId.toStdString()}));
    }
    if (self && m_owed)
        channelConnected(m_owedAfterLoss);
}

void PushCatchUp::retryLater()
{
    if (!m_retry) {
        m_retry = m_timers();
        connect(m_retry.get(), &IntervalTimer::fired, this, [this] {
            if (m_owed)
                channelConnected(m_owedAfterLoss);
        });
    }
    m_retry->start(kRetryDelay, false);
}
