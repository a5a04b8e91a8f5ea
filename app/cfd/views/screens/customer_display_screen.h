#pragma once

#include "cfd/views/widgets/cfd_look.h"
#include "core/utils/interval_timer.h"

#include <QWidget>

namespace cfd {

class CartScreen;
class CfdScreenView;
class CustomerDisplayProvider;
class ScreenFade;
enum class CfdScreen;

// What the window shows.
enum class ShellView { black, idle, cart, offer, payment, success, postOrder, error };

// The display window's home: the screen for the display state and the
// display mode, cross-faded over 300 ms when the screen changes and updated
// in place while it stays. While another screen shows, a cart screen waits
// hidden, its fonts loaded, so that a cart arriving never waits for them:
// prepared after that screen's first frame, or the last cart kept.
class CustomerDisplayScreen : public QWidget {
public:
    static constexpr int kFadeMs = 300;

    // `timers` drive the idle screen's rotation; the event loop's without.
    CustomerDisplayScreen(const CustomerDisplayProvider &display, CfdLinks links, IntervalTimerFactory timers = {},
                          QWidget *parent = nullptr);
    ~CustomerDisplayScreen() override;

    // Black when disabled; the display mode puts the cart or the idle screen
    // in place of the idle and offer screens.
    static ShellView viewFor(bool enabled, CfdScreen screen, const QString &displayMode);

    ShellView currentView() const { return m_view; }
    CfdScreenView *currentScreen() const { return m_screen; }
    bool isFading() const;
    // A new view for the present state, as after a change of language.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    CfdScreenView *make(ShellView view);
    // The current screen's old self: kept hidden when it is the cart.
    void retire(CfdScreenView *screen);
    // Asks for the spare cart screen after the current screen's next frame.
    void prepareSpareCart();
    void makeSpareCart();

    const CustomerDisplayProvider &m_display;
    CfdLinks m_links;
    IntervalTimerFactory m_timers;
    ShellView m_view = ShellView::black;
    CfdScreenView *m_screen = nullptr;
    CartScreen *m_spareCart = nullptr;
    ScreenFade *m_fade;
};

}   // namespace cfd
