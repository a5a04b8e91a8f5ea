/*
 * Builds the bar on top of a back-office screen and keeps two of its pictures in step with shared
 * state. The constructor lays out the row from left to right and leaves out buttons whose registry
 * entry is not offered. It then subscribes to the order and connectivity holders, where present,
 * and calls refreshAlert() and refreshConnection() once for the starting state; later changes run
 * the same two methods. The back arrow goes through goBack(), while the other buttons act directly
 * on the sound, the registry or the connectivity holder.
 */
#include "shared/app_bars/custom_admin_appbar.h"

#include "core/network/connectivity_provider.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/action_card.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/navigation/navigator.h"
#include "shared/status/holder_status.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int kPictureSize = 24;
}   // namespace

// Climbs from the widget through its parents and returns the navigator's current screen if it
// meets it on the way, the widget itself included. The result is null when another screen is on
// top or when the navigator has none.
QWidget *topScreenHolding(const QWidget *widget)
{
    QWidget *top = navigatorKey().current();
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == top)
            return top;
    return nullptr;
}

CustomAdminAppbar::CustomAdminAppbar(int backMode, const QString &title, const ChromeContext &context, QWidget *parent)
    : QFrame(parent), m_backMode(backMode), m_title(title), m_context(context)
{
    setObjectName(QStringLiteral("customAdminAppbar"));
    setFixedHeight(kHeight);
    const QColor black = theme::color(theme::kBlack);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 20, 8);
    row->setSpacing(10);

    auto *arrow = new QToolButton(this);
    arrow->setObjectName(QStringLiteral("backArrow"));
    arrow->setAutoRaise(true);
    arrow->setCursor(Qt::PointingHandCursor);
    showBackArrowIcon(arrow, chrome::picturePixmap(QStringLiteral("back_arrow"), kPictureSize, black));
    arrow->setIconSize(QSize(kPictureSize, kPictureSize));
    connect(arrow, &QToolButton::clicked, this, &CustomAdminAppbar::goBack);
    row->addWidget(arrow);

    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    // Ignoring the text's own width keeps a long title from forcing the bar wider; the label takes
    // whatever the buttons leave, through its stretch of 1.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::body(22, black).applyTo(titleLabel);
    row->addWidget(titleLabel, 1);

    // Asked once, while the bar is built. The click asks the registry again, so an entry withdrawn
    // in the meantime is not called.
    if (nav::registry().offers(nav::Id::VideoHelp)) {
        auto *help = new QToolButton(this);
        help->setObjectName(QStringLiteral("helpVideoButton"));
        help->setAutoRaise(true);
        help->setCursor(Qt::PointingHandCursor);
        help->setIcon(chrome::pictureIcon(QStringLiteral("video_player"), 36, std::nullopt));
        help->setIconSize(QSize(36, 36));
        connect(help, &QToolButton::clicked, this,
                [key = m_title] { nav::registry().callIfOffered<nav::Id::VideoHelp>(key); });
        row->addWidget(help);
    }

    // Sets m_newOrderIcon, which refreshAlert() uses without a null check, so this must come
    // before the first refresh below.
    row->addWidget(chrome::newOrderEntry(m_context.onlineOrders, ActionCard::kHeight, m_newOrderIcon, this));

    auto *mute = new ActionCard(true, this);
    mute->setObjectName(QStringLiteral("muteButton"));
    mute->setToolTip(l10n::tr("order_detail_mute"));
    mute->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("mute"), kPictureSize, black, mute));
    // Silences the sound only; the alert keeps blinking until the icon is tapped.
    connect(mute, &QAbstractButton::clicked, this, [] { SoundManager::stopAllSounds(); });
    row->addWidget(mute);

    if (nav::registry().offers(nav::Id::LandingPage)) {
        auto *back = new ActionCard(true, this);
        back->setObjectName(QStringLiteral("backButton"));
        back->setToolTip(l10n::tr("back"));
        back->contentLayout()->addWidget(chrome::pictureLabel(QStringLiteral("back"), kPictureSize, black, back));
        connect(back, &QAbstractButton::clicked, this, [] { chrome::openAlone<nav::Id::LandingPage>(); });
        row->addWidget(back);
    }

    auto *internet = new ActionCard(true, this);
    internet->setObjectName(QStringLiteral("internetButton"));
    internet->setToolTip(l10n::tr("order_detail_internet"));
    m_internetIcon = chrome::pictureLabel(QStringLiteral("on_server"), kPictureSize, std::nullopt, internet);
    internet->contentLayout()->addWidget(m_internetIcon);
    // Copies the pointer, not the holder; without a holder the button stays visible but does
    // nothing.
    connect(internet, &QAbstractButton::clicked, this, [connectivity = m_context.connectivity] {
        if (connectivity)
            connectivity->checkNetwork();
    });
    row->addWidget(internet);

    if (m_context.onlineOrders)
        m_context.onlineOrders->onOnlineOrdersChanged(this, [this] { refreshAlert(); });
    if (m_context.connectivity)
        connect(m_context.connectivity, &ConnectivityProvider::changed, this, &CustomAdminAppbar::refreshConnection);
    // Shows the present state at once; the subscriptions above report only later changes.
    refreshAlert();
    refreshConnection();
}

// A handler in m_onBack takes the place of the mode altogether. Without one the mode decides: two
// of the modes replace the whole navigation stack, and CloseScreen takes one screen off it.
void CustomAdminAppbar::goBack()
{
    if (m_onBack) {
        m_onBack();
        return;
    }
    switch (m_backMode) {
    case ToLanding:
        chrome::openAlone<nav::Id::LandingPage>();
        break;
    case CloseScreen:
        // Only this bar's own screen closes, never one opened over it.
        if (topScreenHolding(this))
            navigatorKey().pop();
        break;
    case ToRealTimeOfferHome:
        chrome::openAlone<nav::Id::RealTimeOfferHome>();
        break;
    // Modes come in as a plain int, so a value outside the three above can arrive; the arrow then
    // does nothing.
    default:
        break;
    }
}

void CustomAdminAppbar::refreshAlert()
{
    // Without an order holder there is no alert to show, so the icon is told false.
    m_newOrderIcon->setAlert(m_context.onlineOrders && m_context.onlineOrders->newOrderAlert());
}

void CustomAdminAppbar::refreshConnection()
{
    // A missing connectivity holder counts as online, so the bar does not report a lost connection
    // that nobody has measured.
    m_online = !m_context.connectivity || m_context.connectivity->isOnline();
    chrome::setPicture(m_internetIcon, m_online ? QStringLiteral("on_server") : QStringLiteral("off_server"),
                       kPictureSize, std::nullopt);
}
