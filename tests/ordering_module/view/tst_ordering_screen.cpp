// The ordering screen: its start sequence against fakes, the exit
// confirmation, the menu-sync prompt, phone and wide layouts, and clearing
// the cart from its dialog.

#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/screens/ordering_screen_parts.h"
#include "shared/dialogs/exit_confirmation_dialog.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "ordering_module/view/widgets/custom_drop_down.h"
#include "ordering_module/view/widgets/custom_icon_button.h"

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "local_database_source/models/menu/menu_models.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/navigation/navigator.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace {

// Checks the ordering screen as a whole: the sequence that prepares it, its prompts, its phone and
// wide layouts and the barcode input. Real cart, menu and connectivity providers run against fakes
// for reachability and charges. Steps and actions of other modules are registered as lambdas that
// append a word to one shared log, which the tests compare to see what ran and in which order. The
// providers and the registry are set up again before each test, and a test that needs other steps
// clears the registry first. This fake answers from a flag that is read at the call, so a changed
// flag shows only after the next network check.
class FakeChecker : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
};

// Service charges by order method id; the tests use 1 for take away and 2 for dine in.
class FakeCharges : public ChargesRepository {
public:
    // The lookup through operator[] adds a zero for an id no test has set, so an unset method
    // costs 0 percent.
    std::map<int, double> percent;
    QCoro::Task<double> getServiceChargePercentage(int methodId) override { co_return percent[methodId]; }
    QCoro::Task<QString> getServiceChargeLabel(int) override { co_return QString(); }
};

// The name is taken by value and so lives in the coroutine's own frame; the log is a pointer and
// must outlive the step.
QCoro::Task<nav::StepResult> recordStep(QStringList *log, QString name)
{
    log->append(name);
    co_return nav::StepResult::success();
}

// A step of another module that only records that it ran.
nav::Step recordingStep(int number, QStringList *log, const QString &name)
{
    // The fourth value is the number of the step this one waits for, here the one just before:
    // step 4 would wait for step 3. The lambda is no coroutine itself and passes copies on, so a
    // started step does not depend on the closure.
    return {number, name, [log, name](nav::StepInput) { return recordStep(log, name); }, number - 1, false};
}

using testsupport::openDialog;

}   // namespace

class TestOrderingScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startSequence_data();
    void startSequence();
    void keepsAnEarlierMethod();
    void firstCategoryUnlessOneWasChosen_data();
    void firstCategoryUnlessOneWasChosen();
    void stepsRunInOrderAroundWhatIsNotBuilt();
    void aFailingStepEndsTheSequence();
    void exitConfirmation();
    void menuSyncPrompt_data();
    void menuSyncPrompt();
    void phoneAndWide();
    void phoneWidthWithAWideMenu_data();
    void phoneWidthWithAWideMenu();
    void clearCartDialog_data();
    void clearCartDialog();
    void smallControls();
    void barcodeReachesTheShownScreen_data();
    void barcodeReachesTheShownScreen();

private:
    OrderingScreen::Context context();
    void offerStartSteps();

    QTemporaryDir m_dir;
    // Not owned: NetworkService holds the checker, and this pointer only lets the tests flip its
    // flag.
    FakeChecker *m_checker = nullptr;
    std::unique_ptr<ConnectivityProvider> m_connectivity;
    std::unique_ptr<FakeCharges> m_charges;
    // Keeps a raw pointer to m_charges, so it is declared after it and destroyed before it.
    std::unique_ptr<CartProvider> m_cart;
    std::unique_ptr<menu::MenuProvider> m_menu;
    // The registered lambdas hold the address of this list, so it is cleared for each test and
    // never replaced by another object.
    QStringList m_log;
    QStackedWidget m_host;
};

void TestOrderingScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    auto checker = std::make_unique<FakeChecker>();
    // Taken before the move below, which leaves the unique_ptr empty.
    m_checker = checker.get();
    NetworkService::setChecker(std::move(checker));
    navigatorKey().attach(&m_host);
}

