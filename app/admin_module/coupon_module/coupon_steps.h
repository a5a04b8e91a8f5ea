#pragma once

#include <functional>

namespace nav {
class Registry;
}

namespace coupon {

class CouponProvider;

// The coupon download of a staff login and of the data sync.
void addCouponSteps(nav::Registry &registry, std::function<CouponProvider &()> coupons);

}   // namespace coupon
