#pragma once

#include "ordering_module/network_sync/lan_models.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QLabel;
class QVBoxLayout;

namespace netsync {

class PosNetworkProvider;
class LanWarningBanner;
class LanRoleCard;
class DeviceStatusCard;
class MainDeviceQrCard;
class ConnectMainForm;
class PendingSyncAlert;
class PeerListSection;

// Terminal sync on this device: its role, the main device's server and QR
// code or a terminal's link to the main device, queued events and the
// known devices. It owns no sync state: it follows the provider and acts
// only through its operations.
class PosNetworkSettingsScreen : public QWidget {
    Q_OBJECT

public:
    PosNetworkSettingsScreen(PosNetworkProvider &provider, bool showTerminalForm, QWidget *parent = nullptr);

    bool isLoading() const;
    bool showsTerminalForm() const;
    LanWarningBanner *banner() const { return m_banner; }
    LanRoleCard *roleCard() const { return m_roleCard; }
    DeviceStatusCard *statusCard() const { return m_statusCard; }
    MainDeviceQrCard *qrCard() const { return m_qrCard; }
    ConnectMainForm *connectForm() const { return m_connectForm; }
    PendingSyncAlert *pendingAlert() const { return m_pending; }
    PeerListSection *peerList() const { return m_peers; }
    QString connectedDevicesHeader() const;

private:
    void onRoleSelected(LanRole role);
    void rebuild();
    void buildContent();
    void placeDeviceCards(bool terminal);

    PosNetworkProvider &m_provider;
    bool m_showTerminalForm;
    QStackedWidget *m_pages;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_deviceColumn = nullptr;
    LanWarningBanner *m_banner = nullptr;
    LanRoleCard *m_roleCard = nullptr;
    DeviceStatusCard *m_statusCard = nullptr;
    MainDeviceQrCard *m_qrCard = nullptr;
    ConnectMainForm *m_connectForm = nullptr;
    PendingSyncAlert *m_pending = nullptr;
    PeerListSection *m_peers = nullptr;
    QLabel *m_peersCount = nullptr;
    int m_shownTerminal = -1;
};

}   // namespace netsync
