#pragma once

#include <functional>

namespace nav {
class Registry;
}

namespace settings {

class GroupDiscountProvider;
class ManualDeliveryChargeProvider;
class PermissionService;
class SettingProvider;
class VoidReasonProvider;

// The store-settings downloads of the logins and the data sync. Each getter
// gives its holder when a step runs, so that adding the steps builds nothing.
void addSettingSteps(nav::Registry &registry, std::function<SettingProvider &()> settings,
                     std::function<VoidReasonProvider &()> voidReasons);
// The permission refreshes of the staff and demo logins and the data sync.
void addPermissionSteps(nav::Registry &registry, std::function<PermissionService &()> permissions);
// The group-discount exclusions the restaurant login loads for the checkout.
void addDiscountExclusionSteps(nav::Registry &registry, std::function<GroupDiscountProvider &()> exclusions);
// The manual delivery charges every admin and staff login stores for the
// settle screen.
void addDeliveryChargeSteps(nav::Registry &registry, std::function<ManualDeliveryChargeProvider &()> charges);

}   // namespace settings
