/*
 * Frames the menu management tabs: an app bar for wide windows and another for phones, a tab bar,
 * and below them the content of one tab at a time. Content is made by the selected tab's factory
 * and identified by a key of tab and outlet; when either changes, the old widget is dropped and a
 * new one built. The phone bar's scan button follows the items tab through its signal. The first
 * show selects the signed-in shop as the outlet, after the event loop has resumed.
 */
#include "admin_module/manage_menu/screen/manage_menu_screen.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/view/manage_item_screen.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace managemenu {

namespace {

// Keeps what follows the first dot of the tab's name: "X.abc" gives "abc_", and with outlet "7"
// the content key becomes "abc_7".
QString keyPrefix(ManageMenuTab tab)
{
    return tabName(tab).section(QLatin1Char('.'), 1) + QLatin1Char('_');
}

}   // namespace

ManageMenuScreen::ManageMenuScreen(menusync::MenuSyncProvider &menuSync, QList<Tab> tabs, QWidget *parent)
    : QWidget(parent), m_menuSync(menuSync), m_tabs(std::move(tabs))
{
    setObjectName(QStringLiteral("ManageMenuScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString title = l10n::tr("managemenu_manage_menu");
    // Stays at its defaults when no context is registered.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Its back arrow leaves for the landing page; it offers no outlet choice.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::ToLanding, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_scan = new QToolButton(this);
    m_scan->setObjectName(QStringLiteral("manageMenuScan"));
    m_scan->setToolTip(l10n::tr("managemenu_ai_scan_menu"));
    m_scan->setAccessibleName(m_scan->toolTip());
    m_scan->setAutoRaise(true);
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setIconSize(QSize(22, 22));
    m_scan->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/manage_menu/ai_upload_icon.svg"), QSize(22, 22), std::nullopt, 2.0)));
    // Hidden until followScanOffer finds that a scan can be offered.
    m_scan->hide();
    // The content is looked up at the click, since it is replaced over time; on another tab, or
    // with no content, the cast gives null and nothing happens.
    connect(m_scan, &QToolButton::clicked, this, [this] {
        if (auto *items = qobject_cast<manageitem::ManageItemScreen *>(m_content))
            items->openScan(true);
    });
    phone.actions = {m_scan};
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);

    QList<ManageMenuTab> shown;
    for (const Tab &tab : m_tabs)
        shown.append(tab.tab);
    // With no tabs m_current keeps its initial value, and rebuildContent then finds nothing to
    // show.
    if (!shown.isEmpty())
        m_current = shown.first();
    m_tabBar = new ManageMenuTabBar(shown, m_current, this);
    auto *strip = new QVBoxLayout;
    strip->setContentsMargins(16, 12, 16, 0);
    strip->addWidget(m_tabBar);
    column->addLayout(strip);
    connect(m_tabBar, &ManageMenuTabBar::tabSelected, this, &ManageMenuScreen::selectTab);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);

    // Must be read before rebuildContent, which puts it into the key; outletMaybeChanged later
    // compares against it.
    m_outlet = m_menuSync.selectedOutletId();
    // Only the outlet concerns the screen, not the holder's other news.
    connect(&m_menuSync, &menusync::MenuSyncProvider::changed, this, &ManageMenuScreen::outletMaybeChanged);
    rebuildContent();
    relayout();
}

// Choosing the tab already shown keeps its content, because the key stays the same.
void ManageMenuScreen::selectTab(ManageMenuTab tab)
{
    m_current = tab;
    m_tabBar->setSelectedTab(tab);
    rebuildContent();
}

void ManageMenuScreen::outletMaybeChanged()
{
    const QString outlet = m_menuSync.selectedOutletId();
    if (outlet == m_outlet)
        return;
    m_outlet = outlet;
    rebuildContent();
}

// Does nothing while content with the same key is shown. If a factory is missing or returns null,
// m_content stays null and the next call tries again.
void ManageMenuScreen::rebuildContent()
{
    const QString key = keyPrefix(m_current) + m_outlet;
    if (m_content && key == m_contentKey)
        return;
    // The previous content goes with its state.
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        // Deleted only once control is back in the event loop, so code of the old content that is
        // still running can finish. Hiding it first keeps it off the screen until then.
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_contentKey = key;
    for (const Tab &tab : m_tabs) {
        if (tab.tab != m_current || !tab.content)
            continue;
        m_content = tab.content(this);
        if (m_content) {
            m_content->setProperty("contentKey", key);
            m_body->addWidget(m_content, 1);
        }
    }
    // Connected anew for each items screen; the old connection ends with the old screen.
    if (auto *items = qobject_cast<manageitem::ManageItemScreen *>(m_content))
        connect(items, &manageitem::ManageItemScreen::scanOfferChanged, this, &ManageMenuScreen::followScanOffer);
    // Asked for directly as well, since the signal may not come for new content and leaving the
    // items tab must hide the button.
    followScanOffer();
}

void ManageMenuScreen::followScanOffer()
{
    // Phone only, on the items tab only.
    const auto *items = qobject_cast<const manageitem::ManageItemScreen *>(m_content);
    m_scan->setVisible(Responsive::isMobile(this) && items && items->offersScan());
}

void ManageMenuScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // The layout is refreshed at every show, but the outlet is chosen only at the first, so
    // showing the screen again keeps a later choice.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame: the screens work on the signed-in shop.
    QTimer::singleShot(0, this, [this] { m_menuSync.setSelectedOutletId(AppPref::getShopId().value_or(QString())); });
}

void ManageMenuScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Shows exactly one of the two bars, then updates the scan button, whose visibility depends on the
// width too.
void ManageMenuScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    followScanOffer();
}

}   // namespace managemenu
