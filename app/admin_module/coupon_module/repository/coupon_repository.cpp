#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "core/utils/app_clock.h"

#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <QDebug>

#include <stdexcept>

namespace coupon {

namespace {

using Json = nlohmann::ordered_json;

std::runtime_error fetchFailure(const QString &why)
{
    return std::runtime_error(("Failed to fetch coupons: " + why).toStdString());
}

}   // namespace

CouponRepository::CouponRepository(ApiClient &client, CouponLocalDataSource &local, std::function<QDateTime()> now)
    : m_client(client), m_local(local), m_now(now ? std::move(now) : [] { return appclock::now(); })
{
}

QCoro::Task<QList<CouponModel>> CouponRepository::fetchFromServer()
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos"));
    request.query.addQueryItem(QStringLiteral("Shop_Id"), AppPref::getShopId().value_or(QString()));
    request.timeout = std::chrono::seconds(30);
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        throw fetchFailure(result.error().status ? QString::number(result.error().status) : result.error().message);
    const Json &data = textform::at(result.value().body, "data");
    QList<CouponModel> coupons;
    const QString listText = textform::textOr(data);
    if (!data.is_null() && !data.is_string())
        throw fetchFailure(QStringLiteral("the coupon list is not a text"));
    if (!listText.isEmpty()) {
        // The list comes as JSON text inside the JSON reply.
        const std::optional<Json> list = jsonutil::parse(listText);
        if (!list || !list->is_array())
            throw fetchFailure(QStringLiteral("the coupon list is not a JSON array"));
        const QDateTime now = m_now();
        for (const Json &entry : *list)
            coupons.append(CouponModel::fromJson(entry, now));
    }
    if (const localdb::Status saved = m_local.syncAll(coupons); !saved)
        throw std::runtime_error(saved.error().toStdString());
    co_return coupons;
}

QCoro::Task<QList<CouponModel>> CouponRepository::fetchAndSync()
{
    std::exception_ptr failure;
    try {
        co_return co_await fetchFromServer();
    } catch (...) {
        failure = std::current_exception();
    }
    const QList<shop::CouponModel> offline = m_local.getAllCoupons();
    if (offline.isEmpty())
        std::rethrow_exception(failure);
    qDebug().noquote() << "coupons from the local copy: " + failureText(failure);
    co_return offline;
}

}   // namespace coupon
