// The language state against a fake IP geolocation service: restoring the
// saved language, the detection table, demo defaults, and that detection
// never replaces a chosen language nor applies the defaults of a failed lookup.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Set in initTestCase to the handler that was installed before ours; messages that are not
// filtered out are passed on to it.
QtMessageHandler g_previousHandler = nullptr;

// The languages loaded here have no files; their 37 error lines each are expected.
void quietMissingTranslations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Goes by the text alone and ignores the severity, so a genuine message with these words is
    // hidden as well.
    if (message.contains(QLatin1String("Localization Error")))
        return;
    g_previousHandler(type, context, message);
}

// Registers the base URL under the name LanguageProvider itself gives for its IP service, so the
// provider's lookups go to whichever server the test chose.
std::unique_ptr<ApiClient> clientFor(const QString &baseUrl)
{
    ApiSettings settings;
    settings.setService(LanguageProvider::ipServiceName(), ApiSettings::Service{QUrl(baseUrl), QString()});
    return std::make_unique<ApiClient>(settings);
}

}   // namespace

// The server and both clients are shared by all tests, while preferences and recorded requests
// start afresh before each one. A test that uses m_client sets its own /json reply before the
// lookup.
class TestLanguageProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restoresTheSavedLanguage_data();
    void restoresTheSavedLanguage();
    void savedLanguageSurvivesAnOfflineStart();
    void savedEnglishIsAChoiceToo();
    void failedLookupChangesNothing_data();
    void failedLookupChangesNothing();
    void detection_data();
    void detection();
    void detectionRunsOncePerRun();
    void choiceMadeWhileTheLookupRunsIsKept();
    void demoDefaults_data();
    void demoDefaults();
    void changeLanguageUsesTheTableRow();
    void searchFiltersTitles_data();
    void searchFiltersTitles();
    void referralHintUsesTheShopCurrency();
    void backendStubAnswersTheLookup();

private:
    void freshPreferences();

    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ApiClient> m_offline;
    // Numbers the preference files, so no test reads what an earlier one saved.
    int m_prefsFile = 0;
};

void TestLanguageProvider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Keeps the previous handler, to which quietMissingTranslations passes everything it does not
    // drop.
    g_previousHandler = qInstallMessageHandler(quietMissingTranslations);
    // No translation files: loads only log, which is all these tests need.
    assets::setRoot(m_dir.filePath(QStringLiteral("assets")));
    QVERIFY(m_server.start());
    m_client = clientFor(m_server.baseUrl());
    quint16 closedPort = 0;
    {
        // Started just to learn a port number. It stops at the end of the block, so nothing
        // listens on that port when m_offline uses it, and a lookup fails without leaving the
        // machine.
        FakeHttpServer gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    m_offline = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
}

// Qt Test calls this before every test function and every data row, so request counts start at
// zero in each of them.
void TestLanguageProvider::init()
{
    freshPreferences();
    m_server.clearRequests();
}

// AppPref is shared by the whole process, so isolation comes from pointing it at a file that does
// not exist yet. The file has to be set before AppPref::init runs.
void TestLanguageProvider::freshPreferences()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs-%1.json").arg(++m_prefsFile)));
    QCoro::waitFor(AppPref::init());
}

void TestLanguageProvider::restoresTheSavedLanguage_data()
{
    QTest::addColumn<QString>("saved");   // empty: nothing saved
    QTest::addColumn<QString>("locale");
    // The preference holds a bare language code; the region in the expected locale, as in de to
    // de_DE, is filled in by the provider.
    QTest::newRow("de") << "de"
                        << "de_DE";
    QTest::newRow("pt") << "pt"
                        << "pt_PT";
    QTest::newRow("unknown") << "xx"
                             << "en_US";
    QTest::newRow("nothing saved") << ""
                                   << "en_US";
}

void TestLanguageProvider::restoresTheSavedLanguage()
{
    QFETCH(QString, saved);
    QFETCH(QString, locale);
    if (!saved.isEmpty())
        QCoro::waitFor(AppPref::setLanguageCode(saved));
    // Restoring happens in the constructor: no detection is started here, and the provider is
    // const.
    const LanguageProvider provider(m_offline.get());
    QCOMPARE(provider.locale().name(), locale);
    QCOMPARE(LanguageProvider::supportedLocales().size(), 37);
}

