#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

struct CallerIdCall;

// The saved customers that an incoming call is matched against, as the
// customer store keeps them; registered in the service registry.
class CallerCustomerSource {
public:
    virtual ~CallerCustomerSource() = default;

    // Every saved customer in stored order; empty when none can be read.
    virtual QList<shop::OfflineCustomerDataModel> savedCustomers() const = 0;
};

// Takes the order for a caller ("Take Order" on the popup); registered in the
// service registry by the module that keeps the order being taken.
class CallerOrderSink {
public:
    virtual ~CallerOrderSink() = default;

    // `customer` is the saved customer with the call's number, none for an
    // unknown caller (whose number is the call's, as announced).
    virtual void takeOrderFor(const CallerIdCall &call,
                              const std::optional<shop::OfflineCustomerDataModel> &customer) = 0;
};

// The popup of one call over the open screen, made by the screens' layer and
// registered in the service registry.
class CallerIdPopup {
public:
    virtual ~CallerIdPopup() = default;

    // Whether a screen is open to show the popup over.
    virtual bool canShow() const = 0;
    // Shows the popup and finishes on the turn after it is closed, or
    // destroyed unclosed along with its window. Without an order taker
    // "Take Order" only closes it.
    virtual QCoro::Task<> showUntilClosed(CallerIdCall call, std::optional<shop::OfflineCustomerDataModel> customer,
                                          CallerOrderSink *orderSink) = 0;
};
