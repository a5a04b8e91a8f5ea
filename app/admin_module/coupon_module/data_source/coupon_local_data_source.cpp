/*
 * Filters and replaces the stored coupons: reading keeps those with status 0 and specificTo 1 or
 * 3, so a coupon with status 0 and specificTo 2 is left out.
 */
#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"

namespace coupon {

QList<shop::CouponModel> CouponLocalDataSource::getAllCoupons() const
{
    QList<shop::CouponModel> offered;
    for (const shop::CouponModel &coupon : m_box.values())
        if (coupon.status == 0 && (coupon.specificTo == 1 || coupon.specificTo == 3))
            offered.append(coupon);
    return offered;
}

localdb::Status CouponLocalDataSource::syncAll(const QList<shop::CouponModel> &records)
{
    return shop::storeCouponDownload(m_box, {true, records});
}

}   // namespace coupon
