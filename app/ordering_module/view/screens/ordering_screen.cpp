/*
 * Builds the ordering screen in a phone or a wide layout, swaps them when the width crosses the
 * breakpoint, and runs the start steps once after the first show. The phone layout adds tabs and a
 * cart button around the menu that fills the wide one. Selected tab and cart live in providers
 * held by the context, so a swap of widgets does not lose them. The start steps come from the
 * navigation registry, are chained one after another, and find their screen again through the
 * caller in their input.
 */
#include "ordering_module/view/screens/ordering_screen.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/exit_confirmation_dialog.h"

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/models/menu_type.h"
#include "ordering_module/menu/view/screens/menu_screen.h"
#include "ordering_module/view/screens/ordering_screen_parts.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "shared/scanner/hid_barcode_scope.h"
#include "shared/app_bars/home_screen_app_bar.h"
#include "shared/app_bars/ordering_app_bar.h"
#include "shared/drawer/common_drawer.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/sync_dialogs/sync_dialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Cart and menu are fetched without a check, so they must be registered before the default
// constructor runs. Connectivity may stay null, and without a registered chrome context one
// holding just the cart is used.
OrderingScreen::Context registryContext()
{
    di::ServiceRegistry &registry = getIt();
    OrderingScreen::Context context;
    context.cart = &registry.get<CartProvider>();
    context.menu = &registry.get<menu::MenuProvider>();
    if (registry.isRegistered<ConnectivityProvider>())
        context.connectivity = &registry.get<ConnectivityProvider>();
    if (registry.isRegistered<ChromeContext>())
        context.chrome = registry.get<ChromeContext>();
    else
        context.chrome.cart = context.cart;
    return context;
}

// Gives null when the calling widget is gone or is not an ordering screen; the steps below then
// report failure instead of touching it.
OrderingScreen *runningScreen(const nav::StepInput &input)
{
    return qobject_cast<OrderingScreen *>(input.caller.data());
}

QCoro::Task<nav::StepResult> loadOrderMethod(nav::StepInput input)
{
    OrderingScreen *screen = runningScreen(input);
    if (!screen)
        co_return nav::StepResult::failure();
    // A method selected earlier, say before the screen was opened again, stays.
    CartProvider *cart = screen->cart();
    // The screen is not used again after the wait, during which it may be closed.
    if (!cart->selectedMethod()) {
        auto method = cart->loadDefaultOrderMethod();
        co_await std::move(method);
    }
    co_return nav::StepResult::success();
}

QCoro::Task<nav::StepResult> loadStoredMenu(nav::StepInput input)
{
    OrderingScreen *screen = runningScreen(input);
    if (!screen)
        co_return nav::StepResult::failure();
    screen->menuState()->loadLocalMenu();
    co_return nav::StepResult::success();
}

QCoro::Task<nav::StepResult> selectFirstCategory(nav::StepInput input)
{
    OrderingScreen *screen = runningScreen(input);
    if (!screen)
        co_return nav::StepResult::failure();
    // Runs once the active orders are in: a category tapped before then stays.
    screen->menuState()->chooseFirstCategoryUnlessChosen();
    co_return nav::StepResult::success();
}

// Starts work that the sequence should not wait for. The registry calls do nothing where no entry
// is offered, and the menu-sync prompt opens without blocking.
QCoro::Task<nav::StepResult> startBackgroundLoads(nav::StepInput input)
{
    OrderingScreen *screen = runningScreen(input);
    if (!screen)
        co_return nav::StepResult::failure();
    const nav::Registry &registry = nav::registry();
    registry.callIfOffered<nav::Id::ReloadPrinters>();
    registry.callIfOffered<nav::Id::LoadDriverStaff>();
    screen->promptMenuSyncIfNeeded();
    auto charges = screen->cart()->refreshCharges();
    // The refresh of charges is left running, so this step reports success before it ends and its
    // result does not reach the step's outcome.
    QCoro::connect(std::move(charges), screen, [] {});
    co_return nav::StepResult::success();
}

