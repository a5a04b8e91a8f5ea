#pragma once

#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"

class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace realtimeoffer {

class RealTimeOfferDataTable;
class RealTimeOfferFilledButton;

// The claims of one day: active (not redeemed yet) or redeemed, searchable
// by name or mobile number. Opens on today.
class RealTimeOfferBookingScreen : public OfferScreenFrame {
public:
    explicit RealTimeOfferBookingScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);
    // 0: loader, 1: empty, 2: the list.
    int shownState() const;
    RealTimeOfferDataTable *table() const { return m_table; }

protected:
    void relayout() override;

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    QWidget *m_page = nullptr;
    RealTimeOfferFilledButton *m_active = nullptr;
    RealTimeOfferFilledButton *m_redeemed = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_date = nullptr;
    QStackedLayout *m_states = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QWidget *m_cardsHolder = nullptr;
    RealTimeOfferDataTable *m_table = nullptr;
};

// One offer's performance: the header from the offer, the figures and the
// claims from its report.
class RealTimeOfferReportDetailsScreen : public OfferScreenFrame {
public:
    RealTimeOfferReportDetailsScreen(RealTimeOfferProvider &offers, const RealTimeOfferModel &offer,
                                     QWidget *parent = nullptr);

protected:
    void relayout() override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    std::unique_ptr<RealTimeOfferModel> m_offer;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_area = nullptr;
    QWidget *m_content = nullptr;
    bool m_loaded = false;
};

}   // namespace realtimeoffer
