// The back-office home: its layouts, links, app bar, exit confirmation,
// option cards and link panels, driven offscreen.
#include "admin_module/admin_dashboard/restaurant_links.h"
#include "admin_module/admin_dashboard/view/screens/admin_dashboard_screen.h"
#include "shared/dialogs/exit_confirmation_dialog.h"
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_app_bar.h"
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_options.h"
#include "admin_module/admin_dashboard/view/widgets/custom_admin_card_widget.h"
#include "admin_module/admin_dashboard/view/widgets/restaurant_subdomain_widget.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "shared/update_dialogs/soft_update_dialog.h"
#include "core/update_checker/update_provider.h"
#include "core/update_checker/update_repository.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "settings/provider/setting_provider.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "support/english_texts.h"
#include "support/api_at.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Puts the connection under the test's control. set() changes the answer to a direct question and
// also reports the new status, so code that asks and code that listens get the same result.
class FakeChecker final : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
    void set(bool now)
    {
        online = now;
        report(now ? ReachabilityStatus::Connected : ReachabilityStatus::Disconnected);
    }
};

// Makes no sound and only counts the stop requests. isPlaying() stays false, so code that asked it
// before stopping would leave the count at zero.
class FakeSoundPlayer final : public SoundPlayer {
public:
    int stops = 0;
    void play(const QString &) override {}
    void stop() override { ++stops; }
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
};

// A screen that only marks where a card led.
QWidget *marker(const QString &name)
{
    // Tests compare this object name with that of the navigator's current widget to tell which
    // opener ran.
    auto *widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

}   // namespace

class TestAdminDashboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutParts_data();
    void layoutParts();
    void linksFromTheStoredSubDomain_data();
    void linksFromTheStoredSubDomain();
    void updateEntry_data();
    void updateEntry();
    void newOrderIconSilencesWithoutOpening();
    void backRequestAsksBeforeExiting();
    void firstFrameChecks_data();
    void firstFrameChecks();
    void languageChangeRebuildsTheBody();

    void cardsFollowTheirOpeners();
    void onlineOnlyCardsNeedTheConnection();
    void firstCardFollowsTheShopMode();
    void startOrderResetsTheCartAndReplacesTheStack();
    void bannerOnlyWithText();

    void linkPanelParts_data();
    void linkPanelParts();
    void copyWritesTheBareLink_data();
    void copyWritesTheBareLink();
    void openingAndSharingUseTheFullAddress();
    void openingFailuresToast_data();
    void openingFailuresToast();

private:
    AdminDashboardContext context();
    AdminDashboardScreen *showScreen(int width, AdminDashboardContext ctx);
    void setWidth(int width);

    std::unique_ptr<QTemporaryDir> m_dir;
    // A widget member needs an application object before the test object is made; QTEST_MAIN
    // creates them in that order.
    QStackedWidget m_host;
    engine::ChannelRegistry m_channels;
    // Arguments of the calls to the two platform channels, in order of arrival; the handlers from
    // initTestCase() fill both lists.
    QList<QVariantMap> m_launched;
    QList<QVariantMap> m_shared;
    // Read at the time of each launch, so a test can choose a refusal or an error after the
    // handler has been installed.
    engine::MethodResult m_launchAnswer = engine::MethodResult::success(true);
    // Borrowed: NetworkService owns the checker, and this pointer is good until init() installs
    // the next one.
    FakeChecker *m_checker = nullptr;
    FakeSoundPlayer *m_sound = nullptr;
    std::unique_ptr<ConnectivityProvider> m_connectivity;
    std::unique_ptr<OnlineOrderProvider> m_onlineOrders;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<settings::SettingProvider> m_settings;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<UpdateRepository> m_updateRepository;
    std::unique_ptr<UpdateProvider> m_update;
    // Exit codes caught by the exit handler, so that a confirmed exit can be checked without
    // ending the test program.
    QList<int> m_exits;
    // The context reads this through a callback, so a change reaches widgets that already exist
    // once they ask again. In the tests below 1 puts the online order desk first and 0 puts the
    // counter's start card first.
    qint64 m_shopMode = 2;
};

