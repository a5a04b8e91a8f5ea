/*
 * Holds the live display settings and passes edits through mutate(), which changes the record,
 * starts writing a full copy and then emits changed(). init() replaces the whole record with what
 * the source returns, so it has to come before the setters. The signal carries no values;
 * listeners read the getters again. The connect display mode lives outside the record and is
 * stored through AppPref.
 */
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"

#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "core/prefs/app_pref.h"

#include <QDebug>

#include <chrono>

namespace cfd {

namespace {

// Saves one snapshot of the record. The store takes the write before the
// first suspension, so writes reach it in the order started.
QCoro::Task<> save(CustomerDisplaySettingsLocalDataSource *source, shop::CustomerDisplaySettingsModel record)
{
    // The record is this coroutine's own copy, so a setter running later cannot alter what this
    // write stores.
    const localdb::Status saved = co_await source->saveSettings(std::move(record));
    // The change stays in memory and the next one writes the whole record
    // again; the line says why a restart lost it.
    if (!saved)
        qWarning().noquote() << "[CfdSettingsController] the display settings were not saved: " + saved.error();
}

}   // namespace

CfdSettingsController::CfdSettingsController(CustomerDisplaySettingsLocalDataSource &source, QObject *parent)
    : QObject(parent), m_source(source)
{
}

// Nothing in here suspends and a QCoro task starts at once, so the record is loaded and changed()
// emitted before the call returns.
QCoro::Task<> CfdSettingsController::init()
{
    m_settings = m_source.loadSettings();
    // The display window may start without its preferences.
    m_connectDisplayMode = AppPref::isOpen() ? AppPref::getConnectDisplayMode() : QStringLiteral("physical");
    emit changed();
    co_return;
}

// Runs the change synchronously, which is why the setters' lambdas may capture their arguments by
// reference.
template<typename Change>
void CfdSettingsController::mutate(Change &&change)
{
    change(m_settings);
    // The returned task is dropped on purpose: QCoro lets a started coroutine run on without its
    // Task. The write starts before changed() is emitted, so a listener that calls another setter
    // starts its own write after this one.
    save(&m_source, m_settings);
    emit changed();
}

void CfdSettingsController::setEnabled(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.enabled = on; });
}

void CfdSettingsController::setDisplayMode(shop::DisplayMode mode)
{
    mutate([mode](shop::CustomerDisplaySettingsModel &s) { s.displayMode = mode; });
}

void CfdSettingsController::setShowAds(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showAds = on; });
}

void CfdSettingsController::setAdPlacement(const QString &placement)
{
    mutate([&placement](shop::CustomerDisplaySettingsModel &s) { s.adPlacement = placement; });
}

void CfdSettingsController::setAdRotateMs(int ms)
{
    mutate([ms](shop::CustomerDisplaySettingsModel &s) { s.adRotateMs = ms; });
}

void CfdSettingsController::addAd(const shop::AdCreative &ad)
{
    // With five ads stored the new one becomes the sixth; with six the size test stops it here.
    if (m_settings.ads.size() >= kMaxAds) {
        emit changed();
        return;
    }
    mutate([&ad](shop::CustomerDisplaySettingsModel &s) {
        QList<shop::AdCreative> ads = s.ads;
        ads.append(ad);
        s.ads = std::move(ads);
    });
}

void CfdSettingsController::removeAd(const QString &id)
{
    mutate([&id](shop::CustomerDisplaySettingsModel &s) {
        // The kept ads go into a new list that replaces the old one only after the loop, so `id`
        // stays valid even if it refers to a string inside the old list. All ads with this id go;
        // an unknown id still writes and notifies.
        QList<shop::AdCreative> kept;
        for (const shop::AdCreative &ad : std::as_const(s.ads)) {
            if (ad.id != id)
                kept.append(ad);
        }
        s.ads = std::move(kept);
    });
}

void CfdSettingsController::setRestaurantName(const QString &name)
{
    mutate([&name](shop::CustomerDisplaySettingsModel &s) { s.restaurantName = name; });
}

void CfdSettingsController::setLogo(const QString &base64, const QString &mime)
{
    // Both fields change in one step, so no listener or stored record pairs a new picture with the
    // previous type.
    mutate([&](shop::CustomerDisplaySettingsModel &s) {
        s.logoBase64 = base64;
        s.logoMime = mime;
    });
}

void CfdSettingsController::clearLogo()
{
    mutate([](shop::CustomerDisplaySettingsModel &s) {
        s.logoBase64.reset();
        s.logoMime.reset();
    });
}

void CfdSettingsController::setPrimaryColorHex(const QString &hex)
{
    mutate([&hex](shop::CustomerDisplaySettingsModel &s) { s.primaryColorHex = hex; });
}

void CfdSettingsController::resetPrimaryColor()
{
    mutate([](shop::CustomerDisplaySettingsModel &s) {
        // The default is read from a freshly built model, so it is defined in one place only.
        s.primaryColorHex = shop::CustomerDisplaySettingsModel().primaryColorHex;
    });
}

void CfdSettingsController::setShowTablorixBranding(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showTablorixBranding = on; });
}

void CfdSettingsController::setShowLogo(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showLogo = on; });
}

void CfdSettingsController::setShowOfferBanner(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showOfferBanner = on; });
}

void CfdSettingsController::setOfferBannerText(const QString &text)
{
    mutate([&text](shop::CustomerDisplaySettingsModel &s) { s.offerBannerText = text; });
}

void CfdSettingsController::setShowOrderOnlineQr(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showOrderOnlineQr = on; });
}

void CfdSettingsController::setOrderOnlineQrUrl(const QString &url)
{
    mutate([&url](shop::CustomerDisplaySettingsModel &s) { s.orderOnlineQrUrl = url; });
}

void CfdSettingsController::setRotateWelcome(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.rotateWelcome = on; });
}

void CfdSettingsController::setPostOrderQrUrl(const QString &url)
{
    mutate([&url](shop::CustomerDisplaySettingsModel &s) { s.postOrderQrUrl = url; });
}

void CfdSettingsController::setShowCustomerName(bool on)
{
    mutate([on](shop::CustomerDisplaySettingsModel &s) { s.showCustomerName = on; });
}

// `mode` is taken by value because the coroutine may suspend at the co_await, when a caller's
// reference could already be gone.
QCoro::Task<> CfdSettingsController::setConnectDisplayMode(QString mode)
{
    // The text is set before the notification, so listeners read the new mode.
    mutate([this, &mode](shop::CustomerDisplaySettingsModel &) { m_connectDisplayMode = mode; });
    co_await AppPref::setConnectDisplayMode(mode);
}

shop::AdCreative CfdSettingsController::buildAdCreative(const QByteArray &bytes, const QString &mime,
                                                        const QString &name)
{
    const auto now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The id is what removeAd() matches. Base64 turns every 3 bytes into 4 characters, so a
    // picture of kMaxPictureBytes (2097152 bytes) becomes 2796204 characters in the record.
    return shop::AdCreative{QString::number(qint64(now.count())), name, mime, QString::fromLatin1(bytes.toBase64())};
}

}   // namespace cfd
