#pragma once

#include "ordering_module/network_sync/pos_network_event.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace localdb {
class LocalStore;
}   // namespace localdb

namespace netsync {

class PosNetworkService;
class SyncedOrders;

// Applies received events one after another, each after every earlier one
// has been applied: first the appliers other parts added for its action
// (the table plan's merges), then the order side.
class ApplyChain : public QObject {
    Q_OBJECT

public:
    using Applier = std::function<QCoro::Task<>(PosNetworkEvent)>;
    using Step = std::function<QCoro::Task<>()>;
    using Log = std::function<void(const QString &)>;

    // How applying a received event ended: taken; failed (logged; the event
    // then counts as unseen); or refused for good by the order side, why in
    // `refusal`.
    struct Outcome {
        bool applied = false;
        QString refusal;
    };

    ApplyChain(PosNetworkService &service, localdb::LocalStore &store, Log log, QObject *parent = nullptr);

    // Not owned; none: an event fails to apply.
    void setOrders(SyncedOrders *orders) { m_orders = orders; }
    // They run in the order added, before the order side.
    void addApplier(PosEventAction action, Applier applier);

    // A step runs once every earlier one has ended.
    void enqueue(Step step);
    // A step that applies the event and, when it was taken, calls `then`.
    // Nothing is acknowledged for it.
    void enqueueApply(const PosNetworkEvent &event, std::function<void()> then);
    // Applies at once, with the store's syncs deferred for the part that
    // runs at once; the caller waits for them with whenOnDisk() before it
    // answers for the event. Used inside a step.
    QCoro::Task<Outcome> applyDeferred(PosNetworkEvent event);
    // Whether every step has run.
    bool isIdle() const { return !m_running && m_steps.empty(); }

private:
    QCoro::Task<> run();
    QCoro::Task<> apply(PosNetworkEvent event);
    QCoro::Task<Outcome> applyLogged(PosNetworkEvent event);

    PosNetworkService &m_service;
    localdb::LocalStore &m_store;
    Log m_log;
    SyncedOrders *m_orders = nullptr;
    std::map<PosEventAction, std::vector<Applier>> m_appliers;
    std::deque<Step> m_steps;
    bool m_running = false;
};

}   // namespace netsync