void TestAdminDashboard::initTestCase()
{
    // Many checks compare visible texts such as "No" or "View Page", so the English texts must be
    // loaded before a widget is built.
    QVERIFY(tablorix_test::loadEnglishTexts());
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    // Records the request and replies at once, so no browser opens and the caller sees whatever
    // answer the test has set.
    m_channels.setPlatformHandler(QString::fromLatin1(engine::channels::kUrlLauncher),
                                  [this](const engine::MethodCall &call, engine::ReplyCallback reply) {
                                      m_launched.append(call.arguments.toMap());
                                      reply(m_launchAnswer);
                                  });
    m_channels.setPlatformHandler(QString::fromLatin1(RestaurantSubdomainWidget::kShareChannel),
                                  [this](const engine::MethodCall &call, engine::ReplyCallback reply) {
                                      m_shared.append(call.arguments.toMap());
                                      reply(engine::MethodResult::success());
                                  });
    // Platform calls go through this registry from here on. It is a member because it has to last
    // for the whole run, not just for this function.
    platform::bindChannels(&m_channels);
    navigatorKey().attach(&m_host);
    m_host.show();
    CustomToast::setHost(&m_host);
    // Without this handler the "yes" answer in the exit test would end the run.
    AdminDashboardScreen::setExitHandler([this](int code) { m_exits.append(code); });
    qputenv("TABLORIX_SETTINGS_FILE",
            QByteArray(TABLORIX_SOURCE_DIR "/tests/admin_module/admin_dashboard/missing.json"));
}

void TestAdminDashboard::init()
{
    // A new directory for each data row keeps a shop name, sub-domain or login stored by one test
    // from reaching the next. Replacing the pointer also removes the previous directory.
    m_dir = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs.json")));
    // Waits until the store has been read, because the objects and tests that follow use the
    // preferences without waiting themselves.
    QCoro::waitFor(AppPref::init());
    auto checker = std::make_unique<FakeChecker>();
    // The bare pointer has to be taken before the move, which leaves the unique_ptr empty.
    m_checker = checker.get();
    NetworkService::setChecker(std::move(checker));
    m_sound = new FakeSoundPlayer;
    setAudioPlayer(m_sound);
    // Made after the fake checker is installed, so that the provider has the fake to work with
    // from the start.
    m_connectivity = std::make_unique<ConnectivityProvider>();
    m_onlineOrders = std::make_unique<OnlineOrderProvider>();
    m_store = std::make_unique<localdb::LocalStore>();
    m_settings = std::make_unique<settings::SettingProvider>(testsupport::serverClient(), *m_store);
    ApiSettings endpoints;
    // The expected links come from these hosts: the sub-domain "pizzaplace" gives
    // "web.test/pizzaplace" for the link page.
    endpoints.setBaseUrl(ApiEndpoint::Web, QUrl(QStringLiteral("https://web.test")));
    endpoints.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("https://admin.test")));
    // The shared client behind the setting provider gets the same addresses as the update client
    // made below.
    testsupport::serverClient().setSettings(endpoints);
    m_client = std::make_unique<ApiClient>(endpoints);
    m_updateRepository = std::make_unique<UpdateRepository>(*m_client);
    m_update = std::make_unique<UpdateProvider>(*m_updateRepository);
    // The environment belongs to the whole process and the link tests change this variable, so it
    // is set again for each row.
    qputenv("TABLORIX_STOREFRONT_DOMAIN", "store.test");
    // The channel handlers outlive a single test. Leftover entries would break checks that wait
    // for an exact count of launches or shares.
    m_launched.clear();
    m_shared.clear();
    m_exits.clear();
    m_launchAnswer = engine::MethodResult::success(true);
    m_shopMode = 2;
    CustomToast::closeAll();
    m_host.resize(1280, 800);
}

void TestAdminDashboard::cleanup()
{
    // An empty widget takes the screen's place first, because the screen holds bare pointers to
    // the services released below.
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Runs the pending events, including deletions put off with deleteLater(), so the old screen
    // is gone before its services are.
    QTest::qWait(0);
    // Finishes pending writes while their directory still exists; the next init() replaces it.
    QCoro::waitFor(AppPref::flush());
    // The update provider refers to its repository and the repository to its client, so they go in
    // that order. The setting provider likewise goes before the store it refers to.
    m_update.reset();
    m_updateRepository.reset();
    m_client.reset();
    m_settings.reset();
    m_store.reset();
    m_onlineOrders.reset();
    m_connectivity.reset();
    // The registry is global. An opener left in it would offer extra cards in the next test, and
    // some openers capture local variables of the test that provided them.
    nav::registry().clear();
}

// The pointers in the result stay valid until cleanup(). Tests add what they need, such as a
// language provider or their own start checks, to the copy they receive.
AdminDashboardContext TestAdminDashboard::context()
{
    AdminDashboardContext ctx;
    ctx.chrome.connectivity = m_connectivity.get();
    ctx.chrome.onlineOrders = m_onlineOrders.get();
    ctx.update = m_update.get();
    ctx.settings = m_settings.get();
    ctx.shopMode = [this] { return m_shopMode; };
    // No server here: the checks do nothing unless a test says otherwise.
    ctx.checkForUpdate = [](QWidget *) -> QCoro::Task<> { co_return; };
    ctx.checkLoginStatus = [](QWidget *) -> QCoro::Task<> { co_return; };
    return ctx;
}

