/*
 * Sends an error report to the admin endpoint and keeps any failure on the way from reaching the
 * caller. logError() writes a local log line first, then has reportRequest() build the request and
 * awaits the client. The time limit is one value for the whole process, copied into each request
 * as it is built, so a change affects later reports only.
 */
#include "core/network/error_logger.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/log_text.h"

#include <QDebug>

namespace {

std::chrono::milliseconds s_timeout{15000};

ApiRequest reportRequest(const QString &message, const QString &tag)
{
    // Stays empty while the preferences are not open; the report then carries a null shop_id.
    std::optional<QString> shopId;
    if (AppPref::isOpen())
        shopId = AppPref::getShopId();

    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["shop_id"] = shopId ? nlohmann::ordered_json(shopId->toStdString()) : nlohmann::ordered_json(nullptr);
    body["function_name"] = tag.toStdString();
    body["error_log"] = message.toStdString();
    body["device_type_for_error"] = 0;

    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/LogErrorPOS"), std::move(body));
    request.timeout = s_timeout;
    request.successRule = SuccessRule::AnyBody;
    return request;
}

}   // namespace

// The strings are taken by value because the coroutine may outlive the caller's own when nobody
// waits for it.
QCoro::Task<> ErrorLogger::logError(QString message, QString tag)
{
    try {
        qDebug().noquote() << "error report:" << tag << logtext::bounded(message);
        // Without a registered client (a test that gave none) the log line is all.
        ApiClient *client = getIt().find<ApiClient>();
        if (!client)
            co_return;
        ApiRequest request = reportRequest(message, tag);
        auto sending = client->send(std::move(request));
        co_await std::move(sending);
    } catch (const std::exception &e) {
        qDebug() << "error report not sent:" << e.what();
    } catch (...) {
        qDebug() << "error report not sent";
    }
}

std::chrono::milliseconds ErrorLogger::timeout()
{
    return s_timeout;
}

void ErrorLogger::setTimeout(std::chrono::milliseconds timeout)
{
    s_timeout = timeout;
}