void TestOrderingScreen::init()
{
    m_log.clear();
    // Reset before the check that follows, or an offline test would leave the next one offline.
    m_checker->online = true;
    m_connectivity = std::make_unique<ConnectivityProvider>();
    QCoro::waitFor(m_connectivity->checkNetwork());
    m_charges = std::make_unique<FakeCharges>();
    m_cart = std::make_unique<CartProvider>(nullptr, m_charges.get());
    m_menu = std::make_unique<menu::MenuProvider>();
    // Preferences outlast a single test, so the flags the tests change are put back here.
    QVERIFY(QCoro::waitFor(AppPref::setIsUpdateMenu(false)));
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(false)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDemoMode(false)));
    offerStartSteps();
}

void TestOrderingScreen::cleanup()
{
    // Runs after a failed test as well, so a dialog left open by a failed check cannot be found by
    // openDialog() in the next one.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(w))
            delete w;
    }
    // Some tests register lambdas that capture their local variables by reference; these must be
    // gone before the next test.
    nav::registry().clear();
}

// The module's own start steps and recording ones for the other modules' steps and actions.
void TestOrderingScreen::offerStartSteps()
{
    nav::Registry &registry = nav::registry();
    QStringList *log = &m_log;
    // The returned list lives until the loop ends, so its steps can be moved out of it.
    for (nav::Step &step : OrderingScreen::startSteps())
        registry.addStep(nav::Phase::OrderingStart, std::move(step));
    // Registered after the module's own steps although it runs before them: the numbers decide the
    // order, not the order of registration.
    registry.addStep(nav::Phase::OrderingStart,
                     recordingStep(nav::steps::start::OpeningBalance, log, QStringLiteral("balance")));
    registry.addStep(nav::Phase::OrderingStart,
                     recordingStep(nav::steps::start::ActiveOrders, log, QStringLiteral("orders")));
    registry.addStep(nav::Phase::OrderingStart,
                     recordingStep(nav::steps::start::DeviceLoginCheck, log, QStringLiteral("login check")));
    // Actions, not steps: the screen calls them during its start, which puts "printers" and
    // "drivers" between "orders" and "login check" in the expected log.
    registry.provide<nav::Id::ReloadPrinters>([log] { log->append(QStringLiteral("printers")); });
    registry.provide<nav::Id::LoadDriverStaff>([log] { log->append(QStringLiteral("drivers")); });
    registry.provide<nav::Id::SyncDialog>([log](QWidget *) { log->append(QStringLiteral("sync")); });
    // Records the exit, so the test process keeps running.
    registry.provide<nav::Id::ExitApp>([log] { log->append(QStringLiteral("exit")); });
}

// The pointers hold until init() replaces the providers for the next test, so a screen made from
// this context must not be used beyond its own test.
OrderingScreen::Context TestOrderingScreen::context()
{
    OrderingScreen::Context c;
    c.cart = m_cart.get();
    c.menu = m_menu.get();
    c.connectivity = m_connectivity.get();
    c.chrome.cart = m_cart.get();
    c.menuScreen = [](QWidget *parent) { return new QWidget(parent); };
    return c;
}

void TestOrderingScreen::startSequence_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QStringList>("steps");
    const QStringList common{QStringLiteral("balance"), QStringLiteral("orders"), QStringLiteral("printers"),
                             QStringLiteral("drivers")};
    // The two rows differ in the last entry only: the device check runs for a cashier and is
    // skipped for an admin.
    QTest::newRow("cashier") << false << (common + QStringList{QStringLiteral("login check")});
    QTest::newRow("admin skips the device check") << true << common;
}

void TestOrderingScreen::startSequence()
{
    QFETCH(bool, admin);
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(admin)));
    // Method 1 is the take away that the sequence picks for a cart without a method; the 10 must
    // then arrive in the cart.
    m_charges->percent[1] = 10;
    // Never shown here. On display the screen starts the sequence by itself, as phoneAndWide()
    // checks; this test calls it directly and waits for its end.
    OrderingScreen screen(context());
    QCoro::waitFor(screen.runStartSequence());
    QTEST(m_log, "steps");
    QVERIFY(screen.startSequenceDone());
    QCOMPARE(m_cart->selectedMethod(), std::optional(orders::OrderMethod::TakeAway));
    QCOMPARE(m_cart->serviceChargePercent(), 10.0);
    // A menu without visible categories leaves the selection alone.
    QCOMPARE(m_menu->selectedCategoryId(), menu::MenuProvider(nullptr).selectedCategoryId());
}