// A step of the sequence: nothing more runs once the screen is gone or a
// step has let an error escape.
QCoro::Task<nav::StepResult> runInSequence(std::function<QCoro::Task<nav::StepResult>(nav::StepInput)> run,
                                           std::shared_ptr<bool> stopped, nav::StepInput input)
{
    // Checked when the step's turn comes, since the screen may have closed or an earlier step
    // thrown while this one waited.
    if (*stopped || !input.caller)
        co_return nav::StepResult::failure(QStringLiteral("not run"));
    // Only an escaping exception sets the shared flag. A step that merely returns a failure does
    // not stop the ones after it here.
    try {
        auto running = run(std::move(input));
        co_return co_await std::move(running);
    } catch (...) {
        *stopped = true;
        throw;
    }
}

// The provided steps in number order, each waiting for the one before it:
// a step that is not built leaves no gap in the order.
QList<nav::Step> inSequence(QList<nav::Step> steps)
{
    // One flag is shared by all steps of this run and made anew for each call, so a later run
    // starts unstopped.
    auto stopped = std::make_shared<bool>(false);
    int previous = 0;
    for (nav::Step &step : steps) {
        // Replaces the dependency the step was declared with. Steps numbered 10, 20 and 40 come
        // out waiting for 0, 10 and 20, so the missing 30 holds nothing up. The list is not sorted
        // here and must arrive in number order.
        step.waitsFor = previous;
        previous = step.number;
        step.run = [run = std::move(step.run), stopped](nav::StepInput input) {
            // The callable is copied into the coroutine's own parameters, so it stays alive across
            // suspensions even if the step is destroyed.
            return runInSequence(run, stopped, std::move(input));
        };
    }
    return steps;
}

}   // namespace

OrderingScreen::OrderingScreen() : OrderingScreen(registryContext()) {}

OrderingScreen::OrderingScreen(Context context, QWidget *parent) : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("orderingScreen"));
    // The screen must be able to take focus, or Escape and Back would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Both flags are read once and kept, so a later change of the preferences does not alter which
    // start steps this screen runs.
    m_isDemo = AppPref::getIsDemoMode().value_or(false);
    m_isAdmin = AppPref::getIsAdminLogin();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The minimum is the screen's own (below): the wide layout's must not
    // hold the window above the phone width.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    // The real width is not known yet, so the wide layout is built first; showEvent replaces it if
    // the screen turns out to be phone-sized.
    rebuild(false);
}

QSize OrderingScreen::minimumSizeHint() const
{
    // Narrowed past the phone breakpoint, the screen turns to its phone
    // layout, so the wide layout holds no minimum width of its own.
    const QSize hint = QWidget::minimumSizeHint();
    return QSize(m_phone ? hint.width() : 0, hint.height());
}

OrderingScreen::~OrderingScreen() = default;

// Used by both layouts. A factory in the context takes precedence over MenuScreen; otherwise the
// stored menu type is read again at every build, so a change of it shows after the next swap.
QWidget *OrderingScreen::buildMenuScreen(QWidget *parent)
{
    if (m_context.menuScreen)
        return m_context.menuScreen(parent);
    return new MenuScreen(menu::fromStorage(AppPref::getMenuType()), *m_context.menu, *m_context.cart, parent);
}

