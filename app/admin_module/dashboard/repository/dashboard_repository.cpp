#include "admin_module/dashboard/repository/dashboard_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"

#include <QDebug>

#include <stdexcept>

namespace dashboard {

namespace {

// A GET of the main API with the stored shop id as it is stored (empty when
// none), whatever the reply's form: the caller reads it.
ApiRequest dashboardRequest(const QString &path)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    // An empty value, not a bare key, when no shop is stored.
    QString shopId = queryLiteral(AppPref::getShopId().value_or(QString()));
    if (shopId.isNull())
        shopId = QStringLiteral("");
    request.query.addQueryItem(QStringLiteral("shop_id"), shopId);
    request.timeout = DashboardRepository::kTimeout;
    request.successRule = SuccessRule::AnyBody;
    return request;
}

// The body of a reply with status 200 as a JSON object; throws when it is none.
Json objectBody(const QByteArray &raw)
{
    QString error;
    const std::optional<Json> body = jsonutil::parse(raw, &error);
    if (!body)
        throw std::runtime_error("the reply is not JSON: " + error.toStdString());
    if (!body->is_object())
        throw std::runtime_error("the reply is not a JSON object");
    return *body;
}

// Why a request without a usable reply failed; throws when there was a
// reply with status 200 (it is read then).
std::optional<int> failedStatus(const ApiResult &result, const char *timeoutText)
{
    if (result.ok() || result.refusal())
        return std::nullopt;
    const ApiError &error = result.error();
    if (error.kind == ApiErrorKind::ServerError)
        return error.status;
    if (error.kind == ApiErrorKind::Timeout)
        throw std::runtime_error(timeoutText);
    throw std::runtime_error(error.message.toStdString());
}

}   // namespace

DashboardRepository::DashboardRepository(ApiClient &client) : m_client(client) {}

QCoro::Task<QList<OrderOverviewItemModel>> DashboardRepository::fetchOrderOverview(QString filter)
{
    ApiRequest request = dashboardRequest(QStringLiteral("/api/dashboard/order-overview"));
    request.query.addQueryItem(QStringLiteral("filter_type"), queryLiteral(filter));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<OrderOverviewItemModel> points;
    try {
        if (const std::optional<int> status = failedStatus(result, "Error fetching order overview")) {
            qDebug().noquote() << "fetchOrderOverview failed with status: " + QString::number(*status);
            co_return points;
        }
        const Json body = objectBody(result.answerRaw());
        const auto overview = body.find("salesOverview");
        if (overview == body.end() || !overview->is_array())
            co_return points;
        for (const Json &point : *overview)
            points.append(OrderOverviewItemModel::fromJson(point));
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error fetching order overview: " + QString::fromUtf8(error.what());
        points.clear();
    }
    co_return points;
}

QCoro::Task<std::optional<OrderSummaryModel>> DashboardRepository::fetchOrderSummary()
{
    auto sending = m_client.send(dashboardRequest(QStringLiteral("/api/dashboard/order-summary")));
    const ApiResult result = co_await std::move(sending);
    std::optional<OrderSummaryModel> summary;
    try {
        if (const std::optional<int> status = failedStatus(result, "Error fetching order summary")) {
            qDebug().noquote() << "fetchOrderSummary failed with status: " + QString::number(*status);
            co_return summary;
        }
        const Json body = objectBody(result.answerRaw());
        const auto found = body.find("summary");
        if (found != body.end() && !found->is_null())
            summary = OrderSummaryModel::fromJson(*found);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error fetching order summary: " + QString::fromUtf8(error.what());
        summary.reset();
    }
    co_return summary;
}

}   // namespace dashboard
