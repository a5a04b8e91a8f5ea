// The customer display's settings record in the store, its defaults, and the
// messages built from it.

#include "local_database_source/models/shop/customer_display_settings_model.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/value_io.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/record_bytes.h"

#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace shop;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// An advertisement "1" named "a.png", image/png, bytes "QQ==".
const char *kAdBytes = "81 04 00 04 01000000 31 01 04 05000000 612e706e67 02 04 09000000 696d6167652f706e67"
                       " 03 04 04000000 51513d3d";

// Must match kAdBytes field by field, as adCreativeBytes() compares the two in both directions.
AdCreative ad()
{
    return AdCreative{QStringLiteral("1"), QStringLiteral("a.png"), QStringLiteral("image/png"),
                      QStringLiteral("QQ==")};
}

// Every field away from its fresh value.
CustomerDisplaySettingsModel everythingChanged()
{
    // A field added to the model needs a changed value here too. Left at its default, it would
    // pass the round trip even if it were never written, because reading fills absent fields with
    // defaults.
    CustomerDisplaySettingsModel s;
    s.enabled = false;
    s.displayMode = DisplayMode::cartIdleAds;
    // Two images with different contents, so that the length and order of the list are tested as
    // well.
    s.ads = {ad(), AdCreative{QStringLiteral("2"), QStringLiteral("b.jpg"), QStringLiteral("image/jpg"),
                              QStringLiteral("Qg==")}};
    s.adPlacement = QStringLiteral("full");
    s.adRotateMs = 15000;
    s.showAds = false;
    s.restaurantName = QStringLiteral("Cafe One");
    s.logoBase64 = QStringLiteral("TE9HTw==");
    s.logoMime = QStringLiteral("image/jpg");
    s.primaryColorHex = QStringLiteral("#112233");
    s.showTablorixBranding = false;
    s.showLogo = false;
    s.showOfferBanner = false;
    s.offerBannerText = QStringLiteral("Two for one");
    s.showOrderOnlineQr = false;
    s.orderOnlineQrUrl = QStringLiteral("https://order.example/cafe");
    s.rotateWelcome = false;
    s.payUpi = s.payPaytm = s.payCard = s.payCash = false;
    s.upiQr = QStringLiteral("cafe@upi");
    s.paytmQr = QStringLiteral("https://paytm.example/cafe");
    s.successDurationMs = 3000;
    s.postOrderAction = QStringLiteral("none");
    s.postOrderDurationMs = 4000;
    s.postOrderQrUrl = QStringLiteral("https://review.example/cafe");
    s.currencyCode = QStringLiteral("EUR");
    s.language = QStringLiteral("Deutsch");
    s.showCustomerName = false;
    return s;
}

}   // namespace

// The tests share one adapter registry and one preferences file, set up once in initTestCase().
// Records are encoded and decoded in memory, so no box is opened here.
class TstCfdSettingsRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void adCreativeBytes();
    void adCreativeWithoutAFieldIsRefused();
    void everyFieldRoundTrips();
    void storedFormsRead_data();
    void storedFormsRead();
    void logoAndCurrency();
    void configAndIdleMessages();
    void idleRotation_data();
    void idleRotation();
    void successMessage_data();
    void successMessage();
    void paymentMessage();

private:
    // Holds the preferences file, so it has to live as long as the test object.
    QTemporaryDir m_dir;
    localdb::AdapterRegistry m_adapters;
};