void TestLanguageProvider::savedLanguageSurvivesAnOfflineStart()
{
    QCoro::waitFor(AppPref::setLanguageCode(QStringLiteral("de")));
    LanguageProvider offline(m_offline.get());
    // The client cannot reach a service, so this shows that a failed or skipped lookup leaves the
    // saved language alone.
    QCoro::waitFor(offline.autoDetectLanguageFromIP());
    QCOMPARE(offline.locale().name(), QStringLiteral("de_DE"));
    QCOMPARE(AppPref::getLanguageCode(), QStringLiteral("de"));

    // Online too, a saved choice is not replaced; the service is not even asked.
    m_server.reply(
        "GET", QStringLiteral("/json"),
        CannedReply::json(R"({"country_code":"FR","country_name":"France","currency":"EUR","languages":"fr"})"));
    // A second provider reads the same saved preference. The French reply is a decoy that would
    // show up as a changed locale if the lookup were made and applied.
    LanguageProvider online(m_client.get());
    QCoro::waitFor(online.autoDetectLanguageFromIP());
    QCOMPARE(online.locale().name(), QStringLiteral("de_DE"));
    QVERIFY(m_server.requestsTo(QStringLiteral("/json")).isEmpty());
}

// English is also what a start without a saved language shows, so the provider has to tell a saved
// "en" from an absent one. The French reply would be applied if it did not.
void TestLanguageProvider::savedEnglishIsAChoiceToo()
{
    QCoro::waitFor(AppPref::setLanguageCode(QStringLiteral("en")));
    m_server.reply(
        "GET", QStringLiteral("/json"),
        CannedReply::json(R"({"country_code":"FR","country_name":"France","currency":"EUR","languages":"fr"})"));
    LanguageProvider online(m_client.get());
    QCoro::waitFor(online.autoDetectLanguageFromIP());
    QCOMPARE(online.locale().languageCode, QStringLiteral("en"));
    QVERIFY(m_server.requestsTo(QStringLiteral("/json")).isEmpty());
}

void TestLanguageProvider::failedLookupChangesNothing_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The status and body are placeholders in this row, as m_offline does not reach the fake
    // server.
    QTest::newRow("no connection") << true << 200 << QByteArray();
    // The body alone would select German, so the row fails if the status is ignored.
    QTest::newRow("error status with JSON") << false << 500 << QByteArray(R"({"country_code":"DE","languages":"de"})");
    QTest::newRow("not JSON") << false << 200 << QByteArray("<html>rate limited</html>");
    QTest::newRow("not an object") << false << 200 << QByteArray(R"(["US"])");
}

void TestLanguageProvider::failedLookupChangesNothing()
{
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server.reply("GET", QStringLiteral("/json"), CannedReply::json(body, status));
    LanguageProvider provider(offline ? m_offline.get() : m_client.get());
    QSignalSpy changes(&provider, &LanguageProvider::changed);

    // The result still carries the defaults US and en; answered is the sole sign that they did not
    // come from the service.
    const IpCountry country = QCoro::waitFor(provider.getCountryFromIP());
    QVERIFY(!country.answered);
    QCOMPARE(country.countryCode, QStringLiteral("US"));
    QCOMPARE(country.languages, QStringLiteral("en"));

    // The defaults of a failed lookup would pick English: nothing is applied.
    QCoro::waitFor(provider.autoDetectLanguageFromIP());
    // The locale check below could not tell English applied from nothing applied, as both give
    // en_US. The signal count and the empty country name can.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(provider.countryName(), QString());
    QCOMPARE(provider.locale().name(), QStringLiteral("en_US"));
}

void TestLanguageProvider::detection_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("locale");   // empty: no change
    QTest::addColumn<QString>("countryName");
    QTest::newRow("hi-IN then en") << QByteArray(
        R"({"country_code":"IN","country_name":"India","currency":"INR","languages":"hi-IN,en"})")
                                   << "hi_IN"
                                   << "India";
    // The expected bn_IN comes from the country: neither ur nor pa is chosen, and the first table
    // row for IN is used.
    QTest::newRow("ur, pa in IN: first IN row")
        << QByteArray(R"({"country_code":"IN","country_name":"India","languages":"ur,pa"})") << "bn_IN"
        << "India";
    // Without a match nothing is applied, and the country name stays empty too.
    QTest::newRow("sw in KE: no match") << QByteArray(
        R"({"country_code":"KE","country_name":"Kenya","languages":"sw"})")
                                        << ""
                                        << "";
    // Splitting at the comma leaves " de" with its leading space, which matches nothing. If the
    // parts were trimmed, the result would be de_DE.
    QTest::newRow("parts are not trimmed")
        << QByteArray(R"({"country_code":"KE","country_name":"Kenya","languages":"sw, de"})") << ""
        << "";
    // de-AT selects the de_DE row, so the region in the reply does not have to match. A null name
    // is replaced by the default one.
    QTest::newRow("null country name") << QByteArray(R"({"country_code":"DE","country_name":null,"languages":"de-AT"})")
                                       << "de_DE"
                                       << "United States";
    // An empty object is still an answer, so its defaults are applied, unlike those of a failed
    // lookup.
    QTest::newRow("keys missing: defaults") << QByteArray("{}") << "en_US"
                                            << "United States";
}

