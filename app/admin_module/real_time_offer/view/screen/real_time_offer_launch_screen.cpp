/*
 * Shows one step of the launch wizard inside the common page frame. The step is fixed when the
 * screen is made: openLaunch() pushes a new screen for a step, and relayout() builds the matching
 * widget into the scroll area. A rebuild starts with a fresh step widget, so entered values have
 * to live outside it to survive.
 */
#include "admin_module/real_time_offer/view/screen/real_time_offer_launch_screen.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/view/widget/launch/launch_steps.h"
#include "shared/navigation/navigator.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace realtimeoffer {

RealTimeOfferLaunchScreen::RealTimeOfferLaunchScreen(LaunchStep step, int backMode, QWidget *parent)
    : OfferScreenFrame(RealTimeOfferStrings::launchOffer(), backMode, true, parent), m_step(step)
{
    setObjectName(QStringLiteral("RealTimeOfferLaunchScreen"));
    m_scroller = new QScrollArea(this);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFrameShape(QFrame::NoFrame);
    body()->addWidget(m_scroller);
    fit();
}

void RealTimeOfferLaunchScreen::relayout()
{
    RealTimeOfferProvider &offers = offerProvider();
    QWidget *page = nullptr;
    switch (m_step) {
    case LaunchStep::Discount:
        page = new SelectPercentageOfferScreen(offers);
        break;
    case LaunchStep::Banner:
        page = new RealTimeOfferBannerPicker;
        break;
    case LaunchStep::Availability:
        page = new RealTimeOfferAvailabilityScreen(offers, isNarrow());
        break;
    case LaunchStep::Count:
        page = new OfferCountScreen(offers);
        break;
    case LaunchStep::Settings:
        page = new RealTimeOfferLaunchSettingScreen(offers);
        break;
    case LaunchStep::Result:
        page = new OfferSuccessFullyLaunchScreen(offers, isNarrow());
        break;
    }
    // The old page goes by deleteLater() since setWidget() would destroy it on the spot, possibly
    // under one of its own handlers.
    if (QWidget *old = m_scroller->takeWidget())
        old->deleteLater();
    m_scroller->setWidget(page);
}

// Gives the step now in the scroll area; relayout() replaces it, so do not keep the pointer.
QWidget *RealTimeOfferLaunchScreen::stepPage() const
{
    return m_scroller->widget();
}

void openLaunch(LaunchStep step, int backMode)
{
    navigatorKey().push(new RealTimeOfferLaunchScreen(step, backMode));
}

}   // namespace realtimeoffer
