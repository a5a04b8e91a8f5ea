#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/secret_store.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

using namespace menu;
using json = nlohmann::ordered_json;

namespace {

// The protected storage, in memory.
class MemorySecretStore final : public SecretStore {
public:
    bool write(const QString &name, const QString &value) override
    {
        // Insert replaces a value already held under the name, so a second write wins.
        m_values.insert(name, value);
        return true;
    }
    std::optional<QString> read(const QString &name) override
    {
        // The lookup is explicit because value() alone returns an empty string for an unknown
        // name, and callers would then take a missing secret for a stored empty one.
        if (!m_values.contains(name))
            return std::nullopt;
        return m_values.value(name);
    }
    // QHash::remove counts the entries it dropped, so removing an unknown name returns false.
    bool remove(const QString &name) override { return m_values.remove(name) > 0; }

private:
    QHash<QString, QString> m_values;
};

const QString kDetails = QStringLiteral("/api/TablorixWD/GetShopDetailsWDRMS");
const QString kDecimal = QStringLiteral("/api/DashboardMaster/GetDecimalPoint");
const QString kRoundOff = QStringLiteral("/api/tablorixwd/getRoundoffType");
const QString kLogo = QStringLiteral("/LogoImages/logo 1.png");

// The shop details object; the back end sends it as JSON text in "data".
const QByteArray kShopDetailsJson =
    R"({"ShopName":"Spice Route","currency_symbol":"₹","websitename":"spice.example",)"
    R"("ShopAddress":"1 MG Road","ShopLogo":"logo 1.png","shop_country":"India","shop_state":"Kerala",)"
    R"("ShopOwenerEmail":"owner@spice.example","MobileNo":"9800000000","tax_no":"GST-77","tax_label":"GST",)"
    R"("item_code_type":2,"PKKey":"pk-live-4411","SKKey":"sk-live-9922","ShopSubDomain":"spice-route",)"
    R"("country_code":"44","shop_timezone":"Nepal Standard Time",)"
    R"("is_onboarding_question_completed":"1","is_real_or_dummy":0})";

// A reply whose "data" is the given JSON text.
QByteArray withDataText(const QByteArray &text)
{
    // The text goes in as a JSON string, not as a nested object, so dump() escapes its quotes and
    // the receiver has to parse twice: first the reply, then the text in "data".
    return QByteArray::fromStdString(json{{"success", true}, {"data", text.toStdString()}}.dump());
}

// Namespace-scope objects in one file are initialised from top to bottom, so this has to stay
// below kShopDetailsJson, which it reads.
const QByteArray kDetailsReply = withDataText(kShopDetailsJson);

// Every key the shop details write, with the value kDetailsReply gives it.
json expectedPrefs()
{
    // The order of the entries matters: json is ordered_json here, and
    // badFieldKeepsTheEarlierValues reads the list as the order of the writes. Several values are
    // converted on the way: calling code "44" becomes "GB", Nepal's UTC+5:45 becomes 5 * 60 + 45 =
    // 345 minutes, the number 2 becomes the text "2", and is_real_or_dummy 0 becomes isDummyData
    // true. shop_country fills both shopCountry and shopCountryName.
    return {{"shopName", "Spice Route"},      {"shopCurrency", "\u20b9"},
            {"shopWebsite", "spice.example"}, {"shopAddress", "1 MG Road"},
            {"restaurantLogo", "logo 1.png"}, {"shopCountry", "India"},
            {"shopState", "Kerala"},          {"shopEmail", "owner@spice.example"},
            {"shopNumber", "9800000000"},     {"shopTaxNumber", "GST-77"},
            {"shopCountryName", "India"},     {"TaxLabelName", "GST"},
            {"shortCodeSearchType", "2"},     {"ShopSubDomain", "spice-route"},
            {"shopCountryCode", "GB"},        {"shopTimezoneOffsetMinutes", 345},
            {"questionCompleted", true},      {"isDummyData", true}};
}

// The failure the details download ends with, if any (waitFor does not
// carry exceptions out).
QCoro::Task<std::optional<QString>> failureOf(MenuRepository &repository)
{
    // Turns the failure into a return value inside the coroutine, where it can still be caught;
    // nullopt means the download ended without an OperationFailure.
    try {
        auto fetching = repository.fetchRestaurantDetails();
        co_await std::move(fetching);
    } catch (const OperationFailure &e) {
        co_return e.message();
    }
    co_return std::nullopt;
}

}   // namespace

