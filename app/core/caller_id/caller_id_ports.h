#pragma once

#include "local_database_source/models/shop/people_models.h"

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
