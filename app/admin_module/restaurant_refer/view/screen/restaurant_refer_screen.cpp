/*
 * Hosts the referral pages in a stack beside a row or column of tiles, under a title bar. A tile
 * only sets the provider's selected index; the provider's changed signal then runs refresh, which
 * marks the tile and picks the loader, a page or the details of a referral. Window size takes a
 * separate path through arrange, which turns the layouts between wide and narrow. Both paths call
 * rebuildBars, as the bars depend on the title and on the width. The data is fetched once, after
 * the first show.
 */
#include "admin_module/restaurant_refer/view/screen/restaurant_refer_screen.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/screen/my_referrals_screen.h"
#include "admin_module/restaurant_refer/view/screen/overview_screen.h"
#include "admin_module/restaurant_refer/view/screen/promo_card_screen.h"
#include "admin_module/restaurant_refer/view/screen/refer_restaurant_screen.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>

namespace restaurantrefer {

namespace {

// One sidebar entry: the path of its icon and the translation key of its label.
struct Tile {
    const char *icon;
    const char *key;
};

// The position is the page index: the tile at i calls setSelectedIndex(i), and refresh maps 1, 2
// and 3 to refer, list and promo. Reordering or adding entries means changing refresh and the loop
// bound of 4 as well.
const Tile kTiles[] = {{"assets/restaurant_refer/overview.svg", "restaurant_refer_overview"},
                       {"assets/restaurant_refer/refer_resturant.svg", "restaurant_refer_refer_a_restaurant"},
                       {"assets/restaurant_refer/my_referrals.svg", "restaurant_refer_my_referrals"},
                       {"assets/restaurant_refer/promo_card.svg", "restaurant_refer_promo_card"}};

// Runs for the whole sidebar on each provider change, so a tile already in the right state is left
// alone and its icon is not drawn again.
void setSelected(QPushButton *tile, bool selected)
{
    if (tile->property("selected").toBool() == selected)
        return;
    tile->setProperty("selected", selected);
    // The icon is a finished pixmap that a style sheet cannot recolour, so it is drawn again:
    // white when selected, the accent colour when not.
    tile->setIcon(QIcon(svgPixmap(tile->property("iconAsset").toString(), QSize(22, 22),
                                  selected ? QColor(Qt::white) : QColor::fromRgba(kAccent), 2.0)));
    // Qt does not apply style sheet rules that depend on a property again when the property
    // changes; unpolish and polish force it.
    tile->style()->unpolish(tile);
    tile->style()->polish(tile);
}

}   // namespace

// The factory is moved into m_timers, so the body has to use the member; the parameter is
// empty-handed from here on.
RestaurantReferScreen::RestaurantReferScreen(RestaurantReferProvider &provider, IntervalTimerFactory timers,
                                             QWidget *parent)
    : QWidget(parent), m_provider(provider), m_timers(std::move(timers))
{
    setObjectName(QStringLiteral("RestaurantReferScreen"));
    setStyleSheet(referStyleSheet());
    setReferLook(this, "page");
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto *bodyHolder = new QWidget(this);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, bodyHolder);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);

    m_sidebarScroll = new QScrollArea(bodyHolder);
    m_sidebarScroll->setObjectName(QStringLiteral("referSidebar"));
    m_sidebarScroll->setFrameShape(QFrame::NoFrame);
    m_sidebarScroll->setWidgetResizable(true);
    // The selector names this one scroll area, so the background and border do not spread to the
    // widgets inside it.
    m_sidebarScroll->setStyleSheet(
        QStringLiteral("QScrollArea#referSidebar{background:white;border-right:1px solid #E9EFEF;}"));
    auto *sidebarBody = new QWidget(m_sidebarScroll);
    setReferLook(sidebarBody, "sidebar");
    m_sidebar = new QBoxLayout(QBoxLayout::TopToBottom, sidebarBody);
    m_sidebar->setContentsMargins(16, 20, 16, 20);
    m_sidebar->setSpacing(10);
    for (int i = 0; i < 4; ++i) {
        auto *tile = new QPushButton(l10n::tr(kTiles[i].key), sidebarBody);
        tile->setObjectName(QStringLiteral("referSidebarTile"));
        tile->setProperty("iconAsset", QString::fromLatin1(kTiles[i].icon));
        // Starts as true so that setSelected(tile, false) below sees a change and draws the first
        // icon; with false it would return early and leave the tile without one.
        tile->setProperty("selected", true);
        setReferLook(tile, "sidebarTile");
        tile->setCursor(Qt::PointingHandCursor);
        tile->setIconSize(QSize(22, 22));
        setSelected(tile, false);
        connect(tile, &QPushButton::clicked, this, [this, i] { m_provider.setSelectedIndex(i); });
        m_sidebar->addWidget(tile);
        m_tiles.append(tile);
    }
    m_sidebar->addStretch(1);
    m_sidebarScroll->setWidget(sidebarBody);
    m_body->addWidget(m_sidebarScroll);

    m_pages = new QStackedWidget(bodyHolder);
    m_loader = new QWidget(m_pages);
    auto *loaderBox = new QVBoxLayout(m_loader);
    loaderBox->addWidget(commonLoader(m_loader), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loader);
    m_overview = new OverviewScreen(m_provider, m_pages);
    m_pages->addWidget(m_overview);
    m_refer = new ReferRestaurantScreen(m_provider, m_timers, m_pages);
    m_pages->addWidget(m_refer);
    m_list = new MyReferralsScreen(m_provider, m_pages);
    m_pages->addWidget(m_list);
    m_promo = new PromoCardScreen(m_provider, {}, m_pages);
    m_pages->addWidget(m_promo);
    m_body->addWidget(m_pages, 1);
    m_column->addWidget(bodyHolder, 1);

    connect(&m_provider, &RestaurantReferProvider::changed, this, &RestaurantReferScreen::refresh);
    Responsive::followWindow(this, [this] { arrange(); });
    // These two come last because they reach into the layouts, tiles and pages built above. If the
    // provider already stands at index 1, refresh calls opened on the refer page right here.
    arrange();
    refresh();
}