void TestOrderingScreen::keepsAnEarlierMethod()
{
    // Chosen before the sequence, which may fill in a missing method but must not replace this
    // one.
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::DineIn));
    m_charges->percent[2] = 12;
    OrderingScreen screen(context());
    QCoro::waitFor(screen.runStartSequence());
    QCOMPARE(m_cart->selectedMethod(), std::optional(orders::OrderMethod::DineIn));
    // Dine in's charge is still refreshed.
    QCOMPARE(m_cart->serviceChargePercent(), 12.0);
}

void TestOrderingScreen::firstCategoryUnlessOneWasChosen_data()
{
    QTest::addColumn<int>("tapped");   // 0: nothing tapped
    QTest::addColumn<int>("shown");
    // The first category is 20 although 10 is listed first in the JSON, because its position is 1
    // and that of 10 is 2.
    QTest::newRow("nothing chosen: the first") << 0 << 20;
    QTest::newRow("tapped while the orders load") << 10 << 10;
}

// The last step runs once the active orders are in; the user may have
// chosen a category by then, and that choice stays.
void TestOrderingScreen::firstCategoryUnlessOneWasChosen()
{
    QFETCH(int, tapped);
    m_menu->showMenu(menu::MenuModel::fromJson(nlohmann::ordered_json::parse(R"({"menuName":"Main Menu",
        "CategoryList":[
          {"CategryId":10,"CategryName":"Pizza","CategryStatus":1,"CategryPosition":2,
           "ItemListWidget":[{"ItemId":1,"ItemName":"Margherita","Price":8.5}]},
          {"CategryId":20,"CategryName":"Drinks","CategryStatus":1,"CategryPosition":1,
           "ItemListWidget":[{"ItemId":2,"ItemName":"Cola","Price":2.0}]}]})")));
    // Back to nothing chosen, so that from here on only the tap or the sequence can select a
    // category.
    m_menu->setSelectedCategoryId(0);
    // Drops the steps from init(), whose recording "orders" step would otherwise stand beside the
    // one added below.
    nav::registry().clear();
    for (nav::Step &step : OrderingScreen::startSteps())
        nav::registry().addStep(nav::Phase::OrderingStart, std::move(step));
    // A plain pointer is copied into the lambda, which therefore needs neither the test object nor
    // a reference to a local.
    menu::MenuProvider *menuState = m_menu.get();
    nav::registry().addStep(nav::Phase::OrderingStart,
                            {nav::steps::start::ActiveOrders, QStringLiteral("orders"),
                             [menuState, tapped](nav::StepInput) -> QCoro::Task<nav::StepResult> {
                                 // Plays the user's tap during the load. In the second row 10 is
                                 // set here, and the later step must not change it to 20.
                                 if (tapped)
                                     menuState->setSelectedCategoryId(tapped);
                                 co_return nav::StepResult::success();
                             },
                             nav::steps::start::StoredMenu, false});
    OrderingScreen screen(context());
    QCoro::waitFor(screen.runStartSequence());
    QVERIFY(screen.startSequenceDone());
    QTEST(m_menu->selectedCategoryId(), "shown");
}

void TestOrderingScreen::stepsRunInOrderAroundWhatIsNotBuilt()
{
    // The device check waits for the background loads, which are not built
    // here: it still starts only after the steps before it have ended.
    nav::registry().clear();
    QStringList *log = &m_log;
    nav::registry().addStep(nav::Phase::OrderingStart, {nav::steps::start::OpeningBalance, QStringLiteral("balance"),
                                                        [log](nav::StepInput) -> QCoro::Task<nav::StepResult> {
                                                            // One entry on each side of the wait: a sequence
                                                            // that started the next step too early would put its
                                                            // entries between these two.
                                                            log->append(QStringLiteral("balance started"));
                                                            QTimer later;
                                                            later.setSingleShot(true);
                                                            // A zero timer fires on a later turn of the event
                                                            // loop, so the step really suspends. It must be
                                                            // started first, since awaiting a timer that is not
                                                            // running returns at once.
                                                            later.start(0);
                                                            co_await later;
                                                            log->append(QStringLiteral("balance ended"));
                                                            co_return nav::StepResult::success();
                                                        },
                                                        0, false});
    nav::registry().addStep(nav::Phase::OrderingStart,
                            {nav::steps::start::DeviceLoginCheck, QStringLiteral("login check"),
                             [log](nav::StepInput input) {
                                 // Shown over the screen that runs the sequence.
                                 if (qobject_cast<OrderingScreen *>(input.caller.data()))
                                     log->append(QStringLiteral("over the screen"));
                                 return recordStep(log, QStringLiteral("login check"));
                             },
                             nav::steps::start::BackgroundLoads, false});
    // The module's own steps are not registered either, and the sequence still has to reach its
    // end and report that it is done.
    OrderingScreen screen(context());
    QCoro::waitFor(screen.runStartSequence());
    QVERIFY(screen.startSequenceDone());
    QCOMPARE(m_log, (QStringList{QStringLiteral("balance started"), QStringLiteral("balance ended"),
                                 QStringLiteral("over the screen"), QStringLiteral("login check")}));
}

void TestOrderingScreen::aFailingStepEndsTheSequence()
{
    nav::registry().clear();
    QStringList *log = &m_log;
    // Waits for no other step, so it runs first and its exception meets a sequence that has done
    // nothing else yet.
    nav::registry().addStep(nav::Phase::OrderingStart, {nav::steps::start::OpeningBalance, QStringLiteral("balance"),
                                                        [log](nav::StepInput) -> QCoro::Task<nav::StepResult> {
                                                            log->append(QStringLiteral("balance"));
                                                            throw std::runtime_error("no session");
                                                        },
                                                        0, false});
    for (nav::Step &step : OrderingScreen::startSteps())
        nav::registry().addStep(nav::Phase::OrderingStart, std::move(step));
    OrderingScreen screen(context());
    // The exception must end inside the sequence; if it were passed on, waitFor() would throw it
    // here and the test would fail.
    QCoro::waitFor(screen.runStartSequence());
    QCOMPARE(m_log, QStringList{QStringLiteral("balance")});
    // Nothing after it ran: no order method was loaded.
    QVERIFY(!m_cart->selectedMethod());
}

void TestOrderingScreen::exitConfirmation()
{
    OrderingScreen screen(context());
    // Asks first instead of leaving at once.
    screen.requestPop();
    auto *dialog = openDialog<ExitConfirmationDialog>();
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("exitNo"))->click();
    QVERIFY(!m_log.contains(QStringLiteral("exit")));
    // The dialog may close with a delay. It has to be gone before the second request, or the next
    // lookup could find the old one.
    QTRY_VERIFY(!openDialog<ExitConfirmationDialog>());

    screen.requestPop();
    dialog = openDialog<ExitConfirmationDialog>();
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("exitYes"))->click();
    // Counted, so a second call of the exit action would fail the test too.
    QCOMPARE(m_log.count(QStringLiteral("exit")), 1);
}

