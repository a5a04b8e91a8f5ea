#pragma once

#include "local_database_source/models/shop/customer_display_settings_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace cfd {

class CustomerDisplaySettingsLocalDataSource;

// The one live display settings record of the process. Every setter changes
// it in place, starts writing the whole record (writes reach the store in
// the order started) and notifies through changed(); nothing is compared
// with the value held before.
class CfdSettingsController : public QObject {
    Q_OBJECT

public:
    explicit CfdSettingsController(CustomerDisplaySettingsLocalDataSource &source, QObject *parent = nullptr);

    // Reads the stored record (or the defaults, not written) and the connect
    // display mode; notifies once. Nothing else may run before it.
    QCoro::Task<> init();

    const shop::CustomerDisplaySettingsModel &settings() const { return m_settings; }
    // "physical" (also unset), "simulate_connected", "simulate_disconnected".
    const QString &connectDisplayMode() const { return m_connectDisplayMode; }

    bool enabled() const { return m_settings.enabled; }
    shop::DisplayMode displayMode() const { return m_settings.displayMode; }
    // A copy: later changes do not touch it.
    QList<shop::AdCreative> ads() const { return m_settings.ads; }
    const QString &adPlacement() const { return m_settings.adPlacement; }
    int adRotateMs() const { return m_settings.adRotateMs; }
    bool showAds() const { return m_settings.showAds; }
    std::optional<QString> logoDataUri() const { return m_settings.logoDataUri(); }
    const QString &primaryColorHex() const { return m_settings.primaryColorHex; }
    bool showTablorixBranding() const { return m_settings.showTablorixBranding; }
    bool showLogo() const { return m_settings.showLogo; }
    bool showOfferBanner() const { return m_settings.showOfferBanner; }
    bool showOrderOnlineQr() const { return m_settings.showOrderOnlineQr; }
    bool rotateWelcome() const { return m_settings.rotateWelcome; }
    bool showCustomerName() const { return m_settings.showCustomerName; }

    static constexpr int kMaxAds = 6;
    // Logos and advertisement pictures above this many bytes are refused.
    static constexpr qint64 kMaxPictureBytes = 2 * 1024 * 1024;

    void setEnabled(bool on);
    void setDisplayMode(shop::DisplayMode mode);
    void setShowAds(bool on);
    void setAdPlacement(const QString &placement);
    void setAdRotateMs(int ms);
    // With kMaxAds stored: nothing changes or is written, but it notifies.
    void addAd(const shop::AdCreative &ad);
    void removeAd(const QString &id);
    void setRestaurantName(const QString &name);
    void setLogo(const QString &base64, const QString &mime);
    void clearLogo();
    void setPrimaryColorHex(const QString &hex);
    void resetPrimaryColor();
    void setShowTablorixBranding(bool on);
    void setShowLogo(bool on);
    void setShowOfferBanner(bool on);
    void setOfferBannerText(const QString &text);
    void setShowOrderOnlineQr(bool on);
    void setOrderOnlineQrUrl(const QString &url);
    void setRotateWelcome(bool on);
    void setPostOrderQrUrl(const QString &url);
    void setShowCustomerName(bool on);
    // Writes the unchanged record, notifies, then stores the preference.
    QCoro::Task<> setConnectDisplayMode(QString mode);

    // A new ad (not added): id from the clock in microseconds, Base64 of the bytes.
    static shop::AdCreative buildAdCreative(const QByteArray &bytes, const QString &mime, const QString &name);

signals:
    void changed();

private:
    template<typename Change>
    void mutate(Change &&change);

    CustomerDisplaySettingsLocalDataSource &m_source;
    shop::CustomerDisplaySettingsModel m_settings;
    QString m_connectDisplayMode = QStringLiteral("physical");
};

}   // namespace cfd
