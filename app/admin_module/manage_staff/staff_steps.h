#pragma once

#include <functional>

namespace nav {
class Registry;
}

namespace managestaff {

class ManageStaffProvider;

// The staff list and staff role types of a user login. `staff` gives the
// holder when a step runs, so that adding the steps builds nothing.
void addStaffSteps(nav::Registry &registry, std::function<ManageStaffProvider &()> staff);

}   // namespace managestaff
