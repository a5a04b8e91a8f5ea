// The four screen headers driven offscreen on their real widgets: which
// buttons the ordering bar shows for the stored flags and state holders, how
// they follow those holders, the estimate print, and the back-office bars'
// back, mute and new-order rules.
#include "chrome_fixture.h"

#include "shared/app_bars/action_card.h"
#include "shared/app_bars/custom_app_bar.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/app_bars/home_screen_app_bar.h"
#include "shared/app_bars/ordering_app_bar.h"
#include "shared/status/holder_status.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace chrometest;

namespace {

// One saved printer in the form the preference list stores. Having it in the list or not is what
// "printer saved" means in the tests below.
const QString kPrinterJson = QStringLiteral("{\"printerName\":\"Kitchen\",\"printerIp\":\"127.0.0.1\"}");

// What the uploads and the terminal links say, set by the test.
class FakeSync : public QObject, public SyncStatus {
    Q_OBJECT

public:
    int unsentSales() const override { return unsent; }
    double unsentAmount() const override { return amount; }
    bool mainDeviceUnreachable() const override { return mainDown; }
    QStringList lostTerminals() const override { return lost; }
    // The receiver is passed as the context object, so Qt drops the connection when the receiver
    // is destroyed and the slot is not called for a bar that is gone.
    QMetaObject::Connection onSyncChanged(QObject *receiver, std::function<void()> slot) override
    {
        return connect(this, &FakeSync::changed, receiver, std::move(slot));
    }
    // All four values are stored before the signal goes out, so a slot that reads them back sees
    // one consistent state.
    void set(int sales, double total, bool down, QStringList terminals)
    {
        unsent = sales;
        amount = total;
        mainDown = down;
        lost = std::move(terminals);
        emit changed();
    }

signals:
    void changed();

private:
    // The starting values mean that everything has arrived, so a bar built on a new FakeSync
    // begins without the sync card.
    int unsent = 0;
    double amount = 0;
    bool mainDown = false;
    QStringList lost;
};

// isVisibleTo() asks whether the button would be seen if the bar were shown, so the answer does
// not depend on the bar's own window. A missing child and a hidden one both give false, so
// !shown() holds for either.
bool shown(const QWidget *bar, const char *name)
{
    const QWidget *button = bar->findChild<QWidget *>(QString::fromLatin1(name));
    return button && button->isVisibleTo(bar);
}

// The check in here returns only from this helper: when the button is missing the test is marked
// as failed, but the calling function goes on.
void tap(QWidget *bar, const char *name)
{
    auto *button = bar->findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}   // namespace

class TestAppBars : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void orderingBarRules_data();
    void orderingBarRules();
    void orderingBarHidesWhatIsNotOffered();
    void orderingBarFollowsItsSources();
    void orderingBarShowsThePushChannelOff();
    void orderingBarShowsWhatHasNotArrived();
    void userChipKeepsACashierWithOpenOrders();
    void estimateEmptiesTheCartOnlyWhenPrinted_data();
    void estimateEmptiesTheCartOnlyWhenPrinted();
    void secondTapDuringAPrintIsIgnored();
    void newOrderAndMuteOnTheOrderingBar();
    void orderingBarWithoutShopName();
    void adminBarBackArrow_data();
    void adminBarBackArrow();
    void adminBarButtons();
    void mobileBar();
    void plainBarHandsTheTitleBack();
    void homeScreenBar_data();
    void homeScreenBar();

private:
    // Made new in init() and dropped in cleanup(), so carts, alerts and call counts start afresh
    // for each test and each data row. Bars that are local to a test function are destroyed before
    // it goes.
    std::unique_ptr<Chrome> m_chrome;
};

void TestAppBars::initTestCase()
{
    // Many checks compare tooltips and toasts with English wording, so the texts have to be loaded
    // before any bar is built.
    QVERIFY(tablorix_test::loadEnglishTexts());
    installQuietTranslations();
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
}

void TestAppBars::init()
{
    m_chrome = std::make_unique<Chrome>();
    CustomToast::closeAll();
}

// Qt Test calls this after a failed test too, so no state holder is carried into the next one.
void TestAppBars::cleanup()
{
    m_chrome.reset();
}