// QtTest calls init() before and cleanup() after each test function, and for data-driven ones
// around each row, so no row sees the preferences, secrets or canned replies of another. A slot
// ending in _data supplies the rows for the slot of the same name without the suffix.
class TestRestaurantDetails : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheShopDetails();
    void nothingWrittenWithoutDetails_data();
    void nothingWrittenWithoutDetails();
    void badFieldKeepsTheEarlierValues_data();
    void badFieldKeepsTheEarlierValues();
    void dialCodeToIso_data();
    void dialCodeToIso();
    void roundOffRule_data();
    void roundOffRule();
    void decimalPointMustBeAnInteger();
    void refreshRunsBothDownloads();
    void refreshAgainstTheStub();

private:
    json storedPrefs();
    void replyDetails(const QByteArray &body, int status = 200);

    // Stays alive through cleanup(), whose flush still needs the directory; the next init()
    // replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestRestaurantDetails::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The file and the secret store are set before AppPref::init(), so that it starts from the new
    // empty directory and not from the previous row's file.
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs.json")));
    AppPref::setSecretStore(std::make_unique<MemorySecretStore>());
    QCoro::waitFor(AppPref::init());
    // This id is the one writesTheShopDetails expects to find in the query of its requests.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    // The server has to be running before its base URL is read below. If this check fails, QtTest
    // skips the test function.
    QVERIFY(m_server->start());
    ApiSettings settings;
    // All three endpoints lead to the same server, so a canned reply is found by its path
    // whichever endpoint the code under test picks.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(m_server->baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
}

void TestRestaurantDetails::cleanup()
{
    // The client goes before the server it talks to. The flush comes last, while m_dir still
    // exists, so that outstanding preference writes go to this row's file before init() switches
    // to another.
    m_client.reset();
    m_server.reset();
    QCoro::waitFor(AppPref::flush());
}

json TestRestaurantDetails::storedPrefs()
{
    // Without the flush the file could lag behind the values held in memory. A failed flush or an
    // unreadable file gives a null value, and text that is not JSON gives a discarded one because
    // exceptions are turned off in parse(); neither passes is_object().
    if (!QCoro::waitFor(AppPref::flush()))
        return json();
    QFile file(AppPref::storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return json();
    return json::parse(file.readAll().toStdString(), nullptr, false);
}

void TestRestaurantDetails::replyDetails(const QByteArray &body, int status)
{
    m_server->reply("GET", kDetails, testsupport::CannedReply::json(body, status));
}

void TestRestaurantDetails::writesTheShopDetails()
{
    // The length is given because the data contains a zero byte; built from the pointer alone, the
    // array would end after 8 bytes.
    const QByteArray logo("\x89PNG\r\n\x1a\n\x00\x01\xff", 11);
    replyDetails(kDetailsReply);
    m_server->reply("GET", kLogo, testsupport::CannedReply{200, logo, "image/png"});
    m_server->reply("GET", kDecimal, testsupport::CannedReply::json(R"({"data":[{"decimal_point":3}]})"));
    // The leading "-" of the name should become the round-off mode and "4" the type, as checked
    // below.
    m_server->reply("GET", kRoundOff,
                    testsupport::CannedReply::json(withDataText(R"([{"name":"- Down to 5","value":"4"}])")));

    // A message handler is a plain function pointer, so the lambda cannot capture a local; the
    // list is static to be reachable from it, and therefore has to be cleared first.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    MenuRepository repository(*m_client);
    QCoro::waitFor(repository.fetchRestaurantDetails());
    // The old handler is put back before the first check, because a failing QVERIFY returns from
    // the function at once and would leave the capturing one installed.
    qInstallMessageHandler(previous);
    // Neither gateway credential reaches the log.
    QVERIFY(!logged.join(QLatin1Char('\n')).contains(QStringLiteral("pk-live-4411")));
    QVERIFY(!logged.join(QLatin1Char('\n')).contains(QStringLiteral("sk-live-9922")));

    const json prefs = storedPrefs();
    QVERIFY(prefs.is_object());
    const json expected = expectedPrefs();
    // Checks only the listed keys, since the file may hold others, such as the shop id stored by
    // init().
    for (const auto &[key, value] : expected.items())
        QVERIFY2(prefs.value(key, json()) == value, key.c_str());
    // The Base64 form of the 11 logo bytes: 11 = 3 * 3 + 2, so four groups of four characters, the
    // last padded with one "=".
    QCOMPARE(AppPref::getShopLogoBase64().value_or(QString()), QStringLiteral("iVBORw0KGgoAAf8="));
    QCOMPARE(AppPref::getDecimalType(), QStringLiteral("3"));
    QVERIFY(AppPref::getIsRoundOff());
    QCOMPARE(AppPref::getRoundOffType(), 4);
    QCOMPARE(AppPref::getRoundOffMode(), QStringLiteral("-"));

    // The gateway credentials are only in the protected storage.
    QCOMPARE(AppPref::secretStore().read(QStringLiteral("PesapalConsumerKey")), QStringLiteral("pk-live-4411"));
    QCOMPARE(AppPref::secretStore().read(QStringLiteral("PesapalConsumerSecret")), QStringLiteral("sk-live-9922"));
    QFile file(AppPref::storeFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The search runs over the raw bytes, so a credential would be found under any key, and the
    // key names themselves must be absent too.
    const QByteArray raw = file.readAll();
    QVERIFY(!raw.contains("pk-live-4411"));
    QVERIFY(!raw.contains("sk-live-9922"));
    QVERIFY(!raw.contains("Pesapal"));

    for (const QString &path : {kDetails, kDecimal, kRoundOff}) {
        const QList<testsupport::RecordedRequest> sent = m_server->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // The details request names its parameter shopId, the other two shop_id; both must carry
        // the id set in init().
        const QString name = path == kDetails ? QStringLiteral("shopId") : QStringLiteral("shop_id");
        QCOMPARE(sent.first().query.queryItemValue(name), QStringLiteral("1001"));
    }
    QCOMPARE(m_server->requestsTo(kLogo).size(), 1);
}

void TestRestaurantDetails::nothingWrittenWithoutDetails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // This row has a complete, valid body, so only the status can keep it from being stored.
    QTest::newRow("status 500") << 500 << kDetailsReply;
    QTest::newRow("empty data") << 200 << QByteArray(R"({"success":true,"data":""})");
    QTest::newRow("null data") << 200 << QByteArray(R"({"success":true,"data":null})");
    QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})");
    QTest::newRow("null body") << 200 << QByteArray("null");
}

