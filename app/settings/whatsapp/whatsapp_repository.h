#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

struct NotificationItem;

// The messaging-campaign routes of the API endpoint. Each call gives the
// client's result as it came; every reply says "Success" in its `message`
// when the call succeeded, which the state holder reads.
class WhatsappRepository {
public:
    explicit WhatsappRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getApiKey(const QString &shopId);
    // The token travels in the query, as the back end takes it; the client
    // never logs a query.
    QCoro::Task<ApiResult> addApiKey(const QString &shopId, const QString &token);
    QCoro::Task<ApiResult> getAllNotificationSetting(const QString &shopId);
    QCoro::Task<ApiResult> getNotificationCount(const QString &shopId);
    QCoro::Task<ApiResult> addWhatsappNotificationSetting(const NotificationItem &item);
    QCoro::Task<ApiResult> updateWhatsappNotificationStatus(const QString &shopId, const NotificationItem &item);

    // Whether a reply says "Success".
    static bool succeeded(const ApiResult &result);

private:
    ApiClient &m_client;
};

}   // namespace settings