// The rows spell out two rules. The estimate button needs the flag and at least one cart line:
// flag on with 0 lines hides it, flag on with 1 line shows it. The drawer button needs a saved
// printer and the drawer setting: "no printer, drawer on" hides it although the setting is true.
void TestAppBars::orderingBarRules_data()
{
    QTest::addColumn<bool>("estimate");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<bool>("printerSaved");
    QTest::addColumn<bool>("cashDrawerOn");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("estimateShown");
    QTest::addColumn<bool>("cashDrawerShown");

    QTest::newRow("estimate off, lines") << false << 2 << false << true << true << true << false << false << true;
    QTest::newRow("estimate on, empty cart") << true << 0 << false << true << true << true << true << false << true;
    QTest::newRow("estimate on, one line") << true << 1 << true << true << false << true << true << true << false;
    QTest::newRow("no printer, drawer on") << true << 1 << false << false << true << false << false << true << false;
    QTest::newRow("offline with alert") << false << 0 << true << true << true << false << true << false << true;
    QTest::newRow("no printer, drawer off") << false << 0 << false << false << false << true << false << false << false;
}

void TestAppBars::orderingBarRules()
{
    QFETCH(bool, estimate);
    QFETCH(int, lines);
    QFETCH(bool, alert);
    QFETCH(bool, printerSaved);
    QFETCH(bool, cashDrawerOn);
    QFETCH(bool, online);
    QFETCH(bool, admin);
    QFETCH(bool, estimateShown);
    QFETCH(bool, cashDrawerShown);

    // The flags are stored before the context and the bar are made, so the bar has to be right
    // from its first showing, without any change signal.
    QCoro::waitFor(AppPref::setIsEstimate(estimate));
    QCoro::waitFor(AppPref::setPrinterList(printerSaved ? QStringList{kPrinterJson} : QStringList{}));
    QCoro::waitFor(AppPref::setCashDrawerSetting(cashDrawerOn));
    QCoro::waitFor(AppPref::setIsAdminLogin(admin));
    // Offered in every row, so that the home button depends on the admin flag alone. The next test
    // covers the flag without the offer.
    offer<nav::Id::AdminDashboard>([] { return new QWidget; });
    ChromeContext context = m_chrome->context();
    for (int i = 0; i < lines; ++i)
        m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea %1").arg(i)));
    m_chrome->onlineOrders->setNewOrderAlert(alert);
    // Also done before the bar exists: it must ask for the present state and not assume that it
    // starts online.
    if (!online)
        m_chrome->goOffline();

    OrderingAppBar bar(context);
    bar.resize(1280, OrderingAppBar::kHeight);
    bar.show();

    QCOMPARE(shown(&bar, "estimatePrintButton"), estimateShown);
    QCOMPARE(shown(&bar, "cashDrawerButton"), cashDrawerShown);
    QCOMPARE(shown(&bar, "homeButton"), admin);
    // The icon's colour follows the saved printer only; the drawer setting and the connection play
    // no part in it.
    QCOMPARE(bar.printerIconColor(), theme::color(printerSaved ? theme::kSuccessGreen : theme::kFailureRed));
    // One alert drives both signs, the sound picture and the blinking icon, so the two must agree
    // in every row.
    QCOMPARE(bar.showsSoundOn(), alert);
    QCOMPARE(bar.newOrderIcon()->isBlinking(), alert);
    QCOMPARE(bar.showsOnline(), online);
    // Always there, whatever the state.
    for (const char *name : {"newOrderButton", "muteButton", "printerSettingsButton", "internetStatusCard",
                             "versionCard", "userProfileButton"})
        QVERIFY2(shown(&bar, name), name);
    QVERIFY(!shown(&bar, "signupButton"));
    const QString tooltip = bar.findChild<QWidget *>(QStringLiteral("internetStatusCard"))->toolTip();
    // The warning has to be there when offline and absent when online; comparing with !online
    // checks both directions in one line.
    QCOMPARE(tooltip.contains(QLatin1String("Internet not connected. You will not be able to print")), !online);
}