// Replaces the whole widget tree, but only when the layout kind changes. Resize events call this
// constantly, and without the early return each would throw away the menu and its state.
void OrderingScreen::rebuild(bool phone)
{
    if (m_built && phone == m_phone)
        return;
    m_built = true;
    m_phone = phone;
    // Deletion waits for the event loop because this can run inside an event of the same widget
    // tree. Hiding at once keeps the old layout from showing beside the new one.
    if (m_outer) {
        m_outer->hide();
        m_outer->deleteLater();
    }
    // Cleared before building, as the wide layout does not set them again. selectTab and
    // refreshBottomBar test for null and would otherwise reach widgets due for deletion.
    m_tabBar = nullptr;
    m_pages = nullptr;
    m_viewCart = nullptr;
    m_bottomBar = nullptr;

    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *drawerButton = new QToolButton(m_body);
    drawerButton->setObjectName(QStringLiteral("drawerButton"));
    drawerButton->setAutoRaise(true);
    drawerButton->setIcon(QIcon(svgPixmap(QStringLiteral("assets/chrome/menu.svg"), QSize(24, 24))));
    connect(drawerButton, &QToolButton::clicked, this,
            [this] { CommonDrawer::openOver(this, false, m_context.chrome); });
    top->addWidget(drawerButton);
    if (phone)
        top->addWidget(new HomeScreenAppBar(m_context.chrome, m_body), 1);
    else
        top->addWidget(new OrderingAppBar(m_context.chrome, m_body), 1);
    column->addLayout(top);

    // Both the registry entry and the widget it returns may be null; the banner takes up no place
    // then.
    if (const auto banner = nav::registry().get<nav::Id::OrderingBanner>()) {
        if (QWidget *shown = banner(m_body))
            column->addWidget(shown);
    }

    if (!phone) {
        column->addWidget(buildMenuScreen(m_body), 1);
    } else {
        const auto ordersBoard = nav::registry().get<nav::Id::OrdersBoardPage>();
        const auto tableMap = nav::registry().get<nav::Id::TableMapPage>();
        // The menu tab is always offered, the other two only if their page has an entry.
        const QList<bool> offered{true, bool(ordersBoard), bool(tableMap)};
        m_tabBar = new MenuTabBar(
            m_context.menu->selectedMenuTab(), offered, [this](int i) { selectTab(i); }, m_body);
        column->addWidget(m_tabBar);
        m_pages = new QStackedWidget(m_body);
        m_pages->addWidget(buildMenuScreen(m_pages));
        // A page without an entry is replaced by an empty widget, so the page index stays equal to
        // the tab index: the table map is page 2 even without an orders board.
        m_pages->addWidget(ordersBoard ? ordersBoard(m_pages) : new QWidget(m_pages));
        m_pages->addWidget(tableMap ? tableMap(m_pages) : new QWidget(m_pages));
        // The remembered tab is clamped to the three pages, so -1 shows page 0 and 5 shows page 2.
        m_pages->setCurrentIndex(qBound(0, m_context.menu->selectedMenuTab(), 2));
        column->addWidget(m_pages, 1);
        // Follows tab changes made elsewhere through the provider. The connection ends with
        // m_pages, but a discarded tree can still get the signal before it is deleted, which is
        // why m_tabBar is tested first.
        connect(m_context.menu, &menu::MenuProvider::changed, m_pages, [this] {
            const int tab = m_context.menu->selectedMenuTab();
            if (m_tabBar && m_tabBar->selected() != tab) {
                m_tabBar->setSelected(tab);
                m_pages->setCurrentIndex(qBound(0, tab, 2));
            }
        });

        m_bottomBar = new QWidget(m_body);
        auto *bottom = new QVBoxLayout(m_bottomBar);
        bottom->setContentsMargins(0, 0, 0, 0);
        CartProvider *cart = m_context.cart;
        // The scroll state is a member here and each cart screen gets its address, so it is not
        // tied to a single pushed screen.
        m_viewCart = new ViewCartButton(
            *cart, [this, cart] { navigatorKey().push(new CartScreen(*cart, &m_cartScroll)); }, m_bottomBar);
        bottom->addWidget(m_viewCart);
        column->addWidget(m_bottomBar);
        connect(cart, &CartProvider::changed, m_bottomBar, [this] { refreshBottomBar(); });
        // Sets the first state, since the signal reports only later cart changes.
        refreshBottomBar();
    }
    m_outer = m_body;
    if (const auto add = nav::registry().get<nav::Id::AddBarcodeToCart>()) {
        const QPointer<OrderingScreen> self(this);
        // A scan is added to the cart only while this screen exists and is the one the navigator
        // shows; codes read while another screen covers it are dropped.
        m_outer = new HidBarcodeScope(
            m_body,
            [self, add](const QString &code) {
                if (self && navigatorKey().isShowing(self.data()))
                    add(self.data(), code);
            },
            true, this);
    }
    layout()->addWidget(m_outer);
}

// The button shows when the cart has items or there is an active order, and hides only if both are
// empty. In the wide layout there is no button and nothing happens.
void OrderingScreen::refreshBottomBar()
{
    if (!m_viewCart)
        return;
    const bool shows = !(m_context.cart->isCartItemsEmpty() && m_context.cart->isActiveOrderEmpty());
    m_viewCart->setVisible(shows);
}

// The provider is updated first, so the choice survives a layout swap; bar and pages then follow.
// Opening the orders board, index 1, also asks for fresh order details if that entry is offered.
void OrderingScreen::selectTab(int index)
{
    m_context.menu->setSelectedMenuTab(index);
    if (m_tabBar)
        m_tabBar->setSelected(index);
    if (m_pages)
        m_pages->setCurrentIndex(qBound(0, index, 2));
    if (index == 1)
        nav::registry().callIfOffered<nav::Id::RefreshOrderDetails>();
}

