/*
 * Registers one download, getCouponsByShopId, both as a step of the staff login and of the data
 * sync. The provider is asked for through the function when a step runs, not when it is
 * registered.
 */
#include "admin_module/coupon_module/coupon_steps.h"

#include "admin_module/coupon_module/coupon_provider.h"
#include "shared/navigation/phase_steps.h"

namespace coupon {

void addCouponSteps(nav::Registry &registry, std::function<CouponProvider &()> coupons)
{
    const auto download = [coupons](nav::StepInput) { return coupons().getCouponsByShopId(); };
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::Coupons, QStringLiteral("coupons"), download));
    registry.addStep(nav::Phase::DataSync,
                     nav::reportingStep(nav::steps::sync::Coupons, QStringLiteral("coupons"), download));
}

}   // namespace coupon
