// The landing decision, the start screen, the device login guard with the
// forced log-out, and the sign-in frame's slides and loading card.
#include "login_view_fixture.h"

#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/login_widgets.h"
#include "authentication/view/shared/onboarding_slides.h"
#include "localization/language_provider.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QSignalSpy>

using namespace loginviewtest;
using testsupport::CannedReply;

namespace {

// Turns a list such as "signUp,outlet" into flags, here signUpDone and outletLogin, with the rest
// false. Names must match exactly and without spaces. An unknown name is ignored, so a misspelt
// one quietly leaves its flag false.
LandingFlags flagsFrom(const QString &written)
{
    LandingFlags flags;
    const QStringList names = written.split(QLatin1Char(','), Qt::SkipEmptyParts);
    flags.onboardingCompleted = names.contains(QStringLiteral("onboarded"));
    flags.signUpDone = names.contains(QStringLiteral("signUp"));
    flags.userLogin = names.contains(QStringLiteral("user"));
    flags.adminLogin = names.contains(QStringLiteral("admin"));
    flags.outletLogin = names.contains(QStringLiteral("outlet"));
    flags.partnerLogin = names.contains(QStringLiteral("partner"));
    flags.demoMode = names.contains(QStringLiteral("demo"));
    return flags;
}

// Writes the flags where the landing page reads them. Onboarding can only be set here, not
// cleared, so a false value relies on the fresh preferences from reset().
void storeFlags(const LandingFlags &flags)
{
    if (flags.onboardingCompleted)
        QCoro::waitFor(AppPref::setIsOnboardingCompleted());
    QCoro::waitFor(AppPref::setIsSignUpDone(flags.signUpDone));
    QCoro::waitFor(AppPref::setIsUserLogin(flags.userLogin));
    QCoro::waitFor(AppPref::setIsAdminLogin(flags.adminLogin));
    QCoro::waitFor(AppPref::setIsOutletLogin(flags.outletLogin));
    QCoro::waitFor(AppPref::setIsPartnerLogin(flags.partnerLogin));
    QCoro::waitFor(AppPref::setIsDemoMode(flags.demoMode));
}

// A screen with a meta-object of its own, so that its class name tells it apart from a plain
// QWidget.
class Marker : public QWidget {
    Q_OBJECT
};

}   // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for its namesake, and init() and cleanup() run around every row, so each row starts
// from fresh preferences and replies.
class TestLanding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_fixture.reset(); }
    void cleanup() { m_fixture.cleanup(); }

    void decision_data();
    void decision();
    void landingPageShowsTheDestination_data();
    void landingPageShowsTheDestination();
    void languageChangeRebuildsTheDestination();
    void startUpWork_data();
    void startUpWork();
    void startUpFailureOnlyLogs();

    void guard_data();
    void guard();
    void guardLeavesAScreenThatIsGone();
    void forcedLogoutEndsTheUserOnly();

    void slides();
    void carouselRunsOnWithoutEnd();
    void missingPictures();
    void frameHidesThePanelOnPhones();
    void dashboardCardsTakeTheSharedLook_data();
    void dashboardCardsTakeTheSharedLook();
    void loadingCardFitsItsText();
    void loadingCardClosedOnEveryPath_data();
    void loadingCardClosedOnEveryPath();

private:
    // Shared by all tests in the class. What must not carry over has to be put back in reset() or
    // cleanup().
    Fixture m_fixture;
};

void TestLanding::initTestCase()
{
    m_fixture.start();
    // Gives the language provider initialised preferences to start from. init() resets again
    // before the first test, which therefore already runs on prefs-2.json.
    m_fixture.reset();
    // Registered once and never replaced, so a test that changes the language has to change it
    // back.
    getIt().registerInstance(std::make_unique<LanguageProvider>(m_fixture.client.get()));
}