void TestAdminDashboard::setWidth(int width)
{
    // The event round after the resize lets the screen switch its layout before the caller looks
    // at it.
    m_host.resize(width, 800);
    QTest::qWait(0);
}

AdminDashboardScreen *TestAdminDashboard::showScreen(int width, AdminDashboardContext ctx)
{
    // The width is set before the screen is made, so its first build already uses the layout under
    // test and no rebuild is needed.
    setWidth(width);
    auto *screen = new AdminDashboardScreen(std::move(ctx));
    navigatorKey().pushAndRemoveAll(screen);
    QTest::qWait(0);
    return screen;
}

// ---- the screen ----

void TestAdminDashboard::layoutParts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("versionStored");
    // 599 and 600 are the two sides of the breakpoint: the phone layout ends one pixel below 600.
    QTest::newRow("phone, 599") << 599 << true << true;
    QTest::newRow("desktop, 600") << 600 << false << true;
    QTest::newRow("desktop, 1280") << 1280 << false << true;
    // Before the start has stored it, the footer still names the version.
    QTest::newRow("desktop, no version stored") << 1280 << false << false;
}

void TestAdminDashboard::layoutParts()
{
    QFETCH(int, width);
    QFETCH(bool, phone);
    QFETCH(bool, versionStored);
    QCoro::waitFor(AppPref::setShopName(QStringLiteral("Pizza Place")));
    if (versionStored)
        QCoro::waitFor(AppPref::setWindowsVersion());
    AdminDashboardContext ctx = context();
    // Openers are provided before the screen is built, because a card without one is left out. The
    // marker named "support" is also where the help entry has to lead.
    nav::registry().provide<nav::Id::SupportTicket>([] { return marker(QStringLiteral("support")); });
    nav::registry().provide<nav::Id::SalesDashboard>([] { return marker(QStringLiteral("sales")); });
    nav::registry().provide<nav::Id::LanguageSelection>([] { return marker(QStringLiteral("languages")); });
    AdminDashboardScreen *screen = showScreen(width, ctx);

    QCOMPARE(screen->isMobileLayout(), phone);
    // A part that a layout does not use is null and not merely hidden, so presence is checked by
    // comparing with nullptr.
    QCOMPARE(screen->welcomeHeader() != nullptr, phone);
    if (phone)
        QCOMPARE(screen->welcomeHeader()->findChild<QLabel *>(QStringLiteral("restaurantName"))->text(),
                 QStringLiteral("Pizza Place"));
    QCOMPARE(screen->versionFooter() != nullptr, !phone);
    if (!phone)
        QCOMPARE(screen->versionFooter()->findChild<QLabel *>(QStringLiteral("versionText"))->text(),
                 QStringLiteral("TablorixPOS : ") + AppPref::programVersion());
    AdminDashboardAppBar *bar = screen->appBar();
    QCOMPARE(bar->height(), phone ? AdminDashboardAppBar::kPhoneHeight : AdminDashboardAppBar::kDesktopHeight);
    QCOMPARE(bar->newOrderIcon() != nullptr, !phone);
    QCOMPARE(bar->helpEntry() != nullptr, !phone);
    QVERIFY(bar->adminMark());
    const QStringList cards = screen->options()->cardKeys();
    // The two layouts do not offer the same cards: "dashboard" belongs to the desktop and
    // "Languages" to the phone.
    QCOMPARE(cards.contains(QStringLiteral("dashboard")), !phone);
    QCOMPARE(cards.contains(QStringLiteral("Languages")), phone);
    QCOMPARE(screen->orderingLinkPanel()->adminPanelButton() != nullptr, !phone);

    // Crossing the breakpoint rebuilds the screen in the other layout.
    setWidth(phone ? 1280 : 400);
    QCOMPARE(screen->isMobileLayout(), !phone);
    QCOMPARE(screen->welcomeHeader() != nullptr, !phone);
    // The bar is fetched from the screen again, since the one held from before the change may have
    // been replaced.
    QCOMPARE(screen->appBar()->newOrderIcon() != nullptr, phone);

    // The desktop rows were narrowed to 400 just above, so they go back to 1280 to reach the help
    // entry, which the phone layout does not have.
    if (!phone) {
        setWidth(1280);
        QTest::mouseClick(screen->appBar()->helpEntry(), Qt::LeftButton);
        QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("support"));
    }
}

