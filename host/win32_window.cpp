/*
 * Runs the host's top-level window as a Qt widget that passes its events through WindowProcedure
 * to the virtual HandleMessage. m_window and m_content turn null by themselves when their widget
 * is deleted, so methods test them before use. Create comes first, then SetContent and, if wanted,
 * SetFullScreenOn, then Show. Destroy, also reached by a close event, cuts the widget off from
 * this object, after which Create may run again.
 */
#include "win32_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <functional>

namespace {

// Forwards the top-level widget's events to its Win32Window, as the window
// procedure does on Windows. Detached once the window object lets it go.
class HostWindowWidget final : public QWidget {
public:
    explicit HostWindowWidget(Win32Window *owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }

    std::function<bool(QWidget *, QEvent *)> procedure;

protected:
    bool event(QEvent *event) override
    {
        // The procedure captures a raw pointer to the window object. A detached widget may outlive
        // that object until its deferred deletion, so the owner is tested before each call.
        if (m_owner && procedure && procedure(this, event))
            return true;
        return QWidget::event(event);
    }

private:
    Win32Window *m_owner;
};

// The desktop's colour scheme as far as Qt can tell; light when unknown.
TitleBarTheme desktopTitleBarTheme()
{
    // These platforms have no desktop to ask. The test comes first so that GTK_THEME cannot change
    // their result.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal"))
        return TitleBarTheme::Light;
    // A value such as Adwaita:dark settles it; any other leaves the choice to the palette.
    const QByteArray gtkTheme = qgetenv("GTK_THEME");
    if (gtkTheme.endsWith(":dark"))
        return TitleBarTheme::Dark;
    // The platform theme gives the desktop's palette; a dark window colour means a dark scheme.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? TitleBarTheme::Dark : TitleBarTheme::Light;
}

}   // namespace

Win32Window::Win32Window() = default;

Win32Window::~Win32Window()
{
    // From a destructor this reaches only this class's own OnDestroyed, so a subclass that relies
    // on its override must call Destroy() in its own destructor.
    Destroy();
}

bool Win32Window::Create(const std::wstring &title, const WindowPoint &origin, const WindowSize &size)
{
    Destroy();

    QScreen *screen = QGuiApplication::screenAt(QPoint(origin.x, origin.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Qt places windows in device-independent pixels and applies the screen's
    // scale itself, so the physical rectangle is handed back divided by it.
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const WindowRect physical = ScaleToDpi(origin, size, 96.0 * ratio);

    // The widget has no parent, and m_window only watches it; Destroy() is what schedules its
    // deletion.
    auto *window = new HostWindowWidget(this);
    window->procedure = [this](QWidget *w, QEvent *e) { return WindowProcedure(w, e); };
    // Keeps this window out of Qt's quitting after the last window closes, so that m_quitOnClose
    // decides.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(QString::fromStdWString(title));
    if (screen)
        window->setScreen(screen);
    window->setGeometry(int(physical.x / ratio), int(physical.y / ratio), int(physical.width / ratio),
                        int(physical.height / ratio));
    m_window = window;

    ApplySystemTheme(window);
    return OnCreated();
}

bool Win32Window::Show()
{
    if (!m_window)
        return false;
    if (m_fullScreen)
        m_window->showFullScreen();
    else
        m_window->showNormal();
    return true;
}

void Win32Window::Destroy()
{
    // Runs even without a window, also at the start of each Create(), so an override has to bear
    // repeated calls.
    OnDestroyed();
    if (QWidget *window = m_window.data()) {
        // Cleared and detached before hide(), whose events would otherwise come back to this
        // object halfway through.
        m_window = nullptr;
        static_cast<HostWindowWidget *>(window)->detach();
        window->hide();
        // Deferred because a close event gets here from inside this widget's own event(), which
        // still has to return.
        window->deleteLater();
    }
    m_content = nullptr;
}

void Win32Window::SetContent(QWidget *content)
{
    // Call after Create(), which drops content set earlier. The window becomes the content's
    // parent and deletes it with itself; setParent hides a widget, hence the show().
    m_content = content;
    if (!m_window || !content)
        return;
    content->setParent(m_window);
    content->setGeometry(m_window->rect());
    content->show();
    content->setFocus();
}

WindowRect Win32Window::ClientArea() const
{
    if (!m_window)
        return {};
    const QRect r = m_window->rect();
    return WindowRect{r.x(), r.y(), r.width(), r.height()};
}

void Win32Window::SetTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

WindowRect Win32Window::Bounds() const
{
    if (!m_window)
        return {};
    const QRect r = m_window->geometry();
    return WindowRect{r.x(), r.y(), r.width(), r.height()};
}

void Win32Window::Move(const WindowPoint &origin)
{
    if (m_window)
        m_window->move(origin.x, origin.y);
}

void Win32Window::Resize(const WindowSize &size)
{
    if (m_window)
        m_window->resize(int(size.width), int(size.height));
}

void Win32Window::Center()
{
    if (!m_window)
        return;
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = m_window->geometry();
    // With a free area of 1920 x 1040 at 0,0 and a window of 800 x 600, the corner lands at
    // 560,220.
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

void Win32Window::Focus()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

bool Win32Window::IsVisible() const
{
    return m_window && m_window->isVisible();
}

void Win32Window::SetMinimumSize(const WindowSize &size)
{
    if (m_window)
        m_window->setMinimumSize(int(size.width), int(size.height));
}

void Win32Window::SetMaximumSize(const WindowSize &size)
{
    if (!m_window)
        return;
    // 0 lifts the limit in that direction.
    m_window->setMaximumSize(size.width ? int(size.width) : QWIDGETSIZE_MAX,
                             size.height ? int(size.height) : QWIDGETSIZE_MAX);
}

QScreen *Win32Window::Screen() const
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

void Win32Window::SetFullScreenOn(QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Call between Create() and Show(): without a window only this flag is kept, and changing the
    // frame flag hides a visible window until it is shown again.
    m_fullScreen = true;
    if (!m_window || !screen)
        return;
    m_window->setWindowFlag(Qt::FramelessWindowHint, true);
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
}

bool Win32Window::WindowProcedure(QWidget *window, QEvent *event)
{
    return HandleMessage(window, event);
}

bool Win32Window::HandleMessage(QWidget *window, QEvent *event)
{
    // Only Close is consumed; the other cases return false so that QWidget handles the event as
    // well.
    switch (event->type()) {
    case QEvent::Close:
        // Closing destroys the window; the loop ends only with quit-on-close.
        event->accept();
        Destroy();
        if (m_quitOnClose)
            QCoreApplication::exit(0);
        return true;
    case QEvent::Resize:
        if (m_content)
            m_content->setGeometry(window->rect());
        return false;
    case QEvent::WindowActivate:
        if (m_content)
            m_content->setFocus();
        return false;
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
        ApplySystemTheme(window);
        return false;
    default:
        return false;
    }
}

void Win32Window::ApplySystemTheme(QWidget *window)
{
    // The title bar belongs to the window manager here; the choice is kept on
    // the window, where decorations drawn by Qt and the tests read it.
    window->setProperty("titleBarTheme", desktopTitleBarTheme() == TitleBarTheme::Dark ? "dark" : "light");
}
