/*
 * Holds the process's single reachability checker, creating the probing one on first use, and
 * turns its probe into a plain yes or no.
 */
#include "core/network/network_service.h"

#include <QDebug>

namespace {

std::unique_ptr<ReachabilityChecker> &connectionChecker()
{
    static std::unique_ptr<ReachabilityChecker> checker;
    return checker;
}

}   // namespace

ReachabilityChecker *NetworkService::onStatusChange()
{
    auto &checker = connectionChecker();
    if (!checker)
        checker = std::make_unique<ProbeReachabilityChecker>();
    return checker.get();
}

// Destroys the previous checker, so pointers from onStatusChange() become invalid and connections
// to it end. After a null, the next use creates a probing checker.
void NetworkService::setChecker(std::unique_ptr<ReachabilityChecker> checker)
{
    connectionChecker() = std::move(checker);
}

QCoro::Task<bool> NetworkService::isInternetAvailable()
{
    try {
        // Inside the try, so a failure to create the checker also counts as unreachable.
        auto checking = onStatusChange()->hasInternetAccess();
        const bool reachable = co_await std::move(checking);
        co_return reachable;
    } catch (...) {
        qDebug() << "reachability check failed";
        co_return false;
    }
}
