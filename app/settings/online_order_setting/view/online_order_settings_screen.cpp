/*
 * Shows the online order settings as a side bar beside a content pane on wide windows, and on
 * phones as a list of entries that each open a page of their own. Nothing is stored here: a click
 * calls the provider, its changed signal runs refresh(), and the side bar, content, tabs and
 * panels are rebuilt from the provider's state. Each rebuild first compares a key or kind with the
 * one it last built, so a signal that alters nothing relevant leaves the widgets standing. The
 * first show starts the initial load, and a loader covers the body until the provider reports it
 * done.
 */
#include "settings/online_order_setting/view/online_order_settings_screen.h"

#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/view/common_widgets.h"
#include "settings/online_order_setting/view/method_panels.h"
#include "settings/online_order_setting/view/service_switches_widget.h"
#include "settings/online_order_setting/view/top_online_order_card_widget.h"
#include "settings/view/settings_app_bars.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace onlineordersetting {

namespace {

using Provider = OnlineOrdersSettingsProvider;

// Takes the side bar position, not the method index, so entry 0 is the general setting and methods
// start at 1. Method index 1 arrives as entry 2 and gets the dine-in icon; entry 1 and anything
// past 3 fall to the take-away icon.
QString iconOf(int entry)
{
    switch (entry) {
    case 0:
        return QStringLiteral("assets/admin_dashboard/settings.svg");
    case 2:
        return QStringLiteral("assets/online_order_setting/dine_in_icon.svg");
    case 3:
        return QStringLiteral("assets/online_order_setting/home_delivery_icon.svg");
    default:
        return QStringLiteral("assets/online_order_setting/take_away.svg");
    }
}

// The scroll area takes ownership of `inner`, which must already have its layout when it gets
// here, since Qt does not show a layout added after setWidget(). Being resizable, `inner` follows
// the viewport's width, and the horizontal bar stays off unless the caller turns it on.
QScrollArea *scrolling(QWidget *inner, QWidget *parent)
{
    auto *scroller = new QScrollArea(parent);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(inner);
    return scroller;
}

}   // namespace

OnlineOrderSettingsScreen::OnlineOrderSettingsScreen(Provider &provider, ConnectivityProvider *connectivity,
                                                     QWidget *parent)
    : QWidget(parent), m_provider(provider), m_connectivity(connectivity)
{
    setObjectName(QStringLiteral("OnlineOrderSettingsScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBars = std::make_unique<settings::SettingsAppBars>(l10n::tr("setting_online_order_settings"), column, this);

    auto *stack = new QWidget(this);
    m_pages = new QStackedLayout(stack);
    QWidget *loader = commonLoader(stack);
    loader->setObjectName(QStringLiteral("onlineOrderSettingsLoader"));
    // The order of adding fixes the page numbers refresh() uses: the loader is 0 and the body is
    // 1.
    m_pages->addWidget(loader);

    auto *body = new QWidget(stack);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideBar = new QWidget(body);
    m_sideBar->setObjectName(QStringLiteral("OnlineOrderSideBar"));
    m_sideBar->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the white background is not inherited by the buttons
    // inside it.
    m_sideBar->setStyleSheet(QStringLiteral("#OnlineOrderSideBar { background: white; }"));
    m_sideEntries = new QVBoxLayout(m_sideBar);
    m_sideEntries->setContentsMargins(10, 12, 10, 12);
    m_sideEntries->setSpacing(6);
    row->addWidget(m_sideBar);
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    row->addWidget(divider);
    m_contentPane = new QWidget;
    m_content = new QVBoxLayout(m_contentPane);
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(14);
    // This stretch stays last for good: rebuildContent() inserts at index 0, ahead of it, which
    // keeps short content at the top.
    m_content->addStretch(1);
    m_contentScroller = scrolling(m_contentPane, body);
    m_contentScroller->setObjectName(QStringLiteral("onlineOrderSettingsContent"));
    row->addWidget(m_contentScroller, 1);
    m_pages->addWidget(body);
    column->addWidget(stack, 1);

    connect(&m_provider, &Provider::changed, this, &OnlineOrderSettingsScreen::refresh);
    Responsive::followWindow(this, [this] {
        const bool phone = Responsive::isMobile(this);
        m_appBars->showFor(phone);
        // Only crossing between phone and desktop width forces a rebuild; other resizes leave the
        // widgets alone. An empty key and a kind of -1 match nothing the rebuilds compute, so both
        // are certain to run.
        if (phone != m_phone) {
            m_phone = phone;
            m_sideKey.clear();
            m_contentKind = -1;
            refresh();
        }
    });
    // Has to be set before refresh(), because both rebuilds read m_phone to choose their layout.
    m_phone = Responsive::isMobile(this);
    refresh();
}

// Defaulted here rather than in the header, where SettingsAppBars is only forward declared and the
// unique_ptr could not delete it.
OnlineOrderSettingsScreen::~OnlineOrderSettingsScreen() = default;

void OnlineOrderSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_appBars->showFor(Responsive::isMobile(this));
    // Show events come again whenever the widget is hidden and shown, so this flag limits the load
    // to the first one in the screen's life.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    if (m_connectivity && !m_connectivity->isOnline()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        return;
    }
    // A first load past 20 seconds says so; the loader stays until it ends.
    QTimer::singleShot(20000, this, [this] {
        // The flag is read when the timer fires, so a load that has ended by then shows no toast.
        // With `this` as the timer's context, the call is dropped if the screen is destroyed
        // first.
        if (m_provider.initialLoading())
            CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
    });
    auto loading = m_provider.initialApiCall();
    Q_UNUSED(loading);
}

