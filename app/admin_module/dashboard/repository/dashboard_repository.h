#pragma once

#include "admin_module/dashboard/model/dashboard_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class ApiClient;

namespace dashboard {

// The dashboard's two queries of the main API, for the stored shop. Every
// failure (no reply in time, another status, a reply of the wrong form) is
// written to the debug log and given as an empty result; nothing throws.
class DashboardRepository {
public:
    static constexpr std::chrono::milliseconds kTimeout{20000};

    explicit DashboardRepository(ApiClient &client);
    virtual ~DashboardRepository() = default;

    // The points of a period ("ThisWeek", "ThisMonth", "ThisYear") in the
    // reply's order; empty on any failure.
    virtual QCoro::Task<QList<OrderOverviewItemModel>> fetchOrderOverview(QString filter);
    // The summary of the period the server chooses; none on any failure.
    virtual QCoro::Task<std::optional<OrderSummaryModel>> fetchOrderSummary();

private:
    ApiClient &m_client;
};

}   // namespace dashboard
