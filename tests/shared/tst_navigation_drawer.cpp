// The side drawer on its real widget: which entries it offers for demo mode,
// administrator login and its reduced form, and what each kind of entry does
// (home, clear cart, sync while offline, log-out type, the cash-drawer
// switch, languages, the version line).
#include "chrome_fixture.h"

#include "localization/language_provider.h"
#include "shared/app_bars/ordering_app_bar.h"
#include "shared/drawer/common_drawer.h"
#include "shared/language/language_selection_screen.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalSpy>

using namespace chrometest;

namespace {

// Every entry offered, each recording its call.
struct Recorder {
    // Names land here in the order the callbacks run. Tests compare the whole list, its tail or
    // its last item, so an unexpected extra call makes an exact comparison fail.
    QStringList calls;
    // Written by the log-out callback alone; stays empty until that entry is used.
    QString logoutType;

    // The callbacks capture this, so the recorder has to stay at the same address while they are
    // registered. That is why init() first assigns a fresh Recorder to the member and then calls
    // offerAll() on the member itself.
    void offerAll()
    {
        // Makes a builder for one named page. The inner lambda keeps the bare pointer to the name,
        // which is fine for the string literals passed below but not for a temporary string. The
        // page carries the name as its object name, so a test can tell from the navigator's
        // current screen which builder ran.
        auto screen = [this](const char *name) {
            return [this, name] {
                calls.append(QString::fromLatin1(name));
                auto *page = new QWidget;
                page->setObjectName(QString::fromLatin1(name));
                return page;
            };
        };
        offer<nav::Id::LandingPage>(screen("landing"));
        offer<nav::Id::AdminDashboard>(screen("adminDashboard"));
        offer<nav::Id::WelcomeDashboard>(screen("welcomeDashboard"));
        offer<nav::Id::PrinterSettings>(screen("printerSettings"));
        offer<nav::Id::PrinterCustomization>(screen("printerCustomization"));
        offer<nav::Id::LabelPrinterDesign>(screen("labelPrinterDesign"));
        offer<nav::Id::WeightScaleSettings>(screen("weightScale"));
        // The reduced flag is folded into the recorded text, because the page itself gets no
        // object name. A test sees "customization(reduced)" or "customization" in calls.
        offer<nav::Id::Customization>([this](bool reduced) {
            calls.append(reduced ? QStringLiteral("customization(reduced)") : QStringLiteral("customization"));
            return new QWidget;
        });
        offer<nav::Id::Reports>(screen("reports"));
        offer<nav::Id::Expenses>(screen("expenses"));
        offer<nav::Id::EndDay>(screen("endDay"));
        offer<nav::Id::SupportTicket>(screen("supportTicket"));
        offer<nav::Id::PosNetworkSettings>(screen("posNetworkSettings"));
        // The dialog callbacks just record: no widget is made, so the screen stack stays as it was
        // and a test can check the call by itself.
        offer<nav::Id::ClearCartDialog>([this](QWidget *) { calls.append(QStringLiteral("clearCartDialog")); });
        offer<nav::Id::SyncDialog>([this](QWidget *) { calls.append(QStringLiteral("syncDialog")); });
        offer<nav::Id::SyncOrderDialog>([this](QWidget *) { calls.append(QStringLiteral("syncOrderDialog")); });
        offer<nav::Id::LogOutDialog>([this](QWidget *, const QString &type) {
            calls.append(QStringLiteral("logOutDialog"));
            logoutType = type;
        });
        offer<nav::Id::ThemeAndFontSettings>([this] { calls.append(QStringLiteral("themeAndFont")); });
        offer<nav::Id::SyncCustomers>([this] { calls.append(QStringLiteral("syncCustomers")); });
    }
};

// What an administrator sees outside demo mode, 17 keys from top to bottom. Lists are compared
// item by item, so the order matters as much as the content, and the other expectations for a
// filled registry are cut from this one.
const QStringList kFull = {
    QStringLiteral("order_detail_home"),
    QStringLiteral("order_detail_clear_cart"),
    QStringLiteral("order_detail_printer_setting"),
    QStringLiteral("weight_scale_setting"),
    QStringLiteral("order_detail_customization"),
    QStringLiteral("order_detail_sync_data"),
    QStringLiteral("order_detail_sync_orders"),
    QStringLiteral("order_detail_sync_customer_data"),
    QStringLiteral("order_detail_font_seting"),
    QStringLiteral("order_detail_reports"),
    QStringLiteral("order_detail_expense"),
    QStringLiteral("order_detail_end_day"),
    QStringLiteral("order_detail_need_help"),
    QStringLiteral("Languages"),
    QStringLiteral("order_detail_local_server"),
    QStringLiteral("order_detail_logout"),
    QStringLiteral("version"),
};

// The 8 keys the reduced form leaves out. Taken from the 17 of kFull they leave 9, which is the
// upper bound visibility() checks.
const QStringList kCounterOnly = {
    QStringLiteral("order_detail_clear_cart"),  QStringLiteral("order_detail_sync_data"),
    QStringLiteral("order_detail_sync_orders"), QStringLiteral("order_detail_sync_customer_data"),
    QStringLiteral("order_detail_font_seting"), QStringLiteral("order_detail_expense"),
    QStringLiteral("order_detail_end_day"),     QStringLiteral("order_detail_local_server"),
};

// Works on its own copy of keys and keeps the order of what remains. A key that is not in the list
// is simply passed over. For example, kFull without home and kCounterOnly gives 17 - 1 - 8 = 8
// keys.
QStringList without(QStringList keys, const QStringList &gone)
{
    for (const QString &key : gone)
        keys.removeAll(key);
    return keys;
}

}   // namespace

