#pragma once

#include "admin_module/coupon_module/model/coupon_model.h"

#include <QString>

namespace coupon {

// The coupon list's discount cell: the value and "%" for a percentage, else
// the value and the shop's currency.
QString discountText(const CouponModel &coupon);
// The coupon list's bill-amount cell: the shop's currency and the minimum.
QString billAmountText(const CouponModel &coupon);

}   // namespace coupon
