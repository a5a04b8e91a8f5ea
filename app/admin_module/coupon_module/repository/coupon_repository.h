#pragma once

#include "admin_module/coupon_module/model/coupon_model.h"

#include <QCoro/QCoroTask>

#include <functional>

class ApiClient;

namespace coupon {

class CouponLocalDataSource;

// The shop's coupons on the admin endpoint, mirrored into the local copy.
class CouponRepository {
public:
    CouponRepository(ApiClient &client, CouponLocalDataSource &local, std::function<QDateTime()> now = {});

    // The coupon list of the back end, stored as the local copy. On any
    // failure the counter's stored coupons; the failure when there are none.
    QCoro::Task<QList<CouponModel>> fetchAndSync();

private:
    QCoro::Task<QList<CouponModel>> fetchFromServer();

    ApiClient &m_client;
    CouponLocalDataSource &m_local;
    std::function<QDateTime()> m_now;
};

}   // namespace coupon
