/*
 * Lays out the desk for online orders from the desk provider's selected tab and swaps its whole
 * layout when the window crosses the mobile breakpoint. The constructor builds the widgets once
 * and queues the first load for after the event loop returns. From then on the provider's change
 * signal leads to followTab, which asks pageFor for the tab's page and puts it on top of the
 * stack. Pages are made on first use and kept until the next rebuild, which throws away every
 * widget below the root layout and starts again from the selected tab.
 */
#include "online_order_module/view/screens/online_order_screen.h"

#include "core/di/service_registry.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/screens/reservation_screen.h"
#include "print_module/controller/printer_provider.h"
#include "settings/online_order_notification/notification_device_source.h"
#include "online_order_module/view/widgets/offline_banner.h"
#include "online_order_module/view/widgets/order_details_pane.h"
#include "online_order_module/view/widgets/order_list_pane.h"
#include "online_order_module/view/widgets/order_tabs_section.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/drawer/common_drawer.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

// Height of the main screen's own bar; the other two bars set their height themselves.
constexpr int kDeskBarHeight = 56;

// Falls back to an empty context where none is registered, so the bar and the drawer can be built
// either way.
ChromeContext deskChromeContext()
{
    const ChromeContext *shared = getIt().find<ChromeContext>();
    return shared ? *shared : ChromeContext{};
}

// The thickness is fixed across the line's direction only; the layout stretches it along the
// other. The colour is left to the style that matches the role property.
QFrame *deskRule(Qt::Orientation orientation, int thickness, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("role", QStringLiteral("rule"));
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(thickness);
    else
        line->setFixedWidth(thickness);
    return line;
}

// The New tab from its first page, then the notification devices, whose
// flag says whether this terminal may take online orders at all.
QCoro::Task<> firstLoad(QPointer<OnlineOrderProvider> desk, QPointer<settings::NotificationDeviceSource> devices)
{
    // Both pointers are held by value in the coroutine and clear themselves when their object
    // goes, so each is tested right before its first use.
    if (!desk)
        co_return;
    // The tab is selected before its orders are asked for, so the screen already shows the New tab
    // while the request runs.
    desk->selectTab(OnlineOrderTab::newOrders);
    auto loading = desk->getNewOrderData(OnlineOrderTab::newOrders, false, true);
    co_await std::move(loading);
    // Tested after the wait, not at the start, because the object may have gone while the orders
    // were loading.
    if (!devices)
        co_return;
    auto asking = devices->getPosNotificationSetting();
    co_await std::move(asking);
}

}   // namespace

// Takes the services from the registry and leaves the work to the other constructor, which can be
// given its own set.
OnlineOrderScreen::OnlineOrderScreen(bool isMainScreen, QWidget *parent)
    : OnlineOrderScreen(isMainScreen, DeskServices::fromRegistry(), parent)
{
}

// m_services and m_narrow must be set before rebuild, which reads both for nearly every part it
// creates.
OnlineOrderScreen::OnlineOrderScreen(bool isMainScreen, const DeskServices &services, QWidget *parent)
    : QWidget(parent), m_isMainScreen(isMainScreen), m_services(services), m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("onlineOrderScreen"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // Before the first layout the widget's own size says nothing about the final one, so the
    // parent is measured where there is one. A wrong guess is put right by resizeEvent.
    m_narrow = Responsive::isMobile(parent ? parent : this);
    rebuild();
    // After the first frame: the New tab from its first page. The desk's
    // lists, counts and countdowns outlive the screen.
    QTimer::singleShot(0, this,
                       [desk = QPointer<OnlineOrderProvider>(m_services.desk),
                        devices = QPointer<settings::NotificationDeviceSource>(m_services.notifications)] {
                           // A QCoro task starts at once and runs on after its handle is dropped.
                           // It holds the desk and not the screen, so closing the screen does not
                           // stop the load.
                           auto loading = firstLoad(desk, devices);
                           Q_UNUSED(loading);
                       });
}

OnlineOrderScreen::~OnlineOrderScreen() = default;

// Looks up without creating an entry, unlike pageFor. It also gives null for the reservation tab,
// whose page has no order list.
OrderListPane *OnlineOrderScreen::listPane(OnlineOrderTab tab) const
{
    const auto found = m_pages.find(tab);
    return found == m_pages.end() ? nullptr : found->second.list;
}

