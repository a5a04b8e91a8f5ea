// The shop's credit settings: what a download puts in the holder and the
// preferences (and what stands in when it fails), a save that changes the
// preferences only once the server accepted it, the toasts by cause, a late
// reply of an older download, and the settings tab as a user sees it at a
// desktop and a phone width.

#include "credit_form_test_support.h"
#include "admin_module/credit_module/controller/credit_settings_provider.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/credit_setting_screen.h"
#include "admin_module/credit_module/view/credit_widgets.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using credit::CreditSettingsProvider;
using credit::TaxBasis;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

using creditformtest::newestToast;
using creditformtest::shoot;

namespace {

const QString kGet = QStringLiteral("/api/POSCredit/GetCreditSettings");
const QString kSave = QStringLiteral("/api/POSCredit/SaveCreditSettings");

}   // namespace

// Tests the settings holder and its screen with real HTTP and real preferences. A test chooses the
// server with useServer(), then builds its provider, because the provider is tied to the
// repository that useServer() creates.
class TestCreditSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloadFillsOrFallsBack_data();
    void downloadFillsOrFallsBack();
    void saveStoresOnlyWhatTheServerAccepted_data();
    void saveStoresOnlyWhatTheServerAccepted();
    void editsStayInTheHolderUntilSaved();
    void anOlderDownloadArrivingLateChangesNothing();
    void settingsTabAsAUserSeesIt_data();
    void settingsTabAsAUserSeesIt();

private:
    // Preferences as a terminal kept them: enabled, hidden, basis text (none: nothing stored).
    void store(std::optional<bool> enabled, std::optional<bool> hide, std::optional<QString> basis);
    // False swaps in a client whose address has no listener; the fake server itself keeps running.
    void useServer(bool reachable);

    QTemporaryDir m_dir;
    int m_run = 0;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    // Needed to construct the repository, but no box is opened in it: the settings live in the
    // preferences, not in the local store.
    localdb::LocalStore m_store;
    std::unique_ptr<credit::CreditRepository> m_repository;
    // Declared after the repository it uses, so it is destroyed before it.
    std::unique_ptr<CreditSettingsProvider> m_provider;
    // The window in which the toasts appear. It stays for the whole run, also for the tests that
    // show no screen of their own.
    QWidget m_window;
};

void TestCreditSettings::initTestCase()
{
    // The asset root is set before the style and the texts are loaded. TABLORIX_SOURCE_DIR has to
    // be a string literal from the build, since it is joined to "/assets" at compile time.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    // The toast and banner checks compare English texts, so the English locale must be loaded
    // first.
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    QVERIFY(m_server.start());
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestCreditSettings::init()
{
    // A new file for each row, so a row that stores nothing really meets empty preferences.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs%1.json").arg(++m_run)));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    m_server.clearRequests();
    useServer(true);
}

// Runs after each row, also after a failed one. The provider goes before the repository it refers
// to, and the toasts are closed so that the next row sees only its own.
void TestCreditSettings::cleanup()
{
    m_provider.reset();
    m_repository.reset();
    CustomToast::closeAll();
}

// Replaces client and repository together, because a repository keeps using the client it was
// given. A provider made before this call belongs to the old repository, so the tests make a new
// one afterwards.
void TestCreditSettings::useServer(bool reachable)
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(reachable ? m_server.baseUrl() : FakeHttpServer::closedBaseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), m_store);
    // Keeps the row without an answer short. A test that holds a reply back on purpose must raise
    // this limit first.
    m_repository->setTimeout(300ms);
}

// A value that is not given stays unset, which is different from storing false. A QVERIFY that
// fails in here leaves only this helper; the test is marked as failed but goes on.
void TestCreditSettings::store(std::optional<bool> enabled, std::optional<bool> hide, std::optional<QString> basis)
{
    if (enabled)
        QVERIFY(QCoro::waitFor(AppPref::setIsCreditEnabled(*enabled)));
    if (hide)
        QVERIFY(QCoro::waitFor(AppPref::setIsHideBalance(*hide)));
    if (basis)
        QVERIFY(QCoro::waitFor(AppPref::setTaxBasis(*basis)));
}

