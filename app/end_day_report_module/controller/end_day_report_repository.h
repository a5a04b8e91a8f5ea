#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class ApiClient;
class ApiResult;

// The cash session's and the end of day's admin routes. The shop, the user
// and the session come from the stored preferences; each call gives the
// client's result as it came (any JSON passes), and the state holder judges it.
class EndDayReportRepository {
public:
    explicit EndDayReportRepository(ApiClient *client) : m_client(client) {}

    QCoro::Task<ApiResult> getOpeningBalance();
    QCoro::Task<ApiResult> saveOpenSession(nlohmann::ordered_json body);
    // An empty amount is sent as "op_balance=".
    QCoro::Task<ApiResult> updateOpeningBalance(const QString &amount);
    QCoro::Task<ApiResult> getSessionStart(const QString &sessionId);
    // One summary of the day under /api/TablorixRMS, from `startDate` to today;
    // `label` names it in the log line of its address.
    QCoro::Task<ApiResult> getSummary(const QString &path, const QString &startDate, const QString &label);
    QCoro::Task<ApiResult> closeDay(nlohmann::ordered_json body);

private:
    ApiClient *m_client;
};