// Runs once before the first test. The preferences must be ready by then, because init() writes to
// them before each test.
void TstCfdSettingsRecord::initTestCase()
{
    registerCustomerDisplayAdapters(m_adapters);
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Runs before each test and each data row. The shop currency outlives a test and takes precedence
// over the record's own code, so the "€" set in logoAndCurrency() would otherwise show up in later
// messages that expect "INR".
void TstCfdSettingsRecord::init()
{
    QCoro::waitFor(AppPref::setShopCurrency(QString()));
}

// Fixes the stored layout in both directions: a type byte, the number of fields, then each field
// as index, kind and value. A text is its length in four bytes, lowest first, then its characters,
// so 04 01000000 31 is the text "1". Comparing as hex makes a mismatch readable in the test
// output.
void TstCfdSettingsRecord::adCreativeBytes()
{
    QCOMPARE(encode(m_adapters, ad()).toHex(' '), hex(kAdBytes).toHex(' '));
    QCOMPARE(decode<AdCreative>(m_adapters, hex(kAdBytes)), ad());
}

// An advertisement has no defaults to fall back on, unlike the settings record, so a missing field
// makes the read throw. The settings bytes further down announce one field, index 2, holding a
// list of one, and the incomplete advertisement is appended as its only element.
void TstCfdSettingsRecord::adCreativeWithoutAFieldIsRefused()
{
    // The same advertisement without its field 3 (the picture).
    const QByteArray bytes = hex("81 03 00 04 01000000 31 01 04 05000000 612e706e67 02 04 09000000 696d6167652f706e67");
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError, decode<AdCreative>(m_adapters, bytes));
    // A settings record holding it cannot be read either.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<CustomerDisplaySettingsModel>(m_adapters, hex("80 01 02 0a 01000000") + bytes));
}

void TstCfdSettingsRecord::everyFieldRoundTrips()
{
    // The fresh record covers the absent optional texts, the changed one shows that no field is
    // lost or mixed up with another.
    for (const CustomerDisplaySettingsModel &record : {CustomerDisplaySettingsModel(), everythingChanged()}) {
        // All 30 fields are written even when they hold their defaults; 1e is 30 in hex.
        const QByteArray bytes = encode(m_adapters, record);
        // Type, count 30, then field 0 first.
        QVERIFY(bytes.startsWith(hex("80 1e 00 03")));
        QCOMPARE(decode<CustomerDisplaySettingsModel>(m_adapters, bytes), record);
    }
    // Absent optional texts are written as null.
    CustomerDisplaySettingsModel fresh;
    // Fields 7 and 8, the logo and its type, each appear as their index followed by 00 for null.
    // They are not left out of the record.
    QVERIFY(encode(m_adapters, fresh).contains(hex("07 00 08 00")));
}

// Each row is a record written by hand with few fields or none. The expected records start from
// the defaults and differ in one field at most, which shows that absent fields are filled in.
void TstCfdSettingsRecord::storedFormsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CustomerDisplaySettingsModel>("expected");

    const CustomerDisplaySettingsModel fresh;
    CustomerDisplaySettingsModel cartOnly;
    cartOnly.displayMode = DisplayMode::cartOnly;
    CustomerDisplaySettingsModel cartIdleAds;
    cartIdleAds.displayMode = DisplayMode::cartIdleAds;
    CustomerDisplaySettingsModel truncated;
    truncated.adRotateMs = 4000;
    CustomerDisplaySettingsModel named;
    named.restaurantName = QStringLiteral("Cafe One");

    QTest::newRow("no fields: the defaults") << hex("80 00") << fresh;
    // A mode byte without a matching mode reads as cart only, while a record without the mode
    // field gets full marketing, as a later row shows.
    QTest::newRow("mode byte 7: cart only") << hex("80 01 01 82 07") << cartOnly;
    QTest::newRow("mode byte 2") << hex("80 01 01 82 02") << cartIdleAds;
    // Field 6 is the restaurant name: eight characters, 43 to 65, spelling "Cafe One".
    QTest::newRow("no field 1: full marketing") << hex("80 01 06 04 08000000 43616665204f6e65") << named;
    // The rotation is stored as an eight-byte floating-point number, lowest byte first. The
    // fraction is cut off and not rounded, otherwise 4000.9 would give 4001.
    QTest::newRow("rotation 4000.9 reads 4000") << hex("80 01 04 02 cdcccccccc41af40") << truncated;
    // Null links take the built-in ones; a null logo stays none.
    QTest::newRow("null links and logo") << hex("80 03 0f 00 1a 00 07 00") << fresh;
    // Index 28 in hex is 40, which the model does not know. The field is passed over without an
    // error, so a record with an extra field can still be read.
    QTest::newRow("unknown index ignored") << hex("80 01 28 04 00000000") << fresh;
}

// Runs once for each row above.
void TstCfdSettingsRecord::storedFormsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CustomerDisplaySettingsModel, expected);
    QCOMPARE(decode<CustomerDisplaySettingsModel>(m_adapters, bytes), expected);
}