// The navigator, the registry, the preferences and the toasts are reached through global calls, so
// they outlive a single test. Qt Test runs init() and cleanup() around every test function and
// every data row, which is where the recorder, registry entries, toasts and screen stack are set
// up anew.
class TestNavigationDrawer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visibility_data();
    void visibility();
    void homeEntry_data();
    void homeEntry();
    void logOutType_data();
    void logOutType();
    void clearCart();
    void syncNeedsTheConnection();
    void screenEntriesCloseThenOpen();
    void cashDrawerSwitch();
    void languagesOpensTheOrdinaryScreen();
    void versionLineOnlyCloses();
    void openOverAndTapOutside();
    void entriesShowEnglishWords();

private:
    ChromeContext context();

    std::unique_ptr<Chrome> m_chrome;
    // Owned here because the context carries a plain pointer to it.
    std::unique_ptr<LanguageProvider> m_language;
    Recorder m_recorder;
};

void TestNavigationDrawer::initTestCase()
{
    installQuietTranslations();
    // The macro must expand to a string literal, since it is joined to "/assets" at compile time.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
}

// Leaves one blank screen on the stack, so a test starts at depth 1 and can read any change in
// depth as the work of the entry it clicked.
void TestNavigationDrawer::init()
{
    m_chrome = std::make_unique<Chrome>();
    m_recorder = Recorder();
    // Registering again for every run also undoes the registry clearing done by the "nothing
    // offered" row of visibility().
    m_recorder.offerAll();
    CustomToast::closeAll();
    navigatorKey().pushAndRemoveAll(new QWidget);
}

// Drawers and bars are locals of the test functions, so they are already gone when the objects
// their contexts refer to are released here.
void TestNavigationDrawer::cleanup()
{
    m_language.reset();
    m_chrome.reset();
}

// Each call replaces m_language, which ends the provider an earlier context points to. Widgets
// that live at the same time must therefore share one context, as the bar and the drawer do in
// cashDrawerSwitch(); a further call is fine once the previous drawer is gone.
ChromeContext TestNavigationDrawer::context()
{
    ChromeContext built = m_chrome->context();
    m_language = std::make_unique<LanguageProvider>();
    built.language = m_language.get();
    return built;
}

// Home is missing for staff but present for an administrator or in demo mode. Log-out is missing
// in demo mode, even for an administrator. The reduced form removes kCounterOnly on top of either
// rule.
void TestNavigationDrawer::visibility_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("offered");   // false: the registry offers nothing

    const QStringList home{QStringLiteral("order_detail_home")};
    const QStringList logout{QStringLiteral("order_detail_logout")};
    // The entries that survive an empty registry. The row using this list is an administrator's,
    // so home and log-out are absent for lack of a target and not because of the login.
    const QStringList bare{QStringLiteral("order_detail_printer_setting"), QStringLiteral("Languages"),
                           QStringLiteral("version")};
    QTest::newRow("staff") << false << false << false << without(kFull, home) << true;
    // Adding two string lists joins them, so a single call removes both groups.
    QTest::newRow("staff, reduced") << false << false << true << without(kFull, home + kCounterOnly) << true;
    QTest::newRow("admin") << false << true << false << kFull << true;
    QTest::newRow("admin, reduced") << false << true << true << without(kFull, kCounterOnly) << true;
    QTest::newRow("demo") << true << false << false << without(kFull, logout) << true;
    QTest::newRow("demo, reduced") << true << false << true << without(kFull, logout + kCounterOnly) << true;
    QTest::newRow("demo admin") << true << true << false << without(kFull, logout) << true;
    QTest::newRow("admin, nothing offered") << false << true << false << bare << false;
    QTest::newRow("demo admin, reduced") << true << true << true << without(kFull, logout + kCounterOnly) << true;
}