void TestLanguageProvider::detection()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, locale);
    QFETCH(QString, countryName);
    m_server.reply("GET", QStringLiteral("/json"), CannedReply::json(reply));
    LanguageProvider provider(m_client.get());
    QCoro::waitFor(provider.autoDetectLanguageFromIP());

    const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(QStringLiteral("/json"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().query.isEmpty());
    QCOMPARE(provider.countryName(), countryName);
    // An empty expectation means no change, and the provider without a saved language starts at
    // en_US.
    QCOMPARE(provider.locale().name(), locale.isEmpty() ? QStringLiteral("en_US") : locale);
    // The first two letters of the locale are the saved code, hi for hi_IN. Rows without a change
    // are not checked for a saved value.
    if (!locale.isEmpty())
        QCOMPARE(AppPref::getLanguageCode(), locale.left(2));
}

void TestLanguageProvider::detectionRunsOncePerRun()
{
    // The reply matches no language, so nothing is saved. The third call below is thus held back
    // by the rule of one detection per run and not by a saved choice.
    m_server.reply("GET", QStringLiteral("/json"), CannedReply::json(R"({"country_code":"KE","languages":"sw"})"));
    LanguageProvider provider(m_client.get());
    // A QCoro task starts running when it is called, so this lookup is already under way when the
    // second call is made.
    QCoro::Task<> first = provider.autoDetectLanguageFromIP();
    QCoro::waitFor(provider.autoDetectLanguageFromIP());   // returns at once
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(provider.autoDetectLanguageFromIP());
    QCOMPARE(m_server.requestsTo(QStringLiteral("/json")).size(), 1);
}

void TestLanguageProvider::choiceMadeWhileTheLookupRunsIsKept()
{
    CannedReply slow = CannedReply::json(R"({"country_code":"FR","country_name":"France","languages":"fr"})");
    // Holds the reply back long enough for the language to be changed while the lookup is still
    // open.
    slow.delay = 200ms;
    m_server.reply("GET", QStringLiteral("/json"), slow);
    LanguageProvider provider(m_client.get());
    QCoro::Task<> detecting = provider.autoDetectLanguageFromIP();
    // Waits until the server has the request; a choice made earlier would test the case of a
    // language saved before detection.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(QStringLiteral("/json")).size(), 1, 5000);
    QCoro::waitFor(provider.changeLanguage(l10n::Locale{QStringLiteral("it"), QStringLiteral("IT")}));
    // The lookup has to finish before the checks, otherwise a late switch to French would go
    // unnoticed.
    QCoro::waitFor(std::move(detecting));
    QCOMPARE(provider.locale().name(), QStringLiteral("it_IT"));
    QCOMPARE(AppPref::getLanguageCode(), QStringLiteral("it"));
}

void TestLanguageProvider::demoDefaults_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("countryName");
    QTest::newRow("Malaysia")
        << false
        << QByteArray(R"({"country_code":"MY","country_name":"Malaysia","currency":"MYR","languages":"ms-MY,en"})")
        << "ms_MY"
        << "RM"
        << "Malaysia";
    QTest::newRow("UAE") << false
                         << QByteArray(
                                R"({"country_code":"AE","country_name":"UAE","currency":"AED","languages":"ar-AE"})")
                         << "ar_AE"
                         << "dh"
                         << "UAE";
    // A currency code without a known sign is kept as it is. The country name is set here although
    // no language matches, which differs from the KE row of detection_data.
    QTest::newRow("unknown currency kept")
        << false << QByteArray(R"({"country_code":"KE","country_name":"Kenya","currency":"XYZ","languages":"sw"})")
        << "en_US"
        << "XYZ"
        << "Kenya";
    // Unlike autoDetectLanguageFromIP, the demo selection does apply the defaults of a failed
    // lookup.
    QTest::newRow("offline") << true << QByteArray() << "en_US"
                             << "$"
                             << "United States";
}