// A logo without a stored type is taken to be image/png. The currency shown is the shop's when the
// preferences hold one, otherwise the record's own code.
void TstCfdSettingsRecord::logoAndCurrency()
{
    CustomerDisplaySettingsModel s;
    QCOMPARE(s.logoDataUri(), std::nullopt);
    s.logoBase64 = QStringLiteral("TE9HTw==");
    QCOMPARE(s.logoDataUri(), QStringLiteral("data:image/png;base64,TE9HTw=="));
    s.logoMime = QStringLiteral("image/jpg");
    QCOMPARE(s.logoDataUri(), QStringLiteral("data:image/jpg;base64,TE9HTw=="));
    QCOMPARE(ad().dataUri(), QStringLiteral("data:image/png;base64,QQ=="));

    s.currencyCode = QStringLiteral("INR");
    QCOMPARE(s.currencySymbol(), QStringLiteral("INR"));
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("€")));
    QCOMPARE(s.currencySymbol(), QStringLiteral("€"));
    // The message carries the resolved currency and not the record's code, which is still "INR" at
    // this point.
    QCOMPARE(QString::fromStdString(s.buildConfigPayload()["currency"].get<std::string>()), QStringLiteral("€"));
}

// The messages are compared as whole texts, so the order of the keys counts as much as their
// values. A change to a key's name or place in the builders has to be made here too.
void TstCfdSettingsRecord::configAndIdleMessages()
{
    CustomerDisplaySettingsModel s;
    s.ads = {ad()};
    s.logoBase64 = QStringLiteral("TE9HTw==");
    s.showLogo = false;
    // Both messages end with the same ads object, so it is written once and appended to each
    // expected text.
    const QString ads = QStringLiteral(
        R"({"enabled":true,"placement":"banner","rotateMs":5000,"images":["data:image/png;base64,QQ=="]})");
    QCOMPARE(jsonutil::dump(s.buildConfigPayload()),
             QStringLiteral(R"({"screen":"config","enabled":true,"displayMode":"full_marketing","currency":"INR",)"
                            R"("language":"English","primaryColor":"#0AA89E","restaurantName":"Tablorix Cafe",)"
                            R"("logoUrl":"data:image/png;base64,TE9HTw==","showTablorixBranding":true,)"
                            R"("showCustomerName":true,"successDurationMs":5000,"postOrderDurationMs":10000,"ads":)")
                 + ads + QLatin1Char('}'));
    // The idle screen hides the logo when asked to; the configuration does not.
    QCOMPARE(jsonutil::dump(s.buildIdlePayload()),
             QStringLiteral(R"({"screen":"idle","restaurantName":"Tablorix Cafe","currency":"INR",)"
                            R"("primaryColor":"#0AA89E","logoUrl":null,"orderOnlineQrUrl":")")
                 + defaultOrderOnlineUrl()
                 + QStringLiteral(R"(","offerBanner":"Today 10% OFF","showTablorixBranding":true,)"
                                  R"("rotation":["orderOnline","loyalty","branding"],"ads":)")
                 + ads + QLatin1Char('}'));
    // Switching the two off keeps their keys in the idle message with null as value; the keys are
    // not dropped.
    s.showOrderOnlineQr = false;
    s.showOfferBanner = false;
    const Json idle = s.buildIdlePayload();
    QVERIFY(idle["orderOnlineQrUrl"].is_null());
    QVERIFY(idle["offerBanner"].is_null());
    // The display window's own start takes neither the language nor the ads.
    const Json start = s.buildStartConfig();
    QVERIFY(!start.contains("language") && !start.contains("ads"));
    // The configuration message above has 13 keys; without language and ads 11 remain.
    QCOMPARE(start.size(), std::size_t(11));
}

// Loyalty has no switch among these columns and is there whenever the screen rotates. With
// rotation off the list is empty, even though the other two switches are on.
void TstCfdSettingsRecord::idleRotation_data()
{
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<bool>("orderOnline");
    QTest::addColumn<bool>("branding");
    QTest::addColumn<QString>("rotation");
    QTest::newRow("all") << true << true << true << R"(["orderOnline","loyalty","branding"])";
    QTest::newRow("no order-online QR") << true << false << true << R"(["loyalty","branding"])";
    QTest::newRow("no branding") << true << true << false << R"(["orderOnline","loyalty"])";
    QTest::newRow("not rotating") << false << true << true << "[]";
}

