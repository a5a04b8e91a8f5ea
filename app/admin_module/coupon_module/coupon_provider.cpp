#include "admin_module/coupon_module/coupon_provider.h"

#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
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
    // A failure keeps the coupons shown before.
    Operation operation = loggedOperation(this, QStringLiteral("Error fetching coupons: "),
                                          l10n::tr("coupon_code_something_went_wrong_please_try_again"));
    operation.busy = &m_isLoading;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto fetching = m_repository.fetchAndSync();
        QList<CouponModel> coupons = co_await std::move(fetching);
        if (self)
            m_coupons = std::move(coupons);
    });
    co_await std::move(running);
}

}   // namespace coupon