void TestAppBars::orderingBarHidesWhatIsNotOffered()
{
    QCoro::waitFor(AppPref::setIsEstimate(true));
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    ChromeContext context = m_chrome->context();
    m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea")));
    // Emptied after the context is made and before the bar is built, which leaves VideoHelp as the
    // only entry. The flags and the cart line above would otherwise call for the estimate, home
    // and sign-up buttons.
    nav::registry().clear();
    offer<nav::Id::VideoHelp>([](const QString &) {});
    OrderingAppBar bar(context);
    bar.resize(1280, OrderingAppBar::kHeight);
    bar.show();
    QVERIFY(shown(&bar, "helpVideoButton"));
    // Nothing to print the estimate with, no back-office home, no sign-up, no scan.
    for (const char *name : {"estimatePrintButton", "homeButton", "signupButton", "barcodeScanButton"})
        QVERIFY2(!shown(&bar, name), name);
    // A tap on an entry that opens nothing stays where it is.
    navigatorKey().pushAndRemoveAll(new QWidget);
    tap(&bar, "printerSettingsButton");
    tap(&bar, "userProfileButton");
    QCOMPARE(navigatorKey().depth(), 1);
}

// One bar is built at the start and kept to the end. Each change after that goes to a state
// holder, and the bar has to follow without being rebuilt.
void TestAppBars::orderingBarFollowsItsSources()
{
    QCoro::waitFor(AppPref::setIsEstimate(true));
    QCoro::waitFor(AppPref::setCashDrawerSetting(true));
    ChromeContext context = m_chrome->context();
    OrderingAppBar bar(context);
    bar.show();
    QVERIFY(!shown(&bar, "estimatePrintButton"));
    QVERIFY(!shown(&bar, "cashDrawerButton"));
    QCOMPARE(bar.printerIconColor(), theme::color(theme::kFailureRed));

    m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea")));
    QVERIFY(shown(&bar, "estimatePrintButton"));

    // The list is stored first and reloaded after, because the reload is what brings the stored
    // printers to the holder. The drawer setting has been on since the start, so the saved printer
    // alone brings up the drawer button.
    QCoro::waitFor(AppPref::setPrinterList({kPrinterJson}));
    m_chrome->printer->reloadSavedPrinters();
    QCOMPARE(bar.printerIconColor(), theme::color(theme::kSuccessGreen));
    QVERIFY(shown(&bar, "cashDrawerButton"));
    // The drawer's switch goes through the printer state: the button follows.
    m_chrome->printer->toggleCashDrawer(false);
    QVERIFY(!shown(&bar, "cashDrawerButton"));

    m_chrome->onlineOrders->setNewOrderAlert(true);
    QVERIFY(bar.newOrderIcon()->isBlinking());
    QVERIFY(bar.showsSoundOn());

    QVERIFY(bar.showsOnline());
    m_chrome->goOffline();
    QVERIFY(!bar.showsOnline());

    // The button has to go as well as come: an emptied cart leaves nothing to estimate, although
    // the flag is still on.
    m_chrome->cart->clearCart();
    QVERIFY(!shown(&bar, "estimatePrintButton"));
}

void TestAppBars::orderingBarShowsThePushChannelOff()
{
    OrderingAppBar bar(m_chrome->context());
    bar.show();
    // Looks the tooltip up afresh on each call, since its text changes with every state tried
    // below.
    const auto tooltip = [&bar] { return bar.findChild<QWidget *>(QStringLiteral("internetStatusCard"))->toolTip(); };
    QVERIFY(!bar.showsPushChannelOff());
    m_chrome->onlineOrders->setPushChannelOff(true);
    // The channel can be down while the internet is up, so the bar has to report the two
    // separately.
    QVERIFY(bar.showsOnline());
    QVERIFY(bar.showsPushChannelOff());
    QVERIFY(tooltip().contains(QLatin1String("Online orders are not arriving: the connection is down")));
    // Offline says more than the channel: the internet's tooltip wins.
    m_chrome->goOffline();
    QVERIFY(!bar.showsPushChannelOff());
    QVERIFY(tooltip().contains(QLatin1String("Internet not connected. You will not be able to print")));
    // The channel recovering says nothing about the internet, so the bar must stay offline.
    m_chrome->onlineOrders->setPushChannelOff(false);
    QVERIFY(!bar.showsOnline());
}

