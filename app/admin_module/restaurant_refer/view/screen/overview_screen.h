#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace restaurantrefer {

class RestaurantReferProvider;

// The overview page: free months earned, referrals in progress, the
// renewal of the shop's plans, the free-month card and how it works.
class OverviewScreen : public QWidget {
    Q_OBJECT

public:
    explicit OverviewScreen(RestaurantReferProvider &provider, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void arrange();

    RestaurantReferProvider &m_provider;
    QLabel *m_earned;
    QLabel *m_inProgress;
    QVBoxLayout *m_renewalLines;
    QBoxLayout *m_stats;
    QBoxLayout *m_lower;
    QWidget *m_freeMonth;
    QWidget *m_howItWorks;
    QStringList m_shownRenewal;
};

}   // namespace restaurantrefer