void TestAdminDashboard::linksFromTheStoredSubDomain_data()
{
    QTest::addColumn<QString>("subDomain");
    QTest::addColumn<QByteArray>("storefront");
    QTest::addColumn<QString>("ordering");
    QTest::addColumn<QString>("linkPage");
    QTest::newRow("stored") << "pizzaplace" << QByteArray("store.test") << "pizzaplace.store.test"
                            << "web.test/pizzaplace";
    // An empty sub-domain is joined like any other, which leaves the leading dot in ".store.test"
    // and the closing slash in "web.test/".
    QTest::newRow("none stored") << "" << QByteArray("store.test") << ".store.test"
                                 << "web.test/";
    // A domain that would change the address is refused for the web host.
    QTest::newRow("domain with a path") << "pizzaplace" << QByteArray("evil.test/x?y") << "pizzaplace.web.test"
                                        << "web.test/pizzaplace";
    QTest::newRow("no domain set") << "pizzaplace" << QByteArray() << "pizzaplace.web.test"
                                   << "web.test/pizzaplace";
}

void TestAdminDashboard::linksFromTheStoredSubDomain()
{
    QFETCH(QString, subDomain);
    QFETCH(QByteArray, storefront);
    QFETCH(QString, ordering);
    QFETCH(QString, linkPage);
    // An empty value is not stored at all, so this row tests a preference that was never set.
    if (!subDomain.isEmpty())
        QCoro::waitFor(AppPref::setShopSubDomain(subDomain));
    // Has to be set before showScreen(), because the links are worked out once, when the screen is
    // made.
    qputenv("TABLORIX_STOREFRONT_DOMAIN", storefront);
    AdminDashboardScreen *screen = showScreen(1280, context());
    QCOMPARE(screen->links().orderingLink, ordering);
    QCOMPARE(screen->links().linkPageLink, linkPage);
    QCOMPARE(screen->orderingLinkPanel()->linkText(), ordering);
    QCOMPARE(screen->linkPagePanel()->linkText(), linkPage);

    // Fixed when the screen was made: a later sub-domain waits for a new screen.
    QCoro::waitFor(AppPref::setShopSubDomain(QStringLiteral("later")));
    // Crossing the breakpoint rebuilds the panel, and the rebuilt panel must still show the link
    // from before the preference changed.
    setWidth(400);
    QCOMPARE(screen->orderingLinkPanel()->linkText(), ordering);
}

void TestAdminDashboard::updateEntry_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("shown");
    QTest::newRow("desktop, update") << false << true << true;
    QTest::newRow("desktop, none") << false << false << false;
    // An update is available here, yet the phone bar does not offer it.
    QTest::newRow("phone, update") << true << true << false;
}

void TestAdminDashboard::updateEntry()
{
    QFETCH(bool, phone);
    QFETCH(bool, available);
    QFETCH(bool, shown);
    QWidget window;
    window.resize(phone ? 400 : 1280, 600);
    // The bar is built alone, without a screen, so the version and the availability are passed in
    // directly. The window is its parent and deletes it at the end of the test.
    auto *bar = new AdminDashboardAppBar(phone, QStringLiteral("9.9.9"), available, {}, m_update.get(), &window);
    window.show();
    QCOMPARE(bar->softwareUpdateEntry() != nullptr, shown);
    if (!shown)
        return;
    QTest::mouseClick(bar->softwareUpdateEntry(), Qt::LeftButton);
    SoftUpdateDialog *dialog = nullptr;
    // The assignment inside the condition keeps the dialog once it appears. It may open some time
    // after the click, so the search is repeated for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = window.findChild<SoftUpdateDialog *>()) != nullptr, 5000);
    // One label that contains the version is enough; the check does not depend on which label it
    // is or on the words around it.
    bool namesVersion = false;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        namesVersion = namesVersion || label->text().contains(QStringLiteral("9.9.9"));
    QVERIFY(namesVersion);
}

void TestAdminDashboard::newOrderIconSilencesWithoutOpening()
{
    AdminDashboardScreen *screen = showScreen(1280, context());
    BlinkingNewOrderIcon *icon = screen->appBar()->newOrderIcon();
    QVERIFY(!icon->alert());
    // The alert is raised in the provider, not on the icon, so the next checks prove that the icon
    // follows the shared state.
    m_onlineOrders->setNewOrderAlert(true);
    QVERIFY(icon->alert());
    QVERIFY(icon->isBlinking());
    // The depth is kept so that the end of the test can show that the click opened nothing.
    const int depth = navigatorKey().depth();

    QTest::mouseClick(icon, Qt::LeftButton);
    QVERIFY(m_sound->stops > 0);
    // The click must clear the alert in the provider too; if only the icon were reset, the shared
    // state would still report a new order.
    QVERIFY(!m_onlineOrders->newOrderAlert());
    QVERIFY(!icon->alert());
    QVERIFY(!icon->isBlinking());
    QCOMPARE(navigatorKey().depth(), depth);
    QCOMPARE(navigatorKey().current(), screen);
}

