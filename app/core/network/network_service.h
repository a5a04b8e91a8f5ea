#pragma once

#include "core/network/reachability_checker.h"

#include <QCoro/QCoroTask>

#include <memory>

// The process's one reachability checker and the question whether the
// internet is reachable now.
class NetworkService {
public:
    // True when the checker reaches the internet now; false when it does not
    // or the check fails in any way. Never throws.
    static QCoro::Task<bool> isInternetAvailable();

    // The stream of status changes: connect to its statusChanged() signal.
    // While anything is connected, the checker re-checks on its own.
    static ReachabilityChecker *onStatusChange();

    // Replaces the checker (tests install a fake before first use).
    static void setChecker(std::unique_ptr<ReachabilityChecker> checker);
};
