/*
 * Composes two list cells: a discount "10" with discountIn 1 reads "10 %", while discountIn 0 puts
 * the currency after it.
 */
#include "admin_module/coupon_module/model/coupon_texts.h"

#include "core/utils/app_utils.h"

namespace coupon {

QString discountText(const CouponModel &coupon)
{
    const QString unit = coupon.discountIn != 0 ? QStringLiteral("%") : AppUtils::currency();
    return coupon.discount + QLatin1Char(' ') + unit;
}

QString billAmountText(const CouponModel &coupon)
{
    return AppUtils::currency() + coupon.minOrderAmount;
}

}   // namespace coupon
