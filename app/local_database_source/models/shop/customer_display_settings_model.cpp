/*
 * Turns the owner's display settings into the JSON messages of the customer display, and defines
 * how the record is stored. The idle and configuration messages share one advertisement block, and
 * the start configuration is cut from the configuration message, so a change to the shared part
 * reaches both users. Each message is built anew from the record, the shop currency preference and
 * the arguments; nothing is kept between calls. The field tables give the stored form, and the
 * settings adapter fills in two links after a read.
 */
#include "local_database_source/models/shop/customer_display_settings_model.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_adapter.h"
#include "core/local_db/record_type_ids.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include "local_database_source/models/record_fields.h"

#include <array>

namespace shop {

using jsonutil::Json;
using jsonutil::str;

namespace {

// The links a fresh record carries: this program's own web site and its
// page on the review service.
constexpr char kOrderOnlineUrl[] = "https://www.tablorix.com";
constexpr char kReviewUrl[] = "https://g.page/r/tablorix/review";

// The position is the enum's value: cartIdleAds is 2 and finds "cart_idle_ads". A new mode needs
// its text at the matching place.
constexpr std::array<const char *, 4> kDisplayModeTexts{"cart_only", "cart_payment_qr", "cart_idle_ads",
                                                        "full_marketing"};

}   // namespace

QString displayModeText(DisplayMode mode)
{
    // at() checks the range: a value outside 0 to 3 throws std::out_of_range instead of reading
    // past the array, and a negative one becomes a huge index and throws too.
    return QString::fromLatin1(kDisplayModeTexts.at(std::size_t(mode)));
}

QString defaultOrderOnlineUrl()
{
    return QString::fromLatin1(kOrderOnlineUrl);
}

QString defaultReviewUrl()
{
    return QString::fromLatin1(kReviewUrl);
}

// Mime image/png with the base64 text AAAA gives data:image/png;base64,AAAA. The mime goes in as
// it stands, without the fallback that the logo has.
QString AdCreative::dataUri() const
{
    return QStringLiteral("data:") + mime + QStringLiteral(";base64,") + base64;
}

Json AdCreative::toJson() const
{
    return Json{{"id", str(id)}, {"name", str(name)}, {"mime", str(mime)}, {"base64", str(base64)}};
}

std::optional<QString> CustomerDisplaySettingsModel::logoDataUri() const
{
    if (!logoBase64)
        return std::nullopt;
    return QStringLiteral("data:") + logoMime.value_or(QStringLiteral("image/png")) + QStringLiteral(";base64,")
           + *logoBase64;
}

QString CustomerDisplaySettingsModel::currencySymbol() const
{
    // The display window may run without its preferences; the record's code serves then.
    if (AppPref::isOpen()) {
        const std::optional<QString> shopCurrency = AppPref::getShopCurrency();
        // An empty preference counts as none, so the record's code serves for it too.
        if (shopCurrency && !shopCurrency->isEmpty())
            return *shopCurrency;
    }
    return currencyCode;
}

Json CustomerDisplaySettingsModel::toJson() const
{
    // Starts as an array because a default Json is null: a record without advertisements must
    // still give an empty list.
    Json adList = Json::array();
    for (const AdCreative &ad : ads)
        adList.push_back(ad.toJson());
    // The stored form does not come from here but from the field table further down, so a new
    // setting has to be added in both places.
    return Json{{"enabled", enabled},
                {"displayMode", str(displayModeText(displayMode))},
                {"ads", std::move(adList)},
                {"adPlacement", str(adPlacement)},
                {"adRotateMs", adRotateMs},
                {"showAds", showAds},
                {"restaurantName", str(restaurantName)},
                {"logoBase64", textform::optionalText(logoBase64)},
                {"logoMime", textform::optionalText(logoMime)},
                {"primaryColorHex", str(primaryColorHex)},
                {"showTablorixBranding", showTablorixBranding},
                {"showLogo", showLogo},
                {"showOfferBanner", showOfferBanner},
                {"offerBannerText", str(offerBannerText)},
                {"showOrderOnlineQr", showOrderOnlineQr},
                {"orderOnlineQrUrl", textform::optionalText(orderOnlineQrUrl)},
                {"rotateWelcome", rotateWelcome},
                {"payUpi", payUpi},
                {"payPaytm", payPaytm},
                {"payCard", payCard},
                {"payCash", payCash},
                {"upiQr", textform::optionalText(upiQr)},
                {"paytmQr", textform::optionalText(paytmQr)},
                {"successDurationMs", successDurationMs},
                {"postOrderAction", str(postOrderAction)},
                {"postOrderDurationMs", postOrderDurationMs},
                {"postOrderQrUrl", textform::optionalText(postOrderQrUrl)},
                {"currencyCode", str(currencyCode)},
                {"language", str(language)},
                {"showCustomerName", showCustomerName}};
}

// The pictures are listed whatever showAds says; only "enabled" carries that switch. Each goes out
// whole as a data URI, so the message grows with the number and size of the advertisements.
Json CustomerDisplaySettingsModel::buildAdsPayload() const
{
    Json images = Json::array();
    for (const AdCreative &ad : ads)
        images.push_back(str(ad.dataUri()));
    return Json{
        {"enabled", showAds}, {"placement", str(adPlacement)}, {"rotateMs", adRotateMs}, {"images", std::move(images)}};
}

// A key added here also reaches buildStartConfig() unless it is erased there. The currency is
// worked out at each call, so a changed shop preference shows in the next message without an edit
// to the record.
Json CustomerDisplaySettingsModel::buildConfigPayload() const
{
    return Json{{"screen", "config"},
                {"enabled", enabled},
                {"displayMode", str(displayModeText(displayMode))},
                {"currency", str(currencySymbol())},
                {"language", str(language)},
                {"primaryColor", str(primaryColorHex)},
                {"restaurantName", str(restaurantName)},
                {"logoUrl", textform::optionalText(logoDataUri())},
                {"showTablorixBranding", showTablorixBranding},
                {"showCustomerName", showCustomerName},
                {"successDurationMs", successDurationMs},
                {"postOrderDurationMs", postOrderDurationMs},
                {"ads", buildAdsPayload()}};
}

Json CustomerDisplaySettingsModel::buildStartConfig() const
{
    Json config = buildConfigPayload();
    // Erasing an absent key does nothing, so renaming "language" or "ads" in buildConfigPayload()
    // would let it through here without an error.
    config.erase("language");
    config.erase("ads");
    return config;
}

Json CustomerDisplaySettingsModel::buildIdlePayload() const
{
    Json rotation = Json::array();
    if (rotateWelcome) {
        // The order of the pushes is the order in the list. With the order link off and branding
        // on it becomes "loyalty", "branding". "loyalty" has no switch of its own, so the list is
        // empty only when rotateWelcome is off.
        if (showOrderOnlineQr)
            rotation.push_back("orderOnline");
        rotation.push_back("loyalty");
        if (showTablorixBranding)
            rotation.push_back("branding");
    }
    // A logo, order link or offer banner that is switched off is sent as null under its key, so
    // the set of keys does not depend on the switches.
    return Json{{"screen", "idle"},
                {"restaurantName", str(restaurantName)},
                {"currency", str(currencySymbol())},
                {"primaryColor", str(primaryColorHex)},
                {"logoUrl", showLogo ? textform::optionalText(logoDataUri()) : Json(nullptr)},
                {"orderOnlineQrUrl", showOrderOnlineQr ? textform::optionalText(orderOnlineQrUrl) : Json(nullptr)},
                {"offerBanner", showOfferBanner ? str(offerBannerText) : Json(nullptr)},
                {"showTablorixBranding", showTablorixBranding},
                {"rotation", std::move(rotation)},
                {"ads", buildAdsPayload()}};
}

// Amounts are passed on as given, with no sum checked. The three doubles stand side by side, as do
// the two Json lists in front, so swapped arguments would still compile.
Json CustomerDisplaySettingsModel::buildCartPayload(const Json &charges, const Json &items, const QString &orderNo,
                                                    const QString &orderType, const QString &tableNo, double discount,
                                                    double subtotal, double total, const Json &taxes) const
{
    // Null or any other non-array given for items, taxes or charges becomes an empty list, so
    // these three keys hold arrays in each cart message. Tax amounts travel in "taxes"; "tax" is a
    // fixed 0.
    return Json{{"screen", "cart"},
                {"restaurantName", str(restaurantName)},
                {"orderNo", str(orderNo)},
                {"currency", str(currencySymbol())},
                {"primaryColor", str(primaryColorHex)},
                {"logoUrl", textform::optionalText(logoDataUri())},
                {"items", items.is_array() ? items : Json::array()},
                {"subtotal", subtotal},
                {"discount", discount},
                {"tax", 0},
                {"taxes", taxes.is_array() ? taxes : Json::array()},
                {"charges", charges.is_array() ? charges : Json::array()},
                {"total", total},
                {"paymentStatus", "idle"},
                {"orderType", str(orderType)},
                {"tableNo", str(tableNo)}};
}

Json CustomerDisplaySettingsModel::buildPaymentPayload(const QString &orderNo, const QString &paymentMethod,
                                                       const std::optional<QString> &qrCodeUrl, double total) const
{
    // Of the record only the currency is used: the caller picks the method and the QR link, and
    // the payment switches are not consulted here.
    return Json{{"screen", "payment"},
                {"orderNo", str(orderNo)},
                {"total", total},
                {"currency", str(currencySymbol())},
                {"paymentMethod", str(paymentMethod)},
                {"qrCodeUrl", textform::optionalText(qrCodeUrl)},
                {"status", "waiting"}};
}

Json CustomerDisplaySettingsModel::buildSuccessPayload(const std::optional<QString> &customerName,
                                                       const QString &orderNo, double total) const
{
    Json message{{"screen", "success"},
                 {"orderNo", str(orderNo)},
                 {"total", total},
                 {"currency", str(currencySymbol())},
                 {"orderType", "dine_in"}};
    // With names switched off the key is left out altogether, even if the caller passes a name.
    if (showCustomerName)
        message["customerName"] = textform::optionalText(customerName);
    // An empty link counts as none here, while the adapter fills in only a missing one: a link
    // stored as empty text stays empty in the record and is replaced when the message is built.
    const QString reviewUrl = postOrderQrUrl && !postOrderQrUrl->isEmpty() ? *postOrderQrUrl : defaultReviewUrl();
    // Without a restaurant name the joined title would have a gap in the middle, so a sentence
    // that needs no name takes its place.
    const QString title = restaurantName.isEmpty()
                              ? QStringLiteral("Loved it? Scan to leave a Google review")
                              : QStringLiteral("Review ") + restaurantName + QStringLiteral(" on Google");
    message["message"] = "Thank you for your order";
    message["postOrder"] = Json{{"action", "review"}, {"qrUrl", str(reviewUrl)}, {"title", str(title)}};
    return message;
}

// ---- stored form ----

namespace {

class DisplayModeAdapter final : public localdb::EnumAdapter<DisplayMode> {
public:
    // The count, 4 here, comes from the text array, which ties the adapter to the values 0 to 3
    // that displayModeText() can look up.
    DisplayModeAdapter() : EnumAdapter(localdb::TypeIds::DisplayMode, int(kDisplayModeTexts.size())) {}
};

}   // namespace

constexpr auto fieldsOf(recordfields::Of<AdCreative>)
{
    using R = AdCreative;
    using recordfields::storedOnly;
    // The numbers identify the fields in the stored form, so they stay with their members when
    // rows are moved. storedOnly takes no JSON key, as toJson() is written by hand.
    return recordfields::table(localdb::TypeIds::AdCreative, storedOnly(0, &R::id), storedOnly(1, &R::name),
                               storedOnly(2, &R::mime), storedOnly(3, &R::base64))
        .required();
}

// Every field keeps the fresh record's value when missing or null; the two
// links are put back after the read (see the adapter).
constexpr auto fieldsOf(recordfields::Of<CustomerDisplaySettingsModel>)
{
    using R = CustomerDisplaySettingsModel;
    using recordfields::storedOnly;
    // There is no required() here, so a record that lacks a field stays readable. A new setting
    // can take number 30: records stored earlier keep the member's default for it. Giving a used
    // number to another member would read old data into the wrong place.
    return recordfields::table(
        localdb::TypeIds::CustomerDisplaySettingsModel, storedOnly(0, &R::enabled), storedOnly(1, &R::displayMode),
        storedOnly(2, &R::ads), storedOnly(3, &R::adPlacement), storedOnly(4, &R::adRotateMs),
        storedOnly(5, &R::showAds), storedOnly(6, &R::restaurantName), storedOnly(7, &R::logoBase64),
        storedOnly(8, &R::logoMime), storedOnly(9, &R::primaryColorHex), storedOnly(10, &R::showTablorixBranding),
        storedOnly(11, &R::showLogo), storedOnly(12, &R::showOfferBanner), storedOnly(13, &R::offerBannerText),
        storedOnly(14, &R::showOrderOnlineQr), storedOnly(15, &R::orderOnlineQrUrl), storedOnly(16, &R::rotateWelcome),
        storedOnly(17, &R::payUpi), storedOnly(18, &R::payPaytm), storedOnly(19, &R::payCard),
        storedOnly(20, &R::payCash), storedOnly(21, &R::upiQr), storedOnly(22, &R::paytmQr),
        storedOnly(23, &R::successDurationMs), storedOnly(24, &R::postOrderAction),
        storedOnly(25, &R::postOrderDurationMs), storedOnly(26, &R::postOrderQrUrl), storedOnly(27, &R::currencyCode),
        storedOnly(28, &R::language), storedOnly(29, &R::showCustomerName));
}

namespace {

// The table's reader leaves an optional text without a value when it is
// missing or null; the two links take the built-in ones then.
class CustomerDisplaySettingsModelAdapter final : public localdb::RecordAdapter<CustomerDisplaySettingsModel> {
public:
    CustomerDisplaySettingsModelAdapter() : RecordAdapter(localdb::TypeIds::CustomerDisplaySettingsModel) {}

    // The links can be filled in only after the table's read, which shows whether they had a
    // value. The other optional texts, such as the logo and the payment codes, may stay without
    // one.
    CustomerDisplaySettingsModel read(localdb::FieldReader &in) const override
    {
        CustomerDisplaySettingsModel r = recordfields::readStored<CustomerDisplaySettingsModel>(in);
        if (!r.orderOnlineQrUrl)
            r.orderOnlineQrUrl = defaultOrderOnlineUrl();
        if (!r.postOrderQrUrl)
            r.postOrderQrUrl = defaultReviewUrl();
        return r;
    }
    void write(localdb::FieldWriter &out, const CustomerDisplaySettingsModel &r) const override
    {
        // A link filled in on reading is stored like any other text at the next write; from then
        // on a changed built-in link no longer reaches that record.
        recordfields::writeStored(out, r);
    }
};

}   // namespace

void registerCustomerDisplayAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<DisplayModeAdapter>();
    recordfields::registerAdapters<AdCreative>(adapters);
    // Registered as a class of its own, not from the table as AdCreative is, because the table's
    // reader alone would leave missing links without a value.
    adapters.registerAdapter<CustomerDisplaySettingsModelAdapter>();
}

}   // namespace shop
