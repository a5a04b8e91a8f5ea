#pragma once

#include "ordering_module/network_sync/lan_models.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>
#include <utility>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ProgressSpinner;

namespace netsync {

class PosNetworkProvider;
class LanInput;
class LanCard;
enum class LanTone;

// What the warning banner says; none: nothing to warn of.
struct LanWarning {
    LanTone tone;
    QString text;
    QString secondLine;
    bool operator==(const LanWarning &) const = default;
};
// `signedInHere`: this device has a shop (which side a "noShop" refusal waits for).
std::optional<LanWarning> lanWarningFor(const std::optional<QString> &duplicateMainIp,
                                        const std::optional<QString> &rejectionReason, bool signedInHere = true);

// A second main device or this device's rejection; hidden otherwise.
class LanWarningBanner : public QFrame {
    Q_OBJECT

public:
    explicit LanWarningBanner(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();
    QString text() const;

private:
    PosNetworkProvider &m_provider;
    QLabel *m_icon;
    QLabel *m_text;
    QLabel *m_second;
    std::optional<LanWarning> m_shown;
    bool m_refreshed = false;
};

// Main device or terminal; tapping an option calls back, nothing more.
class LanRoleCard : public QWidget {
    Q_OBJECT

public:
    LanRoleCard(PosNetworkProvider &provider, std::function<void(LanRole)> onSelected, QWidget *parent = nullptr);
    void refresh(LanRole selected);
    LanRole selected() const { return m_selected; }
    QPushButton *option(LanRole role) const;

private:
    PosNetworkProvider &m_provider;
    std::function<void(LanRole)> m_onSelected;
    QPushButton *m_main;
    QPushButton *m_terminal;
    ProgressSpinner *m_mainSpinner;
    ProgressSpinner *m_terminalSpinner;
    LanRole m_selected = LanRole::main;
    std::optional<std::pair<LanRole, bool>> m_shownState;
};

// The main device's address and its server's state, with start and stop.
class DeviceStatusCard : public QWidget {
    Q_OBJECT

public:
    explicit DeviceStatusCard(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();
    QString addressText() const;
    QString chipText() const;

private:
    PosNetworkProvider &m_provider;
    QLabel *m_address;
    QWidget *m_chipHolder;
    QPushButton *m_start;
    QPushButton *m_stop;
    // Address, starting, running as last shown.
    std::optional<std::tuple<QString, bool, bool>> m_shownState;
};

// The QR code other devices read to find this main device.
class MainDeviceQrCard : public QWidget {
    Q_OBJECT

public:
    // The machine's IPv4 interface addresses, loopback and link-local left
    // out; tests replace it.
    static std::function<QStringList()> listInterfaceIps;

    explicit MainDeviceQrCard(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();
    // The text the code carries; empty while there is no address.
    QString qrText() const;
    QString advertisedIp() const;
    LanInput *advertisedField() const { return m_field; }
    QStringList interfaceIps() const { return m_interfaceIps; }

private:
    void loadInterfaceIps();
    void setIp(const QString &ip);

    PosNetworkProvider &m_provider;
    LanInput *m_field;
    QLabel *m_code;
    ProgressSpinner *m_spinner;
    QToolButton *m_choose;
    QStringList m_interfaceIps;
    QString m_drawnText;
};

// The main device's address typed on a terminal.
class ConnectMainForm : public QWidget {
    Q_OBJECT

public:
    explicit ConnectMainForm(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();
    LanInput *addressField() const { return m_field; }
    QPushButton *connectButton() const { return m_connect; }
    // Empty while the link chip is hidden.
    QString linkText() const;

private:
    void connectToMain();

    PosNetworkProvider &m_provider;
    LanInput *m_field;
    QPushButton *m_connect;
    ProgressSpinner *m_spinner;
    QWidget *m_chipHolder;
    // Busy, linked to a main device, connected, as last shown.
    std::optional<std::tuple<bool, bool, bool>> m_shownState;
};

// Events still waiting for other devices: sync them now or drop them.
class PendingSyncAlert : public QFrame {
    Q_OBJECT

public:
    explicit PendingSyncAlert(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();

private:
    PosNetworkProvider &m_provider;
    QLabel *m_message;
    int m_shownCount = -1;
};

// The devices this one knows, each with its state and a remove button.
class PeerListSection : public QWidget {
    Q_OBJECT

public:
    explicit PeerListSection(PosNetworkProvider &provider, QWidget *parent = nullptr);
    void refresh();
    // Title and details of each row, for the screen's tests.
    QStringList rowTexts() const;

private:
    PosNetworkProvider &m_provider;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QList<PeerInfo> m_shown;
    bool m_built = false;
};

}   // namespace netsync
