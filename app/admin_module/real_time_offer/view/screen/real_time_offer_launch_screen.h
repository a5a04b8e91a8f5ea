#pragma once

#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"

class QScrollArea;

namespace realtimeoffer {

// The page frame of every step of the launch wizard: the bars and the step
// scrolling below them. Back mode 1 returns to the previous step, 2 (the
// result page) opens the offer dashboard alone.
class RealTimeOfferLaunchScreen : public OfferScreenFrame {
public:
    RealTimeOfferLaunchScreen(LaunchStep step, int backMode, QWidget *parent = nullptr);
    QWidget *stepPage() const;

protected:
    void relayout() override;

private:
    LaunchStep m_step;
    QScrollArea *m_scroller = nullptr;
};

}   // namespace realtimeoffer
