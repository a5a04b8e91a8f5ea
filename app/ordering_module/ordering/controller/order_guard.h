#pragma once

#include "settings/user_permission/permission_types.h"

namespace ordering {

// Answers whether the logged-in user may perform a guarded order action
// (a deletion, a discount, a settlement, a void). The order store asks it
// and refuses every guarded action when none was provided.
class OrderGuard {
public:
    virtual ~OrderGuard() = default;
    virtual bool allows(settings::OrderPermission permission) = 0;
};

}   // namespace ordering