void TestRestaurantDetails::nothingWrittenWithoutDetails()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    replyDetails(body, status);
    // The snapshot is taken after init(), so it already holds the shop id; the comparison below is
    // for an unchanged file, not an empty one.
    const json before = storedPrefs();

    MenuRepository repository(*m_client);
    QCoro::waitFor(repository.fetchRestaurantDetails());

    QCOMPARE(storedPrefs(), before);
    QVERIFY(!AppPref::secretStore().read(QStringLiteral("PesapalConsumerKey")));
    QCOMPARE(m_server->requests().size(), 1);   // no logo, decimal or round-off request follows
}

void TestRestaurantDetails::badFieldKeepsTheEarlierValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("replacement");   // JSON of the bad value; empty: the field is left out
    // firstUnwritten is the preference fed by the bad field and lastWritten the one just before it
    // in expectedPrefs(). lastWritten is empty for shopName, which has nothing before it.
    QTest::addColumn<QString>("firstUnwritten");
    QTest::addColumn<QString>("lastWritten");
    QTest::newRow("tax label missing") << "tax_label"
                                       << ""
                                       << "TaxLabelName"
                                       << "shopCountryName";
    // Without inner quotes the replacement parses as a JSON number, so the field is present but
    // has the wrong type.
    QTest::newRow("phone as a number") << "MobileNo"
                                       << "9800000000"
                                       << "shopNumber"
                                       << "shopEmail";
    QTest::newRow("name as null") << "ShopName"
                                  << "null"
                                  << "shopName"
                                  << "";
}

