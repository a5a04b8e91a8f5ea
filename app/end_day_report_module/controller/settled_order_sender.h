#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace endday {

// Hands the back end this device's settled orders that it may not hold yet:
// those still on the boards while the kitchen works on them, and those whose
// upload failed. The end of day sends them before it asks for the day's
// figures, so that the back end counts every paid order of the session.
class SettledOrderSender {
public:
    virtual ~SettledOrderSender() = default;
    // The ids of the settled orders the back end still lacks after the
    // attempt; empty when it holds every one. Never throws.
    virtual QCoro::Task<QStringList> sendUnsent() = 0;
};

}   // namespace endday