void TestAdminDashboard::backRequestAsksBeforeExiting()
{
    AdminDashboardScreen *screen = showScreen(1280, context());
    screen->setFocus();

    // "no": the dialog closes and the home screen stays.
    QTest::keyClick(screen, Qt::Key_Escape);
    // The dialog may be deleted when it closes. QPointer then turns null, which is why the waits
    // accept either a null pointer or a hidden dialog.
    QPointer<ExitConfirmationDialog> dialog = screen->exitDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->noButton()->text(), QStringLiteral("No"));
    QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 5000);
    // The answer has three states: false after "no", true after "yes", and empty when the dialog
    // was dismissed without a choice.
    QCOMPARE(screen->exitAnswer(), std::optional<bool>(false));
    QVERIFY(m_exits.isEmpty());
    QCOMPARE(navigatorKey().current(), screen);

    // Dismissed: no answer, still no exit.
    screen->onBackButtonPressed();
    dialog = screen->exitDialog();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 5000);
    QCOMPARE(screen->exitAnswer(), std::nullopt);
    QVERIFY(m_exits.isEmpty());

    // "yes" ends the program with code 0.
    screen->onBackButtonPressed();
    QTest::mouseClick(screen->exitDialog()->yesButton(), Qt::LeftButton);
    // Comparing the whole list shows that the handler ran exactly once and that neither of the two
    // earlier dialogs added an exit.
    QCOMPARE(m_exits, QList<int>{0});
}

void TestAdminDashboard::firstFrameChecks_data()
{
    QTest::addColumn<bool>("adminLogin");
    QTest::addColumn<QStringList>("steps");
    // The order matters: the update check comes first, and the login check follows only when an
    // admin login is stored.
    QTest::newRow("admin logged in") << true << QStringList{"update", "login"};
    QTest::newRow("no admin login") << false << QStringList{"update"};
}

void TestAdminDashboard::firstFrameChecks()
{
    QFETCH(bool, adminLogin);
    QFETCH(QStringList, steps);
    // Stored before the screen exists, because the first-frame checks depend on it.
    QCoro::waitFor(AppPref::setIsAdminLogin(adminLogin));
    QStringList ran;
    AdminDashboardContext ctx = context();
    // Neither replacement suspends, so each adds its name as soon as it is called and the list
    // shows the order of the calls.
    ctx.checkForUpdate = [&ran](QWidget *) -> QCoro::Task<> {
        ran.append(QStringLiteral("update"));
        co_return;
    };
    ctx.checkLoginStatus = [&ran](QWidget *) -> QCoro::Task<> {
        ran.append(QStringLiteral("login"));
        co_return;
    };
    AdminDashboardScreen *screen = showScreen(1280, ctx);
    // Waiting for the end of the checks matters most in the row without a login, where a "login"
    // entry that came late would otherwise be missed.
    QTRY_VERIFY_WITH_TIMEOUT(screen->firstFrameChecksDone(), 5000);
    QCOMPARE(ran, steps);
    // Rebuilds never run them again.
    setWidth(400);
    setWidth(1280);
    QCOMPARE(ran, steps);
}

void TestAdminDashboard::languageChangeRebuildsTheBody()
{
    LanguageProvider language;
    AdminDashboardContext ctx = context();
    ctx.chrome.language = &language;
    AdminDashboardScreen *screen = showScreen(1280, ctx);
    // QPointer turns null when its widget is deleted, so the later check proves that the old cards
    // are really gone and not just hidden.
    QPointer<AdminDashboardOptions> before = screen->options();
    AdminDashboardAppBar *bar = screen->appBar();
    emit language.changed();
    // Gives the rebuild, and a deletion that was put off, the chance to run.
    QTest::qWait(0);
    QVERIFY(!before);
    QVERIFY(screen->options());
    // The same pointer as before the change: the app bar is kept while the body below it is
    // replaced.
    QCOMPARE(screen->appBar(), bar);
}

// ---- the option cards ----