// The details title needs both the list tile and a chosen referral, the same test refresh uses to
// show the details page, so the two should change together.
QString RestaurantReferScreen::title() const
{
    const bool details = m_provider.selectedIndex() == 2 && m_provider.selectedReferral();
    return details ? l10n::tr("refer_and_earn_title") : l10n::tr("restaurant_refer_restaurant_referral");
}

QWidget *RestaurantReferScreen::currentPage() const
{
    return m_pages->currentWidget();
}

void RestaurantReferScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_fetched)
        return;
    // Set before the fetch is queued, so a second show event that comes before the timer runs does
    // not queue another one.
    m_fetched = true;
    // Once the first frame is drawn: the page's data, then the profile.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.fetchAllData(), this, [] {}); });
}

void RestaurantReferScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Called on each resize and each provider change. The title is given to the bars when they are
// built, so a new title means new bars, and the early return spares that work when neither title
// nor width class has changed.
void RestaurantReferScreen::rebuildBars()
{
    const bool narrow = Responsive::isMobile(this);
    const QString title = this->title();
    if (m_adminBar && title == m_barTitle && narrow == m_barNarrow)
        return;
    m_barTitle = title;
    m_barNarrow = narrow;
    // Both pointers are null on the first call, which delete accepts. Later, deleting the bars
    // also takes them out of the column.
    delete m_adminBar;
    delete m_mobileBar;
    ChromeContext chrome;
    // Without a registered context the default one made above is used.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *admin = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    auto *mobile = CustomMobileAppBar::withHelpVideo(title, this);
    // Inserted at 0 and 1 because the constructor puts the body into the same column; appending
    // would place rebuilt bars under it.
    m_column->insertWidget(0, admin);
    m_column->insertWidget(1, mobile);
    admin->setVisible(!narrow);
    mobile->setVisible(narrow);
    m_adminBar = admin;
    m_mobileBar = mobile;
}