void TestRestaurantDetails::badFieldKeepsTheEarlierValues()
{
    QFETCH(QString, field);
    QFETCH(QString, replacement);
    QFETCH(QString, firstUnwritten);
    QFETCH(QString, lastWritten);
    // Undoes withDataText() in two steps, the reply and then the text inside "data", so that a
    // single field can be changed; the object is put back as text below.
    json reply = json::parse(kDetailsReply.toStdString());
    json details = json::parse(reply["data"].get<std::string>());
    if (replacement.isEmpty())
        details.erase(field.toStdString());
    else
        details[field.toStdString()] = json::parse(replacement.toStdString());
    reply["data"] = details.dump();
    replyDetails(QByteArray::fromStdString(reply.dump()));

    MenuRepository repository(*m_client);
    const std::optional<QString> failure = QCoro::waitFor(failureOf(repository));
    QVERIFY(failure);
    // The message must name the field of the reply, such as MobileNo, not the preference it feeds.
    QVERIFY2(failure->contains(field), qPrintable(*failure));

    const json prefs = storedPrefs();
    // Stays true until the walk reaches firstUnwritten. With MobileNo as a number, the 8 keys from
    // shopName to shopEmail must be stored with their values, while shopNumber and the 9 after it
    // must be absent. A json type that sorts its keys would flip this at the wrong place.
    bool before = true;
    const json expected = expectedPrefs();
    for (const auto &[key, value] : expected.items()) {
        if (QString::fromStdString(key) == firstUnwritten)
            before = false;
        QVERIFY2(prefs.contains(key) == before, key.c_str());
        if (before)
            QVERIFY2(prefs.value(key, json()) == value, key.c_str());
    }
    if (!lastWritten.isEmpty())
        QVERIFY(prefs.contains(lastWritten.toStdString()));
    // A bad field also stops what comes after the preferences: no credential is stored and the
    // decimal point is not requested.
    QVERIFY(!AppPref::secretStore().read(QStringLiteral("PesapalConsumerKey")));
    QVERIFY(m_server->requestsTo(kDecimal).isEmpty());

    // Through the menu loader the failure is only logged.
    localdb::LocalStore store;
    MenuLoaderProvider loader(*m_client, store);
    QCoro::waitFor(loader.fetchRestaurantDetails());
}

void TestRestaurantDetails::dialCodeToIso_data()
{
    QTest::addColumn<QString>("countryCode");   // JSON of the reply value
    QTest::addColumn<QString>("previous");      // stored before; "-" for none
    QTest::addColumn<QString>("iso");
    QTest::newRow("with plus") << "\"+44\""
                               << "-"
                               << "GB";
    QTest::newRow("without plus") << "\"44\""
                                  << "-"
                                  << "GB";
    // Blanks are dropped inside the code as well as around it: " + 9 1 " is read as 91, which
    // gives IN.
    QTest::newRow("blanks inside") << "\" + 9 1 \""
                                   << "-"
                                   << "IN";
    // A known calling code wins over the stored country: 7 gives RU although KE was stored.
    QTest::newRow("a number") << "7"
                              << "KE"
                              << "RU";
    // An unknown calling code keeps the code stored before, else the default;
    // never the calling code itself.
    QTest::newRow("unknown code") << "\"+999\""
                                  << "-"
                                  << "IN";
    QTest::newRow("unknown code, stored before") << "\"+999\""
                                                 << "KE"
                                                 << "KE";
    QTest::newRow("unknown code, calling code stored before") << "\"+999\""
                                                              << "91"
                                                              << "IN";
    // Here the stored value exists but is empty, and it must give way to the default just as a
    // missing one does.
    QTest::newRow("empty") << "\"\""
                           << ""
                           << "IN";
    QTest::newRow("missing") << "null"
                             << "GB"
                             << "GB";
}

void TestRestaurantDetails::dialCodeToIso()
{
    QFETCH(QString, countryCode);
    QFETCH(QString, previous);
    QFETCH(QString, iso);
    // "-" stands for no stored value because the empty string is a case of its own in the rows.
    const std::optional<QString> before =
        previous == QLatin1String("-") ? std::nullopt : std::optional<QString>(previous);
    // Parsing the column as JSON lets one text column supply a string, a number or null. The
    // function is called directly, so no request is involved.
    QCOMPARE(MenuRepository::shopCountryIso(json::parse(countryCode.toStdString()), before), iso);
}

void TestRestaurantDetails::roundOffRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");   // the JSON text in "data"
    QTest::addColumn<bool>("isRoundOff");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("mode");
    // Stored beforehand: round-off on, type 6, mode "-".
    QTest::newRow("flag 0 keeps type and mode") << 200 << QByteArray(R"([{"flag":0}])") << false << qint64(6) << "-";
    QTest::newRow("flag as text counts as on") << 200 << QByteArray(R"([{"flag":"0"}])") << true << qint64(6) << "-";
    QTest::newRow("name without a sign") << 200 << QByteArray(R"([{"name":"Nearest","value":"2"}])") << true
                                         << qint64(2) << "+";
    QTest::newRow("plus-minus sign") << 200 << QByteArray(R"([{"name":"Up \u00b1 x","value":"1"}])") << true
                                     << qint64(1) << QString(QChar(0x00B1));
    // Type and mode change together or not at all: the name has a "+", but as "x" is no number the
    // stored "-" stays as well.
    QTest::newRow("value not a number") << 200 << QByteArray(R"([{"name":"+","value":"x"}])") << true << qint64(6)
                                        << "-";
    QTest::newRow("neither") << 200 << QByteArray(R"([{"id":1}])") << true << qint64(6) << "-";
    QTest::newRow("not JSON text") << 200 << QByteArray("[{") << true << qint64(6) << "-";
    // The body would switch round-off off if it were read, so the expected true shows that the
    // status is checked first.
    QTest::newRow("status 500") << 500 << QByteArray(R"([{"flag":0}])") << true << qint64(6) << "-";
}