// Rows for the bare decision, without widgets or stored preferences. The user and admin flags
// count only together with signUp, and a partner without an outlet goes to the restaurant list
// whether signed up or not.
void TestLanding::decision_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<LandingDestination>("destination");
    QTest::addColumn<bool>("markOnboardingDone");
    using D = LandingDestination;
    // The only row that marks onboarding as done: on a desktop the first start goes straight to
    // the dashboard, while a phone is sent to the slides and marks nothing.
    QTest::newRow("nothing stored, desktop") << "" << false << D::dashboard << true;
    QTest::newRow("nothing stored, phone") << "" << true << D::mobileOnboarding << false;
    QTest::newRow("onboarded only") << "onboarded" << true << D::dashboard << false;
    QTest::newRow("restaurant only") << "signUp,outlet" << false << D::restaurantLoginOption << false;
    QTest::newRow("restaurant and admin") << "signUp,outlet,admin" << false << D::adminDashboard << false;
    QTest::newRow("staff") << "signUp,outlet,user" << false << D::ordering << false;
    // Both sign-ins are present, and the user flag wins: the result is ordering, not
    // adminDashboard.
    QTest::newRow("user row before admin row") << "signUp,user,admin" << false << D::ordering << false;
    QTest::newRow("demo") << "signUp,demo" << true << D::ordering << false;
    QTest::newRow("partner, no restaurant chosen") << "partner" << false << D::partnerRestaurantList << false;
    QTest::newRow("partner with sign-up") << "signUp,partner" << false << D::partnerRestaurantList << false;
    // With an outlet chosen, the partner flag no longer decides, and the admin flag leads to the
    // admin dashboard as for any restaurant.
    QTest::newRow("partner's restaurant with admin")
        << "signUp,partner,outlet,admin" << false << D::adminDashboard << false;
    QTest::newRow("user flag without sign-up") << "user,admin" << false << D::dashboard << false;
    QTest::newRow("sign-up only") << "signUp" << false << D::dashboard << false;
}

void TestLanding::decision()
{
    QFETCH(QString, flags);
    QFETCH(bool, phone);
    QFETCH(LandingDestination, destination);
    QFETCH(bool, markOnboardingDone);
    const LandingDecision decision = decideLanding(flagsFrom(flags), phone);
    // Compared as text, so that a failure prints the names of the destinations.
    QCOMPARE(toString(decision.destination), toString(destination));
    QCOMPARE(decision.markOnboardingDone, markOnboardingDone);
}

void TestLanding::landingPageShowsTheDestination_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("onboardingStored");
    // The stored flag turns true although the test never set it, because the landing page carries
    // out the decision's markOnboardingDone.
    QTest::newRow("first start, desktop") << "" << QSize(1280, 720) << "DashboardScreen" << true;
    // No onboarding slides screen is wired: the dashboard stands in, and nothing is stored.
    QTest::newRow("first start, phone") << "" << QSize(400, 800) << "DashboardScreen" << false;
    QTest::newRow("after a restaurant login")
        << "signUp,outlet" << QSize(1280, 720) << "RestaurantLoginOptionScreen" << false;
    // Marker comes from the AdminDashboard entry that the test body provides.
    QTest::newRow("admin, wired home") << "signUp,outlet,admin" << QSize(1280, 720) << "Marker" << false;
    // The decision is ordering, but no screen is provided for it, so the dashboard is shown
    // instead.
    QTest::newRow("staff, ordering not wired")
        << "signUp,outlet,user" << QSize(1280, 720) << "DashboardScreen" << false;
}

void TestLanding::landingPageShowsTheDestination()
{
    QFETCH(QString, flags);
    QFETCH(QSize, size);
    QFETCH(QString, screen);
    QFETCH(bool, onboardingStored);
    // The flags, the registry entry and the window size must all be in place before the page is
    // made, since together they settle which screen it shows.
    storeFlags(flagsFrom(flags));
    nav::registry().provide<nav::Id::AdminDashboard>([]() -> QWidget * { return new Marker; });
    m_fixture.window.resize(size);
    auto *landing = m_fixture.showScreen(new LandingPage);
    // The page may settle on its screen only after a few turns of the event loop, so the test
    // waits for one to exist.
    QTRY_VERIFY(landing->currentScreen());
    QCOMPARE(QString::fromLatin1(landing->currentScreen()->metaObject()->className()), screen);
    QCOMPARE(AppPref::getIsOnboardingCompleted(), onboardingStored);
}