// Sales the back end lacks and a terminal link that is down are shown on
// the till while they last, and the card goes once everything has arrived.
void TestAppBars::orderingBarShowsWhatHasNotArrived()
{
    // Declared before the bar and so destroyed after it; the context holds only a pointer to it.
    FakeSync sync;
    ChromeContext context = m_chrome->context();
    // Has to be set before the bar is built, since the context is what tells the bar where to ask.
    context.sync = &sync;
    OrderingAppBar bar(context);
    bar.show();
    const auto card = [&bar] { return bar.findChild<QWidget *>(QStringLiteral("syncStatusCard")); };
    QVERIFY(!shown(&bar, "syncStatusCard"));

    // Unsent sales alone bring up the card without reporting a broken link. The amount 42.5 is
    // written with two decimals, as 42.50.
    sync.set(3, 42.5, false, {});
    QVERIFY(shown(&bar, "syncStatusCard"));
    QCOMPARE(bar.showsUnsentSales(), 3);
    QVERIFY(!bar.showsLinkDown());
    QVERIFY2(card()->toolTip().contains(QLatin1String("3 settled sales")) && card()->toolTip().contains("42.50"),
             qPrintable(card()->toolTip()));

    // Only the main device flag changes here, so it must be enough by itself to report a link as
    // down.
    sync.set(3, 42.5, true, {});
    QVERIFY(bar.showsLinkDown());
    QVERIFY(card()->toolTip().contains(QLatin1String("cannot reach the main device")));

    // No unsent sales and a reachable main device: one lost terminal is still enough to keep the
    // card, and the tooltip names it.
    sync.set(0, 0, false, {QStringLiteral("Counter 2 (192.168.1.12)")});
    QVERIFY(bar.showsLinkDown());
    QVERIFY(card()->toolTip().contains(QLatin1String("Counter 2 (192.168.1.12)")));

    // The card must go when the last cause is gone, not only when the sales count reaches 0.
    sync.set(0, 0, false, {});
    QVERIFY(!shown(&bar, "syncStatusCard"));
    QCOMPARE(bar.showsUnsentSales(), 0);
}

// The user chip lets another cashier sign in, which signs this one out:
// refused, as the drawer's Logout refuses, while this one has open orders.
void TestAppBars::userChipKeepsACashierWithOpenOrders()
{
    bool openOrders = true;
    nav::registry().clear();
    offer<nav::Id::CashierLogin>([]() -> QWidget * { return new QWidget; });
    // Captures the variable by reference, so the test can change the answer later without a new
    // offer and with the same bar.
    offer<nav::Id::HasActiveOrdersForUser>([&openOrders](const QString &, const QString &) { return openOrders; });
    OrderingAppBar bar(m_chrome->context());
    bar.show();
    navigatorKey().pushAndRemoveAll(new QWidget);
    tap(&bar, "userProfileButton");
    // The login page was on offer, so a depth still at 1 shows that the open orders held it back.
    QCOMPARE(navigatorKey().depth(), 1);
    const auto toasts = CustomToast::shown();
    // Searches all toasts, so another one on screen at the same time does not matter.
    QVERIFY(std::any_of(toasts.cbegin(), toasts.cend(), [](const auto &toast) {
        return toast.message == QLatin1String("Please settle your active orders before logging out.");
    }));
    openOrders = false;
    tap(&bar, "userProfileButton");
    // The first page plus the login page: the same tap goes through once the orders are settled.
    QCOMPARE(navigatorKey().depth(), 2);
}

void TestAppBars::estimateEmptiesTheCartOnlyWhenPrinted_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("printed") << true;
    QTest::newRow("no printer found / print failed") << false;
}

void TestAppBars::estimateEmptiesTheCartOnlyWhenPrinted()
{
    QFETCH(bool, printed);
    QCoro::waitFor(AppPref::setIsEstimate(true));
    ChromeContext context = m_chrome->context();
    // What the fake printer will report. It has to be set before the tap that starts the print.
    m_chrome->printer->answer = printed;
    m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea")));
    OrderingAppBar bar(context);
    bar.show();

    tap(&bar, "estimatePrintButton");
    QCOMPARE(m_chrome->printer->printCalls, 1);
    // A failed print must leave the cart as it was, since the order would otherwise be lost with
    // nothing on paper. The printer is asked once in both rows.
    QCOMPARE(m_chrome->cart->cartItems().isEmpty(), printed);
    // Read straight after the tap, with no waiting, so the fake print has to finish within the
    // click. The next test holds the print back to look at the time in between.
    QVERIFY(!bar.estimatePrinting());
}