// Safe to repeat: it sets each value for the current width class outright, without relying on what
// the last call left.
void RestaurantReferScreen::arrange()
{
    const bool narrow = Responsive::isMobile(this);
    rebuildBars();
    m_body->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_sidebar->setDirection(narrow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_sidebar->setContentsMargins(narrow ? 12 : 16, narrow ? 8 : 20, narrow ? 12 : 16, narrow ? 8 : 20);
    if (narrow) {
        // setFixedWidth(272) from the wide layout pins both minimum and maximum, so both are
        // released before the strip can span the window.
        m_sidebarScroll->setMinimumWidth(0);
        m_sidebarScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        // The tiles, their margins and the scroll bar under them.
        m_sidebarScroll->setFixedHeight(44 + 16 + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        m_sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_sidebarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // The reverse: frees the height that the narrow layout had fixed.
        m_sidebarScroll->setMinimumHeight(0);
        m_sidebarScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        m_sidebarScroll->setFixedWidth(272);
        m_sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_sidebarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    for (QPushButton *tile : std::as_const(m_tiles)) {
        tile->setFixedHeight(narrow ? 44 : 56);
        tile->setSizePolicy(narrow ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
        // In a row each tile keeps the width its label and icon need, so the strip scrolls
        // sideways instead of squeezing them. In the column the limits are lifted again and the
        // tiles fill the sidebar.
        if (narrow)
            tile->setFixedWidth(tile->sizeHint().width());
        else {
            tile->setMinimumWidth(0);
            tile->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

void RestaurantReferScreen::refresh()
{
    // Choosing or leaving a referral changes the title, so the bars are checked here and not just
    // on resize.
    rebuildBars();
    const int index = m_provider.selectedIndex();
    for (int i = 0; i < m_tiles.size(); ++i)
        setSelected(m_tiles[i], i == index);
    // The refer page starts empty each time the user comes to it, not when
    // it returns from the loader of a refresh.
    const bool cameToRefer = index == 1 && m_shownIndex != 1;
    // Set first: emptying the page notifies, which comes back here.
    m_shownIndex = index;
    // Going from tile 0 to tile 1 finds m_shownIndex at 0 and empties the form. The nested refresh
    // this causes finds 1 already stored and does not empty it again.
    if (cameToRefer)
        m_refer->opened();
    // Returns before the details page is touched, so an open one stays in the stack and can be
    // shown again after loading.
    if (m_provider.isLoading()) {
        m_pages->setCurrentWidget(m_loader);
        return;
    }
    if (index == 2 && m_provider.selectedReferral()) {
        // The page is kept while the referral's id stays the same, so an ordinary notification
        // does not rebuild it. The id is stored as a property because m_details is a plain QWidget
        // pointer.
        if (!m_details || m_details->property("referralId").toString() != m_provider.selectedReferral()->id) {
            delete m_details;
            auto *details = new ReferralDetailsScreen(m_provider, *m_provider.selectedReferral(), m_pages);
            details->setProperty("referralId", m_provider.selectedReferral()->id);
            m_pages->addWidget(details);
            m_details = details;
        }
        m_pages->setCurrentWidget(m_details);
        return;
    }
    if (m_details) {
        // Not at once: its own back button may be what closed it.
        m_details->hide();
        m_details->deleteLater();
        // deleteLater leaves the widget alive for now, so the pointer is cleared by hand;
        // otherwise a refresh in between could show the dying page again.
        m_details = nullptr;
    }
    // An index other than 1, 2 or 3 gives the overview. The casts give the branches one common
    // type.
    QWidget *page = index == 1   ? static_cast<QWidget *>(m_refer)
                    : index == 2 ? static_cast<QWidget *>(m_list)
                    : index == 3 ? static_cast<QWidget *>(m_promo)
                                 : static_cast<QWidget *>(m_overview);
    // The promo card's fields take their start values each time the page
    // appears, after the loader too.
    if (page == m_promo && m_pages->currentWidget() != m_promo)
        m_promo->opened();
    // Has to follow the test above, which compares the page still on show with the one to come.
    m_pages->setCurrentWidget(page);
}

}   // namespace restaurantrefer
