#include "ordering_module/network_sync/apply_chain.h"

#include "core/local_db/local_store.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "ordering_module/network_sync/synced_orders.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace netsync {

ApplyChain::ApplyChain(PosNetworkService &service, localdb::LocalStore &store, Log log, QObject *parent)
    : QObject(parent), m_service(service), m_store(store), m_log(std::move(log))
{
}

void ApplyChain::addApplier(PosEventAction action, Applier applier)
{
    m_appliers[action].push_back(std::move(applier));
}

void ApplyChain::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    if (!m_running)
        run();
}

QCoro::Task<> ApplyChain::run()
{
    m_running = true;
    QPointer<ApplyChain> self(this);
    while (self && !m_steps.empty()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        co_await step();
    }
    if (self)
        m_running = false;
}

QCoro::Task<> ApplyChain::apply(PosNetworkEvent event)
{
    const auto own = m_appliers.find(event.action);
    if (own != m_appliers.end()) {
        for (const Applier &applier : own->second) {
            auto applying = applier(event);
            co_await std::move(applying);
        }
    }
    if (!m_orders)
        throw std::runtime_error("no order store to apply it to");
    co_await m_orders->applyEvent(std::move(event));
}

QCoro::Task<ApplyChain::Outcome> ApplyChain::applyLogged(PosNetworkEvent event)
{
    Outcome outcome{true, {}};
    QPointer<ApplyChain> self(this);
    const PosEventAction action = event.action;
    const QString eventId = event.eventId;
    // Not an operation of the screen: a failure is the sync's log line and
    // the event's answer (refused, or unacknowledged to come again).
    try {
        co_await apply(std::move(event));
    } catch (const EventRefused &refused) {
        outcome = Outcome{false, refused.reason};
        if (self)
            m_log(QStringLiteral("Apply ") + posEventActionName(action) + QStringLiteral(" refused: ")
                  + QString::fromStdString(refused.what()));
    } catch (const std::exception &failure) {
        outcome.applied = false;
        if (self)
            m_log(QStringLiteral("Apply ") + posEventActionName(action) + QStringLiteral(" failed: ")
                  + QString::fromStdString(failure.what()));
    }
    if (!self)
        co_return Outcome{};
    // Unacknowledged, it comes again; it must not then pass for a duplicate.
    if (!outcome.applied && outcome.refusal.isEmpty())
        m_service.forgetSeen(eventId);
    co_return outcome;
}

QCoro::Task<ApplyChain::Outcome> ApplyChain::applyDeferred(PosNetworkEvent event)
{
    // A task runs at once up to its first wait: what it writes before that
    // is covered by the caller's whenOnDisk().
    const localdb::LocalStore::DeferredSyncs deferred(m_store);
    return applyLogged(std::move(event));
}

void ApplyChain::enqueueApply(const PosNetworkEvent &event, std::function<void()> then)
{
    enqueue([this, event, then = std::move(then)]() -> QCoro::Task<> {
        QPointer<ApplyChain> self(this);
        const Outcome outcome = co_await applyDeferred(event);
        if (!self)
            co_return;
        // Nothing is acknowledged for these: a write lost to a power cut
        // comes again with the next snapshot.
        m_store.whenOnDisk(nullptr);
        if (outcome.applied && then)
            then();
    });
}

}   // namespace netsync
