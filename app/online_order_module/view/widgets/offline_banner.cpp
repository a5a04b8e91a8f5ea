#include "online_order_module/view/widgets/offline_banner.h"

#include "core/network/connectivity_provider.h"
#include "shared/svg_picture.h"

#include <QHBoxLayout>
#include <QLabel>

namespace onlineorder {

namespace {

// Darker than the failure red, so the white text stays readable.
constexpr QRgb kBannerRed = 0xFFB71C1C;

}   // namespace

OfflineBanner::OfflineBanner(ConnectivityProvider *connectivity, QWidget *parent)
    : QFrame(parent), m_connectivity(connectivity)
{
    setObjectName(QStringLiteral("offlineBanner"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kBannerRed));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        svgPixmap(QStringLiteral("assets/chrome/wifi_off.svg"), QSize(20, 20), QColor(Qt::white), devicePixelRatioF()));
    row->addWidget(icon);
    auto *text = new QLabel(
        QStringLiteral("No internet connection. Order actions are disabled until the connection is restored."), this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (m_connectivity)
        connect(m_connectivity, &ConnectivityProvider::changed, this, &OfflineBanner::follow);
    follow();
}

void OfflineBanner::follow()
{
    setVisible(m_connectivity && !m_connectivity->isOnline());
}

}   // namespace onlineorder