void OnlineOrderSettingsScreen::refresh()
{
    // The side bar and content are rebuilt whichever page is showing, so the body is up to date
    // when the loader gives way.
    m_pages->setCurrentIndex(m_provider.initialLoading() ? 0 : 1);
    rebuildSideBar();
    rebuildContent();
}

void OnlineOrderSettingsScreen::rebuildSideBar()
{
    const QStringList labels =
        QStringList{l10n::tr("setting_online_order_general_setting")} + m_provider.orderTypeMenus();
    // Entry 0 is the general setting, so a method sits one place below its index: method index 2
    // highlights entry 3. The click handler takes the 1 off again.
    const int selected = m_provider.generalSettings() ? 0 : m_provider.selectedorderingMethodsIndex() + 1;
    // Holds all that the entries depend on: labels, selection and layout. Labels "A" and "B" with
    // entry 1 selected on a desktop give "A", a line break, then "B1d".
    const QString key = labels.join(QLatin1Char('\n')) + QString::number(selected) + (m_phone ? u'p' : u'd');
    if (key == m_sideKey)
        return;
    m_sideKey = key;
    // takeAt() hands over the layout item only, so item and widget are disposed of separately; the
    // closing stretch has no widget. Hiding at once keeps old entries from showing beside the new
    // ones until the event loop deletes them.
    while (QLayoutItem *item = m_sideEntries->takeAt(0)) {
        // Later: the entry tapped may be the one whose signal runs now.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // On a phone the first call raises the maximum to Qt's limit but the minimum with it, so the
    // next line must bring the minimum back to 0. On a desktop both end at 275.
    m_sideBar->setFixedWidth(m_phone ? QWIDGETSIZE_MAX : 275);
    m_sideBar->setMinimumWidth(m_phone ? 0 : 275);
    for (int entry = 0; entry < labels.size(); ++entry) {
        // A phone entry opens a page instead of filling a pane beside it, so none is marked as
        // selected there.
        const bool highlighted = !m_phone && entry == selected;
        auto *button = new QPushButton(m_sideBar);
        button->setObjectName(QStringLiteral("onlineOrderSideEntry%1").arg(entry));
        button->setText(labels.at(entry));
        if (m_phone) {
            // The button draws its own text at the left; this inner layout only pushes the arrow
            // to the right edge.
            auto *arrowRow = new QHBoxLayout(button);
            arrowRow->setContentsMargins(0, 0, 12, 0);
            arrowRow->addStretch(1);
            arrowRow->addWidget(new QLabel(QStringLiteral("›"), button));
        }
        button->setIcon(QIcon(svgPixmap(iconOf(entry), QSize(22, 22), highlighted ? QColor(Qt::white) : accentColour(),
                                        devicePixelRatioF())));
        button->setIconSize(QSize(22, 22));
        button->setMinimumHeight(46);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(highlighted
                                  ? QStringLiteral("QPushButton { background: #0AA89E; color: white; border: none;"
                                                   " border-radius: 8px; text-align: left; padding-left: 12px;"
                                                   " font-weight: 600; }")
                                  : QStringLiteral("QPushButton { background: white; color: black; border: none;"
                                                   " border-radius: 8px; text-align: left; padding-left: 12px; }"
                                                   " QPushButton:hover { background: #F5F5F5; }"));
        // The selection is made before the phone page is opened, so the page is built after the
        // provider has been told of the entry. `entry` is captured by value because the loop
        // variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, entry] {
            if (entry == 0) {
                m_provider.selectGeneralSetting();
            } else {
                auto selecting = m_provider.updateSelectedorderingMethodsIndex(entry - 1);
                Q_UNUSED(selecting);
            }
            if (m_phone)
                openPhonePage(entry);
        });
        m_sideEntries->addWidget(button);
    }
    m_sideEntries->addStretch(1);
}

