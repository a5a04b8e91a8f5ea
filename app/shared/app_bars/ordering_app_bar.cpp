/*
 * Builds the desktop ordering toolbar and keeps it in step with the state objects in its context.
 * The constructor creates the widgets, subscribes to the providers that are present, and then runs
 * each refresh method once. After that, a provider's notification reruns the refresh methods for
 * its part of the bar, and these read the provider's current state again instead of tracking
 * changes. Taps go to the navigation registry, to a provider or, for the estimate, to a coroutine
 * that may outlive the bar.
 */
#include "shared/app_bars/ordering_app_bar.h"
#include "shared/controls/elided_label.h"

#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/action_card.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/navigation/navigator.h"
#include "shared/status/holder_status.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QDebug>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace {

constexpr int kIconSize = 22;
// The limit is exclusive: a bar 1100 pixels wide keeps its button texts, one of 1099 shows
// pictures only.
constexpr int kCompactBelow = 1100;

QPushButton *tealButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedHeight(ActionCard::kHeight - 4);
    AppTextStyles::body(14, theme::color(theme::kWhite)).applyTo(button);
    chrome::applyPrimaryLook(button);
    return button;
}

// The card comes back empty: the caller puts the picture into its content layout and adds the card
// to the row. The tooltip may be blank, as for the connection card, whose text refreshConnection
// sets.
ActionCard *squareCard(const QString &objectName, const QString &tooltip, QWidget *parent)
{
    auto *card = new ActionCard(true, parent);
    card->setObjectName(objectName);
    card->setToolTip(tooltip);
    return card;
}

QString offlineTooltip()
{
    return l10n::tr("order_detail_internet_not_connected_you_will_not_be_able_to_print") + QLatin1Char('\n')
           + l10n::tr("order_detail_receive_online_waiter_or_table_orders");
}

}   // namespace

QString OrderingAppBar::versionText()
{
    // Read once, at the first call, and kept for the rest of the process.
    static const QString version = AppPref::shownVersion();
    return QStringLiteral("v") + version;
}