void TestLanding::languageChangeRebuildsTheDestination()
{
    storeFlags(flagsFrom(QStringLiteral("signUp,outlet")));
    auto *landing = m_fixture.showScreen(new LandingPage);
    QTRY_VERIFY(landing->currentScreen());
    // A QPointer becomes null when the widget is deleted. A raw pointer could match a new screen
    // that was given the same address, and the wait below would then miss the change.
    QPointer<QWidget> before = landing->currentScreen();
    // Crossing the phone breakpoint keeps the screen: the destination is the same.
    m_fixture.window.resize(420, 800);
    QCoreApplication::processEvents();
    QCOMPARE(landing->currentScreen(), before.data());

    LanguageProvider &language = getIt().get<LanguageProvider>();
    QCoro::waitFor(language.changeLanguage(l10n::Locale{QStringLiteral("de"), QStringLiteral("DE")}));
    // Passes once a different screen is in place. While the old one is deleted and no new one is
    // set, both sides are null and the wait goes on.
    QTRY_VERIFY(landing->currentScreen() != before.data());
    QVERIFY(qobject_cast<RestaurantLoginOptionScreen *>(landing->currentScreen()));
    // The language is process-wide, so English is put back for the tests that follow.
    QCoro::waitFor(language.changeLanguage(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
    l10n::AppLocalizations::resetCurrent();
}

void TestLanding::startUpWork_data()
{
    QTest::addColumn<bool>("shopStored");
    QTest::addColumn<QStringList>("events");
    // The list is ordered: the push channels are connected before the print fonts are loaded. The
    // 42 is the shop id stored by reset().
    QTest::newRow("shop stored") << true << QStringList{QStringLiteral("connect:42"), QStringLiteral("fonts")};
    QTest::newRow("no shop") << false << QStringList{QStringLiteral("fonts")};
}

void TestLanding::startUpWork()
{
    QFETCH(bool, shopStored);
    QFETCH(QStringList, events);
    if (!shopStored) {
        // reset() has already stored a shop id, so this row moves to another new file to have
        // none. It raises the same counter, which keeps file names from meeting.
        AppPref::setStoreFile(m_fixture.dir.filePath(QStringLiteral("prefs-empty-%1.json").arg(++m_fixture.prefsFile)));
        QCoro::waitFor(AppPref::init());
    }
    QCoreApplication::setApplicationVersion(QStringLiteral("3.4.5"));
    // Provided here because reset() leaves this entry out, so other tests run without a font hook.
    nav::registry().provide<nav::Id::LoadPrintFonts>([this]() -> QCoro::Task<> {
        m_fixture.events << QStringLiteral("fonts");
        co_return;
    });
    auto *start = m_fixture.showScreen(new StartApp);
    QTRY_VERIFY(start->startUpDone());
    QCOMPARE(m_fixture.events, events);
    // Read from the store file itself, which shows that the version was written and not just held
    // in memory.
    QVERIFY(Fixture::storedPref("storeVersion") == nlohmann::ordered_json("3.4.5"));
    QVERIFY(start->landingPage()->currentScreen());
    // Once per instance.
    start->hide();
    // A second show event must not repeat the start-up work. If it did, the list would hold
    // "fonts" twice.
    start->show();
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture.events, events);
}

void TestLanding::startUpFailureOnlyLogs()
{
    nav::registry().provide<nav::Id::LoadPrintFonts>([]() -> QCoro::Task<> {
        throw std::runtime_error("fonts unreadable");
        // Never reached, but it makes the lambda a coroutine. The exception is thus kept in the
        // task and surfaces where the task is awaited, not at the call.
        co_return;
    });
    // Must come before the start-up runs. Qt Test also fails the test if this exact text, with its
    // two spaces, never arrives, so the line checks the log as well as silencing it.
    QTest::ignoreMessage(QtDebugMsg, "Error in StartApp initState:  fonts unreadable");
    auto *start = m_fixture.showScreen(new StartApp);
    QTRY_VERIFY(start->startUpDone());
    QVERIFY(CustomToast::shown().isEmpty());
    // A failed start-up step must not keep the landing page from showing its screen.
    QVERIFY(qobject_cast<DashboardScreen *>(start->landingPage()->currentScreen()));
}

// The dialog is due only when login_status is 1 and the record names a device other than this one.
// So (1, "term-9") opens it, while (1, "term-1"), (1, "") and (0, "term-9") do not. A failed
// request counts as no record, so a server fault locks nobody out.
void TestLanding::guard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("logged in elsewhere") << 200 << statusReply(1, "term-9") << true;
    QTest::newRow("logged in here") << 200 << statusReply(1, "term-1") << false;
    QTest::newRow("record without a device") << 200 << statusReply(1, "") << false;
    QTest::newRow("record with no device id") << 200 << QByteArray("{\"data\":[{\"login_status\":1}]}") << false;
    QTest::newRow("record with a null device id")
        << 200 << QByteArray("{\"data\":[{\"login_status\":1,\"device_id\":null}]}") << false;
    QTest::newRow("logged out elsewhere") << 200 << statusReply(0, "term-9") << false;
    QTest::newRow("no record") << 200 << QByteArray("{}") << false;
    QTest::newRow("request failed") << 500 << QByteArray("{}") << false;
}