void TestCreditSettings::downloadFillsOrFallsBack_data()
{
    QTest::addColumn<QByteArray>("reply");   // empty: no server
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("storedBasis");   // empty: nothing stored at all
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("onSale");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QString>("basisAfter");

    // With nothing stored the defaults are enabled, hidden and on sale, and the cached mark tells
    // the screen that they did not come from the server.
    QTest::newRow("first start offline: the defaults, marked cached")
        << QByteArray() << 0 << "" << true << true << true << true << "onSale";
    // The preferences follow the server: isOnSale false overwrites the stored "onSale" with
    // "onPayment".
    QTest::newRow("the server's values are shown and stored")
        << QByteArray(R"({"data":{"isEnabled":false,"isHideBalance":false,"isOnSale":false}})") << 200 << "onSale"
        << false << false << false << false << "onPayment";
    // A missing flag is not read as false or as the default; the value stored before stays.
    QTest::newRow("no isOnSale keeps a stored onPayment")
        << QByteArray(R"({"data":{"isEnabled":true,"isHideBalance":true}})") << 200 << "onPayment" << true << true
        << false << false << "onPayment";
    // An answer without values still counts as an answer, so cached is false although each shown
    // value comes from the preferences.
    QTest::newRow("empty data keeps the stored values, no banner")
        << QByteArray(R"({"data":{}})") << 200 << "onPayment" << false << false << false << false << "onPayment";
    // The 1 is not taken as true, and the valid flags beside it are dropped too: hidden stays at
    // the stored false although the reply says true.
    QTest::newRow("a number for a flag fails the whole download")
        << QByteArray(R"({"data":{"isEnabled":1,"isHideBalance":true,"isOnSale":true}})") << 200 << "onPayment" << false
        << false << false << true << "onPayment";
    QTest::newRow("status 500: stored values") << QByteArray(R"({"data":{"isEnabled":true}})") << 500 << "onPayment"
                                               << false << false << false << true << "onPayment";
    // The comparison is exact, so "ONPAYMENT" is not recognised and falls to on sale. The stored
    // text itself is left as it was.
    QTest::newRow("a basis differing only in case reads as on sale")
        << QByteArray() << 0 << "ONPAYMENT" << false << false << true << true << "ONPAYMENT";
}

void TestCreditSettings::downloadFillsOrFallsBack()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, storedBasis);
    // Both flags are stored as false, the opposite of the defaults, so a fallback to the stored
    // values cannot be mistaken for the defaults.
    if (!storedBasis.isEmpty())
        store(false, false, storedBasis);
    if (reply.isEmpty())
        useServer(false);
    else
        m_server.reply("GET", kGet, CannedReply::json(reply, status));
    // Built only now, because useServer(false) may just have replaced the repository.
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);

    QFETCH(bool, enabled);
    // The call returns the enabled flag itself and not whether the download worked, and it does
    // not throw when the server fails.
    QCOMPARE(QCoro::waitFor(m_provider->fetchCreditSettings()), enabled);
    QCOMPARE(m_provider->isEnabled(), enabled);
    QTEST(m_provider->isHideBalance(), "hidden");
    QTEST(m_provider->taxBasis() == TaxBasis::onSale, "onSale");
    QTEST(m_provider->isCached(), "cached");
    QVERIFY(!m_provider->isLoading());
    // Holds in the fallback rows too: the stored flag and the shown flag agree after each kind of
    // download.
    QCOMPARE(AppPref::getIsCreditEnabled(), enabled);
    QTEST(AppPref::getTaxBasis(), "basisAfter");
    if (!reply.isEmpty())
        QCOMPARE(m_server.requestsTo(kGet).first().query.queryItemValue(QStringLiteral("shopId")), "1001");
    // A download never speaks up: the banner says it.
    QVERIFY(CustomToast::shown().isEmpty());
}

// Each cause has its own text: a refusal, a missing connection and a time-out must not share one
// message.
void TestCreditSettings::saveStoresOnlyWhatTheServerAccepted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("stored");

    QTest::newRow("accepted") << 200 << true << false << "Settings saved successfully" << true;
    QTest::newRow("refused with 500") << 500 << true << false << "Failed to save settings" << false;
    QTest::newRow("no connection") << 0 << false << false << "No internet connection" << false;
    QTest::newRow("no answer in time") << 200 << true << true << "Request timed out. Please try again." << false;
}