void TestNavigationDrawer::visibility()
{
    QFETCH(bool, demo);
    QFETCH(bool, admin);
    QFETCH(bool, reduced);
    QFETCH(QStringList, keys);
    QFETCH(bool, offered);
    // Registry and preferences are put in place before the drawer is constructed, so the row's
    // state holds however early the drawer reads it.
    if (!offered)
        nav::registry().clear();
    // waitFor spins an event loop until the coroutine has finished, so the value is stored before
    // the next line runs.
    QCoro::waitFor(AppPref::setIsDemoMode(demo));
    QCoro::waitFor(AppPref::setIsAdminLogin(admin));
    CommonDrawer drawer(reduced, context());
    QCOMPARE(drawer.entryKeys(), keys);
    // The longest reduced list is the administrator's: 17 - 8 = 9. The staff and demo lists lose
    // one more key and have 8.
    if (reduced)
        QVERIFY(drawer.entryKeys().size() <= 9);
    QVERIFY(!drawer.printerGroupExpanded());
    if (!offered) {
        // Only the cash-drawer switch is left in the printer group.
        for (const char *child : {"printer_setting_add_printer", "printer_setting_customize_your_printer",
                                  "printer_setting_label_printer_design"})
            QVERIFY2(!drawer.findChild<QAbstractButton *>(QString::fromLatin1(child)), child);
        // The switch changes a stored setting and opens no screen, so it does not depend on what
        // the registry offers.
        QVERIFY(drawer.cashDrawerCheckBox());
    }
}

// The opened column holds the object name that the Recorder's builder gives the page.
void TestNavigationDrawer::homeEntry_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("opened");
    QTest::newRow("demo ends and welcomes") << true << "welcomeDashboard";
    QTest::newRow("administrator goes to the back office") << false << "adminDashboard";
}

void TestNavigationDrawer::homeEntry()
{
    QFETCH(bool, demo);
    QFETCH(QString, opened);
    QCoro::waitFor(AppPref::setIsDemoMode(demo));
    // Admin is the opposite of demo, so each row has exactly one reason for the home entry to be
    // there.
    QCoro::waitFor(AppPref::setIsAdminLogin(!demo));
    // Logged in at the start, so that the demo row can show the login being dropped and the other
    // row can show it being kept.
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    // Raises the depth to 2. Ending at 1 then proves that home replaces the whole stack; a plain
    // push would have ended at 3.
    navigatorKey().push(new QWidget);
    CommonDrawer drawer(false, context());
    drawer.entry(QStringLiteral("order_detail_home"))->click();
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), opened);
    if (demo) {
        // Compared with a filled optional: a preference that had merely been removed would be
        // empty and fail here.
        QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
        QVERIFY(!AppPref::getIsUserLogin());
    } else {
        QVERIFY(AppPref::getIsUserLogin());
    }
}

void TestNavigationDrawer::logOutType_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("type");
    QTest::newRow("administrator") << true << "Admin";
    QTest::newRow("staff") << false << "Staff";
}

// The drawer turns the administrator flag into the type text and hands it to the log-out callback,
// which stores it in the recorder.
void TestNavigationDrawer::logOutType()
{
    QFETCH(bool, admin);
    QFETCH(QString, type);
    QCoro::waitFor(AppPref::setIsAdminLogin(admin));
    CommonDrawer drawer(false, context());
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    drawer.entry(QStringLiteral("order_detail_logout"))->click();
    QCOMPARE(closing.size(), 1);
    // Comparing the whole list also shows that no other callback ran.
    QCOMPARE(m_recorder.calls, QStringList{QStringLiteral("logOutDialog")});
    QCOMPARE(m_recorder.logoutType, type);
}

