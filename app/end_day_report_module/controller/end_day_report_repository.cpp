/*
 * Builds the requests for the cash session and the close of the day on the admin endpoint. Each
 * method shapes one ApiRequest through adminGet or adminPost, fills its query from the preferences
 * and its arguments or passes on a ready JSON body, and returns the client's task without awaiting
 * it. The preferences are read at the moment of the call, so a changed shop or user shows in the
 * next request. Nothing is kept between calls but the client pointer, which the repository does
 * not own.
 */
#include "end_day_report_module/controller/end_day_report_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"

#include <QDebug>

namespace {

using Json = nlohmann::ordered_json;

// A stored value for a query, where "%" stays itself.
QString queryText(const std::optional<QString> &value)
{
    // An unset preference is passed on as an empty string, so its parameter is added to the query
    // either way.
    return queryLiteral(value.value_or(QString()));
}

ApiRequest adminGet(const QString &path)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, path);
    // The callers judge the reply themselves.
    request.successRule = SuccessRule::AnyJson;
    return request;
}

ApiRequest adminPost(const QString &path, Json body)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, path, std::move(body));
    // These routes have always been sent their charset beside the type.
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=UTF-8")});
    request.successRule = SuccessRule::AnyJson;
    return request;
}

}   // namespace

QCoro::Task<ApiResult> EndDayReportRepository::getOpeningBalance()
{
    ApiRequest request = adminGet(QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData"));
    request.query.addQueryItem(QStringLiteral("pos_user_name"), queryText(AppPref::getUserName()));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryText(AppPref::getShopId()));
    return m_client->send(std::move(request));
}

QCoro::Task<ApiResult> EndDayReportRepository::saveOpenSession(Json body)
{
    return m_client->send(adminPost(QStringLiteral("/api/TablorixWD/SavePosDeviceOpenSession"), std::move(body)));
}

QCoro::Task<ApiResult> EndDayReportRepository::updateOpeningBalance(const QString &amount)
{
    ApiRequest request = adminGet(QStringLiteral("/api/TablorixWD/UpdatePosOpeningBalanceOnly"));
    request.query.addQueryItem(QStringLiteral("session_id"), queryText(AppPref::getOpenBalanceDateSession()));
    // QUrlQuery writes a null value as a bare key and an empty, non-null one with its equals sign,
    // so an empty amount is swapped for a literal that is empty but not null.
    request.query.addQueryItem(QStringLiteral("op_balance"),
                               amount.isEmpty() ? QStringLiteral("") : queryLiteral(amount));
    request.query.addQueryItem(QStringLiteral("pos_user_name"), queryText(AppPref::getUserName()));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryText(AppPref::getShopId()));
    return m_client->send(std::move(request));
}

QCoro::Task<ApiResult> EndDayReportRepository::getSessionStart(const QString &sessionId)
{
    ApiRequest request = adminGet(QStringLiteral("/api/tablorixrms/GetDateTimeBySession"));
    // The session comes from the caller here, while updateOpeningBalance takes the stored one.
    request.query.addQueryItem(QStringLiteral("session_id"), queryLiteral(sessionId));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryText(AppPref::getShopId()));
    return m_client->send(std::move(request));
}

QCoro::Task<ApiResult> EndDayReportRepository::getSummary(const QString &path, const QString &startDate,
                                                          const QString &label)
{
    // The path is appended as it stands, so it has to bring its own leading slash.
    ApiRequest request = adminGet(QStringLiteral("/api/TablorixRMS") + path);
    // Taken once, so that year, month and day belong to the same date even when the call falls on
    // midnight.
    const QDate today = appclock::today();
    request.query.addQueryItem(QStringLiteral("shop_id"), queryText(AppPref::getShopId()));
    request.query.addQueryItem(QStringLiteral("start_date"), startDate);
    // Month and day are not padded: 5 March 2026 goes out as 2026-3-5.
    request.query.addQueryItem(QStringLiteral("end_date"),
                               QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()));
    request.query.addQueryItem(QStringLiteral("user_name"), queryText(AppPref::getUserName()));
    // Logged before the send, because the request is moved away there.
    qDebug().noquote() << QStringLiteral("End Day %1 Report URL ::: ").arg(label)
                              + ApiClient::describe("GET", m_client->urlFor(request));
    return m_client->send(std::move(request));
}

QCoro::Task<ApiResult> EndDayReportRepository::closeDay(Json body)
{
    return m_client->send(
        adminPost(QStringLiteral("/api/TablorixWD/SaveEndDayPOSCloseSessionDataWithMail"), std::move(body)));
}
