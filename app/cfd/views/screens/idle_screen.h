#pragma once

#include "cfd/views/screens/cfd_screen_view.h"
#include "core/utils/interval_timer.h"

#include <memory>

class QLabel;

namespace cfd {

class CfdPill;
class CfdQr;
class RestaurantLogo;
class SmartImage;
class TablorixBadge;

// What the idle screen's panel slot shows (a full-screen ad takes the
// whole screen).
enum class IdlePanel { fullAd, adBanner, orderOnlineQr, loyalty, badge };

// The welcome screen: logo, welcome line, offer strip and a panel that turns
// every 3.5 s between the order-online QR code, the loyalty invitation and
// the badge; or advertisements, as a banner or over the whole screen.
class IdleScreen : public CfdScreenView {
public:
    static constexpr std::chrono::milliseconds kRotationPeriod{3500};

    // Without a factory the timers run on the event loop.
    IdleScreen(const CustomerDisplayProvider &display, CfdLinks links, IntervalTimerFactory timers = {},
               QWidget *parent = nullptr);
    ~IdleScreen() override;

    void refresh() override;

    IdlePanel panel() const { return m_panel; }
    // What the QR code of the panel encodes.
    QString qrData() const;
    // The ad picture on show; none without ads.
    std::optional<QString> currentAd() const;
    QString welcomeText() const;
    // Empty when no strip shows.
    QString offerStrip() const;
    bool showsCornerBadge() const;
    const RestaurantLogo &logo() const { return *m_logo; }
    const CfdQr &qr() const { return *m_qr; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Armed {
        bool adsEnabled = false;
        qsizetype images = 0;
        int interval = 0;
        qsizetype entries = 0;
        bool operator==(const Armed &) const = default;
    };
    void arm(const Armed &values);
    void showContent();

    CfdLinks m_links;
    std::unique_ptr<IntervalTimer> m_adTimer;
    std::unique_ptr<IntervalTimer> m_rotationTimer;
    Armed m_armed;
    quint64 m_adIndex = 0;
    quint64 m_rotationIndex = 0;
    IdlePanel m_panel = IdlePanel::orderOnlineQr;

    SmartImage *m_fullAd;
    CfdPill *m_namePill;
    QWidget *m_column;
    RestaurantLogo *m_logo;
    QLabel *m_welcome;
    CfdPill *m_offerStrip;
    SmartImage *m_banner;
    QWidget *m_qrPanel;
    CfdQr *m_qr;
    QLabel *m_qrText;
    QWidget *m_loyaltyPanel;
    QLabel *m_loyaltyText;
    TablorixBadge *m_panelBadge;
    TablorixBadge *m_cornerBadge;
};

}   // namespace cfd
