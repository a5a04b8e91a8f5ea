/*
 * Builds the offer dashboard and the report list, and gives callers functions to make or open
 * them. Both pages rebuild their content in relayout() for the narrow or wide form, while the data
 * stays in the provider, so a rebuild loses no figures. The dashboard also starts three fetches
 * the first time it is shown; the report page starts none and shows what the provider holds.
 */
#include "admin_module/real_time_offer/view/screen/real_time_offer_home_screen.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/view/widget/dashboard/offer_dashboard_widgets.h"
#include "shared/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace realtimeoffer {

RealTimeOfferHomeScreen::RealTimeOfferHomeScreen(RealTimeOfferProvider &offers, QWidget *parent)
    : OfferScreenFrame(RealTimeOfferStrings::happyHour(), 0, true, parent), m_offers(offers)
{
    setObjectName(QStringLiteral("RealTimeOfferHomeScreen"));
    m_scroller = new QScrollArea(this);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFrameShape(QFrame::NoFrame);
    body()->addWidget(m_scroller);
    // relayout() puts its page into m_scroller, so the scroll area has to exist before fit().
    fit();
}

void RealTimeOfferHomeScreen::relayout()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_header = new DashboardHeaderSection(m_offers, isNarrow(), page);
    column->addWidget(m_header);
    m_filter = new OfferStatusFilter(m_offers, false, isNarrow(), page);
    column->addWidget(m_filter, 1);
    // setWidget() would delete the previous page at once; taking it out and deleting it later lets
    // a handler still running inside it finish.
    if (QWidget *old = m_scroller->takeWidget())
        old->deleteLater();
    m_scroller->setWidget(page);
}

void RealTimeOfferHomeScreen::showEvent(QShowEvent *event)
{
    OfferScreenFrame::showEvent(event);
    if (m_loaded)
        return;
    // Set before the fetches are queued, so hiding and showing the page again does not load twice.
    m_loaded = true;
    // After the first frame: the lists, the customers and the banner together.
    QTimer::singleShot(0, this, [this] {
        QCoro::connect(m_offers.fetchInitialData(), this, [] {});
        QCoro::connect(m_offers.fetchCustomers(), this, [] {});
        QCoro::connect(m_offers.fetchOfferImage(), this, [] {});
    });
}

RealTimeOfferReportScreen::RealTimeOfferReportScreen(RealTimeOfferProvider &offers, QWidget *parent)
    : OfferScreenFrame(RealTimeOfferStrings::happyHourOfferReports(), 1, true, parent), m_offers(offers)
{
    setObjectName(QStringLiteral("RealTimeOfferReportScreen"));
    fit();
}

void RealTimeOfferReportScreen::relayout()
{
    if (m_filter) {
        body()->removeWidget(m_filter);
        m_filter->deleteLater();
    }
    m_filter = new OfferStatusFilter(m_offers, true, isNarrow(), this);
    body()->addWidget(m_filter, 1);
}

QWidget *makeOfferHome()
{
    return new RealTimeOfferHomeScreen(offerProvider());
}

void openReport()
{
    navigatorKey().push(new RealTimeOfferReportScreen(offerProvider()));
}

}   // namespace realtimeoffer