void TestLanding::guard()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, dialog);
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    // What a previous refresh left must not count.
    QCoro::waitFor(AppPref::setIsUserAlreadyLoggedIn(true));
    // The leftovers name a foreign device that is logged in. A guard that trusted them would open
    // the dialog even in the "request failed" row.
    QCoro::waitFor(AppPref::setLoggedInDeviceId(QStringLiteral("term-8")));
    m_fixture.server.reply("GET", kStatusGet, CannedReply::json(reply, status));
    auto *screen = m_fixture.showScreen(new QWidget);
    QCoro::waitFor(CheckUserLoggedInStatus::checkUserLoggedInStatus(screen));
    // One request, no more: the guard neither skips the server because of stored values nor asks
    // twice.
    QCOMPARE(m_fixture.server.requestsTo(kStatusGet).size(), 1);
    QCOMPARE(m_fixture.server.requestsTo(kStatusGet).first().query.queryItemValue(QStringLiteral("user_id")),
             QStringLiteral("5"));
    QCOMPARE(Fixture::openDialog<ForceLogoutDialog>() != nullptr, dialog);
}

void TestLanding::guardLeavesAScreenThatIsGone()
{
    // The delay of 200 ms holds the reply back until the screen has been replaced. The reply
    // itself would call for the dialog, so its absence can only come from the missing screen.
    m_fixture.server.reply(
        "GET", kStatusGet,
        CannedReply{200, statusReply(1, "term-9"), "application/json", std::chrono::milliseconds(200)});
    auto *screen = m_fixture.showScreen(new QWidget);
    // The task starts running here and waits for the reply while the next lines remove its screen.
    auto checking = CheckUserLoggedInStatus::checkUserLoggedInStatus(screen);
    m_fixture.showScreen(new QWidget);
    // Forces the old screen's deletion now, so that the guard resumes with its screen really
    // destroyed and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QCoro tasks can be moved but not copied, hence the move.
    QCoro::waitFor(std::move(checking));
    QVERIFY(!Fixture::openDialog<ForceLogoutDialog>());
}

// Signs in at every level first, to show which levels the forced log-out ends. The admin and user
// flags are cleared, while the outlet flag and shop id stay, so the restaurant need not log in
// again.
void TestLanding::forcedLogoutEndsTheUserOnly()
{
    storeFlags(flagsFrom(QStringLiteral("signUp,outlet,admin,user")));
    auto *screen = m_fixture.showScreen(new QWidget);
    auto *dialog = new ForceLogoutDialog(screen);
    dialog->open();
    // Escape normally rejects a QDialog. This one has to stay until its button is used.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
    // The log-out goes on after the click, so the preferences are checked only once the option
    // screen is up.
    QTRY_VERIFY(qobject_cast<RestaurantLoginOptionScreen *>(navigatorKey().current()));
    QCOMPARE(AppPref::getIsAdminLogin(), false);
    QCOMPARE(AppPref::getIsUserLogin(), false);
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(true));
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("42")));
    // The exact list also shows what must not happen: the push channels are not disconnected and
    // the cart is not cleared.
    QCOMPARE(m_fixture.events, QStringList{QStringLiteral("deviceStatus:0")});
}