void TestAppBars::secondTapDuringAPrintIsIgnored()
{
    QCoro::waitFor(AppPref::setIsEstimate(true));
    ChromeContext context = m_chrome->context();
    // Keeps the print unfinished until release(), which opens a gap in which a second tap can be
    // tried.
    m_chrome->printer->holdPrints = true;
    m_chrome->cart->addToCart(cartLine(QStringLiteral("Tea")));
    OrderingAppBar bar(context);
    bar.show();

    tap(&bar, "estimatePrintButton");
    QVERIFY(bar.estimatePrinting());
    tap(&bar, "estimatePrintButton");
    // Still one call: while a print is running, another tap starts nothing.
    QCOMPARE(m_chrome->printer->printCalls, 1);
    // The cart stays until the print has come out.
    QCOMPARE(m_chrome->cart->cartItems().size(), 1);

    m_chrome->printer->release();
    // The bar finishes its work after release(), perhaps on a later turn of the event loop, hence
    // the wait of up to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!bar.estimatePrinting(), 5000);
    QVERIFY(m_chrome->cart->cartItems().isEmpty());
    // Counted again after the print is done, which shows that the second tap was dropped and not
    // kept for later.
    QCOMPARE(m_chrome->printer->printCalls, 1);
}

void TestAppBars::newOrderAndMuteOnTheOrderingBar()
{
    int desks = 0;
    // The counter goes up when the page is made, so it tells how often the desk was really opened.
    offer<nav::Id::OnlineOrders>([&desks] {
        ++desks;
        return new QWidget;
    });
    ChromeContext context = m_chrome->context();
    navigatorKey().pushAndRemoveAll(new QWidget);
    OrderingAppBar bar(context);
    bar.show();

    m_chrome->onlineOrders->setNewOrderAlert(true);
    // On this bar, mute lowers the alert as well as stopping the sound, but opens nothing. The
    // back-office bar differs: there, mute leaves the alert up.
    tap(&bar, "muteButton");
    QVERIFY(!m_chrome->onlineOrders->newOrderAlert());
    QVERIFY(!bar.newOrderIcon()->isBlinking());
    QVERIFY(!bar.showsSoundOn());
    QCOMPARE(m_chrome->sound->stops, 1);
    QCOMPARE(desks, 0);

    // Mute lowered the alert, so it must be raised again before the icon can be tried.
    m_chrome->onlineOrders->setNewOrderAlert(true);
    QTest::mouseClick(bar.newOrderIcon(), Qt::LeftButton);
    QVERIFY(!m_chrome->onlineOrders->newOrderAlert());
    QCOMPARE(m_chrome->sound->stops, 2);
    // The icon stops the sound and lowers the alert as mute does, and then also opens the desk,
    // which puts a second page on the navigator.
    QCOMPARE(desks, 1);
    QCOMPARE(navigatorKey().depth(), 2);
}

void TestAppBars::orderingBarWithoutShopName()
{
    ChromeContext context = m_chrome->context();
    {
        // With no shop name stored, the title falls back to "Menu". The block ends this bar's life
        // before the preferences change, so the second bar alone is judged by the stored name.
        OrderingAppBar bar(context);
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("shopTitle"))->text(), QStringLiteral("Menu"));
    }
    QCoro::waitFor(AppPref::setShopName(QStringLiteral("Casa Verde")));
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    // Demo mode and an offered sign-up screen together bring up the button. With demo mode on but
    // nothing offered, orderingBarHidesWhatIsNotOffered() expects it hidden.
    offer<nav::Id::RestaurantOnboarding>([] { return new QWidget; });
    OrderingAppBar bar(context);
    bar.show();
    QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("shopTitle"))->text(), QStringLiteral("Casa Verde"));
    QVERIFY(shown(&bar, "signupButton"));
    // No video catalogue given: no help-video button.
    QVERIFY(!shown(&bar, "helpVideoButton"));
}

// The number given to the bar decides what its arrow does. Modes 0 and 2 replace the whole stack
// with one page, 1 closes the bar's own screen, and 5 stands for a value without a rule, where the
// arrow must do nothing.
void TestAppBars::adminBarBackArrow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expectedTop");   // "landing", "offers", "below", "self"
    QTest::newRow("0: landing page alone") << 0 << "landing";
    QTest::newRow("1: closes its screen") << 1 << "below";
    QTest::newRow("2: real-time offer home alone") << 2 << "offers";
    QTest::newRow("other: nothing") << 5 << "self";
}