// One drawer is used for both halves. The cart gets its line after the drawer was built, so the
// entry has to look at the cart when it is clicked and not at construction.
void TestNavigationDrawer::clearCart()
{
    CommonDrawer drawer(false, context());
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    drawer.entry(QStringLiteral("order_detail_clear_cart"))->click();
    QCOMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("order_detail_cart_is_already_empty"));
    // With an empty cart the toast takes the place of the dialog.
    QVERIFY(m_recorder.calls.isEmpty());

    m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea")));
    drawer.entry(QStringLiteral("order_detail_clear_cart"))->click();
    QCOMPARE(m_recorder.calls, QStringList{QStringLiteral("clearCartDialog")});
    // The drawer stays open in both cases.
    QCOMPARE(closing.size(), 0);
}

void TestNavigationDrawer::syncNeedsTheConnection()
{
    CommonDrawer drawer(false, context());
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    // The connection is lost after the drawer exists, so the entries must check it at the moment
    // of the click.
    m_chrome->goOffline();
    drawer.entry(QStringLiteral("order_detail_sync_data"))->click();
    drawer.entry(QStringLiteral("order_detail_sync_orders"))->click();
    // Both sync entries ask to close even when they end in an error toast.
    QCOMPARE(closing.size(), 2);
    QVERIFY(m_recorder.calls.isEmpty());
    QCOMPARE(CustomToast::shown().size(), 2);
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("order_detail_internet_error_sb"));
    // The customer sync makes no check of its own.
    drawer.entry(QStringLiteral("order_detail_sync_customer_data"))->click();
    QCOMPARE(m_recorder.calls, QStringList{QStringLiteral("syncCustomers")});

    m_chrome->checker->set(true);
    drawer.entry(QStringLiteral("order_detail_sync_data"))->click();
    drawer.entry(QStringLiteral("order_detail_sync_orders"))->click();
    // mid(1) skips the "syncCustomers" recorded while offline. The extra parentheses keep the
    // commas of the list from splitting the macro's arguments.
    QCOMPARE(m_recorder.calls.mid(1), (QStringList{QStringLiteral("syncDialog"), QStringLiteral("syncOrderDialog")}));
}

void TestNavigationDrawer::screenEntriesCloseThenOpen()
{
    CommonDrawer drawer(true, context());
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    drawer.entry(QStringLiteral("order_detail_reports"))->click();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("reports"));
    // The blank screen from init() plus the reports page: the entry pushes on top and does not
    // replace.
    QCOMPARE(navigatorKey().depth(), 2);
    drawer.entry(QStringLiteral("order_detail_customization"))->click();
    QCOMPARE(m_recorder.calls.last(), QStringLiteral("customization(reduced)"));

    // The printer group opens and closes; its children close the drawer.
    drawer.entry(QStringLiteral("order_detail_printer_setting"))->click();
    QVERIFY(drawer.printerGroupExpanded());
    drawer.findChild<QAbstractButton *>(QStringLiteral("printer_setting_label_printer_design"))->click();
    QCOMPARE(m_recorder.calls.last(), QStringLiteral("labelPrinterDesign"));
    // Reports, customization and the label printer design make three requests. Unfolding the group
    // added none.
    QCOMPARE(closing.size(), 3);
    drawer.entry(QStringLiteral("order_detail_printer_setting"))->click();
    QVERIFY(!drawer.printerGroupExpanded());
}

void TestNavigationDrawer::cashDrawerSwitch()
{
    QCoro::waitFor(AppPref::setPrinterList({QStringLiteral("{\"printerName\":\"Bar\"}")}));
    // One context for both widgets, so that the bar and the drawer work on the same objects and
    // neither loses its language provider.
    ChromeContext built = context();
    OrderingAppBar bar(built);
    bar.show();
    auto cashDrawerShown = [&bar] {
        // isVisibleTo asks whether the button would show whenever the bar does, so the answer does
        // not depend on the state of the real window.
        return bar.findChild<QWidget *>(QStringLiteral("cashDrawerButton"))->isVisibleTo(&bar);
    };
    CommonDrawer drawer(false, built);
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    QCheckBox *box = drawer.cashDrawerCheckBox();
    QVERIFY(box);
    // On by default.
    QVERIFY(box->isChecked());
    QVERIFY(cashDrawerShown());

    // The bar is not rebuilt in between, so the next checks show that it follows the setting while
    // it is alive.
    box->click();
    QVERIFY(!AppPref::getCashDrawerSetting());
    QVERIFY(!cashDrawerShown());

    // A tap on the row flips the stored value; the box follows.
    drawer.findChild<QAbstractButton *>(QStringLiteral("printer_setting_cash_drawer_setting"))->click();
    QVERIFY(AppPref::getCashDrawerSetting());
    QVERIFY(box->isChecked());
    QVERIFY(cashDrawerShown());
    // Neither the box nor the row asks the drawer to close.
    QCOMPARE(closing.size(), 0);
}