void TestLanding::slides()
{
    const QList<OnboardingSlide> all = kOnboardingSlides();
    QCOMPARE(all.size(), 5);
    QCOMPARE(all[1].title, l10n::tr("onboarding_slide2_title"));
    QCOMPARE(all[4].image, QStringLiteral("assets/images/onboarding2.png"));
    // The phone set leaves out the second slide: its entries 0, 1 and 3 are entries 0, 2 and 4 of
    // the full set. A slide added to either list shifts these pairs.
    const QList<OnboardingSlide> phone = kMobileOnboardingSlides();
    QCOMPARE(phone.size(), 4);
    QCOMPARE(phone[0].title, all[0].title);
    QCOMPARE(phone[1].title, all[2].title);
    QCOMPARE(phone[3].image, all[4].image);
}

void TestLanding::carouselRunsOnWithoutEnd()
{
    SlideCarousel carousel(kOnboardingSlides());
    // A transition of 1 ms keeps the waits below short.
    carousel.setTransition(std::chrono::milliseconds(1));
    carousel.resize(500, 400);
    carousel.show();
    QVERIFY(carousel.isRunning());
    // Six steps over five slides give 1, 2, 3, 4, 0, 1, so the loop passes the wrap from the last
    // slide to the first and goes one beyond it.
    for (int step = 1; step <= 6; ++step) {
        carousel.advance();
        QTRY_COMPARE(carousel.currentIndex(), step % 5);
    }
    // The sixth step ends on page 1, and the page before it must be hidden again.
    QVERIFY(carousel.page(1)->isVisible());
    QVERIFY(!carousel.page(0)->isVisible());
    carousel.hide();
    // A hidden carousel must not keep running.
    QVERIFY(!carousel.isRunning());
}

void TestLanding::missingPictures()
{
    // The second argument decides what a missing file looks like: with false a placeholder is
    // drawn, with true the picture only reports itself missing.
    FittedPicture slidePicture(QStringLiteral("assets/images/none_such.png"), false);
    QVERIFY(slidePicture.showsPlaceholder());
    FittedPicture logo(QStringLiteral("assets/images/none_such.png"), true);
    QVERIFY(logo.isMissing());
    QVERIFY(!logo.showsPlaceholder());
    BrandLogosCard row(false);
    QCOMPARE(row.logos().size(), 3);
    QCOMPARE(row.logos()[2]->assetPath(), QStringLiteral("assets/images/client3.png"));
    // Checks that a real picture is found under the asset root set in start(). Without it, a wrong
    // root would go unnoticed here.
    QVERIFY(!row.logos()[0]->isMissing());
}

void TestLanding::frameHidesThePanelOnPhones()
{
    auto *frame = m_fixture.showScreen(new AuthSplitLayout(new QLabel(QStringLiteral("form"))));
    // The spy is made after the frame is shown, so the first layout is not counted.
    QSignalSpy changes(frame, &AuthSplitLayout::layoutChanged);
    QVERIFY(frame->brandPanel()->isVisible());
    m_fixture.window.resize(500, 800);
    QTRY_VERIFY(!frame->brandPanel()->isVisible());
    // Going from 1280 to 500 crosses the phone breakpoint, while 500 to 560 stays below it. Only
    // the first resize may send the signal, with true for the phone layout.
    m_fixture.window.resize(560, 800);
    QCoreApplication::processEvents();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toBool(), true);
}

void TestLanding::dashboardCardsTakeTheSharedLook_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("login") << true << theme::color(theme::kBrandTeal);
    QTest::newRow("demo") << false << theme::color(theme::kNearBlack);
}