void TestAppBars::adminBarBackArrow()
{
    QFETCH(int, mode);
    QFETCH(QString, expectedTop);
    offer<nav::Id::LandingPage>([] {
        // The object names are how the test recognises the page on top after the tap, since all of
        // them are plain widgets.
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("landing"));
        return page;
    });
    offer<nav::Id::RealTimeOfferHome>([] {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("offers"));
        return page;
    });
    ChromeContext context = m_chrome->context();
    // Two pages, "below" and then "self", so that closing a screen, replacing the stack and doing
    // nothing each lead to a different end.
    auto *below = new QWidget;
    below->setObjectName(QStringLiteral("below"));
    navigatorKey().pushAndRemoveAll(below);
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("self"));
    auto *bar = new CustomAdminAppbar(mode, QStringLiteral("Settings"), context, screen);
    navigatorKey().push(screen);

    tap(bar, "backArrow");
    // After the tap only the navigator is asked. The bar sits on the screen that most rows have
    // just closed, so it may no longer be there.
    QCOMPARE(navigatorKey().current()->objectName(), expectedTop);
    const bool alone = expectedTop == QLatin1String("landing") || expectedTop == QLatin1String("offers");
    // The || binds before the ?:, so this reads as (alone or "below") ? 1 : 2. Mode 1 goes from 2
    // pages to 1, modes 0 and 2 end with their new page alone, and mode 5 keeps both.
    QCOMPARE(navigatorKey().depth(), alone || expectedTop == QLatin1String("below") ? 1 : 2);
}

void TestAppBars::adminBarButtons()
{
    QStringList videos;
    offer<nav::Id::LandingPage>([] {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("landing"));
        return page;
    });
    offer<nav::Id::VideoHelp>([&videos](const QString &key) { videos.append(key); });
    ChromeContext context = m_chrome->context();
    navigatorKey().pushAndRemoveAll(new QWidget);
    auto *screen = new QWidget;
    auto *bar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, QStringLiteral("Tax"), context, screen);
    navigatorKey().push(screen);
    screen->show();

    QCOMPARE(bar->findChild<QWidget *>(QStringLiteral("muteButton"))->toolTip(), QStringLiteral("Mute"));
    tap(bar, "helpVideoButton");
    // The bar passes its own title as the key of the video.
    QCOMPARE(videos, QStringList{QStringLiteral("Tax")});

    // Mute silences but leaves the alert blinking; only the icon lowers it.
    m_chrome->onlineOrders->setNewOrderAlert(true);
    tap(bar, "muteButton");
    QCOMPARE(m_chrome->sound->stops, 1);
    QVERIFY(m_chrome->onlineOrders->newOrderAlert());
    QVERIFY(bar->newOrderIcon()->isBlinking());
    QTest::mouseClick(bar->newOrderIcon(), Qt::LeftButton);
    // The second stop comes from the icon. Unlike mute it also lowers the alert, and unlike the
    // ordering bar's icon it leaves the user on the same screen.
    QCOMPARE(m_chrome->sound->stops, 2);
    QVERIFY(!m_chrome->onlineOrders->newOrderAlert());
    QVERIFY(!bar->newOrderIcon()->isBlinking());
    QCOMPARE(navigatorKey().current(), screen);   // the desk is not opened

    // Internet asks again; the picture follows the answer.
    QVERIFY(bar->showsOnline());
    // Changes only what the next check will answer. The bar still shows the old state until the
    // tap makes it ask, and the answer may take a few turns, hence the wait.
    m_chrome->checker->online = false;
    tap(bar, "internetButton");
    QTRY_VERIFY_WITH_TIMEOUT(!bar->showsOnline(), 5000);

    // "Back" leads to the landing page whatever the back mode.
    tap(bar, "backButton");
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("landing"));
    QCOMPARE(navigatorKey().depth(), 1);
}

void TestAppBars::plainBarHandsTheTitleBack()
{
    navigatorKey().pushAndRemoveAll(new QWidget);
    auto *page = new QWidget;
    auto *bar = new CustomAppBar(QStringLiteral("Apply Discount"), page);
    QStringList results;
    // The signal carries the bar's title, so whoever opened the page learns which one was closed.
    // Collecting into a list also shows that it is sent only once.
    connect(bar, &CustomAppBar::closed, this, [&results](const QString &result) { results.append(result); });
    navigatorKey().push(page);
    page->show();
    QCOMPARE(bar->height(), 80);
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Apply Discount"));
    QCOMPARE(bar->titleLabel()->font().pixelSize(), 22);
    // The tap has to do both things: close the page, which takes the depth from 2 to 1, and send
    // the title.
    tap(bar, "customAppBarBack");
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(results, QStringList{QStringLiteral("Apply Discount")});
}

