#pragma once

#include "admin_module/coupon_module/model/coupon_model.h"

#include <QCoro/QCoroTask>

#include <QObject>

namespace coupon {

class CouponRepository;

// The shop's coupon list; a login and the data sync refresh it, and with it
// the local copy the checkout offers.
class CouponProvider : public QObject {
    Q_OBJECT

public:
    explicit CouponProvider(CouponRepository &repository, QObject *parent = nullptr);

    const QList<CouponModel> &coupons() const { return m_coupons; }
    bool isLoading() const { return m_isLoading; }

    // Never fails: a failure keeps the list and shows a toast.
    QCoro::Task<> getCouponsByShopId();

signals:
    void changed();

private:
    CouponRepository &m_repository;
    QList<CouponModel> m_coupons;
    bool m_isLoading = false;
};

}   // namespace coupon
