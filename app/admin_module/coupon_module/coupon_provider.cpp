#include "admin_module/coupon_module/coupon_provider.h"

#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

namespace coupon {

CouponProvider::CouponProvider(CouponRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> CouponProvider::getCouponsByShopId()
{
    const QPointer<CouponProvider> self(this);
    m_isLoading = true;
    emit changed();
    std::exception_ptr failure;
    QList<CouponModel> coupons;
    try {
        coupons = co_await m_repository.fetchAndSync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        qDebug().noquote() << "Error fetching coupons: " + failureText(failure);
        CustomToast::showCustomToast(l10n::tr("coupon_code_something_went_wrong_please_try_again"));
    } else {
        m_coupons = coupons;
    }
    m_isLoading = false;
    emit changed();
}

}   // namespace coupon
