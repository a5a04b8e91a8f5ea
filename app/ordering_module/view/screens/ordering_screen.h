#pragma once

#include "ordering_module/cart/view/widgets/cart_content.h"
#include "shared/app_bars/chrome_context.h"

#include <QCoro/QCoroTask>
#include <QList>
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
namespace nav {
struct Step;
}

// The counter's workspace: the menu beside the cart on a wide window; on a
// phone the menu, orders and tables tabs with a view-cart bar. On its first
// display it runs the ordering start steps and may ask for a menu sync. The
// pages, actions and start steps of other modules come from the navigation
// registry; what is not offered is left out.
class OrderingScreen : public QWidget {
    Q_OBJECT

public:
    struct Context {
        CartProvider *cart = nullptr;
        menu::MenuProvider *menu = nullptr;
        ConnectivityProvider *connectivity = nullptr;
        ChromeContext chrome;
        // The menu screen; by default the menu layout of the preferences.
        std::function<QWidget *(QWidget *parent)> menuScreen;
    };

    // The start steps this module provides; they work on the screen that runs them.
    static QList<nav::Step> startSteps();

    // From the service registry.
    OrderingScreen();
    explicit OrderingScreen(Context context, QWidget *parent = nullptr);
    ~OrderingScreen() override;

    CartProvider *cart() const { return m_context.cart; }
    menu::MenuProvider *menuState() const { return m_context.menu; }

    bool isPhoneLayout() const { return m_phone; }
    MenuTabBar *tabBar() const { return m_tabBar; }
    ViewCartButton *viewCartButton() const { return m_viewCart; }
    // A back request: the screen is never popped, it asks whether to exit.
    void requestPop();
    // Runs once after the first display; tests await it.
    QCoro::Task<> runStartSequence();
    bool startSequenceDone() const { return m_startDone; }
    void promptMenuSyncIfNeeded();
    QSize minimumSizeHint() const override;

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
    QWidget *m_outer = nullptr;   // the body, or the barcode scope around it
    QWidget *m_body = nullptr;
    MenuTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    ViewCartButton *m_viewCart = nullptr;
    QWidget *m_bottomBar = nullptr;
};
