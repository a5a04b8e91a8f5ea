/*
 * Shows a loader until the sync provider is ready, then a scrolling column of cards that follow
 * it. The constructor sets up the two stacked pages and ties the provider's change signal to
 * rebuild(), which makes the content on the first ready pass, picks the cards for this device's
 * side and refreshes each one. Choosing a role goes through the same rebuild(), so the screen has
 * one path for redrawing. Header counts and card choice are worked out anew on each pass.
 */
#include "ordering_module/network_sync/view/pos_network_settings_screen.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/lan_kit.h"
#include "ordering_module/network_sync/view/pos_network_sections.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

namespace netsync {

namespace {

// A section title, with the count after two blanks when there is one.
QWidget *sectionHeader(const QString &title, QLabel **countLabel, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setAccessibleName(title);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(2, 8, 0, 0);
    row->setSpacing(0);
    auto *text = new QLabel(title, header);
    text->setFont(LanStyles::get().sectionTitle);
    row->addWidget(text);
    if (countLabel) {
        *countLabel = new QLabel(header);
        LanStyles::asMeta(*countLabel);
        row->addWidget(*countLabel);
    }
    row->addStretch(1);
    return header;
}

}   // namespace

PosNetworkSettingsScreen::PosNetworkSettingsScreen(PosNetworkProvider &provider, bool showTerminalForm, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_showTerminalForm(showTerminalForm)
{
    setObjectName(QStringLiteral("PosNetworkSettingsScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar is picked once, at construction: a later resize does not swap it.
    if (Responsive::isMobile(parent ? parent : this)) {
        MobileAppBarOptions options;
        options.title = l10n::tr("local_server_title");
        column->addWidget(new CustomMobileAppBar(options, {}, this));
    } else {
        ChromeContext chrome;
        if (getIt().isRegistered<ChromeContext>())
            chrome = getIt().get<ChromeContext>();
        column->addWidget(
            new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("local_server_title"), chrome, this));
    }
    m_pages = new QStackedWidget(this);
    // The loader goes in first and so has index 0, on which isLoading() and rebuild() rely; the
    // content added later gets index 1.
    m_pages->addWidget(commonLoader(m_pages));
    column->addWidget(m_pages, 1);
    connect(&m_provider, &PosNetworkProvider::changed, this, &PosNetworkSettingsScreen::rebuild);
    // The provider may be ready already and send no further change, so the first state is drawn by
    // a direct call.
    rebuild();
}

bool PosNetworkSettingsScreen::isLoading() const
{
    return m_pages->currentIndex() == 0;
}

bool PosNetworkSettingsScreen::showsTerminalForm() const
{
    // Tells which cards are placed, not the provider's role. Before the first placing the value is
    // -1, so the answer is false.
    return m_shownTerminal == 1;
}

void PosNetworkSettingsScreen::buildContent()
{
    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("lanContent"));
    auto *body = new QVBoxLayout(m_content);
    body->setContentsMargins(20, 16, 20, 24);
    body->setSpacing(14);
    m_banner = new LanWarningBanner(m_provider, m_content);
    body->addWidget(m_banner);
    m_roleCard = new LanRoleCard(
        m_provider, [this](LanRole role) { onRoleSelected(role); }, m_content);
    body->addWidget(m_roleCard);
    body->addWidget(sectionHeader(l10n::tr("local_server_this_device"), nullptr, m_content));
    // Left empty here: placeDeviceCards() fills it, and a switch of side changes this column
    // alone, keeping its place between the header and the queued events.
    m_deviceColumn = new QVBoxLayout;
    m_deviceColumn->setSpacing(14);
    body->addLayout(m_deviceColumn);
    m_pending = new PendingSyncAlert(m_provider, m_content);
    body->addWidget(m_pending);
    body->addWidget(sectionHeader(l10n::tr("local_server_connected_devices"), &m_peersCount, m_content));
    m_peers = new PeerListSection(m_provider, m_content);
    body->addWidget(m_peers);
    body->addStretch(1);
    scroll->setWidget(m_content);
    m_pages->addWidget(scroll);
}

void PosNetworkSettingsScreen::placeDeviceCards(bool terminal)
{
    // The same side again keeps the cards, so a provider change does not throw away what is being
    // typed. The starting -1 equals neither 0 nor 1, so the first call gets past this.
    if (m_shownTerminal == int(terminal))
        return;
    m_shownTerminal = int(terminal);
    // The cards are made anew on each switch: their fields start from the
    // stored addresses again.
    for (QWidget *old : {static_cast<QWidget *>(m_statusCard), static_cast<QWidget *>(m_qrCard),
                         static_cast<QWidget *>(m_connectForm)}) {
        if (old) {
            // Deletion waits for the event loop; without hiding, the old card could still show
            // beside the new one.
            old->hide();
            old->deleteLater();
        }
    }
    // Cleared so that rebuild() and the accessors don't reach cards that are about to be deleted.
    m_statusCard = nullptr;
    m_qrCard = nullptr;
    m_connectForm = nullptr;
    if (terminal) {
        m_connectForm = new ConnectMainForm(m_provider, m_content);
        m_deviceColumn->addWidget(m_connectForm);
    } else {
        m_statusCard = new DeviceStatusCard(m_provider, m_content);
        m_qrCard = new MainDeviceQrCard(m_provider, m_content);
        m_deviceColumn->addWidget(m_statusCard);
        m_deviceColumn->addWidget(m_qrCard);
    }
}

void PosNetworkSettingsScreen::rebuild()
{
    if (!m_provider.isReady()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_content)
        buildContent();
    m_pages->setCurrentIndex(1);
    // A stored terminal role shows the terminal form whatever the flag says. With the main role
    // the flag decides: a user who tapped the terminal option sees the form while the provider's
    // role is still main.
    const bool terminal = m_provider.role() == LanRole::main ? m_showTerminalForm : true;
    placeDeviceCards(terminal);
    m_banner->refresh();
    m_roleCard->refresh(terminal ? LanRole::posTerminal : LanRole::main);
    if (m_statusCard)
        m_statusCard->refresh();
    if (m_qrCard)
        m_qrCard->refresh();
    if (m_connectForm)
        m_connectForm->refresh();
    m_pending->refresh();
    const int peers = int(m_provider.peers().size());
    m_peersCount->setText(peers > 0 ? QStringLiteral("  ") + QString::number(peers) : QString());
    m_peers->refresh();
}

void PosNetworkSettingsScreen::onRoleSelected(LanRole role)
{
    if (role == LanRole::main) {
        // If the stored role is still terminal, this rebuild keeps the terminal form; the main
        // cards come with the rebuild after the provider's role has changed.
        m_showTerminalForm = false;
        rebuild();
        if (m_provider.role() != LanRole::main)
            m_provider.useAsMainDevice();
        return;
    }
    // Choosing the terminal side just opens the form; the provider's role is not touched here.
    m_showTerminalForm = true;
    rebuild();
}

QString PosNetworkSettingsScreen::connectedDevicesHeader() const
{
    return l10n::tr("local_server_connected_devices") + (m_peersCount ? m_peersCount->text() : QString());
}

}   // namespace netsync