void TestAppBars::mobileBar()
{
    QStringList videos;
    auto videoHelp = [&videos](const QString &key) { videos.append(key); };
    navigatorKey().pushAndRemoveAll(new QWidget);

    MobileAppBarOptions keyed;
    keyed.title = QStringLiteral("Language Selection");
    keyed.showHelpVideo = true;
    // The key differs from the title, so the check below can tell which of the two is passed on:
    // "Languages" and not "Language Selection".
    keyed.helpVideoKey = QStringLiteral("Languages");
    auto *first = new QWidget;
    auto *keyedBar = new CustomMobileAppBar(keyed, videoHelp, first);
    navigatorKey().push(first);
    first->show();
    tap(keyedBar, "helpVideoButton");
    QCOMPARE(videos, QStringList{QStringLiteral("Languages")});
    // No back callback: the arrow closes the screen, which has one below it.
    QVERIFY(keyedBar->backArrow()->isVisibleTo(keyedBar));
    tap(keyedBar, "backArrow");
    QCOMPARE(navigatorKey().depth(), 1);

    int backs = 0;
    MobileAppBarOptions plain;
    plain.title = QStringLiteral("Reports");
    plain.showHelpVideo = true;
    // With a callback given, the arrow calls it and leaves the closing of the screen to the
    // callback's owner.
    plain.onBack = [&backs] { ++backs; };
    // The button starts without a parent. findChild() below can find it only if the bar has taken
    // it in among its children.
    plain.actions = {new QPushButton(QStringLiteral("Export"))};
    CustomMobileAppBar plainBar(plain, videoHelp);
    plainBar.show();
    tap(&plainBar, "helpVideoButton");
    // No video key was set on this bar, so its title is used in place of one.
    QCOMPARE(videos.last(), QStringLiteral("Reports"));
    tap(&plainBar, "backArrow");
    QCOMPARE(backs, 1);
    QVERIFY(plainBar.findChild<QPushButton *>());

    MobileAppBarOptions bare;
    bare.title = QStringLiteral("Bare");
    bare.showHelpVideo = true;
    // An empty video callback hides the help button even though showHelpVideo is true. The arrow
    // is hidden too, having neither a callback nor a screen to close.
    CustomMobileAppBar bareBar(bare, {});
    bareBar.show();
    QVERIFY(!shown(&bareBar, "helpVideoButton"));
    QVERIFY(!bareBar.backArrow()->isVisibleTo(&bareBar));
}

// "1" gives Cashier and "2" gives Waiter; any other type, or none stored, is shown as Admin.
void TestAppBars::homeScreenBar_data()
{
    QTest::addColumn<QString>("userType");   // "unset": none stored
    QTest::addColumn<QString>("role");
    QTest::newRow("cashier") << "1"
                             << "Cashier";
    QTest::newRow("waiter") << "2"
                            << "Waiter";
    QTest::newRow("other") << "3"
                           << "Admin";
    QTest::newRow("unset") << "unset"
                           << "Admin";
}

void TestAppBars::homeScreenBar()
{
    QFETCH(QString, userType);
    QFETCH(QString, role);
    // "unset" is a mark for the test and is not written to the preferences, so that row shows how
    // the bar copes without a user type.
    if (userType != QLatin1String("unset"))
        QCoro::waitFor(AppPref::setUserType(userType));
    QCoro::waitFor(AppPref::setUserName(QStringLiteral("Mira")));
    // On offer from the start, so the missing sign-up button on the first bar is due to demo mode
    // being off.
    offer<nav::Id::RestaurantOnboarding>([] { return new QWidget; });
    ChromeContext context = m_chrome->context();
    {
        HomeScreenAppBar bar(context);
        bar.show();
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("userRole"))->text(), role);
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("userName"))->text(), QStringLiteral("Mira"));
        QVERIFY(!shown(&bar, "signupButton"));
    }
    // Stored between the two bars, so the second one is built in demo mode from the outset.
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    HomeScreenAppBar demo(context);
    demo.show();
    QVERIFY(shown(&demo, "signupButton"));
    QVERIFY(shown(&demo, "demoModeText"));
    // In demo mode the role label is not made at all; a label that was merely hidden would still
    // be found here.
    QVERIFY(!demo.findChild<QLabel *>(QStringLiteral("userRole")));
}

// The moc file included below serves FakeSync as well as the test class, since both carry Q_OBJECT
// in this source file.
QTEST_MAIN(TestAppBars)
#include "tst_app_bars.moc"
