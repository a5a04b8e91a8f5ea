/*
 * Builds the page frame shared by the offer screens: a bar for wide windows, a bar for narrow ones
 * and an empty body that subclasses fill. Both bars exist from the start and fit() shows the one
 * that suits the width. A subclass calls fit() in its own constructor, which runs its relayout()
 * for the first time; later calls run it again only when the window crosses the limit.
 */
#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"

#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"
#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/responsive.h"

#include <QPalette>
#include <QVBoxLayout>

namespace realtimeoffer {

RealTimeOfferProvider &offerProvider()
{
    return getIt().get<RealTimeOfferProvider>();
}

OfferScreenFrame::OfferScreenFrame(const QString &title, int backMode, bool helpVideo, QWidget *parent)
    : QWidget(parent)
{
    // The page's ground through the palette: a style sheet here would reach
    // every label inside.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    setPalette(ground);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a registered context the bar gets a default one.
    const ChromeContext chrome = getIt().isRegistered<ChromeContext>() ? getIt().get<ChromeContext>() : ChromeContext{};
    m_adminBar = new CustomAdminAppbar(backMode, title, chrome, this);
    column->addWidget(m_adminBar);
    if (helpVideo) {
        m_mobileBar = CustomMobileAppBar::withHelpVideo(title, this);
    } else {
        MobileAppBarOptions options;
        options.title = title;
        m_mobileBar = new CustomMobileAppBar(options, {}, this);
    }
    column->addWidget(m_mobileBar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body, 1);
    // Subclasses call fit() once their parts exist.
    Responsive::followWindow(this, [this] { fit(); });
}

void OfferScreenFrame::fit()
{
    const double width = Responsive::windowWidth(this);
    // While the window reports no width, the widget's own width decides.
    m_narrow = (width > 0 ? width : double(this->width())) < kOfferNarrowBelow;
    m_adminBar->setVisible(!m_narrow);
    m_mobileBar->setVisible(m_narrow);
    // The optional starts empty, so the first call always lays out. A call from this constructor
    // would spend that first time on the empty base relayout().
    if (m_shownNarrow == m_narrow)
        return;
    m_shownNarrow = m_narrow;
    relayout();
}

}   // namespace realtimeoffer
