#pragma once

#include "admin_module/dashboard/view/dashboard_screen_context.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class QStackedLayout;

namespace dashboard {

class DashboardCardsWidget;
class DashboardListPanel;
class SalesOverviewChart;

// The sales dashboard: the summary cards, the sales overview chart, the
// day's recent orders and, side by side, the day's top-selling items and
// sales by category. Loads once when it opens (the report period set to
// "Today", the chart on this week); each list leads to its report when the
// user's rights allow it.
class DashboardOverviewScreen : public QWidget {
public:
    explicit DashboardOverviewScreen(QWidget *parent = nullptr);
    explicit DashboardOverviewScreen(DashboardScreenContext context, QWidget *parent = nullptr);
    ~DashboardOverviewScreen() override;

    bool isLoading() const { return m_loading; }
    DashboardCardsWidget *cards() const { return m_cards; }
    SalesOverviewChart *chart() const { return m_chart; }
    DashboardListPanel *orderList() const { return m_orderList; }
    DashboardListPanel *topSelling() const { return m_topSelling; }
    DashboardListPanel *salesByCategory() const { return m_byCategory; }

    // The panels' "view all" actions.
    void openTotalSales();
    void openTopSelling();
    void openSalesByCategory();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QCoro::Task<> fetchDashbaordData();
    void refreshOrders();
    void refreshTopSelling();
    void refreshCategories();
    // Whether the user may open the report; a refusal is told by a toast.
    bool mayOpen(settings::ReportPermission permission) const;

    DashboardScreenContext m_context;
    bool m_loading = true;
    bool m_started = false;
    QString m_lastPeriod;
    QStackedLayout *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    DashboardCardsWidget *m_cards = nullptr;
    SalesOverviewChart *m_chart = nullptr;
    DashboardListPanel *m_orderList = nullptr;
    DashboardListPanel *m_topSelling = nullptr;
    DashboardListPanel *m_byCategory = nullptr;
    struct Models;
    Models *m_models = nullptr;
};

}   // namespace dashboard