OrderingAppBar::OrderingAppBar(const ChromeContext &context, QWidget *parent) : QFrame(parent), m_context(context)
{
    setObjectName(QStringLiteral("orderingAppBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    // Most offers are checked only while the bar is built, so a page registered later gets no
    // button here. The estimate button is different: refreshCart checks its offer each time it
    // runs.
    const nav::Registry &open = nav::registry();
    const QColor black = theme::color(theme::kBlack);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 12, 4);
    row->setSpacing(8);

    auto *title = new ElidedLabel(this);
    title->setObjectName(QStringLiteral("shopTitle"));
    const QString shopName = AppPref::getShopName().value_or(QString());
    // A missing and an empty shop name both end up as "Menu".
    const QString shown = shopName.isEmpty() ? QStringLiteral("Menu") : shopName;
    title->setText(shown);
    title->setToolTip(shown);
    // With the Ignored policy the title claims no width of its own beyond these 40 pixels. It
    // takes the spare room and gives it up first when the tools need it.
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::body(16, black).applyTo(title);
    row->addWidget(title, 1);

    if (AppPref::getIsDemoMode().value_or(false) && open.offers(nav::Id::RestaurantOnboarding)) {
        auto *signup = tealButton(l10n::tr("order_detail_free_signup"), this);
        signup->setObjectName(QStringLiteral("signupButton"));
        connect(signup, &QPushButton::clicked, this, [] { chrome::openOnTop<nav::Id::RestaurantOnboarding>(); });
        row->addWidget(signup);
    }

    if (open.offers(nav::Id::VideoHelp)) {
        auto *help = tealButton(l10n::tr("order_detail_help_video_tutorial"), this);
        help->setObjectName(QStringLiteral("helpVideoButton"));
        // Taken while the button still has its text, because resizeEvent blanks the text on narrow
        // bars and the tooltip then has to name the button.
        help->setToolTip(help->text());
        // Its text never widens the bar's minimum: narrow bars show the picture only.
        help->setMinimumWidth(ActionCard::kHeight);
        // Set only when video help is offered, which is why resizeEvent tests the pointer before
        // using it.
        m_helpButton = help;
        connect(help, &QPushButton::clicked, this,
                [] { nav::registry().callIfOffered<nav::Id::VideoHelp>(QStringLiteral("OrderingPage")); });
        row->addWidget(help);
    }

    if (AppPref::getIsAdminLogin() && open.offers(nav::Id::AdminDashboard)) {
        auto *home = squareCard(QStringLiteral("homeButton"), l10n::tr("order_detail_back_to_dashboard"), this);
        home->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("home"), kIconSize, black, home));
        connect(home, &QAbstractButton::clicked, this, [] {
            const auto opener = nav::registry().get<nav::Id::AdminDashboard>();
            // Both a missing opener and one that returns no screen leave the user where they are.
            // The dashboard replaces the current screen instead of being stacked on it.
            if (QWidget *screen = opener ? opener() : nullptr)
                navigatorKey().pushReplacement(screen);
        });
        row->addWidget(home);
    }

    if (open.offers(nav::Id::ScanAndAddToCart)) {
        auto *scan = squareCard(QStringLiteral("barcodeScanButton"), QString(), this);
        scan->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("barcode"), kIconSize, black, scan));
        connect(scan, &QAbstractButton::clicked, this,
                [] { nav::registry().callIfOffered<nav::Id::ScanAndAddToCart>(); });
        row->addWidget(scan);
    }

    auto *newOrder = new QWidget(this);
    newOrder->setObjectName(QStringLiteral("newOrderButton"));
    newOrder->setToolTip(l10n::tr("order_detail_new_order"));
    auto *newOrderLayout = new QHBoxLayout(newOrder);
    newOrderLayout->setContentsMargins(0, 0, 0, 0);
    // The icon reports taps through this callback, not through a clicked signal. The wrapper
    // around it carries the object name and the tooltip.
    m_newOrderIcon = new BlinkingNewOrderIcon([this] { onNewOrderTapped(); }, newOrder);
    m_newOrderIcon->setFixedSize(ActionCard::kHeight, ActionCard::kHeight);
    newOrderLayout->addWidget(m_newOrderIcon);
    row->addWidget(newOrder);

    auto *mute = squareCard(QStringLiteral("muteButton"), l10n::tr("order_detail_mute"), this);
    // A provisional picture: refreshAlert sets the real one at the end of the constructor.
    m_muteIcon = chrome::pictureLabel(QStringLiteral("speaker_off"), kIconSize, black, mute);
    mute->contentLayout()->addWidget(m_muteIcon);
    connect(mute, &QAbstractButton::clicked, this, [this] { onMuteTapped(); });
    row->addWidget(mute);

    auto *printerButton =
        squareCard(QStringLiteral("printerSettingsButton"), l10n::tr("order_detail_printer_settings"), this);
    m_printerIcon = chrome::pictureLabel(QStringLiteral("printer"), kIconSize, std::nullopt, printerButton);
    printerButton->contentLayout()->addWidget(m_printerIcon);
    // Without a settings page the card stays as a pure status light, so it gets the plain cursor
    // and no click handler.
    if (open.offers(nav::Id::PrinterSettings))
        connect(printerButton, &QAbstractButton::clicked, this, [] { chrome::openOnTop<nav::Id::PrinterSettings>(); });
    else
        printerButton->setCursor(Qt::ArrowCursor);
    row->addWidget(printerButton);

    m_estimateButton = new ActionCard(false, this);
    m_estimateButton->setObjectName(QStringLiteral("estimatePrintButton"));
    m_estimateButton->setFill(theme::color(theme::kBrandTeal));
    m_estimateButton->contentLayout()->addWidget(
        chrome::pictureLabel(QStringLiteral("estimate"), 20, theme::color(theme::kWhite), m_estimateButton));
    auto *estimateText = new QLabel(l10n::tr("order_detail_est_print"), m_estimateButton);
    // Mouse events pass through the label to the card beneath, so a tap on the text counts as a
    // tap on the button.
    estimateText->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        TextStyle style = AppTextStyles::body(14, theme::color(theme::kWhite));
        // Tried in order: the first installed family is used, the later ones are fallbacks.
        style.font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Poppins"), QStringLiteral("DejaVu Sans")});
        style.applyTo(estimateText);
    }
    m_estimateButton->contentLayout()->addWidget(estimateText);
    // Keeps the button's name readable when resizeEvent hides the label.
    m_estimateButton->setToolTip(estimateText->text());
    m_estimateText = estimateText;
    // A minimum of 1 overrides the label's own minimum size hint, so the text cannot hold the bar
    // wide. A value of 0 would count as unset and bring the hint back.
    estimateText->setMinimumWidth(1);
    connect(m_estimateButton, &QAbstractButton::clicked, this, [this] {
        // A tap while the estimate prints is ignored: one tap, one print.
        if (!m_printing)
            printEstimate();
    });
    row->addWidget(m_estimateButton);

    m_cashDrawerButton = squareCard(QStringLiteral("cashDrawerButton"), l10n::tr("order_detail_cash_drawer"), this);
    m_cashDrawerButton->contentLayout()->addWidget(
        chrome::pictureLabel(QStringLiteral("cash_drawer"), kIconSize, black, m_cashDrawerButton));
    // The printer pointer is copied into the handler, so the tap does not go through the bar. With
    // no printer service the tap does nothing.
    connect(m_cashDrawerButton, &QAbstractButton::clicked, this, [printer = m_context.printer] {
        if (printer)
            printer->drawerOpen();
    });
    row->addWidget(m_cashDrawerButton);

    m_internetCard = squareCard(QStringLiteral("internetStatusCard"), QString(), this);
    m_internetCard->setCursor(Qt::ArrowCursor);
    m_internetIcon = chrome::pictureLabel(QStringLiteral("wifi"), kIconSize, std::nullopt, m_internetCard);
    m_internetCard->contentLayout()->addWidget(m_internetIcon);
    row->addWidget(m_internetCard);

    // Shown only while something does not reach the back end or the other
    // devices: the sales waiting for an upload, a link to the main device
    // or to a terminal that is down.
    m_syncCard = new ActionCard(false, this);
    m_syncCard->setObjectName(QStringLiteral("syncStatusCard"));
    m_syncCard->setCursor(Qt::ArrowCursor);
    m_syncText = new ElidedLabel(m_syncCard);
    m_syncText->setObjectName(QStringLiteral("syncStatusText"));
    m_syncText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_syncText->setMinimumWidth(24);
    // The label may be 24 to 280 pixels wide. The full wording goes into the card's tooltip, so a
    // shortened text loses nothing.
    m_syncText->setMaximumWidth(280);
    m_syncCard->contentLayout()->addWidget(m_syncText);
    row->addWidget(m_syncCard);

    auto *version = new ActionCard(false, this);
    version->setObjectName(QStringLiteral("versionCard"));
    version->setCursor(Qt::ArrowCursor);
    version->setToolTip(l10n::tr("order_detail_version"));
    auto *versionLabel = new QLabel(versionText(), version);
    versionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QFont font;
        font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("DejaVu Sans")});
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        versionLabel->setFont(font);
        versionLabel->setProperty("role", "body");
    }
    version->contentLayout()->addWidget(versionLabel);
    row->addWidget(version);

    auto *user = new ActionCard(false, this);
    user->setObjectName(QStringLiteral("userProfileButton"));
    user->setBorder(theme::color(theme::kGrey300));
    user->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("person"), 20, black, user));
    auto *userName = new QLabel(AppPref::getUserName().value_or(QString()), user);
    userName->setObjectName(QStringLiteral("userName"));
    userName->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTextStyles::semiBold(14, black).applyTo(userName);
    user->contentLayout()->addWidget(userName);
    user->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("change_user"), 20, black, user));
    if (open.offers(nav::Id::CashierLogin))
        connect(user, &QAbstractButton::clicked, this, [] {
            // Another cashier signing in here signs this one out: as the
            // drawer's Logout, not while this one has orders open.
            const auto hasOrders = nav::registry().get<nav::Id::HasActiveOrdersForUser>();
            // The check applies only when the registry supplies it. Open orders then end the tap
            // with a message, before the sign-in page is opened.
            if (hasOrders
                && hasOrders(AppPref::getShopId().value_or(QString()), AppPref::getUserId().value_or(QString()))) {
                CustomToast::showFailedCustomToast(l10n::tr("settle_active_orders_before_logout"));
                return;
            }
            chrome::openOnTop<nav::Id::CashierLogin>();
        });
    else
        user->setCursor(Qt::ArrowCursor);
    row->addWidget(user);

    // Each provider in the context may be null. Its subscription is then skipped, and the refresh
    // methods fall back to a default for it.
    if (m_context.onlineOrders)
        m_context.onlineOrders->onOnlineOrdersChanged(this, [this] {
            refreshAlert();
            // This notification also covers new orders, so the connection card is redrawn only
            // when the channel state differs from the one last stored.
            if (m_context.onlineOrders->pushChannelOff() != m_pushChannelOff)
                refreshConnection();
        });
    if (m_context.printer)
        m_context.printer->onPrintersChanged(this, [this] { refreshPrinters(); });
    if (m_context.cart)
        m_context.cart->onCartChanged(this, [this] { refreshCart(); });
    if (m_context.connectivity)
        connect(m_context.connectivity, &ConnectivityProvider::changed, this, &OrderingAppBar::refreshConnection);
    if (m_context.sync)
        m_context.sync->onSyncChanged(this, [this] { refreshSync(); });
    // The subscriptions report later changes only, so the starting state is drawn here. These
    // calls must stay after the widgets are created, since they use the label and card pointers
    // without checking them.
    refreshSync();
    refreshAlert();
    refreshPrinters();
    refreshCart();
    refreshConnection();
}

void OrderingAppBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // On narrower desktop windows the help and estimate buttons keep only
    // their pictures, so that every tool still fits.
    const bool compact = width() < kCompactBelow;
    m_estimateText->setVisible(!compact);
    // The help button has its text built in, so text and icon are swapped for each other. The
    // estimate card keeps its picture and merely hides a separate label.
    if (m_helpButton) {
        m_helpButton->setText(compact ? QString() : l10n::tr("order_detail_help_video_tutorial"));
        m_helpButton->setIcon(compact ? chrome::pictureIcon(QStringLiteral("video_player"), 22, std::nullopt)
                                      : QIcon());
    }
}

void OrderingAppBar::refreshAlert()
{
    // One flag drives both the blinking icon and the speaker picture, so the two cannot disagree.
    // Without an order provider there is no alert.
    const bool alert = m_context.onlineOrders && m_context.onlineOrders->newOrderAlert();
    m_newOrderIcon->setAlert(alert);
    m_soundOn = alert;
    chrome::setPicture(m_muteIcon, alert ? QStringLiteral("speaker_on") : QStringLiteral("speaker_off"), kIconSize,
                       theme::color(theme::kBlack));
}

void OrderingAppBar::refreshPrinters()
{
    // True only with a printer service present, so the cash drawer line below can use the pointer
    // once this has been tested. Without saved printers the drawer button is hidden.
    const bool saved = m_context.printer && m_context.printer->hasSavedPrinters();
    m_printerColor = theme::color(saved ? theme::kSuccessGreen : theme::kFailureRed);
    chrome::setPicture(m_printerIcon, QStringLiteral("printer"), kIconSize, m_printerColor);
    // The setting is read again whenever the printer state notifies.
    m_cashDrawerButton->setVisible(saved && m_context.printer->cashDrawerSetting());
}