void TestCreditSettings::saveStoresOnlyWhatTheServerAccepted()
{
    QFETCH(int, status);
    QFETCH(bool, reachable);
    QFETCH(bool, silent);
    // The stored values are the opposite of the three edits below, so a preference written too
    // early is visible whichever one it is.
    store(true, true, QStringLiteral("onSale"));
    useServer(reachable);
    CannedReply answer = CannedReply::json("{}", status);
    answer.never = silent;
    m_server.reply("POST", kSave, answer);
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);
    m_provider->setEnabled(false);
    m_provider->setHideBalance(false);
    m_provider->setTaxBasis(TaxBasis::onPayment);
    QList<bool> saving;
    // Connected after the edits, so the first recorded entry belongs to the save. It must be true:
    // the holder marks itself busy before it announces the change.
    connect(m_provider.get(), &CreditSettingsProvider::changed, this,
            [this, &saving] { saving.append(m_provider->isSaving()); });

    QCoro::waitFor(m_provider->saveSettings());

    QCOMPARE(saving.first(), true);
    QVERIFY(!m_provider->isSaving());
    QTEST(newestToast(), "toast");
    QFETCH(bool, stored);
    // Never a failure in the success toast's style, nor the other way round.
    QCOMPARE(CustomToast::shown().first().kind == CustomToast::Kind::Failure, !stored);
    // Stored was true and edited is false, so the preference reads false exactly when the server
    // accepted the save.
    QCOMPARE(AppPref::getIsCreditEnabled(), !stored);
    QCOMPARE(AppPref::getIsHideBalance(), !stored);
    QCOMPARE(AppPref::getTaxBasis(), stored ? "onPayment" : "onSale");
    // Refused or not, the screen keeps showing what was edited.
    QVERIFY(!m_provider->isEnabled());
    QCOMPARE(m_provider->taxBasis(), TaxBasis::onPayment);
    // Without a connection the request log is empty and first() would have nothing to return.
    if (reachable) {
        const auto body = nlohmann::ordered_json::parse(m_server.requestsTo(kSave).first().body.toStdString());
        QCOMPARE(QString::fromStdString(body.dump()),
                 R"({"shopId":1001,"isEnabled":false,"isHideBalance":false,"isOnSale":false})");
        // The first 16 characters are exactly "application/json"; a character set after it does
        // not matter.
        QCOMPARE(m_server.requestsTo(kSave).first().headers.value("content-type").left(16), "application/json");
    }
}

void TestCreditSettings::editsStayInTheHolderUntilSaved()
{
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);
    m_provider->setEnabled(false);
    m_provider->setTaxBasis(TaxBasis::onPayment);
    // Gives queued work a chance to run, so a save started in the background by an edit would show
    // up in the checks below.
    QCoreApplication::processEvents();
    QVERIFY(m_server.requests().isEmpty());
    // Nothing was stored for this test, so these are the defaults, which the edits have left
    // alone.
    QVERIFY(AppPref::getIsCreditEnabled());
    QCOMPARE(AppPref::getTaxBasis(), "onSale");
}

void TestCreditSettings::anOlderDownloadArrivingLateChangesNothing()
{
    // The two replies disagree in all three flags, so it is plain at the end which one the holder
    // took.
    CannedReply older = CannedReply::json(R"({"data":{"isEnabled":false,"isHideBalance":false,"isOnSale":false}})");
    // The server keeps this reply back until releaseHeld(), which lets the second download finish
    // before the first.
    older.held = true;
    m_server.replySequence(
        "GET", kGet, {older, CannedReply::json(R"({"data":{"isEnabled":true,"isHideBalance":true,"isOnSale":true}})")});
    // With the usual 300 ms the held download could time out, and the test would then see a
    // failure instead of a late reply.
    m_repository->setTimeout(30s);
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);
    std::optional<bool> first;
    // Started without waiting. The optional only records that the call came to its end; the value
    // it returns is not checked.
    QCoro::connect(m_provider->fetchCreditSettings(), this, [&first](bool enabled) { first = enabled; });
    // The second download may start only when the first request has reached the server, otherwise
    // the order of the two replies would not be certain.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);
    QVERIFY(QCoro::waitFor(m_provider->fetchCreditSettings()));
    // The older request is still open here, but the loading mark follows the newest one.
    QVERIFY(!m_provider->isLoading());
    QCOMPARE(m_server.releaseHeld(), 1);
    // The checks below mean something only after the late reply was processed, so the test waits
    // for the first call to end.
    QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 10000);
    QVERIFY(m_provider->isEnabled());
    QCOMPARE(m_provider->taxBasis(), TaxBasis::onSale);
    QVERIFY(AppPref::getIsCreditEnabled());
    QVERIFY(!m_provider->isLoading());
}