void TestRestaurantDetails::roundOffRule()
{
    QFETCH(int, status);
    QFETCH(QByteArray, data);
    QFETCH(bool, isRoundOff);
    QFETCH(qint64, type);
    QFETCH(QString, mode);
    // Type 6 and mode "-" differ from every type and mode the rows send, so a kept value cannot be
    // mistaken for a newly written one.
    QCoro::waitFor(AppPref::setIsRoundOff(true));
    QCoro::waitFor(AppPref::setRoundOffType(6));
    QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("-")));
    replyDetails(kDetailsReply);
    // The row's status applies to the round-off reply alone; the details reply is always the good
    // one, since the round-off request depends on it.
    m_server->reply("GET", kRoundOff, testsupport::CannedReply::json(withDataText(data), status));

    MenuRepository repository(*m_client);
    QCoro::waitFor(repository.fetchRestaurantDetails());

    QCOMPARE(AppPref::getIsRoundOff(), isRoundOff);
    QCOMPARE(AppPref::getRoundOffType(), type);
    QCOMPARE(AppPref::getRoundOffMode(), mode);
}

void TestRestaurantDetails::decimalPointMustBeAnInteger()
{
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("1")));
    replyDetails(kDetailsReply);
    // The decimal point is sent as the text "3" where writesTheShopDetails sends the number 3, so
    // the earlier "1" has to survive.
    m_server->reply("GET", kDecimal, testsupport::CannedReply::json(R"({"data":[{"decimal_point":"3"}]})"));
    m_server->reply("GET", kLogo, testsupport::CannedReply::json("", 404));

    MenuRepository repository(*m_client);
    QCoro::waitFor(repository.fetchRestaurantDetails());

    QCOMPARE(AppPref::getDecimalType(), QStringLiteral("1"));
    QVERIFY(!AppPref::getShopLogoBase64());   // the logo answered 404
    // Neither the refused logo nor the unusable decimal point undoes the details already stored.
    QCOMPARE(AppPref::getShopName().value_or(QString()), QStringLiteral("Spice Route"));
}

void TestRestaurantDetails::refreshRunsBothDownloads()
{
    // Declared before the store, so the directory is removed only after the store using it has
    // been destroyed. The store and the menu likewise outlive the loader that refers to them.
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerMenuAdapters(store.adapters());
    MenuProvider menu(&store);
    replyDetails(kDetailsReply);
    // The menu request fails while the details reply is good, which shows whether one download's
    // failure holds back the other.
    m_server->reply("GET", QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"),
                    testsupport::CannedReply::json("{}", 500));

    MenuLoaderProvider loader(*m_client, store, &menu);
    QCoro::waitFor(loader.refreshAllMenus());

    QVERIFY(loader.hasError());                                                            // the menu failed...
    QCOMPARE(AppPref::getShopName().value_or(QString()), QStringLiteral("Spice Route"));   // ...the details did not
    QVERIFY(!loader.isLoading());
}

void TestRestaurantDetails::refreshAgainstTheStub()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerMenuAdapters(store.adapters());

    MenuLoaderProvider loader(client, store);
    QCoro::waitFor(loader.refreshAllMenus());

    QVERIFY(!loader.hasError());
    QCOMPARE(AppPref::getShopName().value_or(QString()), QStringLiteral("Demo Kitchen"));
    QCOMPARE(AppPref::getShopCurrency().value_or(QString()), QStringLiteral("$"));
    QCOMPARE(AppPref::getShopSubDomain(), QStringLiteral("demo-kitchen"));
    QCOMPARE(AppPref::getShopCountryCode().value_or(QString()), QStringLiteral("US"));
    QCOMPARE(AppPref::getTaxLableName(), QStringLiteral("Sales Tax"));
    QVERIFY(!AppPref::getIsDummyData());
    QCOMPARE(AppPref::getDecimalType(), QStringLiteral("2"));
    QVERIFY(AppPref::getIsRoundOff());
    QCOMPARE(AppPref::getRoundOffMode(), QString(QChar(0x00B1)));
}

// Supplies main(), which runs the private slots of the class. The .moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestRestaurantDetails)
#include "tst_restaurant_details.moc"