// Null in the narrow layout too, where the list fills the page and no details pane is made beside
// it.
OrderDetailsPane *OnlineOrderScreen::detailsPane(OnlineOrderTab tab) const
{
    const auto found = m_pages.find(tab);
    return found == m_pages.end() ? nullptr : found->second.details;
}

// Null as well while the stack is empty, which is the case when there is no desk to name a tab.
QWidget *OnlineOrderScreen::currentBody() const
{
    return m_body ? m_body->currentWidget() : nullptr;
}

// Runs from the constructor or from a zero timer, so no child of the old content is handling an
// event when it is deleted. Call it from a child's own signal and that child would be destroyed
// under its handler.
void OnlineOrderScreen::rebuild()
{
    if (m_content)
        delete m_content;
    // The pages died with the old content, so their pointers must go too. Resetting the shown tab
    // to -1 makes followTab fill the new stack although the selected tab is the same.
    m_pages.clear();
    m_shownTab = -1;
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = buildAppBar(content);
    column->addWidget(m_appBar);
    column->addWidget(new OfflineBanner(m_services.connectivity, m_services.desk, content));
    m_tabs = new OrderTabsSection(m_services, m_narrow, content);
    column->addWidget(m_tabs);
    column->addWidget(deskRule(Qt::Horizontal, 1, content));
    if (m_narrow)
        column->addWidget(buildMobileHeaderRow(content));
    m_body = new QStackedWidget(content);
    m_body->setObjectName(QStringLiteral("onlineOrderBody"));
    column->addWidget(m_body, 1);
    m_root->addWidget(content);
    // The stack is the connection's context, so deleting it on the next rebuild also ends the
    // connection. With the screen as context each rebuild would add one more call per change.
    if (m_services.desk)
        connect(m_services.desk, &OnlineOrderProvider::changed, m_body, [this] { followTab(); });
    followTab();
    // Until here resizeEvent only passes the event on, so a resize during construction cannot
    // queue a second build.
    m_built = true;
}

QWidget *OnlineOrderScreen::muteButton(QWidget *parent)
{
    auto *mute = new QPushButton(parent);
    mute->setObjectName(QStringLiteral("deskMuteButton"));
    // Drawn at the screen's pixel ratio, so that the picture stays sharp on scaled displays.
    mute->setIcon(QIcon(svgPixmap(QStringLiteral("assets/Mute.svg"), QSize(22, 22), theme::color(theme::kBrandTeal),
                                  devicePixelRatioF())));
    mute->setIconSize(QSize(22, 22));
    mute->setFixedSize(40, 40);
    AppStyle::setLook(mute, "variant", QStringLiteral("pictureButton"));
    connect(mute, &QPushButton::clicked, this, [] { SoundManager::stopAllSounds(); });
    return mute;
}

// The main screen gets the same bar at any width. Opened from elsewhere, a narrow window gets the
// mobile bar with a back action and a wide one the bar that closes the screen.
QWidget *OnlineOrderScreen::buildAppBar(QWidget *parent)
{
    const QString title = l10n::tr("online_order_online_order");
    if (m_isMainScreen) {
        auto *bar = new QFrame(parent);
        bar->setObjectName(QStringLiteral("deskMainAppBar"));
        // A plain frame paints no background of its own; it needs the fill switched on together
        // with the palette's window colour.
        bar->setAutoFillBackground(true);
        QPalette colours = bar->palette();
        colours.setColor(QPalette::Window, Qt::white);
        bar->setPalette(colours);
        bar->setFixedHeight(kDeskBarHeight);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 0, 12, 0);
        row->setSpacing(8);
        auto *drawer = new QToolButton(bar);
        drawer->setObjectName(QStringLiteral("deskDrawerButton"));
        drawer->setIcon(chrome::pictureIcon(QStringLiteral("menu"), 24, std::nullopt));
        drawer->setIconSize(QSize(24, 24));
        drawer->setAutoRaise(true);
        connect(drawer, &QToolButton::clicked, this, &OnlineOrderScreen::openDrawer);
        row->addWidget(drawer);
        auto *heading = new QLabel(title, bar);
        QFont font = heading->font();
        font.setPixelSize(20);
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        row->addWidget(heading);
        row->addStretch(1);
        row->addWidget(muteButton(bar));
        return bar;
    }
    if (m_narrow) {
        MobileAppBarOptions options;
        options.title = title;
        options.onBack = [] { navigatorKey().pop(); };
        return new CustomMobileAppBar(options, {}, parent);
    }
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, deskChromeContext(), parent);
}

