/*
 * Turns two sources of trouble, the network and the push channel, into one coloured bar. Both
 * providers' change signals lead to follow(), which works out a single state, compares it with
 * m_shown and restyles the bar only when the two differ. The constructor calls it once by hand, so
 * the bar is right before the first signal comes.
 */
#include "online_order_module/view/widgets/offline_banner.h"

#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace onlineorder {

namespace {

// Darker than the failure red, so the white text stays readable.
constexpr QRgb kBannerRed = 0xFFB71C1C;

}   // namespace

OfflineBanner::OfflineBanner(ConnectivityProvider *connectivity, OnlineOrderProvider *desk, QWidget *parent)
    : QFrame(parent), m_connectivity(connectivity), m_desk(desk)
{
    setObjectName(QStringLiteral("offlineBanner"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        svgPixmap(QStringLiteral("assets/chrome/wifi_off.svg"), QSize(20, 20), QColor(Qt::white), devicePixelRatioF()));
    row->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("offlineBannerText"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    // Either provider may be null; its condition then never raises the bar.
    if (m_connectivity)
        connect(m_connectivity, &ConnectivityProvider::changed, this, &OfflineBanner::follow);
    if (m_desk)
        connect(m_desk, &OnlineOrderProvider::changed, this, &OfflineBanner::follow);
    // Needed before follow(): m_shown starts as nothing, so with no trouble follow() returns early
    // and would not hide the bar itself.
    setVisible(false);
    follow();
}

QString OfflineBanner::text() const
{
    return m_text->text();
}

void OfflineBanner::follow()
{
    // Offline says more than the channel, which is down then anyway.
    Shown shown = Shown::nothing;
    if (m_connectivity && !m_connectivity->isOnline())
        shown = Shown::offline;
    else if (m_desk && m_desk->pushChannelOff())
        shown = Shown::pushChannelDown;
    if (shown == m_shown)
        return;
    m_shown = shown;
    // On the way back to nothing the last colours and message stay in place, so text() still
    // returns the old message while the bar is hidden.
    if (shown != Shown::nothing) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window,
                         shown == Shown::offline ? QColor::fromRgba(kBannerRed) : theme::color(theme::kBrandOrange));
        colours.setColor(QPalette::WindowText, Qt::white);
        setPalette(colours);
        m_text->setText(shown == Shown::offline
                            ? l10n::tr("online_order_no_internet_connection_order_actions_are_disabled")
                            : l10n::tr("order_detail_online_order_channel_off"));
    }
    setVisible(shown != Shown::nothing);
}

}   // namespace onlineorder