void OrderingAppBar::refreshCart()
{
    // The setting is read at each run, but nothing here watches it: a change shows after the next
    // cart notification or estimate print. The button needs the setting, at least one cart line
    // and an offered print function.
    const bool estimates = AppPref::getIsEstimate().value_or(false);
    const bool hasLines = m_context.cart && m_context.cart->cartLineCount() > 0;
    m_estimateButton->setVisible(estimates && hasLines && nav::registry().offers(nav::Id::PrintEstimate));
}

void OrderingAppBar::refreshConnection()
{
    // Without a connectivity provider the bar assumes it is online.
    m_online = !m_context.connectivity || m_context.connectivity->isOnline();
    // A closed order channel counts only while online, so being offline takes precedence. Online
    // with the channel closed gives the orange crossed-out picture and the channel tooltip;
    // offline gives red and the offline tooltip.
    m_pushChannelOff = m_online && m_context.onlineOrders && m_context.onlineOrders->pushChannelOff();
    const bool up = m_online && !m_pushChannelOff;
    const QColor colour = theme::color(up ? theme::kSuccessGreen : m_online ? theme::kBrandOrange : theme::kFailureRed);
    chrome::setPicture(m_internetIcon, up ? QStringLiteral("wifi") : QStringLiteral("wifi_off"), kIconSize, colour);
    if (up) {
        m_internetCard->setToolTip(l10n::tr("order_detail_internet"));
        // Clears the coloured tooltip style left by an earlier failure.
        m_internetCard->setStyleSheet(QString());
    } else {
        m_internetCard->setToolTip(m_online ? l10n::tr("order_detail_online_order_channel_off") : offlineTooltip());
        // The tooltip takes the style of the widget it belongs to.
        m_internetCard->setStyleSheet(
            QStringLiteral("QToolTip { background: %1; color: white; border: none; padding: 6px; }")
                .arg(colour.name()));
    }
}

