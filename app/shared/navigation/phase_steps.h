#pragma once

#include "shared/navigation/app_registry.h"

// The step numbers of the phases that several modules fill, in one place so
// that the module adding a step and the holder running the phase agree.
namespace nav::steps {

// After the restaurant preferences are written; all start together.
namespace restaurant {
enum : int {
    Menus = 1,
    PosPaymentMethods,
    OrderPaymentMethods,
    Floors,
    Services,
    MergedTables,
    VoidReasons,
    DiscountExclusions,
    MissedOrderTime,
    TerminalRegistration,
};
}

// An admin or staff login, together with the user's preference writes; the
// notification flag is fetched once all the others have ended.
namespace user {
enum : int {
    Permissions = 1,   // staff logins only
    Coupons,
    Staff,
    StaffTypes,
    CustomerSync,   // required
    ServiceCharges,
    DeliveryCharges,
    ShopMode,
    AddressFields,
    DateFormat,
    CreditCustomers,
    NotificationDevice,   // required
    NotificationFlag,
};
}

namespace demo {
enum : int {
    Permissions = 1,
    Menus,
    PosPaymentMethods,
    OrderPaymentMethods,
    AddressFields,
    Floors,
    Services,
    MergedTables,
    Language,
    Printer,   // the printer stand-in of a trial run, when one is named
};
}

// The data sync dialog; the order store's reload waits for the download.
namespace sync {
enum : int {
    Menus = 1,
    NotificationFlag,
    Customers,
    PaymentMethods,
    OrderPaymentMethods,
    AddressFields,
    Coupons,
    ServiceCharges,
    Permissions,
    DateFormat,
};
}

// The ordering screen's first display. Each awaited step ends before the
// next begins; the background loads start without being awaited.
namespace start {
enum : int {
    OpeningBalance = 1,   // the cash session's opening balance
    OrderMethod,          // the default order method, unless one is selected
    StoredMenu,
    ActiveOrders,
    FirstCategory,      // selects the first visible top-level category
    BackgroundLoads,    // printers, drivers, the menu-sync check, the service charge
    DeviceLoginCheck,   // skipped for an admin and in demo mode
    BatteryPrompt,
};
}

}   // namespace nav::steps

namespace nav {

// A step whose work reports its own failures: it counts as succeeded once
// the work has ended, and as failed when the work throws.
Step reportingStep(int number, QString name, std::function<QCoro::Task<>(StepInput)> work, int waitsFor = 0,
                   bool required = false);

}   // namespace nav
