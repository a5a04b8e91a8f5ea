/*
 * Keeps one online flag current from two sources, the checker's status signal and a direct
 * question asked at construction or on request. Both go through apply(), which emits only on a
 * change.
 */
#include "core/network/connectivity_provider.h"

#include "core/network/network_service.h"

#include <QPointer>

ConnectivityProvider::ConnectivityProvider(QObject *parent) : QObject(parent)
{
    m_subscription = connect(NetworkService::onStatusChange(), &ReachabilityChecker::statusChanged, this,
                             [this](ReachabilityStatus status) { apply(status == ReachabilityStatus::Connected); });
    checkNetwork();
}

ConnectivityProvider::~ConnectivityProvider()
{
    dispose();
}

QCoro::Task<> ConnectivityProvider::checkNetwork()
{
    // The provider may be destroyed while the answer is awaited, so the guard is tested before
    // touching it.
    QPointer<ConnectivityProvider> self(this);
    auto asking = NetworkService::isInternetAvailable();
    const bool online = co_await std::move(asking);
    if (self)
        self->apply(online);
}

void ConnectivityProvider::dispose()
{
    if (m_subscription)
        disconnect(m_subscription);
    m_subscription = {};
}

void ConnectivityProvider::apply(bool online)
{
    // The flag starts as true, so a first answer of "online" emits nothing.
    if (online == m_isOnline)
        return;
    m_isOnline = online;
    emit changed();
}