QWidget *OnlineOrderScreen::buildMobileHeaderRow(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("deskMobileHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    auto *heading = new QLabel(l10n::tr("online_order_manage_online_order"), header);
    QFont font = heading->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    row->addWidget(heading);
    row->addStretch(1);
    // The help button is left out where the registry offers no help page, so there is no button
    // without a target.
    if (nav::registry().offers(nav::Id::VideoHelp)) {
        auto *help = new QToolButton(header);
        help->setObjectName(QStringLiteral("deskHelpButton"));
        help->setIcon(QIcon(svgPixmap(QStringLiteral("assets/video_help_button.svg"), QSize(28, 28), std::nullopt,
                                      devicePixelRatioF())));
        help->setIconSize(QSize(28, 28));
        help->setAutoRaise(true);
        connect(help, &QToolButton::clicked, this,
                [] { nav::registry().callIfOffered<nav::Id::VideoHelp>(l10n::tr("online_order_online_order")); });
        row->addWidget(help);
    }
    row->addWidget(muteButton(header));
    return header;
}

// The reference points into the map and stays good while other tabs are added, but not across a
// rebuild, which clears the map.
OnlineOrderScreen::TabPage &OnlineOrderScreen::pageFor(OnlineOrderTab tab)
{
    TabPage &made = m_pages[tab];
    // The entry may have just been created by the lookup, so it is the page pointer that tells
    // whether the tab was built.
    if (made.page)
        return made;
    if (tab == OnlineOrderTab::reservation) {
        if (m_services.reservations) {
            PrinterProvider *printer = getIt().find<PrinterProvider>();
            // The app bar is switched off because the desk already has one; the printer may be
            // null.
            made.page = new ReservationScreen(*m_services.reservations, printer, false, m_body);
        } else {
            made.page = new ReservationScreen(false, m_body);
        }
    } else if (m_narrow) {
        made.list = new OrderListPane(m_services, tab, true, m_body);
        // The list is the page itself here, so details stays null.
        made.page = made.list;
    } else {
        auto *split = new QWidget(m_body);
        auto *row = new QHBoxLayout(split);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        made.list = new OrderListPane(m_services, tab, false, split);
        made.details = new OrderDetailsPane(m_services, split);
        row->addWidget(made.list, 1);
        row->addWidget(deskRule(Qt::Vertical, 2, split));
        row->addWidget(made.details, 1);
        made.page = split;
    }
    // A page must be in the stack before followTab can make it the current one.
    m_body->addWidget(made.page);
    return made;
}

// Runs on every change of the desk, most of which leave the tab as it is. The comparison with
// m_shownTab ends those early, so the page in view is not touched when, say, a count changes.
void OnlineOrderScreen::followTab()
{
    if (!m_services.desk)
        return;
    const OnlineOrderTab tab = m_services.desk->selectedTab();
    if (int(tab) == m_shownTab)
        return;
    m_shownTab = int(tab);
    m_body->setCurrentWidget(pageFor(tab).page);
}

void OnlineOrderScreen::openDrawer()
{
    // The desk's drawer leaves out what only the counter's cart needs.
    CommonDrawer::openOver(this, true, deskChromeContext());
}

void OnlineOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = Responsive::isMobile(this);
    if (m_built && narrow != m_narrow) {
        // Recorded at once so that further resizes on the same side of the breakpoint queue
        // nothing more.
        m_narrow = narrow;
        // Rebuilt after the resize has been handled, not inside it.
        QTimer::singleShot(0, this, [this] {
            // The width is measured again when the timer fires, and the rebuild goes ahead only if
            // it still agrees with the recorded layout.
            if (Responsive::isMobile(this) == m_narrow)
                rebuild();
        });
    }
}

// The desk goes on changing while the screen is hidden, so the tabs are brought up to date each
// time it appears.
void OnlineOrderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_tabs)
        m_tabs->refreshTabs();
}

}   // namespace onlineorder