void OnlineOrderSettingsScreen::rebuildContent()
{
    // Kind 2 stands for a phone, where the pane is hidden and holds nothing, since openPhonePage()
    // builds the content instead.
    const int kind = m_phone ? 2 : m_provider.generalSettings() ? 0 : 1;
    m_contentScroller->setVisible(!m_phone);
    // A matching kind is not enough on a desktop: during the initial load the kind is recorded but
    // no widget is made. Checking m_current lets the first refresh after the load build it.
    if (kind == m_contentKind && (kind == 2 || m_current))
        return;
    m_contentKind = kind;
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    // Cleared before the early return below, so it never points at a widget that is due for
    // deletion.
    m_current = nullptr;
    if (kind == 2 || m_provider.initialLoading())
        return;
    if (kind == 0)
        m_current = new TopOnlineOrderCardWidget(m_provider, m_contentPane);
    else
        m_current = new OnlineOrderMethodDetails(m_provider, m_contentPane);
    m_content->insertWidget(0, m_current);
}

// Builds fresh widgets on the same provider rather than moving m_current, which is null on a
// phone. An entry outside the labels gets an empty title, as value() returns a default string.
void OnlineOrderSettingsScreen::openPhonePage(int entry)
{
    const QStringList labels =
        QStringList{l10n::tr("setting_online_order_general_setting")} + m_provider.orderTypeMenus();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("onlineOrderSettingsPhonePage"));
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    MobileAppBarOptions options;
    options.title = labels.value(entry);
    column->addWidget(new CustomMobileAppBar(std::move(options), {}, page));
    auto *inner = new QWidget;
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(12, 12, 12, 12);
    if (entry == 0)
        innerColumn->addWidget(new TopOnlineOrderCardWidget(m_provider, inner));
    else
        innerColumn->addWidget(new OnlineOrderMethodDetails(m_provider, inner));
    innerColumn->addStretch(1);
    column->addWidget(scrolling(inner, page), 1);
    navigatorKey().push(page);
}

// ---- method details ----------------------------------------------------------

