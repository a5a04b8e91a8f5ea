#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace endday {

// What the back end does not hold yet of the session's settled sales.
struct UnsentSales {
    // This device's sales, by POS order id, and their bill totals together.
    QStringList ids;
    double amount = 0;
    // The terminals that still hold sales of theirs, each as it is shown
    // ("192.168.1.12: 3").
    QStringList terminals;

    bool isEmpty() const { return ids.isEmpty() && terminals.isEmpty(); }
};

// Hands the back end this device's settled orders that it may not hold yet:
// those still on the boards while the kitchen works on them, and those whose
// upload failed. The end of day sends them before it asks for the day's
// figures, so that the back end counts every paid order of the session, and
// it learns which terminals still hold sales of their own.
class SettledOrderSender {
public:
    virtual ~SettledOrderSender() = default;
    // What the back end still lacks after the attempt; empty when it holds
    // every one. Never throws.
    virtual QCoro::Task<UnsentSales> sendUnsent() = 0;
};

}   // namespace endday
