/*
 * Shows one tab of the desk as one of five stacked pages. The constructor builds all the pages
 * once; after that refresh() reads the tab's state, picks the page, hands changed orders to the
 * list and sets the thin bar. Data comes back only through the desk: Retry and scrolling start
 * loadTabPage and ignore its result, and the outcome arrives with the desk's next change signal.
 * The stack's page order is tied to the Shown enum.
 */
#include "online_order_module/view/widgets/order_list_pane.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/not_found_widget.h"
#include "online_order_module/view/widgets/order_list_view.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

QLabel *panePicture(const QString &asset, int size, const QColor &tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(svgPixmap(asset, QSize(size, size), tint, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *paneText(const QString &text, bool bold, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(bold ? 18 : 14);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// Takes the desk as a QPointer by value, so the coroutine owns its copy and does nothing if the
// desk is already gone. It holds no pointer to the pane, which may therefore be destroyed while a
// load runs. Retry ends up calling getNewOrderData(tab, false, true), scrolling
// getNewOrderData(tab, true, false).
QCoro::Task<> loadTabPage(QPointer<OnlineOrderProvider> desk, OnlineOrderTab tab, bool isLoadMore)
{
    if (!desk)
        co_return;
    auto loading = desk->getNewOrderData(tab, isLoadMore, !isLoadMore);
    co_await std::move(loading);
}

// The terminal is registered but not enabled to take online orders; an
// empty or missing flag does not count.
bool deviceTakesNoOrders()
{
    return AppPref::getDeviceFlag() == QLatin1String("0");
}

}   // namespace

OrderListPane::OrderListPane(const DeskServices &services, OnlineOrderTab tab, bool isMobile, QWidget *parent)
    : QWidget(parent), m_services(services), m_tab(tab), m_isMobile(isMobile), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("orderListPane"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);

    m_noPermission = buildNoPermissionView();
    m_loader = commonLoader(m_pages);
    m_error = buildLoadErrorView();
    m_notFound = new NotFoundWidget(l10n::tr("online_order_order"), m_pages);

    m_listPage = new QWidget(m_pages);
    auto *listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_refreshBar = new QProgressBar(m_listPage);
    // An empty range makes the bar run as a busy indicator without a percentage.
    m_refreshBar->setRange(0, 0);
    m_refreshBar->setTextVisible(false);
    m_refreshBar->setFixedHeight(2);
    QPalette barColours = m_refreshBar->palette();
    barColours.setColor(QPalette::Highlight, theme::color(theme::kBrandTeal));
    m_refreshBar->setPalette(barColours);
    m_refreshBar->hide();
    listColumn->addWidget(m_refreshBar);
    m_list = new OrderListView(services, tab, isMobile, m_listPage);
    listColumn->addWidget(m_list, 1);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrderListPane::onListScrolled);

    // This order must match the Shown enum, because refresh() uses the enum value as the page
    // index: noPermission is 0, loading 1, error 2, notFound 3 and list 4. A new state needs its
    // page at the same position.
    for (QWidget *page : {m_noPermission, m_loader, m_error, m_notFound, m_listPage})
        m_pages->addWidget(page);

    if (m_services.desk)
        connect(m_services.desk, &OnlineOrderProvider::changed, this, &OrderListPane::refresh);
    refresh();
}

QWidget *OrderListPane::buildNoPermissionView()
{
    auto *view = new QWidget(m_pages);
    view->setObjectName(QStringLiteral("noPermissionView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(
        panePicture(QStringLiteral("assets/notifications_off.svg"), 64, theme::color(theme::kFailureRed), view));
    column->addWidget(
        paneText(l10n::tr("online_order_device_no_permission_title"), true, theme::color(theme::kTextPrimary), view));
    column->addWidget(
        paneText(l10n::tr("online_order_device_no_permission_subtitle"), false, theme::color(theme::kGrey500), view));
    // An administrator is taken to the devices that receive online orders
    // (where that screen is offered); anyone else is told whom to ask.
    const bool admin = AppPref::getIsAdminLogin();
    // For an administrator without that screen no button is made and m_enable stays null, so
    // callers of enableButton() have to expect null.
    if (!admin || nav::registry().offers(nav::Id::OnlineOrderNotificationSettings)) {
        m_enable = new QPushButton(l10n::tr("online_order_enable_online_order"), view);
        m_enable->setObjectName(QStringLiteral("enableOnlineOrderButton"));
        AppStyle::setLook(m_enable, "variant", QStringLiteral("primary"));
        // The role is copied when the page is built; a later change of login does not alter what
        // this button does.
        connect(m_enable, &QPushButton::clicked, this, [admin] {
            if (admin)
                navigatorKey().push(nav::registry().call<nav::Id::OnlineOrderNotificationSettings>());
            else
                CustomToast::showFailedCustomToast(l10n::tr("online_order_contact_admin_enable_online_orders"));
        });
        column->addWidget(m_enable, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return view;
}

QWidget *OrderListPane::buildLoadErrorView()
{
    auto *view = new QWidget(m_pages);
    view->setObjectName(QStringLiteral("loadErrorView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(
        panePicture(QStringLiteral("assets/chrome/wifi_off.svg"), 56, theme::color(theme::kGrey500), view));
    // Empty until refresh() first finds an error to show.
    m_errorText = paneText(QString(), false, theme::color(theme::kTextPrimary), view);
    m_errorText->setObjectName(QStringLiteral("loadErrorText"));
    column->addWidget(m_errorText);
    m_retry = new QPushButton(l10n::tr("online_order_retry"), view);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setIcon(QIcon(svgPixmap(QStringLiteral("assets/chrome/sync.svg"), QSize(18, 18), QColor(Qt::white))));
    AppStyle::setLook(m_retry, "variant", QStringLiteral("retry"));
    // Asks for the tab's first load rather than the next page. The task object is dropped at the
    // end of the handler, and a QCoro coroutine runs on without it.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        auto retrying = loadTabPage(m_services.desk, m_tab, false);
        Q_UNUSED(retrying);
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

QString OrderListPane::errorText() const
{
    return m_errorText->text();
}

// Asks for the bar's own hidden flag. isVisible() would also be false whenever another page covers
// the list or the window is not shown.
bool OrderListPane::showsRefreshBar() const
{
    return !m_refreshBar->isHidden();
}

void OrderListPane::refresh()
{
    if (!m_services.desk)
        return;
    const OrderTabState &state = m_services.desk->tabState(m_tab);
    // The order of the tests is their priority. The device flag wins even over loaded orders;
    // loading comes before error, so a retry shows the loader instead of the old message. The
    // other states need an empty list: with 3 orders and an error, the cards stay up.
    Shown shown = Shown::list;
    if (deviceTakesNoOrders())
        shown = Shown::noPermission;
    else if (state.isLoading && state.orders.isEmpty())
        shown = Shown::loading;
    else if (state.error && state.orders.isEmpty())
        shown = Shown::error;
    else if (state.orders.isEmpty())
        shown = Shown::notFound;

    // Reading *state.error relies on Shown::error being chosen only when an error is set.
    if (shown == Shown::error && m_errorText->text() != *state.error)
        m_errorText->setText(*state.error);
    // The list keeps its rows under the other states, so it is up to date
    // when it shows again; an unchanged list is not looked at twice.
    const bool sameOrders =
        state.orders.constData() == m_shownOrders.constData() && state.orders.size() == m_shownOrders.size();
    if (!sameOrders || state.isLoadingMore != m_shownLoadingMore) {
        m_shownOrders = state.orders;
        m_shownLoadingMore = state.isLoadingMore;
        m_list->showOrders(state.orders, state.isLoadingMore);
    }
    m_refreshBar->setVisible(state.isRefreshing);
    // The index is checked too because m_shown starts as loading while the new stack stands on
    // page 0. Without it, a first refresh that finds loading would see no change and never move to
    // page 1.
    if (shown != m_shown || m_pages->currentIndex() != int(shown)) {
        m_shown = shown;
        m_pages->setCurrentIndex(int(shown));
    }
}

// Runs at every move of the scroll bar, including moves made by the layout, so it first makes sure
// that the list is the page on show and has rows.
void OrderListPane::onListScrolled()
{
    if (!m_services.desk || m_shown != Shown::list || m_list->rows()->rowCount() == 0)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    // With a maximum of 1000 and a reach of 100, a value of 899 returns here and 900 goes on.
    if (bar->value() < bar->maximum() - kLoadMoreReach)
        return;
    const OrderTabState &state = m_services.desk->tabState(m_tab);
    // A scroll near the end sends many signals; the desk's isLoadingMore flag keeps them from each
    // starting a load, and hasMore ends the paging.
    if (state.isLoadingMore || !state.hasMore)
        return;
    auto loading = loadTabPage(m_services.desk, m_tab, true);
    Q_UNUSED(loading);
}

}   // namespace onlineorder