OnlineOrderMethodDetails::OnlineOrderMethodDetails(Provider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("OnlineOrderMethodDetails"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_tabs = new QWidget(this);
    m_tabs->setObjectName(QStringLiteral("MenuTabsWidget"));
    // Installs itself as the layout of m_tabs; rebuildTabs() casts that layout back to QHBoxLayout
    // without a check, so the type must stay the same.
    new QHBoxLayout(m_tabs);
    m_tabs->layout()->setContentsMargins(0, 0, 0, 0);
    auto *tabScroller = scrolling(m_tabs, this);
    tabScroller->setWidgetResizable(true);
    tabScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reverses what scrolling() set up: the tab strip moves sideways when the menus don't fit, and
    // its fixed height leaves no use for a vertical bar.
    tabScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabScroller->setFixedHeight(52);
    column->addWidget(tabScroller);
    m_panels = new QVBoxLayout;
    m_panels->setSpacing(14);
    column->addLayout(m_panels);
    connect(&m_provider, &Provider::changed, this, &OnlineOrderMethodDetails::refresh);
    // Fills the tabs and panels from the current state at once, without waiting for the next
    // changed signal.
    refresh();
}

void OnlineOrderMethodDetails::refresh()
{
    rebuildTabs();
    rebuildPanels();
}

void OnlineOrderMethodDetails::rebuildTabs()
{
    const QStringList labels = m_provider.menus();
    // The selected index is part of the key because the highlight is set in each tab's style when
    // it is made, so a new selection needs new tabs.
    const QString key = labels.join(QLatin1Char('\n')) + QString::number(m_provider.selectedMenuIndex());
    if (key == m_tabsKey)
        return;
    m_tabsKey = key;
    auto *row = static_cast<QHBoxLayout *>(m_tabs->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        // Later: the entry tapped may be the one whose signal runs now.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int position = 0; position < labels.size(); ++position) {
        const bool selected = position == m_provider.selectedMenuIndex();
        auto *tab = new QPushButton(labels.at(position), m_tabs);
        tab->setObjectName(QStringLiteral("menuTab%1").arg(position));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setMinimumHeight(38);
        tab->setStyleSheet(selected
                               ? QStringLiteral("QPushButton { background: white; color: #0AA89E; border: 1px solid"
                                                " #E0E0E0; border-radius: 8px; padding: 6px 16px; font-weight: 600; }")
                               : QStringLiteral("QPushButton { background: transparent; color: #424242; border: none;"
                                                " padding: 6px 16px; }"));
        connect(tab, &QPushButton::clicked, this, [this, position] {
            // Asks the provider at click time, so a click on the current tab does not start
            // another selection.
            if (position == m_provider.selectedMenuIndex())
                return;
            auto selecting = m_provider.updateSelectedIndex(position);
            Q_UNUSED(selecting);
        });
        row->addWidget(tab);
    }
    row->addStretch(1);
}

void OnlineOrderMethodDetails::rebuildPanels()
{
    const bool loading = m_provider.methodLoading();
    const bool on = m_provider.methodSwitchedOn();
    // Names the four values that decide which panels exist. Not loading, switched on, first menu
    // and method index 2 give "0/1/0/2". Other changes keep the same panel widgets, so a field
    // being edited is not replaced under the user.
    const QString key = QStringLiteral("%1/%2/%3/%4")
                            .arg(loading)
                            .arg(on)
                            .arg(m_provider.selectedMenuIndex())
                            .arg(m_provider.selectedorderingMethodsIndex());
    if (key == m_panelsKey)
        return;
    m_panelsKey = key;
    // A panel going with the focus would hand it on, and the page would
    // scroll to wherever it lands.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    while (QLayoutItem *item = m_panels->takeAt(0)) {
        // Later: the entry tapped may be the one whose signal runs now.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // While the method loads, the loader box stands alone. The end of loading changes the first
    // part of the key from 1 to 0, and that brings the next call past the check to build the
    // panels.
    if (loading) {
        auto *box = new QWidget(this);
        box->setFixedHeight(110);
        auto *boxLayout = new QVBoxLayout(box);
        QWidget *loader = commonLoader(box);
        loader->setObjectName(QStringLiteral("methodDetailsLoader"));
        boxLayout->addWidget(loader);
        m_panels->addWidget(box);
        return;
    }
    const int method = m_provider.selectedorderingMethodsIndex();
    m_panels->addWidget(new ServiceSwitchesWidget(m_provider, this));
    // The panels depend on menu, method and switch. Home delivery switched on in the first menu
    // shows seven: service switches, POS delivery, payment methods, label, notes, charge and
    // e-mail. Dine in switched off shows six, without the POS and payment panels but with customer
    // details.
    if (m_provider.selectedMenuIndex() == 0 && method == Provider::kHomeDelivery && on)
        m_panels->addWidget(new PosDeliverySettingsWidget(m_provider, this));
    if (on)
        m_panels->addWidget(new PaymentMethodsWidget(m_provider, this));
    // From here on the switch no longer matters: label, notes, charge and e-mail can be edited
    // while the method is off.
    m_panels->addWidget(new CustomLabelWidget(m_provider, this));
    m_panels->addWidget(new NoteToDisplayCustomersWidget(m_provider, this));
    m_panels->addWidget(new AdditionalChargeWidget(m_provider, this));
    if (method == Provider::kDineIn)
        m_panels->addWidget(new CustomerDetailsOptionsWidget(m_provider, this));
    m_panels->addWidget(new EmailNotificationsWidget(m_provider, this));
}

}   // namespace onlineordersetting