void TestOrderingScreen::menuSyncPrompt_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("flag, online") << true << true << true;
    // Both conditions are needed: an open update does not prompt while the device is offline.
    QTest::newRow("flag, offline") << true << false << false;
    QTest::newRow("no flag") << false << true << false;
}

void TestOrderingScreen::menuSyncPrompt()
{
    QFETCH(bool, flag);
    QFETCH(bool, online);
    QFETCH(bool, prompt);
    QVERIFY(QCoro::waitFor(AppPref::setIsUpdateMenu(flag)));
    m_checker->online = online;
    // The provider keeps the result of its last check, so the new flag has to be fetched before
    // the screen asks for it.
    QCoro::waitFor(m_connectivity->checkNetwork());
    QCOMPARE(m_connectivity->isOnline(), online);

    OrderingScreen screen(context());
    screen.promptMenuSyncIfNeeded();
    auto *dialog = openDialog<UpdateMenuDialog>();
    QCOMPARE(dialog != nullptr, prompt);
    if (!dialog)
        return;
    // Neither Esc nor a reject closes it; only the button does, and it opens the sync.
    dialog->reject();
    QVERIFY(dialog->isVisible());
    dialog->syncButton()->click();
    // The whole log is compared, so the rejected attempt above must not have started a sync.
    QCOMPARE(m_log, QStringList{QStringLiteral("sync")});
    QVERIFY(!dialog->isVisible());
    // The check never clears the flag itself.
    QVERIFY(AppPref::getIsUpdateMenu());
}

