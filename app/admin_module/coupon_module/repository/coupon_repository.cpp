/*
 * Talks to the admin endpoint about coupons and keeps the local copy in step with the fetched
 * list. A fetch goes through fetchFromServer, which unpacks the reply, builds the models and
 * stores them; fetchAndSync wraps it and turns to the local copy when it throws. The writing calls
 * build a request and pass it to sendChange, which waits for the answer and turns a failure into
 * an exception, so a normal return means the back end took the change.
 */
#include "admin_module/coupon_module/repository/coupon_repository.h"

#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"
#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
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

constexpr std::chrono::seconds kTimeout(30);

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// Status 200 is success; another status fails with `failedText` and the
// status, a lost connection or a time-out with the client's error.
void requireAnswer(const ApiResult &result, const char *failedText)
{
    // A ServerError with status 500 on an add gives "Failed to add coupon: 500"; other kinds of
    // error are passed on whole, as they need not have a status to show.
    if (result)
        return;
    if (result.error().kind == ApiErrorKind::ServerError)
        throw OperationFailure(QString::fromLatin1(failedText) + QString::number(result.error().status));
    throw OperationFailure(result.error());
}

// The request is taken by value so that it lives in the coroutine across the wait. The client is
// held by reference and failedText as a bare pointer, so both must outlast the call; the callers
// pass string literals.
QCoro::Task<> sendChange(ApiClient &client, ApiRequest request, const char *failedText)
{
    request.timeout = kTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    requireAnswer(result, failedText);
}

}   // namespace

CouponRepository::CouponRepository(ApiClient &client, CouponLocalDataSource &local) : m_client(client), m_local(local)
{
}

QCoro::Task<QList<CouponModel>> CouponRepository::fetchFromServer()
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos"));
    request.query.addQueryItem(QStringLiteral("Shop_Id"), shopId());
    request.timeout = kTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A status of 0 means there is no number to show, so the client's message is used instead.
    if (!result)
        throw fetchFailure(result.error().status ? QString::number(result.error().status) : result.error().message);
    const Json &data = textform::at(result.value().body, "data");
    QList<CouponModel> coupons;
    const QString listText = textform::textOr(data);
    if (!data.is_null() && !data.is_string())
        throw fetchFailure(QStringLiteral("the coupon list is not a text"));
    // An empty text is a valid answer: the list stays empty and syncAll still runs, which empties
    // the local copy as well.
    if (!listText.isEmpty()) {
        // The list comes as JSON text inside the JSON reply.
        const std::optional<Json> list = jsonutil::parse(listText);
        if (!list || !list->is_array())
            throw fetchFailure(QStringLiteral("the coupon list is not a JSON array"));
        // One entry that fromJson rejects ends the whole fetch by its exception, before syncAll,
        // so the local copy is then left as it was.
        for (const Json &entry : *list)
            coupons.append(CouponModel::fromJson(entry));
    }
    // A list that cannot be stored counts as a failed fetch, even though it arrived.
    if (const localdb::Status saved = m_local.syncAll(coupons); !saved)
        throw std::runtime_error(saved.error().toStdString());
    co_return coupons;
}

QCoro::Task<QList<CouponModel>> CouponRepository::fetchAndSync()
{
    std::exception_ptr failure;
    try {
        // The inner co_await has to stay inside the try: returning the task unawaited would let
        // its exception pass by the handler.
        co_return co_await fetchFromServer();
    } catch (...) {
        failure = std::current_exception();
    }
    const QList<shop::CouponModel> offline = m_local.getAllCoupons();
    // The lookup is filtered, so a copy that holds nothing but inactive or online-only coupons
    // also counts as empty here and the first failure is thrown on.
    if (offline.isEmpty())
        std::rethrow_exception(failure);
    qDebug().noquote() << "coupons from the local copy: " + failureText(failure);
    co_return offline;
}

QCoro::Task<bool> CouponRepository::addCoupon(CouponModel coupon)
{
    return postCoupon(QStringLiteral("/api/tablorixwd/AddCouponWDForPos"), std::move(coupon), "Failed to add coupon: ");
}

QCoro::Task<bool> CouponRepository::updateCoupon(CouponModel coupon)
{
    // The operation's name begins with a lower-case letter on the back end.
    return postCoupon(QStringLiteral("/api/tablorixwd/updateCouponWDForPos"), std::move(coupon),
                      "Failed to update coupon: ");
}

// The result is true or an exception, never false, because sendChange throws on a refusal. The
// path and the coupon are taken by value so the coroutine owns them.
QCoro::Task<bool> CouponRepository::postCoupon(QString path, CouponModel coupon, const char *failedText)
{
    auto sending = sendChange(m_client, ApiRequest::post(ApiEndpoint::Admin, path, coupon.toJson()), failedText);
    co_await std::move(sending);
    co_return true;
}

QCoro::Task<> CouponRepository::updateCouponStatus(int id, int status)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/UpdateCouponStatusWD"));
    request.query.addQueryItem(QStringLiteral("Id"), QString::number(id));
    request.query.addQueryItem(QStringLiteral("Shop_Id"), shopId());
    request.query.addQueryItem(QStringLiteral("Status"), QString::number(status));
    auto sending = sendChange(m_client, std::move(request), "Failed to update coupon status: ");
    co_await std::move(sending);
}

QCoro::Task<> CouponRepository::deleteCoupon(int id)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/DeleteCouponWD"));
    request.query.addQueryItem(QStringLiteral("Shop_id"), shopId());
    request.query.addQueryItem(QStringLiteral("Id"), QString::number(id));
    auto sending = sendChange(m_client, std::move(request), "Failed to delete coupon: ");
    co_await std::move(sending);
}

}   // namespace coupon
