#pragma once

namespace ordering {

class ActiveOrderProvider;
class CustomerLookup;
class DineInSelection;
class HoldOrderProvider;
class KitchenDisplayProvider;
class PastOrderProvider;
class PastOrderSync;
class PaymentMethodsProvider;
class TableStateProvider;

// The parts of the order store that the workflows turning a cart into
// orders touch together (placing, settling, holding, the move to the past
// orders). A screen that needs one part is given that part alone.
struct OrderParts {
    ActiveOrderProvider &active;
    PastOrderProvider &past;
    PastOrderSync &uploads;
    HoldOrderProvider &held;
    TableStateProvider &tables;
    KitchenDisplayProvider &kitchen;
    DineInSelection &dineIn;
    PaymentMethodsProvider &payments;
    CustomerLookup &customers;

    // The parts registered in the service registry.
    static OrderParts fromRegistry();
};

}   // namespace ordering
