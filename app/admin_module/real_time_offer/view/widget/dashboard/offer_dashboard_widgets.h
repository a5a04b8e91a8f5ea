#pragma once

#include "admin_module/real_time_offer/model/real_time_offer_model.h"

#include <QFrame>
#include <QList>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace realtimeoffer {

class RealTimeOfferFilledButton;
class RealTimeOfferProvider;
class RealTimeOfferStatCard;

// The offers of each status tab, as the dashboard lists them.
namespace offerlists {
// Active: the active offers running today.
QList<RealTimeOfferModel> activeToday(const QList<RealTimeOfferModel> &active);
// Inactive: the active offers not running today, then the inactive ones.
QList<RealTimeOfferModel> inactive(const QList<RealTimeOfferModel> &inactiveOffers,
                                   const QList<RealTimeOfferModel> &active);
// All: every offer marked running or not, the running ones first.
QList<RealTimeOfferModel> all(const QList<RealTimeOfferModel> &offers);
// The number of card columns for a window width.
int columnsFor(int width);
}   // namespace offerlists

// The entry buttons and the five figures.
class DashboardHeaderSection : public QWidget {
public:
    DashboardHeaderSection(RealTimeOfferProvider &offers, bool narrow, QWidget *parent = nullptr);
    // The figure cards' values, in order.
    QStringList figures() const;

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    std::vector<RealTimeOfferStatCard *> m_cards;
};

// One offer: banner, discount badge with countdown, status switch, edit,
// validity, claims and the share actions.
class RealTimeOfferCard : public QFrame {
public:
    RealTimeOfferCard(RealTimeOfferProvider &offers, const RealTimeOfferModel &offer, QWidget *parent = nullptr);
};

// The explainer shown when a tab has no offer.
class EmptyRealTimeOffer : public QWidget {
public:
    explicit EmptyRealTimeOffer(bool narrow, QWidget *parent = nullptr);
};

// The Active / Inactive / All tabs and their list: cards on the dashboard,
// a table (or phone cards) on the report screen.
class OfferStatusFilter : public QWidget {
public:
    OfferStatusFilter(RealTimeOfferProvider &offers, bool reportMode, bool narrow, QWidget *parent = nullptr);
    int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    // The offers the selected tab lists, in the order shown.
    QList<RealTimeOfferModel> shownOffers() const;
    // 0: loader, 1: list, 2: explainer, 3: inactive empty state.
    int shownState() const;

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    bool m_reportMode;
    bool m_narrow;
    int m_tab = 0;
    int m_columns = 0;
    std::vector<RealTimeOfferFilledButton *> m_tabs;
    QStackedLayout *m_states = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QWidget *m_content = nullptr;
};

}   // namespace realtimeoffer
