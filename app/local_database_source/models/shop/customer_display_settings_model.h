#pragma once

// What the customer-facing display should show, as the owner set it: one
// stored record per installation, and the messages built from it for the
// display.

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace shop {

inline constexpr char kCustomerDisplaySettingsBox[] = "customer_display_settings";
inline constexpr char kCustomerDisplaySettingsKey[] = "settings_json";

// Stored as one byte; a byte other than 1, 2 or 3 reads as cartOnly.
enum class DisplayMode { cartOnly = 0, cartPaymentQr = 1, cartIdleAds = 2, fullMarketing = 3 };

// "cart_only", "cart_payment_qr", "cart_idle_ads", "full_marketing".
QString displayModeText(DisplayMode mode);

// One advertisement picture, kept whole inside the settings.
struct AdCreative {
    QString id;   // creation time in microseconds since the epoch
    QString name;
    QString mime;
    QString base64;

    QString dataUri() const;
    jsonutil::Json toJson() const;

    friend bool operator==(const AdCreative &, const AdCreative &) = default;
};

// Links used when the owner gave none; settings of this program.
QString defaultOrderOnlineUrl();
QString defaultReviewUrl();

struct CustomerDisplaySettingsModel {
    bool enabled = true;
    DisplayMode displayMode = DisplayMode::fullMarketing;
    QList<AdCreative> ads;
    QString adPlacement = QStringLiteral("banner");   // "banner" or "full"
    int adRotateMs = 5000;
    bool showAds = true;
    QString restaurantName = QStringLiteral("Tablorix Cafe");
    std::optional<QString> logoBase64;
    std::optional<QString> logoMime;
    QString primaryColorHex = QStringLiteral("#0AA89E");
    bool showTablorixBranding = true;
    bool showLogo = true;
    bool showOfferBanner = true;
    QString offerBannerText = QStringLiteral("Today 10% OFF");
    bool showOrderOnlineQr = true;
    std::optional<QString> orderOnlineQrUrl = defaultOrderOnlineUrl();
    bool rotateWelcome = true;
    bool payUpi = true;
    bool payPaytm = true;
    bool payCard = true;
    bool payCash = true;
    std::optional<QString> upiQr;
    std::optional<QString> paytmQr;
    int successDurationMs = 5000;
    QString postOrderAction = QStringLiteral("review");
    int postOrderDurationMs = 10000;
    std::optional<QString> postOrderQrUrl = defaultReviewUrl();
    QString currencyCode = QStringLiteral("INR");
    QString language = QStringLiteral("English");
    bool showCustomerName = true;

    // "data:<mime or image/png>;base64,<logo>"; none without a logo.
    std::optional<QString> logoDataUri() const;
    // The shop currency preference when set, else `currencyCode`.
    QString currencySymbol() const;
    jsonutil::Json toJson() const;

    // Display messages ("screen" names the kind). The sender adds
    // "languageCode"; nothing here reads more than the record, the shop
    // currency preference and the arguments.
    jsonutil::Json buildAdsPayload() const;
    jsonutil::Json buildConfigPayload() const;
    jsonutil::Json buildIdlePayload() const;
    // `items`: the lines' JSON forms, deals first; `charges` and `taxes`:
    // lists of {"displayName", "amount"}.
    jsonutil::Json buildCartPayload(const jsonutil::Json &charges, const jsonutil::Json &items, const QString &orderNo,
                                    const QString &orderType, const QString &tableNo, double discount, double subtotal,
                                    double total, const jsonutil::Json &taxes) const;
    jsonutil::Json buildPaymentPayload(const QString &orderNo, const QString &paymentMethod,
                                       const std::optional<QString> &qrCodeUrl, double total) const;
    jsonutil::Json buildSuccessPayload(const std::optional<QString> &customerName, const QString &orderNo,
                                       double total) const;
    // The configuration the display window applies at its own start: the
    // config keys without "language" and "ads", currency by currencySymbol().
    jsonutil::Json buildStartConfig() const;

    friend bool operator==(const CustomerDisplaySettingsModel &, const CustomerDisplaySettingsModel &) = default;
};

// The adapters of DisplayMode, AdCreative and the settings record.
void registerCustomerDisplayAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