void TestCreditSettings::settingsTabAsAUserSeesIt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mobile");
    QTest::newRow("desktop") << 1280 << false;
    QTest::newRow("phone") << 400 << true;
}

// Two visits to the tab in one window: first without a server, then with one. The save is held
// back so that the busy state can be observed.
void TestCreditSettings::settingsTabAsAUserSeesIt()
{
    QFETCH(int, width);
    // The server is unreachable at first: the tab opens on the stored values.
    useServer(false);
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);
    QWidget window;
    window.resize(width, 800);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *screen = new credit::CreditSettingScreen(*m_provider, &window);
    column->addWidget(screen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout is chosen by the width the screen is given: 1280 is the desktop form and 400 the
    // phone form.
    QTEST(screen->isMobileLayout(), "mobile");
    // The opening downloads once by itself.
    QTRY_COMPARE_WITH_TIMEOUT(screen->bannerText(), QStringLiteral("Offline: showing the last saved settings"), 10000);
    // Nothing was stored for this row, so the switch shows the default, which is on.
    QVERIFY(screen->enableSwitch()->isChecked());
    // Nothing reads the tax basis or the balance's visibility: neither is offered.
    for (const char *name : {"taxReportingSection", "balanceVisibilitySection", "hideBalanceSwitch", "taxOnSaleOption"})
        QVERIFY2(!screen->findChild<QWidget *>(QLatin1String(name)), name);
    shoot(&window, QStringLiteral("credit_settings_%1").arg(width));

    // A user turns credit sales off.
    QTest::mouseClick(screen->enableSwitch(), Qt::LeftButton);
    // The click reaches the holder at once; saving is a separate step.
    QVERIFY(!m_provider->isEnabled());

    useServer(true);
    m_provider = std::make_unique<CreditSettingsProvider>(*m_repository);
    auto *again = new credit::CreditSettingScreen(*m_provider, &window);
    column->replaceWidget(screen, again);
    // replaceWidget() only takes the old screen out of the layout and does not delete it.
    delete screen;
    CannedReply answer = CannedReply::json("{}");
    // Holds the save's answer back, so the busy state lasts until the test has looked at it.
    answer.held = true;
    m_server.reply("GET", kGet,
                   CannedReply::json(R"({"data":{"isEnabled":false,"isHideBalance":true,"isOnSale":false}})"));
    m_server.reply("POST", kSave, answer);
    // Waits for both signs of a finished download: the server's false has arrived and the offline
    // banner is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!m_provider->isEnabled() && again->bannerText().isEmpty(), 10000);
    QVERIFY(!again->enableSwitch()->isChecked());
    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);
    // While it saves, the button spins and ignores taps.
    QVERIFY(again->saveButton()->isBusy());
    // Had this second click been taken, the count of save requests below would be 2.
    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    shoot(&window, QStringLiteral("credit_settings_saving_%1").arg(width));
    m_server.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(!again->saveButton()->isBusy(), 10000);
    QCOMPARE(m_server.requestsTo(kSave).size(), 1);
    QCOMPARE(newestToast(), QStringLiteral("Settings saved successfully"));
    // What the screen does not offer goes back as the server gave it.
    QCOMPARE(m_server.requestsTo(kSave).first().body,
             QByteArray(R"({"shopId":1001,"isEnabled":false,"isHideBalance":true,"isOnSale":false})"));
    // The preferences hold what was saved: isOnSale false is stored as "onPayment", and credit
    // sales are off.
    QCOMPARE(AppPref::getTaxBasis(), "onPayment");
    QVERIFY(!AppPref::getIsCreditEnabled());
}

// The screens are widgets and initTestCase() uses qApp, so this test needs the main function that
// creates a QApplication.
QTEST_MAIN(TestCreditSettings)
#include "tst_credit_settings.moc"