void TstCfdSettingsRecord::idleRotation()
{
    QFETCH(bool, rotate);
    QFETCH(bool, orderOnline);
    QFETCH(bool, branding);
    QFETCH(QString, rotation);
    CustomerDisplaySettingsModel s;
    s.rotateWelcome = rotate;
    s.showOrderOnlineQr = orderOnline;
    s.showTablorixBranding = branding;
    // Only the rotation is compared, so these rows do not depend on the rest of the idle message.
    QCOMPARE(jsonutil::dump(s.buildIdlePayload()["rotation"]), rotation);
}

void TstCfdSettingsRecord::successMessage_data()
{
    QTest::addColumn<QString>("name");
    // Qt Test checks the type of each value against its column, so the rows spell out
    // std::optional<QString> even where there is no link.
    QTest::addColumn<std::optional<QString>>("reviewUrl");
    QTest::addColumn<bool>("showCustomer");
    QTest::addColumn<QString>("expected");
    // Taken from the model and not copied, so the rows stay right if the built-in link changes.
    const QString review = defaultReviewUrl();
    QTest::newRow("named, own link")
        << "Cafe One" << std::optional<QString>(QStringLiteral("https://review.example/c")) << true
        << R"({"screen":"success","orderNo":"A1-001","total":250.0,"currency":"INR","orderType":"dine_in",)"
           R"("customerName":"Asha","message":"Thank you for your order","postOrder":{"action":"review",)"
           R"("qrUrl":"https://review.example/c","title":"Review Cafe One on Google"}})";
    // An empty link counts as no link and gives way to the built-in one. An empty restaurant name
    // selects the general title, and with the customer's name switched off its key is left out,
    // not set to null. As + binds tighter than <<, the joined texts form a single value of the
    // row.
    QTest::newRow("no name, empty link, no customer")
        << "" << std::optional<QString>(QString()) << false
        << R"({"screen":"success","orderNo":"A1-001","total":250.0,"currency":"INR","orderType":"dine_in",)"
           R"("message":"Thank you for your order","postOrder":{"action":"review","qrUrl":")"
               + review + R"(","title":"Loved it? Scan to leave a Google review"}})";
    QTest::newRow("no link") << "Cafe One" << std::optional<QString>() << true
                             << R"({"screen":"success","orderNo":"A1-001","total":250.0,"currency":"INR",)"
                                R"("orderType":"dine_in","customerName":"Asha","message":"Thank you for your order",)"
                                R"("postOrder":{"action":"review","qrUrl":")"
                                    + review + R"(","title":"Review Cafe One on Google"}})";
}

void TstCfdSettingsRecord::successMessage()
{
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, reviewUrl);
    QFETCH(bool, showCustomer);
    QFETCH(QString, expected);
    CustomerDisplaySettingsModel s;
    s.restaurantName = name;
    s.postOrderQrUrl = reviewUrl;
    s.showCustomerName = showCustomer;
    // No order type or message is passed, so the expected "dine_in" and thank-you text come from
    // the builder itself. The whole number 250 appears as 250.0 because the total is written as a
    // floating-point number.
    QCOMPARE(jsonutil::dump(s.buildSuccessPayload(QStringLiteral("Asha"), QStringLiteral("A1-001"), 250)), expected);
}

// Without a QR code the key stays in the message with null, unlike the customer's name in the
// success message, which disappears.
void TstCfdSettingsRecord::paymentMessage()
{
    const CustomerDisplaySettingsModel s;
    QCOMPARE(jsonutil::dump(s.buildPaymentPayload(QStringLiteral("A1-001"), QStringLiteral("Card"), std::nullopt, 99)),
             QStringLiteral(R"({"screen":"payment","orderNo":"A1-001","total":99.0,"currency":"INR",)"
                            R"("paymentMethod":"Card","qrCodeUrl":null,"status":"waiting"})"));
}

QTEST_GUILESS_MAIN(TstCfdSettingsRecord)
#include "tst_cfd_settings_record.moc"
