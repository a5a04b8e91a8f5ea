#pragma once

#include "ordering_module/cart/view/widgets/cart_content.h"
#include "shared/app_bars/chrome_context.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class CartProvider;
class ConnectivityProvider;
class MenuTabBar;
class QStackedWidget;
class QVBoxLayout;
class ViewCartButton;
namespace menu {
class MenuProvider;
}

// The steps and pages of the ordering screen that belong to other modules.
// The start-up wiring fills them; an empty one is skipped or not offered.
struct OrderingScreenSteps {
    std::function<QCoro::Task<>()> getOpeningBalance;      // the cash session's opening balance
    std::function<QCoro::Task<>()> loadAllActiveOrders;
    std::function<void()> fetchPrinterList;
    std::function<void()> loadDriverStaff;
    std::function<QCoro::Task<>(QWidget *caller)> checkUserLoggedInStatus;
    std::function<void()> refreshOrderDetailsData;         // the orders board after a tap on "Orders"
    std::function<QWidget *(QWidget *parent)> ordersBoard; // phone tab 1
    std::function<QWidget *(QWidget *parent)> tableMap;    // phone tab 2
    std::function<QWidget *(QWidget *parent)> banner;      // above the menu, when one applies
    std::function<void(QWidget *parent)> openSyncDialog;   // the shared data sync
    std::function<void()> exitApp;                         // ends the program with code 0
    // A code of the keyboard-emulating barcode reader, with the screen as context.
    std::function<void(QWidget *context, const QString &code)> addBarcodeToCart;
};

OrderingScreenSteps &orderingScreenSteps();

// The counter's workspace: the menu beside the cart on a wide window; on a
// phone the menu, orders and tables tabs with a view-cart bar. On its first
// display it loads what ordering needs and may ask for a menu sync.
class OrderingScreen : public QWidget {
    Q_OBJECT

public:
    struct Context {
        CartProvider *cart = nullptr;
        menu::MenuProvider *menu = nullptr;
        ConnectivityProvider *connectivity = nullptr;
        ChromeContext chrome;
        OrderingScreenSteps steps;
        // The menu screen; by default the menu layout of the preferences.
        std::function<QWidget *(QWidget *parent)> menuScreen;
    };

    // From the registry and the wired steps.
    OrderingScreen();
    explicit OrderingScreen(Context context, QWidget *parent = nullptr);
    ~OrderingScreen() override;

    bool isPhoneLayout() const { return m_phone; }
    MenuTabBar *tabBar() const { return m_tabBar; }
    ViewCartButton *viewCartButton() const { return m_viewCart; }
    // A back request: the screen is never popped, it asks whether to exit.
    void requestPop();
    // Runs once after the first display; tests await it.
    QCoro::Task<> runStartSequence();
    bool startSequenceDone() const { return m_startDone; }
    void promptMenuSyncIfNeeded();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild(bool phone);
    void selectTab(int index);
    void refreshBottomBar();
    QWidget *buildMenuScreen(QWidget *parent);

    Context m_context;
    CartScrollPosition m_cartScroll;
    bool m_phone = false;
    bool m_built = false;
    bool m_started = false;
    bool m_startDone = false;
    bool m_isDemo = false;
    bool m_isAdmin = false;
    QWidget *m_outer = nullptr; // the body, or the barcode scope around it
    QWidget *m_body = nullptr;
    MenuTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    ViewCartButton *m_viewCart = nullptr;
    QWidget *m_bottomBar = nullptr;
};
