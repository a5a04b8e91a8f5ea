/*
 * Adds two steps to the user login, one downloading the accounts and one the user types. Each step
 * keeps its own copy of `staff` and calls it when it runs, so the holder must be obtainable by
 * then.
 */
#include "admin_module/manage_staff/staff_steps.h"

#include "admin_module/manage_staff/manage_staff_provider.h"
#include "shared/navigation/phase_steps.h"

namespace managestaff {

void addStaffSteps(nav::Registry &registry, std::function<ManageStaffProvider &()> staff)
{
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::Staff, QStringLiteral("staff"),
                                        [staff](nav::StepInput) { return staff().getAllPOSUser(); }));
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::StaffTypes, QStringLiteral("staff types"),
                                        [staff](nav::StepInput) { return staff().getUserType(); }));
}

}   // namespace managestaff