void TestOrderingScreen::phoneAndWide()
{
    QStringList *log = &m_log;
    nav::registry().provide<nav::Id::RefreshOrderDetails>([log] { log->append(QStringLiteral("refresh board")); });
    // With a board page on offer the "Orders" tab is shown; no page for the third tab is
    // registered.
    nav::registry().provide<nav::Id::OrdersBoardPage>([](QWidget *parent) { return new QWidget(parent); });
    auto *screen = new OrderingScreen(context());
    navigatorKey().pushAndRemoveAll(screen);
    m_host.resize(400, 700);
    m_host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host));
    // The layout follows the resize through the event loop, so it is polled.
    QTRY_VERIFY(screen->isPhoneLayout());
    QVERIFY(screen->tabBar());
    // isVisibleTo() asks whether the tab shows within its bar, whatever the state of the windows
    // around it.
    QVERIFY(screen->tabBar()->tab(1)->isVisibleTo(screen->tabBar()));
    QVERIFY(!screen->tabBar()->tab(2)->isVisibleTo(screen->tabBar()));   // no table map yet
    // Nothing is in the cart yet, so the pill is hidden until the first item.
    QVERIFY(screen->viewCartButton()->isHidden());

    m_cart->addToCart([] {
        menu::MenuItemModel tea;
        tea.itemId = 1;
        tea.itemName = QStringLiteral("Tea");
        tea.price = 10;
        return tea;
    }());
    QVERIFY(!screen->viewCartButton()->isHidden());
    // One tea at 10 gives 10.00; only the end is compared, as a currency sign may stand before it.
    QVERIFY(screen->viewCartButton()->totalText().endsWith(QStringLiteral("10.00")));

    // Tapping "Orders" twice refreshes the board both times.
    screen->tabBar()->tab(1)->click();
    // The tab is already selected at this click, so the refresh has to come from the tap and not
    // from a change of tab.
    screen->tabBar()->tab(1)->click();
    QCOMPARE(m_menu->selectedMenuTab(), 1);
    QCOMPARE(m_log.count(QStringLiteral("refresh board")), 2);

    // The view-cart pill opens the cart page over the screen.
    screen->viewCartButton()->pill()->click();
    QCOMPARE(navigatorKey().depth(), 2);
    // Back to the ordering screen, so that it is the shown page when the window widens.
    navigatorKey().pop();

    m_host.resize(1100, 700);
    QTRY_VERIFY(!screen->isPhoneLayout());
    // The wide layout has no tab bar, and the getter returns null rather than a leftover from the
    // phone layout.
    QVERIFY(!screen->tabBar());
    // The start sequence ran once after the first display.
    QTRY_VERIFY(screen->startSequenceDone());
    // Switching from the phone to the wide layout must not run the sequence again.
    QCOMPARE(m_log.count(QStringLiteral("balance")), 1);
    // Takes the screen off the stack before the next init() replaces the providers it points to.
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.hide();
}

void TestOrderingScreen::phoneWidthWithAWideMenu_data()
{
    QTest::addColumn<bool>("openedNarrow");
    // Two ways to the phone layout: built at 400 from the start, or built at 1100 and narrowed
    // afterwards.
    QTest::newRow("opened at phone width") << true;
    QTest::newRow("window narrowed") << false;
}

