#pragma once

#include "core/utils/interval_timer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace restaurantrefer {

class MyReferralsScreen;
class OverviewScreen;
class PromoCardScreen;
class ReferRestaurantScreen;
class RestaurantReferProvider;

// The restaurant referral programme: a sidebar of four pages (overview,
// refer a restaurant, my referrals, promo card) beside the page the state
// holder has chosen; the loader while a fetch or claim runs.
class RestaurantReferScreen : public QWidget {
    Q_OBJECT

public:
    RestaurantReferScreen(RestaurantReferProvider &provider, IntervalTimerFactory timers = makeIntervalTimer,
                          QWidget *parent = nullptr);

    QList<QPushButton *> sidebarTiles() const { return m_tiles; }
    QWidget *currentPage() const;
    ReferRestaurantScreen *referPage() const { return m_refer; }
    PromoCardScreen *promoPage() const { return m_promo; }
    QString title() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void arrange();
    void rebuildBars();

    RestaurantReferProvider &m_provider;
    IntervalTimerFactory m_timers;
    QBoxLayout *m_column;
    QBoxLayout *m_body;
    QScrollArea *m_sidebarScroll;
    QBoxLayout *m_sidebar;
    QList<QPushButton *> m_tiles;
    QStackedWidget *m_pages;
    QWidget *m_loader;
    OverviewScreen *m_overview;
    ReferRestaurantScreen *m_refer;
    MyReferralsScreen *m_list;
    PromoCardScreen *m_promo = nullptr;
    QPointer<QWidget> m_details;
    QPointer<QWidget> m_adminBar;
    QPointer<QWidget> m_mobileBar;
    QString m_barTitle;
    bool m_barNarrow = false;
    int m_shownIndex = -1;
    bool m_fetched = false;
};

}   // namespace restaurantrefer