void TestLanguageProvider::demoDefaults()
{
    QFETCH(bool, offline);
    QFETCH(QByteArray, reply);
    QFETCH(QString, locale);
    QFETCH(QString, currency);
    QFETCH(QString, countryName);
    // A saved German shows that the demo selection replaces an earlier choice. It also makes the
    // en_US rows meaningful, as the provider starts at de_DE.
    QCoro::waitFor(AppPref::setLanguageCode(QStringLiteral("de")));
    m_server.reply("GET", QStringLiteral("/json"), CannedReply::json(reply));
    LanguageProvider provider(offline ? m_offline.get() : m_client.get());
    QSignalSpy changes(&provider, &LanguageProvider::changed);
    QCoro::waitFor(provider.autoSelectDefaultFromIPForDemo());
    QCOMPARE(provider.locale().name(), locale);
    QCOMPARE(AppPref::getLanguageCode(), locale.left(2));
    QCOMPARE(AppPref::getShopCurrency(), std::optional<QString>(currency));
    QCOMPARE(provider.countryName(), countryName);
    // One signal for language, currency and country together.
    QCOMPARE(changes.size(), 1);
}

void TestLanguageProvider::changeLanguageUsesTheTableRow()
{
    LanguageProvider provider(m_offline.get());
    QSignalSpy changes(&provider, &LanguageProvider::changed);
    // The language code picks the row: pt_BR is asked for, and the table's pt_PT is what is used
    // and saved.
    QCoro::waitFor(provider.changeLanguage(l10n::Locale{QStringLiteral("pt"), QStringLiteral("BR")}));
    QCOMPARE(provider.locale().name(), QStringLiteral("pt_PT"));
    QCOMPARE(AppPref::getLanguageCode(), QStringLiteral("pt"));
    QCOMPARE(provider.selectedLanguage().title, QStringLiteral("Portuguese - Português"));
    QCOMPARE(changes.size(), 2);   // before and after
    // The translations used by the rest of the program follow the provider's choice.
    QCOMPARE(l10n::AppLocalizations::current()->locale().name(), QStringLiteral("pt_PT"));

    // A language outside the table keeps its own value and has no row.
    QCoro::waitFor(provider.changeLanguage(l10n::Locale{QStringLiteral("sw"), QStringLiteral("KE")}));
    QCOMPARE(provider.locale().name(), QStringLiteral("sw_KE"));
    QVERIFY(!provider.selectedLanguage().locale);
    QVERIFY(provider.selectedLanguage().title.isEmpty());
}

void TestLanguageProvider::searchFiltersTitles_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("locales");
    QTest::newRow("capitals") << "DEUTSCH" << QStringList{"de_DE"};
    // Matches inside a title, as in Hindi and Indonesian, and the results keep this order.
    QTest::newRow("ind") << "ind" << QStringList{"hi_IN", "id_ID"};
    // Titles hold the native name after the English one, and the search covers both.
    QTest::newRow("native name") << "español" << QStringList{"es_ES"};
    QTest::newRow("none") << "zz" << QStringList{};
}

void TestLanguageProvider::searchFiltersTitles()
{
    QFETCH(QString, query);
    QFETCH(QStringList, locales);
    LanguageProvider provider(m_offline.get());
    QSignalSpy changes(&provider, &LanguageProvider::changed);
    provider.setSearchQuery(query);
    // Setting the query emits changed once, so that views can refresh their list.
    QCOMPARE(changes.size(), 1);
    QStringList found;
    for (const LanguageRow &row : provider.filteredLanguages())
        found.append(row.locale->name());
    QCOMPARE(found, locales);
    // An empty query removes the filter and brings back the full table.
    provider.setSearchQuery(QString());
    QCOMPARE(provider.filteredLanguages().size(), 37);
}

void TestLanguageProvider::referralHintUsesTheShopCurrency()
{
    // Drops the localizations an earlier test made current. The expected texts below are the bare
    // keys, since no translations are loaded.
    l10n::AppLocalizations::resetCurrent();
    // With no currency saved, the spaces on either side of it remain, which gives the two blanks
    // before 150.
    QCOMPARE(l10n::AppKeys::referAndEarn().give150Get150Hint(),
             QStringLiteral("refer_and_earn_give  150, refer_and_earn_get  150"));
    // The blanks around the sign are trimmed: " ₹ " gives "₹ 150" with a single space on each
    // side.
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral(" ₹ ")));
    QCOMPARE(l10n::AppKeys::referAndEarn().give150Get150Hint(),
             QStringLiteral("refer_and_earn_give ₹ 150, refer_and_earn_get ₹ 150"));
}

void TestLanguageProvider::backendStubAnswersTheLookup()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    const auto client = clientFor(standIn.url());
    LanguageProvider provider(client.get());
    const IpCountry country = QCoro::waitFor(provider.getCountryFromIP());
    QVERIFY(country.answered);
    QCOMPARE(country.countryCode, QStringLiteral("US"));
    // Passes the answer to the matching step directly, without a detection run, so no language is
    // applied or saved.
    QCOMPARE(LanguageProvider::matchLanguage(country)->name(), QStringLiteral("en_US"));
}

QTEST_MAIN(TestLanguageProvider)
#include "tst_language_provider.moc"