void TestAdminDashboard::cardsFollowTheirOpeners()
{
    AdminDashboardContext ctx = context();
    nav::registry().provide<nav::Id::TaxSettings>([] { return marker(QStringLiteral("tax")); });
    QWidget window;
    window.resize(1280, 800);
    auto *options = new AdminDashboardOptions(false, ctx, &window);
    window.show();

    // Without an opener a card is not offered; the redirect card always is.
    const QStringList keys = options->cardKeys();
    QVERIFY(!keys.contains(QStringLiteral("manage_menu")));
    QVERIFY(!keys.contains(QStringLiteral("logout")));
    // Comparing the full list also fixes the order of the cards and shows that no card appears
    // without its opener, apart from the redirect card.
    QCOMPARE(keys, (QStringList{"tax_settings", "kds_category_mapper"}));
    // A section left without cards is not shown at all.
    QCOMPARE(options->sectionKeys(), QStringList{"quick_setup"});

    // The empty widget makes the depth 1, so the depth of 2 after the click shows that the card
    // pushed its screen and did not replace the stack.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QTest::mouseClick(options->card(QStringLiteral("tax_settings"))->tapTarget(), Qt::LeftButton);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("tax"));
    QCOMPARE(navigatorKey().depth(), 2);

    // The printer setup screen has a card of its own once it is offered.
    nav::registry().provide<nav::Id::PrinterSettings>([] { return marker(QStringLiteral("printers")); });
    // The cards are chosen when the widget is built, so a new widget is made after the opener is
    // added. It needs its own show() because its parent is already visible, and children added
    // then stay hidden.
    auto *withPrinters = new AdminDashboardOptions(false, ctx, &window);
    withPrinters->show();
    QCOMPARE(withPrinters->cardKeys(),
             (QStringList{"tax_settings", "kds_category_mapper", "printer_setting_printer_settings"}));
    QTest::mouseClick(withPrinters->card(QStringLiteral("printer_setting_printer_settings"))->tapTarget(),
                      Qt::LeftButton);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("printers"));
}

void TestAdminDashboard::onlineOnlyCardsNeedTheConnection()
{
    AdminDashboardContext ctx = context();
    nav::registry().provide<nav::Id::Settings>([] { return marker(QStringLiteral("settings")); });
    nav::registry().provide<nav::Id::Coupons>([] { return marker(QStringLiteral("coupons")); });
    QWidget window;
    auto *options = new AdminDashboardOptions(true, ctx, &window);
    window.resize(400, 800);
    window.show();
    navigatorKey().pushAndRemoveAll(new QWidget);

    m_checker->set(false);
    // The provider learns of the change through the checker's report, so the test waits until it
    // has taken it in before tapping.
    QTRY_VERIFY_WITH_TIMEOUT(!m_connectivity->isOnline(), 5000);
    options->card(QStringLiteral("settings"))->tap();
    // Still only the empty base widget: offline, the settings card shows the toast and opens
    // nothing.
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(testsupport::toastTexts(), QStringList{"Please check your internet connection."});
    // An ordinary card opens without a check.
    options->card(QStringLiteral("coupon_codes"))->tap();
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("coupons"));

    m_checker->set(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_connectivity->isOnline(), 5000);
    options->card(QStringLiteral("settings"))->tap();
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("settings"));
}

void TestAdminDashboard::firstCardFollowsTheShopMode()
{
    AdminDashboardContext ctx = context();
    nav::registry().provide<nav::Id::OrderingScreen>([] { return marker(QStringLiteral("ordering")); });
    // The start card needs the cart reset as well as the ordering screen, so an empty function is
    // enough to have it offered.
    nav::registry().provide<nav::Id::ResetCart>([] {});
    nav::registry().provide<nav::Id::OnlineOrdersStandalone>([] { return marker(QStringLiteral("desk")); });
    nav::registry().provide<nav::Id::ManageStaff>([] { return marker(QStringLiteral("staff")); });
    nav::registry().provide<nav::Id::Expenses>([] { return marker(QStringLiteral("expenses")); });
    // Set before the build, because the staff and expenses cards are decided only at that time.
    m_shopMode = 1;
    QWidget window;
    window.resize(1280, 800);
    auto *options = new AdminDashboardOptions(false, ctx, &window);
    window.show();

    QStringList keys = options->cardKeys();
    QCOMPARE(keys.first(), QStringLiteral("online_order_online_order"));
    QVERIFY(!keys.contains(QStringLiteral("manage_staff")));
    QVERIFY(!keys.contains(QStringLiteral("manage_expenses")));

    // The first card follows at once; the others wait for the next build.
    m_shopMode = 0;
    // The mode comes from the test's own member, so the setting provider cannot notice the change;
    // its signal is sent by hand.
    emit m_settings->changed();
    keys = options->cardKeys();
    QCOMPARE(keys.first(), QStringLiteral("start_order"));
    QVERIFY(!keys.contains(QStringLiteral("manage_staff")));
    auto *rebuilt = new AdminDashboardOptions(false, ctx, &window);
    QVERIFY(rebuilt->cardKeys().contains(QStringLiteral("manage_staff")));
    QVERIFY(rebuilt->cardKeys().contains(QStringLiteral("manage_expenses")));

    // The online-only desk replaces the stack without touching the cart.
    m_shopMode = 1;
    emit m_settings->changed();
    // Two widgets are put on the stack first. The depth of 1 after the tap therefore shows that
    // both were removed and not that one more was added.
    navigatorKey().pushAndRemoveAll(new QWidget);
    navigatorKey().push(new QWidget);
    options->card(QStringLiteral("online_order_online_order"))->tap();
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("desk"));
}