void OrderingAppBar::refreshSync()
{
    const SyncStatus *sync = m_context.sync;
    // Two lists are filled side by side: short texts for the card and full sentences for its
    // tooltip.
    QStringList shown, told;
    bool linkDown = false;
    if (sync && sync->mainDeviceUnreachable()) {
        linkDown = true;
        shown.append(l10n::tr("order_detail_main_device_offline"));
        told.append(l10n::tr("order_detail_main_device_unreachable"));
    }
    if (sync && !sync->lostTerminals().isEmpty()) {
        const QStringList lost = sync->lostTerminals();
        linkDown = true;
        shown.append(
            l10n::fillTokens(l10n::tr("order_detail_terminals_offline"), {{"{count}", QString::number(lost.size())}}));
        told.append(l10n::fillTokens(l10n::tr("order_detail_terminals_unreachable"),
                                     {{"{terminals}", lost.join(QStringLiteral(", "))}}));
    }
    // A count above zero also proves that sync is not null, which the amount lookup below relies
    // on.
    m_unsentShown = sync ? sync->unsentSales() : 0;
    if (m_unsentShown > 0) {
        shown.append(
            l10n::fillTokens(l10n::tr("order_detail_sales_not_synced"), {{"{count}", QString::number(m_unsentShown)}}));
        told.append(
            l10n::fillTokens(l10n::tr("order_detail_sales_not_synced_tooltip"),
                             {{"{count}", QString::number(m_unsentShown)},
                              {"{amount}", AppUtils::currency() + AppUtils::formatPrice(sync->unsentAmount())}}));
    }
    m_linkDownShown = linkDown;
    // With nothing to report the list is empty and the card disappears from the row.
    m_syncCard->setVisible(!shown.isEmpty());
    m_syncText->setText(shown.join(QStringLiteral(" · ")));
    // A lost link outranks unsent sales in the colour. An unreachable main device plus 3 unsent
    // sales gives two texts joined by a dot, in red; the 3 sales alone give one text in orange.
    AppTextStyles::semiBold(13, theme::color(linkDown ? theme::kFailureRed : theme::kBrandOrange)).applyTo(m_syncText);
    m_syncCard->setToolTip(told.join(QLatin1Char('\n')));
}

void OrderingAppBar::onNewOrderTapped()
{
    // Only the provider's flag is changed here. The icons follow when its notification runs
    // refreshAlert, as they also do after the mute button.
    if (m_context.onlineOrders)
        m_context.onlineOrders->setNewOrderAlert(false);
    SoundManager::stopAllSounds();
    chrome::openOnTop<nav::Id::OnlineOrders>();
}

void OrderingAppBar::onMuteTapped()
{
    if (m_context.onlineOrders)
        m_context.onlineOrders->setNewOrderAlert(false);
    // Unlike a tap on the order icon, muting stays on this screen and opens no order list.
    SoundManager::stopAllSounds();
}

// The click handler drops the returned task. The coroutine runs on by itself, so it has to deal
// with its own errors and with the bar being destroyed meanwhile.
QCoro::Task<> OrderingAppBar::printEstimate()
{
    QPointer<OrderingAppBar> self(this);
    // Copied to a local because members must not be read after the wait if the bar is gone.
    CartStatus *cart = m_context.cart;
    const auto print = nav::registry().get<nav::Id::PrintEstimate>();
    if (!cart || !print)
        co_return;
    // Set before the first suspension, so a second tap during the print finds it and is ignored.
    m_printing = true;
    m_estimateButton->setEnabled(false);
    bool printed = false;
    try {
        // Both the call and the wait are inside the try block. An exception from either is logged
        // and leaves printed false, so the cart is kept and the button comes back.
        auto printing = print();
        printed = co_await std::move(printing);
    } catch (const std::exception &error) {
        qWarning() << "estimate print failed:" << error.what();
    }
    // The cart is emptied only for an estimate that came out of a printer: a
    // missing printer or a failed print keeps the order.
    if (printed && cart)
        cart->clearCart();
    // The cart is handled before this check, so a finished estimate empties it even when the bar
    // is gone. Everything below touches members and needs a living bar.
    if (!self)
        co_return;
    m_printing = false;
    m_estimateButton->setEnabled(true);
    // Decides the button's visibility again: it hides once the cart is empty and stays for another
    // try after a failed print.
    refreshCart();
}
