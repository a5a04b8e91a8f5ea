#pragma once

#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"

class QScrollArea;

namespace realtimeoffer {

class DashboardHeaderSection;
class OfferStatusFilter;

// The offer dashboard: the entry buttons, the five figures and the offers
// under the status tabs. Opening it loads the lists, the customers and the
// shop's banner.
class RealTimeOfferHomeScreen : public OfferScreenFrame {
public:
    explicit RealTimeOfferHomeScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);
    OfferStatusFilter *statusFilter() const { return m_filter; }
    DashboardHeaderSection *header() const { return m_header; }

protected:
    void relayout() override;
    void showEvent(QShowEvent *event) override;

private:
    RealTimeOfferProvider &m_offers;
    QScrollArea *m_scroller = nullptr;
    DashboardHeaderSection *m_header = nullptr;
    OfferStatusFilter *m_filter = nullptr;
    bool m_loaded = false;
};

// The offers in report form, from which an offer's performance opens.
class RealTimeOfferReportScreen : public OfferScreenFrame {
public:
    explicit RealTimeOfferReportScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);
    OfferStatusFilter *statusFilter() const { return m_filter; }

protected:
    void relayout() override;

private:
    RealTimeOfferProvider &m_offers;
    OfferStatusFilter *m_filter = nullptr;
};

}   // namespace realtimeoffer
