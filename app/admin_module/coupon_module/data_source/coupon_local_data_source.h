#pragma once

#include "local_database_source/models/shop/coupon_models.h"

#include "core/local_db/local_store.h"

namespace coupon {

// The offline copy of the coupon list that the checkout reads.
class CouponLocalDataSource {
public:
    explicit CouponLocalDataSource(localdb::TypedBox<shop::CouponModel> box) : m_box(std::move(box)) {}

    // Active coupons meant for the counter (applicable at the counter or both), in box order.
    QList<shop::CouponModel> getAllCoupons() const;
    // The box holds these records, in order, and nothing else.
    localdb::Status syncAll(const QList<shop::CouponModel> &records);

private:
    localdb::TypedBox<shop::CouponModel> m_box;
};

}   // namespace coupon