// The wide layout's menu and cart need more than a phone's width: that
// must not hold the window wide, or the phone layout is never reached.
void TestOrderingScreen::phoneWidthWithAWideMenu()
{
    QFETCH(bool, openedNarrow);
    OrderingScreen::Context wide = context();
    // As wide as a real menu beside its cart; in the phone layout's pages
    // it is the phone's narrow menu.
    wide.menuScreen = [](QWidget *parent) {
        auto *menuScreen = new QWidget(parent);
        // The parent tells the layouts apart: the phone layout keeps its pages in a stacked
        // widget. In the wide layout the 900 is more than twice the 400 the window is to shrink
        // to.
        menuScreen->setMinimumWidth(qobject_cast<QStackedWidget *>(parent) ? 300 : 900);
        return menuScreen;
    };
    // A plain page without a minimum width, so nothing from an earlier page keeps the host from
    // taking the size set next.
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.resize(openedNarrow ? 400 : 1100, 700);
    m_host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host));
    auto *screen = new OrderingScreen(wide);
    navigatorKey().pushAndRemoveAll(screen);
    QTRY_VERIFY(screen->isVisible());
    if (!openedNarrow) {
        // Makes sure the narrowing starts from the wide layout; otherwise this row would repeat
        // the first.
        QVERIFY(!screen->isPhoneLayout());
        m_host.resize(400, 700);
    }
    QTRY_VERIFY2(screen->isPhoneLayout(), qPrintable(QStringLiteral("%1 wide").arg(m_host.width())));
    // The layout alone would not prove it: a child's minimum width could still have pushed the
    // window wider than asked.
    QCOMPARE(m_host.width(), 400);
    QVERIFY(screen->tabBar());
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.hide();
}

void TestOrderingScreen::clearCartDialog_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("freshScreen");
    QTest::newRow("wide") << 1100 << false;
    // On a phone, clearing the cart replaces the stack with a fresh ordering screen; in the wide
    // window the pages stay as they are.
    QTest::newRow("phone") << 400 << true;
}

void TestOrderingScreen::clearCartDialog()
{
    QFETCH(int, width);
    QFETCH(bool, freshScreen);
    // Counts how often the dialog asks the registry for a new ordering screen.
    int fresh = 0;
    int tableResets = 0;
    nav::registry().provide<nav::Id::OrderingScreen>([&fresh] {
        ++fresh;
        return new QWidget;
    });
    nav::registry().provide<nav::Id::ResetSelectedTable>([&tableResets] { ++tableResets; });
    auto *page = new QWidget;
    navigatorKey().pushAndRemoveAll(page);
    // A second page, so that the depth tells the outcomes apart: 2 when the stack is left alone, 1
    // when it is replaced.
    navigatorKey().push(new QWidget);
    m_host.resize(width, 700);
    m_host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host));

    // An item with default values is enough for the cart to count as filled.
    m_cart->addToCart(menu::MenuItemModel{});
    ClearCartDialog *dialog = ClearCartDialog::present(*m_cart, navigatorKey().current());
    dialog->findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
    QVERIFY(!m_cart->hasAnyCartContent());
    // The chosen table is reset in both layouts.
    QCOMPARE(tableResets, 1);
    QCOMPARE(fresh, freshScreen ? 1 : 0);
    QCOMPARE(navigatorKey().depth(), freshScreen ? 1 : 2);

    // Cancel leaves the cart alone.
    m_cart->addToCart(menu::MenuItemModel{});
    // The current page is asked for again, because in the phone row the earlier one was replaced
    // by the fresh screen.
    dialog = ClearCartDialog::present(*m_cart, navigatorKey().current());
    dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    QVERIFY(m_cart->hasAnyCartContent());
    m_host.hide();
}

