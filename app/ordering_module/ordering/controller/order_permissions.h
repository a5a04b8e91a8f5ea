#pragma once

#include "ordering_module/ordering/controller/order_guard.h"
#include "settings/user_permission/permission_types.h"

#include <memory>

namespace ordering {

// The order actions' permission check, shared by the boards, the cart and
// the settlement screens.
class OrderPermissions {
public:
    // Asked before each guarded action.
    void setGuard(std::unique_ptr<OrderGuard> guard);
    // Whether the guard allows the action. Without a guard nothing is
    // allowed, and a failure toast says that permissions cannot be checked;
    // a refusal of the guard is the caller's to tell.
    bool allows(settings::OrderPermission permission) const;

private:
    std::unique_ptr<OrderGuard> m_guard;
};

}   // namespace ordering