void TestNavigationDrawer::languagesOpensTheOrdinaryScreen()
{
    CommonDrawer drawer(false, context());
    drawer.entry(QStringLiteral("Languages"))->click();
    // The cast gives null for any other type, and the blank screen from init() is a plain QWidget,
    // so the check below also fails if nothing was opened.
    auto *screen = qobject_cast<LanguageSelectionScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QVERIFY(!screen->isInitialSetup());
}

void TestNavigationDrawer::versionLineOnlyCloses()
{
    // Stored before the drawer is built, because the text of the version line is compared with it
    // below.
    QCoro::waitFor(AppPref::setWindowsVersion());
    CommonDrawer drawer(false, context());
    QSignalSpy closing(&drawer, &CommonDrawer::closeRequested);
    QAbstractButton *version = drawer.entry(QStringLiteral("version"));
    QCOMPARE(version->text(), QStringLiteral("TablorixPOS : ") + AppPref::programVersion());
    version->click();
    QCOMPARE(closing.size(), 1);
    QVERIFY(m_recorder.calls.isEmpty());
    // Still just the screen from init(), so the click opened nothing.
    QCOMPARE(navigatorKey().depth(), 1);
}

void TestNavigationDrawer::openOverAndTapOutside()
{
    QWidget screen;
    screen.resize(1000, 700);
    screen.show();
    // The QPointer turns null when the drawer is deleted, which is how the three ways of closing
    // are observed.
    QPointer<CommonDrawer> drawer = CommonDrawer::openOver(&screen, false, context());
    QVERIFY(drawer);
    QVERIFY(drawer->isVisible());
    QVERIFY(drawer->width() <= 320);
    // The full height of the 700 pixel screen.
    QCOMPARE(drawer->height(), 700);
    QWidget *backdrop = drawer->parentWidget();
    // The click goes to the backdrop at x = 900, well beyond the 320 pixels the drawer may be
    // wide.
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(900, 300));
    // Deletion does not have to happen within the click, so the check keeps the event loop running
    // for up to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!drawer, 5000);

    drawer = CommonDrawer::openOver(&screen, false, context());
    QTest::keyClick(drawer, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!drawer, 5000);

    drawer = CommonDrawer::openOver(&screen, false, context());
    drawer->entry(QStringLiteral("order_detail_reports"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer, 5000);
    // The page sits on the navigator's stack and so outlives the drawer that opened it.
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("reports"));
}

void TestNavigationDrawer::entriesShowEnglishWords()
{
    // Replaces the quiet translations from initTestCase() with the English texts, which is what
    // makes the wording testable.
    loadEnglish();
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    CommonDrawer drawer(false, context());
    // Unfolds the printer group so that its children are examined in the opened state as well.
    drawer.entry(QStringLiteral("order_detail_printer_setting"))->click();
    const auto buttons = drawer.findChildren<QAbstractButton *>();
    // The 17 entries of kFull and at least one button more, since the printer group brings its own
    // children.
    QVERIFY(buttons.size() > 17);
    for (const QAbstractButton *button : buttons) {
        if (button->objectName().isEmpty() || button->objectName() == QLatin1String("cashDrawerCheckBox"))
            continue;
        // A key without a translation would appear as itself, and the object name is the key.
        // "Languages" is exempt because its key and its English word are the same.
        QVERIFY2(button->text() != button->objectName() || button->objectName() == QLatin1String("Languages"),
                 qPrintable(button->objectName()));
        QVERIFY2(!button->text().contains(QLatin1Char('_')), qPrintable(button->text()));
    }
    // The translations are global, so the English ones are dropped again here.
    l10n::AppLocalizations::resetCurrent();
}

QTEST_MAIN(TestNavigationDrawer)
#include "tst_navigation_drawer.moc"
