#pragma once

#include "admin_module/coupon_module/model/coupon_model.h"

#include <QCoro/QCoroTask>

class ApiClient;

namespace coupon {

class CouponLocalDataSource;

// The shop's coupons on the admin endpoint, mirrored into the local copy.
// The writing calls throw OperationFailure: "Failed to ... coupon: " and the
// status for an answer other than 200, the client's error as it is for a
// lost connection or a time-out. Nothing local changes until the next fetch.
class CouponRepository {
public:
    CouponRepository(ApiClient &client, CouponLocalDataSource &local);

    // The coupon list of the back end, stored as the local copy. On any
    // failure the counter's stored coupons; the failure when there are none.
    QCoro::Task<QList<CouponModel>> fetchAndSync();

    QCoro::Task<bool> addCoupon(CouponModel coupon);
    QCoro::Task<bool> updateCoupon(CouponModel coupon);
    QCoro::Task<> updateCouponStatus(int id, int status);
    QCoro::Task<> deleteCoupon(int id);

private:
    QCoro::Task<QList<CouponModel>> fetchFromServer();
    QCoro::Task<bool> postCoupon(QString path, CouponModel coupon, const char *failedText);

    ApiClient &m_client;
    CouponLocalDataSource &m_local;
};

}   // namespace coupon
