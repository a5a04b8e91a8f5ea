#pragma once

#include "admin_module/dashboard/model/dashboard_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace dashboard {

class DashboardRepository;

// The sales dashboard's figures, shared by every opening of the screen: the
// last order summary received, the sales overview of the chosen period and
// a busy flag for each. Screens read it and follow changed().
class DashboardProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString kThisWeek = QStringLiteral("ThisWeek");
    static inline const QString kThisMonth = QStringLiteral("ThisMonth");
    static inline const QString kThisYear = QStringLiteral("ThisYear");

    explicit DashboardProvider(DashboardRepository &repository, QObject *parent = nullptr);

    DashboardRepository &repository() const { return m_repository; }
    const std::optional<OrderSummaryModel> &orderSummary() const { return m_orderSummary; }
    const QList<OrderOverviewItemModel> &orderOverviewList() const { return m_orderOverviewList; }
    bool isOrderSummaryLoading() const { return m_isOrderSummaryLoading; }
    bool isOrderOverviewLoading() const { return m_isOrderOverviewLoading; }
    const QString &selectedFilter() const { return m_selectedFilter; }

    // Chooses the period and loads its points. Requests overlap: only the
    // reply of the last one started is applied, so an older period's bars
    // never show under the one chosen since.
    QCoro::Task<> fetchOrderOverview(QString filter);
    // A summary received replaces the one held; a failure keeps it.
    QCoro::Task<> fetchOrderSummary();
    // Another period starts its load and returns at once; the same one does
    // nothing.
    void setSelectedFilter(const QString &filter);

signals:
    void changed();

private:
    DashboardRepository &m_repository;
    std::optional<OrderSummaryModel> m_orderSummary;
    QList<OrderOverviewItemModel> m_orderOverviewList;
    bool m_isOrderSummaryLoading = false;
    bool m_isOrderOverviewLoading = false;
    QString m_selectedFilter = kThisWeek;
    quint64 m_overviewRequests = 0;
};

}   // namespace dashboard