void TestAdminDashboard::startOrderResetsTheCartAndReplacesTheStack()
{
    // Both openers write to this list, which shows that the cart is emptied before the ordering
    // screen is made.
    QStringList order;
    AdminDashboardContext ctx = context();
    nav::registry().provide<nav::Id::OrderingScreen>([&order] {
        order.append(QStringLiteral("ordering"));
        return marker(QStringLiteral("ordering"));
    });
    QWidget window;
    window.resize(1280, 800);
    // Without the cart reset the card is not offered.
    auto *withoutReset = new AdminDashboardOptions(false, ctx, &window);
    QVERIFY(!withoutReset->cardKeys().contains(QStringLiteral("start_order")));

    nav::registry().provide<nav::Id::ResetCart>([&order] { order.append(QStringLiteral("reset")); });
    // This screen builds its own cards after the reset has been provided, so unlike the widget
    // above it offers the start card.
    AdminDashboardScreen *screen = showScreen(1280, ctx);
    navigatorKey().push(new QWidget);
    navigatorKey().popUntil(screen);
    screen->options()->card(QStringLiteral("start_order"))->tap();
    QCOMPARE(order, (QStringList{"reset", "ordering"}));
    // The home screen was the only one left before the tap, so a plain push would have given a
    // depth of 2.
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("ordering"));
}

void TestAdminDashboard::bannerOnlyWithText()
{
    for (const bool phone : {true, false}) {
        // An empty text and an omitted one must act alike: no banner widget is made for either, in
        // both layouts.
        CustomAdminCardWidget empty({}, QStringLiteral("Card"), QStringLiteral("assets/admin_dashboard/logout.svg"),
                                    phone, QString());
        QVERIFY(!empty.hasBannerText());
        QVERIFY(!empty.banner());
        CustomAdminCardWidget none({}, QStringLiteral("Card"), QStringLiteral("assets/admin_dashboard/logout.svg"),
                                   phone);
        QVERIFY(!none.banner());
        CustomAdminCardWidget banner({}, QStringLiteral("Card"), QStringLiteral("assets/admin_dashboard/logout.svg"),
                                     phone, QStringLiteral("Growth Tool"));
        QVERIFY(banner.banner());
    }
    // A desktop tile lifts while the pointer is over it.
    QWidget window;
    auto *tile = new CustomAdminCardWidget(
        {}, QStringLiteral("Card"), QStringLiteral("assets/admin_dashboard/logout.svg"), false, std::nullopt, &window);
    window.show();
    QCOMPARE(tile->elevation(), CustomAdminCardWidget::kElevation);
    // The enter and leave events are made by hand so that the test does not depend on where the
    // pointer is. sendEvent() delivers them before it returns, so the elevation can be checked at
    // once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(tile, &enter);
    QVERIFY(tile->isHovered());
    QCOMPARE(tile->elevation(), CustomAdminCardWidget::kHoveredElevation);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    QCOMPARE(tile->elevation(), CustomAdminCardWidget::kElevation);
}

// ---- the link panels ----

void TestAdminDashboard::linkPanelParts_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("linkPage");
    QTest::addColumn<bool>("adminButton");
    QTest::addColumn<QString>("label");
    // The admin button appears in just this one of the four combinations, while the label depends
    // on the kind of link and not on the layout.
    QTest::newRow("desktop ordering") << false << false << true << "Share your restaurant link";
    QTest::newRow("desktop link page") << false << true << false << "Your link in bio";
    QTest::newRow("phone ordering") << true << false << false << "Share your restaurant link";
    QTest::newRow("phone link page") << true << true << false << "Your link in bio";
}

void TestAdminDashboard::linkPanelParts()
{
    QFETCH(bool, phone);
    QFETCH(bool, linkPage);
    QFETCH(bool, adminButton);
    QFETCH(QString, label);
    // The three hosts are passed in directly, so the panel test does not depend on the environment
    // variable or the stored preferences.
    const RestaurantLinkSettings settings{QStringLiteral("store.test"), QStringLiteral("web.test"),
                                          QStringLiteral("admin.test")};
    RestaurantSubdomainWidget panel(QStringLiteral("pizzaplace.store.test"), phone, linkPage, settings);
    panel.show();
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("linkLabel"))->text(), label);
    QCOMPARE(panel.adminPanelButton() != nullptr, adminButton);
    // The view button: an eye icon on phones, a text button on the desktop.
    QCOMPARE(qobject_cast<QPushButton *>(panel.viewPageButton()) != nullptr, !phone);
    if (!phone)
        QCOMPARE(panel.viewPageButton()->text(), QStringLiteral("View Page"));
    if (adminButton) {
        QTest::mouseClick(panel.adminPanelButton(), Qt::LeftButton);
        // The launch may reach the channel only after the click has returned, so its arrival is
        // waited for.
        QTRY_COMPARE_WITH_TIMEOUT(m_launched.size(), 1, 5000);
        QCOMPARE(m_launched.first().value(QStringLiteral("url")).toString(),
                 QStringLiteral("https://admin.test/RestaurantLogin"));
    }
}