// Both option cards of the welcome dashboard are drawn by the program's one
// style sheet: a white card framed in its own colour.
void TestLanding::dashboardCardsTakeTheSharedLook()
{
    QFETCH(bool, login);
    QFETCH(QColor, frame);
    QWidget holder;
    // The sheet is set on the parent, and the cards take it over from there.
    holder.setStyleSheet(AppStyle::styleSheet());
    auto *column = new QVBoxLayout(&holder);
    auto *options = new DashboardOptions(false, &holder);
    column->addWidget(options);
    holder.resize(1280, 900);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    DashboardOptionCard *card = login ? options->loginCard() : options->demoCard();
    QVERIFY(card->isVisible());
    const QImage picture = card->grab().toImage();
    // Adds up the differences of the three channels to allow for blended edge pixels. A difference
    // of 29 in each gives 87 and passes, while 30 in each gives 90 and fails.
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 90;
    };
    // Samples the middle column, away from the corners, where rounding could hide the frame.
    const int middle = picture.width() / 2;
    const QColor edge = picture.pixelColor(middle, 0);
    const QColor below = picture.pixelColor(middle, 1);
    // Either of the top two pixel rows may carry the frame colour, since blending can weaken the
    // outermost one.
    QVERIFY2(near(edge, frame) || near(below, frame), qPrintable(edge.name() + u' ' + below.name()));
    // Six pixels down is past the frame and must be pure white, with no tolerance.
    QCOMPARE(picture.pixelColor(middle, 6), QColor(Qt::white));
    // A sheet set on the card itself would override the shared one, so it must have none.
    QVERIFY(card->styleSheet().isEmpty());
}

// The size starts from the font's own 20 pixels and shrinks until the text fits, but not below 12.
// The 80 wide letters cannot fit into 100 pixels even at 12 and still get 12. The last text is
// checked only for the range, as its width depends on the installed fonts.
void TestLanding::loadingCardFitsItsText()
{
    QFont font = AppTextStyles::header(20).font;
    QCOMPARE(LoginLoadingDialog::fittingPixelSize(QStringLiteral("Wait"), font, 400), 20);
    const QString longText(80, QLatin1Char('W'));
    QCOMPARE(LoginLoadingDialog::fittingPixelSize(longText, font, 100), 12);
    const int middle =
        LoginLoadingDialog::fittingPixelSize(QStringLiteral("Please wait while your data is being loaded"), font, 330);
    QVERIFY(middle >= 12 && middle <= 20);
}

void TestLanding::loadingCardClosedOnEveryPath_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("success") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}") << true;
    // A refusal also arrives with status 200, so the outcome has to be read from the message and
    // not from the HTTP status.
    QTest::newRow("refused") << 200 << QByteArray("{\"message\":\"Invalid Credentials\",\"data\":[]}") << false;
    QTest::newRow("unreadable reply") << 200 << QByteArray("not json") << false;
}

void TestLanding::loadingCardClosedOnEveryPath()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, signedIn);
    // The 100 ms delay keeps the request open long enough for the loading card to be seen.
    m_fixture.server.reply("GET", kRestaurant,
                           CannedReply{status, reply, "application/json", std::chrono::milliseconds(100)});
    m_fixture.showScreen(new QWidget);
    auto login = m_fixture.provider->restaurantLogin(QStringLiteral("owner@shop.com"), QStringLiteral("pw"));
    // Waiting here runs the event loop while the login task is still in progress. Finding the card
    // first gives the later check its meaning: it was open and has been closed.
    QTRY_VERIFY(Fixture::openDialog<LoginLoadingDialog>());
    const bool result = QCoro::waitFor(std::move(login));
    QCOMPARE(result, signedIn);
    QCoreApplication::processEvents();
    QVERIFY(!Fixture::openDialog<LoginLoadingDialog>());
    // Only a successful login moves on to the option screen. After a refusal or an unreadable
    // reply, the blank widget stays current.
    QCOMPARE(qobject_cast<RestaurantLoginOptionScreen *>(navigatorKey().current()) != nullptr, signedIn);
}

// Creates the QApplication before the test object, as the fixture's window needs. The moc file is
// included after it because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestLanding)
#include "tst_landing.moc"