void TestOrderingScreen::smallControls()
{
    int taps = 0;
    CustomMenuButton busy(
        QStringLiteral("Refresh"), [&taps] { ++taps; }, Qt::darkCyan, 40, Qt::darkCyan);
    // While busy the button swallows clicks and does not keep them for later: the count is 1 after
    // the second click, not 2.
    busy.setBusy(true);
    busy.click();
    QCOMPARE(taps, 0);
    busy.setBusy(false);
    busy.click();
    QCOMPARE(taps, 1);
    // Without an action to call, the button is disabled from the start.
    CustomMenuButton without(QStringLiteral("Void"), {}, Qt::red, 40, Qt::red);
    QVERIFY(!without.isEnabled());

    // The picker offers nothing after today and nothing before 2000.
    std::optional<QDate> picked;
    // No date is picked yet, and the suggested one, in 1990, lies before the earliest date on
    // offer.
    CustomDropDown dropDown(std::nullopt, QStringLiteral("01/03/2026"), QDate(1990, 5, 1),
                            [&picked](const QDate &d) { picked = d; });
    // Fixes today at 1 March 2026, so the upper limit does not depend on the day the test runs. It
    // is set before the picker opens.
    dropDown.setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0)); });
    dropDown.box()->click();
    auto *picker = dropDown.findChild<QDialog *>(QStringLiteral("datePicker"));
    QVERIFY(picker);
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2026, 3, 1));
    // 1990 is pulled up to the lower limit.
    QCOMPARE(calendar->selectedDate(), QDate(2000, 1, 1));
    calendar->setSelectedDate(QDate(2027, 1, 1));
    // A date in 2027 is pulled back to today in the same way.
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 1));
    calendar->setSelectedDate(QDate(2025, 12, 24));
    picker->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    // Selecting a day reports nothing by itself; only OK calls the callback.
    QVERIFY(!picked);
    dropDown.box()->click();
    // The cancelled picker may still be a child of the control, so the last match is the one just
    // opened.
    picker = dropDown.findChildren<QDialog *>(QStringLiteral("datePicker")).last();
    picker->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2025, 12, 24));
    picker->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(picked, std::optional<QDate>(QDate(2025, 12, 24)));
}

void TestOrderingScreen::barcodeReachesTheShownScreen_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("covered");
    QTest::addColumn<bool>("added");
    QTest::newRow("pushed") << false << false << true;
    // The landing page holds the first ordering screen of a session.
    QTest::newRow("inside the landing page") << true << false << true;
    // The screen exists but is not the one shown, so a scan must not change its cart.
    QTest::newRow("under another screen") << false << true << false;
}

void TestOrderingScreen::barcodeReachesTheShownScreen()
{
    QFETCH(bool, embedded);
    QFETCH(bool, covered);
    QStringList codes;
    // Records the codes instead of looking up items.
    nav::registry().provide<nav::Id::AddBarcodeToCart>(
        [&codes](QWidget *, const QString &code) { codes.append(code); });
    nav::registry().provide<nav::Id::OrdersBoardPage>([](QWidget *parent) { return new QWidget(parent); });
    auto *screen = new OrderingScreen(context());
    QWidget *page = screen;
    if (embedded) {
        // The navigator's current page is now the wrapper and not the ordering screen, so the
        // screen cannot tell that it is shown by comparing itself with that page.
        page = new QWidget;
        (new QVBoxLayout(page))->addWidget(screen);
    }
    navigatorKey().pushAndRemoveAll(page);
    if (covered)
        navigatorKey().push(new QWidget);
    m_host.resize(1100, 700);
    m_host.show();
    // Focus, and with it the target of the keys below, needs an active window.
    m_host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_host));

    // A reader types a few ms per key and ends with Enter.
    quint64 at = 1000;
    // Sends one key press with a timestamp set by hand, 4 ms after the one before, so a slow
    // machine cannot make the scan look like typing. The 13 digits run from 1000 to 1048 and Enter
    // follows at 1052.
    const auto send = [&at, this](int key, const QString &text) {
        // Looked up for each key, since focus may move; without a focused widget the host gets the
        // key.
        QObject *target = QApplication::focusWidget() ? static_cast<QObject *>(QApplication::focusWidget()) : &m_host;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        press.setTimestamp(at);
        QApplication::sendEvent(target, &press);
        at += 4;
    };
    // The key code is counted up from the zero key, so '4' gives Qt::Key_4, and the text carries
    // the same digit.
    for (const QChar c : QStringLiteral("4006381333931"))
        send(Qt::Key_0 + c.digitValue(), QString(c));
    send(Qt::Key_Return, QStringLiteral("\r"));
    QTEST(!codes.isEmpty(), "added");
    // Where a code arrives, it must be the whole one and arrive just once.
    if (!codes.isEmpty())
        QCOMPARE(codes, QStringList{QStringLiteral("4006381333931")});
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.hide();
}

QTEST_MAIN(TestOrderingScreen)
#include "tst_ordering_screen.moc"