// The layout is checked at every show, but the start sequence is launched only at the first one.
void OrderingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuild(Responsive::isMobile(this));
    if (m_started)
        return;
    m_started = true;
    const QPointer<OrderingScreen> self(this);
    // Deferred so that the show event can finish before the steps begin; nothing starts if the
    // screen is gone by then.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        auto task = self->runStartSequence();
        QCoro::connect(std::move(task), self.data(), [] {});
    });
}

void OrderingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes given while hidden are ignored, because showEvent checks the width again.
    if (isVisible())
        rebuild(Responsive::isMobile(this));
}

// Escape and the Back key ask before closing and are consumed here; other keys get the default
// handling.
void OrderingScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        requestPop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Does not close anything itself: the exit action is passed to the dialog. Without a registered
// one, the application's event loop is ended with code 0.
void OrderingScreen::requestPop()
{
    std::function<void()> exitApp = nav::registry().get<nav::Id::ExitApp>();
    if (!exitApp)
        exitApp = [] { QCoreApplication::exit(0); };
    const ExitConfirmationDialog::Texts texts{l10n::tr("order_detail_confirm_exit") + QLatin1Char('?'),
                                              l10n::tr("order_detail_you_want_to_close_this_app") + QLatin1Char('?'),
                                              l10n::tr("order_detail_no"), l10n::tr("order_detail_yes")};
    auto *dialog = new ExitConfirmationDialog(texts, exitApp, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The fourth value of each entry names the step it follows, for example FirstCategory after
// ActiveOrders. runStartSequence replaces these links with a strict chain over all provided steps.
QList<nav::Step> OrderingScreen::startSteps()
{
    using namespace nav::steps::start;
    return {
        {OrderMethod, QStringLiteral("order method"), &loadOrderMethod, OpeningBalance, false},
        {StoredMenu, QStringLiteral("stored menu"), &loadStoredMenu, OrderMethod, false},
        {FirstCategory, QStringLiteral("first category"), &selectFirstCategory, ActiveOrders, false},
        {BackgroundLoads, QStringLiteral("printers, drivers, menu-sync check, service charge"), &startBackgroundLoads,
         FirstCategory, false},
    };
}

QCoro::Task<> OrderingScreen::runStartSequence()
{
    const QPointer<OrderingScreen> self(this);
    QList<nav::Step> steps = nav::registry().steps(nav::Phase::OrderingStart);
    // The flags were read when the screen was made.
    if (m_isAdmin || m_isDemo)
        steps.removeIf([](const nav::Step &step) { return step.number == nav::steps::start::DeviceLoginCheck; });
    nav::StepInput input;
    // This is how the step functions get back to the screen, through runningScreen.
    input.caller = this;
    // Chained only after the device login check has been removed for admin or demo use, so the
    // step behind it waits for the one before it instead.
    auto running = nav::runSteps(inSequence(std::move(steps)), std::move(input));
    const QList<nav::StepOutcome> outcomes = co_await std::move(running);
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    // Failures are only logged; the start counts as done even if some steps failed.
    for (const nav::StepOutcome &outcome : outcomes) {
        if (outcome.result.passedOnFailure)
            qWarning() << "ordering start step" << outcome.number << outcome.name
                       << "failed:" << *outcome.result.passedOnFailure;
    }
    m_startDone = true;
}

// Prompts only if the stored flag asks for a menu update and the device is not known to be
// offline; with no connectivity provider it goes ahead.
void OrderingScreen::promptMenuSyncIfNeeded()
{
    if (!AppPref::getIsUpdateMenu())
        return;
    if (m_context.connectivity && !m_context.connectivity->isOnline())
        return;
    std::function<void(QWidget *)> openSync = nav::registry().get<nav::Id::SyncDialog>();
    if (!openSync)
        openSync = [](QWidget *parent) { SyncDialog::present(parent); };
    const QPointer<OrderingScreen> self(this);
    // The callback may run after this screen is gone, and then the navigator's widget serves as
    // parent for the sync dialog.
    auto *dialog =
        new UpdateMenuDialog([self, openSync] { openSync(self ? self.data() : navigatorKey().context()); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