void TestAdminDashboard::copyWritesTheBareLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("linkPage");
    QTest::addColumn<QString>("toast");
    QTest::newRow("link page") << "web.test/pizzaplace" << true << "Restaurant Bio Link copied to clipboard";
    QTest::newRow("ordering") << "pizzaplace.store.test" << false << "Restaurant link copied to clipboard";
    // A store domain under the web host is still the ordering link.
    QTest::newRow("ordering under the web host")
        << "pizzaplace.web.test" << false << "Restaurant link copied to clipboard";
    // 300 letters and the 11 characters of ".store.test" make 311. The clipboard must receive them
    // all, even if the field has no room to show them.
    QTest::newRow("very long") << QString(QStringLiteral("a").repeated(300) + QStringLiteral(".store.test")) << false
                               << "Restaurant link copied to clipboard";
}

void TestAdminDashboard::copyWritesTheBareLink()
{
    QFETCH(QString, link);
    QFETCH(bool, linkPage);
    QFETCH(QString, toast);
    // The store domain and the web host are the same on purpose. The link's host then cannot tell
    // the two kinds apart, so the toast has to follow the linkPage flag.
    const RestaurantLinkSettings settings{QStringLiteral("web.test"), QStringLiteral("web.test"),
                                          QStringLiteral("admin.test")};
    RestaurantSubdomainWidget panel(link, false, linkPage, settings);
    panel.show();
    QTest::mouseClick(panel.copyButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QCOMPARE(testsupport::toastTexts(), QStringList{toast});
}

void TestAdminDashboard::openingAndSharingUseTheFullAddress()
{
    const RestaurantLinkSettings settings{QStringLiteral("store.test"), QStringLiteral("web.test"),
                                          QStringLiteral("admin.test")};
    RestaurantSubdomainWidget panel(QStringLiteral("pizzaplace.store.test"), false, false, settings);
    // At this width the field has free space near its left edge, where the second click lands at x
    // = 20, away from the buttons.
    panel.resize(900, 80);
    panel.show();
    const QString full = QStringLiteral("https://pizzaplace.store.test");

    QTest::mouseClick(panel.viewPageButton(), Qt::LeftButton);
    // A click on the field outside its buttons opens it too.
    QTest::mouseClick(panel.linkField(), Qt::LeftButton, {}, QPoint(20, panel.linkField()->height() / 2));
    // One launch comes from the button and one from the field; waiting for exactly two shows that
    // neither click was lost.
    QTRY_COMPARE_WITH_TIMEOUT(m_launched.size(), 2, 5000);
    for (const QVariantMap &launch : m_launched)
        QCOMPARE(launch.value(QStringLiteral("url")).toString(), full);

    QTest::mouseClick(panel.shareButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_shared.size(), 1, 5000);
    QCOMPARE(m_shared.first().value(QStringLiteral("text")).toString(), full);
    // The share request also carries a rectangle as its anchor, and its size is expected to be 100
    // by 100.
    const QVariantMap anchor = m_shared.first().value(QStringLiteral("anchor")).toMap();
    QCOMPARE(anchor.value(QStringLiteral("width")).toInt(), 100);
    QCOMPARE(anchor.value(QStringLiteral("height")).toInt(), 100);
    // Success is silent; only failures and copying show a toast.
    QVERIFY(testsupport::toastTexts().isEmpty());
}

void TestAdminDashboard::openingFailuresToast_data()
{
    QTest::addColumn<int>("answer");   // 0 refused, 1 error
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused") << 0 << "Failed to launch URL";
    QTest::newRow("error") << 1 << "Failed to launch URL: no browser";
}

void TestAdminDashboard::openingFailuresToast()
{
    QFETCH(int, answer);
    QFETCH(QString, toast);
    // A refusal is a successful call that answers false and has no message to show. An error
    // carries one, so its toast ends in ": no browser".
    m_launchAnswer = answer == 0
                         ? engine::MethodResult::success(false)
                         : engine::MethodResult::error(QStringLiteral("launch-failed"), QStringLiteral("no browser"));
    // The launch is awaited to its end, so the toast is already there when the next line looks for
    // it.
    QCoro::waitFor(RestaurantSubdomainWidget::launchUrl(QStringLiteral("https://pizzaplace.store.test")));
    QCOMPARE(testsupport::toastTexts(), QStringList{toast});
}

QTEST_MAIN(TestAdminDashboard)
#include "tst_admin_dashboard.moc"
