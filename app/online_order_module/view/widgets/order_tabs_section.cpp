/*
 * Shows a sideways scrolling row of tab buttons and keeps them in step with the desk provider. A
 * tap runs openTab(), which selects the tab in the provider and then loads its data; the buttons
 * are not touched there. They change when the provider emits changed() and follow() copies the
 * selected tab and the counts into them. build() makes the whole row anew and ends with follow(),
 * so new buttons do not wait for the next signal.
 */
#include "online_order_module/view/widgets/order_tabs_section.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/view/widgets/order_tab_widget.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QHBoxLayout>
#include <QPointer>

namespace onlineorder {

namespace {

// Reservation leaves the switch by break and takes the return at the end, which also serves as the
// fallback for a value without a case.
const char *tabTitleKey(OnlineOrderTab tab)
{
    switch (tab) {
    case OnlineOrderTab::newOrders:
        return "online_order_new_orders";
    case OnlineOrderTab::inProgress:
        return "online_order_in_progress";
    case OnlineOrderTab::completed:
        return "online_order_completed";
    case OnlineOrderTab::missedOrders:
        return "online_order_missed_orders";
    case OnlineOrderTab::reservation:
        break;
    }
    return "online_order_reservation";
}

// The counts go by other names than the tabs: In progress shows pendingOrdersCount, Completed
// deliveredOrdersCount and Reservation tableRequestCount.
int tabCount(const OrderCountModel &counts, OnlineOrderTab tab)
{
    switch (tab) {
    case OnlineOrderTab::newOrders:
        return counts.newOrdersCount;
    case OnlineOrderTab::inProgress:
        return counts.pendingOrdersCount;
    case OnlineOrderTab::completed:
        return counts.deliveredOrdersCount;
    case OnlineOrderTab::missedOrders:
        return counts.missedOrdersCount;
    case OnlineOrderTab::reservation:
        break;
    }
    return counts.tableRequestCount;
}

// Runs as a coroutine that may outlast the tabs, so it takes guarded pointers and the tab by value
// and uses nothing of OrderTabsSection.
QCoro::Task<> openTab(QPointer<OnlineOrderProvider> desk, QPointer<ReservationProvider> reservations,
                      OnlineOrderTab tab)
{
    if (!desk)
        co_return;
    // Selected before the fetch is awaited, so the choice does not wait for the data.
    desk->selectTab(tab);
    if (tab == OnlineOrderTab::reservation) {
        if (reservations) {
            auto fetching = reservations->fetchNewTableReservation();
            co_await std::move(fetching);
        }
        // Reservations come from their own provider; the order fetch below is not for this tab.
        co_return;
    }
    // The current tab too: a tap reloads it from its first page.
    auto loading = desk->getNewOrderData(tab, false, true);
    co_await std::move(loading);
}

}   // namespace

OrderTabsSection::OrderTabsSection(const DeskServices &services, bool isMobile, QWidget *parent)
    : QScrollArea(parent), m_services(services), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("orderTabsSection"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(60);
    auto *content = new QWidget(this);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(8, 10, 8, 10);
    m_row->setSpacing(10);
    setWidget(content);
    // Needs m_row and the content widget in place: build() fills the layout and parents the
    // buttons to widget(), which is null before setWidget().
    build(AppPref::getIsConvertToPOS());
    if (m_services.desk)
        connect(m_services.desk, &OnlineOrderProvider::changed, this, &OrderTabsSection::follow);
}

QList<OnlineOrderTab> OrderTabsSection::tabsFor(bool isConvertToPOS)
{
    if (isConvertToPOS)
        return {OnlineOrderTab::newOrders, OnlineOrderTab::missedOrders, OnlineOrderTab::reservation};
    return {OnlineOrderTab::newOrders, OnlineOrderTab::inProgress, OnlineOrderTab::completed,
            OnlineOrderTab::missedOrders, OnlineOrderTab::reservation};
}

void OrderTabsSection::refreshTabs()
{
    const bool convert = AppPref::getIsConvertToPOS();
    if (convert != m_isConvertToPOS)
        build(convert);
}

QList<OnlineOrderTab> OrderTabsSection::tabs() const
{
    QList<OnlineOrderTab> shown;
    for (const auto &[tab, widget] : m_tabs)
        shown.append(tab);
    return shown;
}

OrderTabWidget *OrderTabsSection::tabWidget(OnlineOrderTab tab) const
{
    for (const auto &[shown, widget] : m_tabs) {
        if (shown == tab)
            return widget;
    }
    return nullptr;
}

void OrderTabsSection::build(bool isConvertToPOS)
{
    m_isConvertToPOS = isConvertToPOS;
    // Here `widget` is the tab's button from the pair and hides QScrollArea::widget(), which the
    // rest of the method calls.
    for (const auto &[tab, widget] : std::as_const(m_tabs))
        delete widget;
    m_tabs.clear();
    // Takes out the stretches and the search button's item. Deleting a layout item does not delete
    // its widget, so the search button has to be found by name and deleted further down.
    while (QLayoutItem *item = m_row->takeAt(0))
        delete item;
    m_row->addStretch(1);
    for (OnlineOrderTab tab : tabsFor(isConvertToPOS)) {
        auto *button = new OrderTabWidget(l10n::tr(tabTitleKey(tab)), m_isMobile, widget());
        button->setObjectName(QStringLiteral("orderTab") + QString::number(int(tab)));
        // The tab is captured by value, since the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { onTapped(tab); });
        m_row->addWidget(button);
        m_tabs.append({tab, button});
    }
    // Drawn as a tab without a count; it opens the customer order search.
    delete widget()->findChild<OrderTabWidget *>(QStringLiteral("searchOrdersButton"), Qt::FindDirectChildrenOnly);
    // The search button is not put into m_tabs, so follow() never gives it a count or marks it as
    // current.
    if (nav::registry().offers(nav::Id::SearchCustomerReport)) {
        auto *search = new OrderTabWidget(l10n::tr("search_orders"), m_isMobile, widget());
        search->setObjectName(QStringLiteral("searchOrdersButton"));
        connect(search, &QAbstractButton::clicked, this,
                [] { navigatorKey().push(nav::registry().call<nav::Id::SearchCustomerReport>()); });
        m_row->addWidget(search);
    }
    m_row->addStretch(1);
    follow();
}

void OrderTabsSection::follow()
{
    const OnlineOrderProvider *desk = m_services.desk;
    if (!desk)
        return;
    const OrderCountModel counts = desk->orderCount();
    for (const auto &[tab, widget] : std::as_const(m_tabs))
        widget->setState(desk->selectedTab() == tab, tabCount(counts, tab));
}

void OrderTabsSection::onTapped(OnlineOrderTab tab)
{
    // A QCoro task starts at once and runs on after its Task object is destroyed, so letting
    // `opening` go out of scope does not cancel the load.
    auto opening = openTab(m_services.desk, m_services.reservations, tab);
    Q_UNUSED(opening);
}

}   // namespace onlineorder
