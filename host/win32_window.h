#pragma once

#include "window_geometry.h"

#include <QString>

#include <string>

class QScreen;

#if defined(_WIN32)
#include <windows.h>
#else
#include <QPointer>
#include <QWidget>
class QEvent;
#endif

// The host's top-level window: created hidden at a logical position and size
// scaled to the monitor's DPI, one content child filling its client area, the
// system's light or dark title bar, and the end of the message loop when it
// is destroyed with quit-on-close set. On Windows it is a Win32 window; on
// other systems the same steps run on a Qt top-level widget.
class Win32Window {
public:
#if defined(_WIN32)
    using Handle = HWND;
#else
    using Handle = QWidget *;
#endif

    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    bool Create(const std::wstring &title, const WindowPoint &origin, const WindowSize &size);
    bool Show();
    void Destroy();
    void SetContent(Handle content);
    WindowRect ClientArea() const;
    void SetQuitOnClose(bool quitOnClose)
    {
        m_quitOnClose = quitOnClose;
    }
    Handle GetHandle() const
    {
        return m_window;
    }

    static void ApplySystemTheme(Handle window);

    // Window management for the platform services, in logical pixels.
    void SetTitle(const QString &title);
    WindowRect Bounds() const;
    void Move(const WindowPoint &origin);
    void Resize(const WindowSize &size);
    void Center();
    void Focus();
    bool IsVisible() const;
    void SetMinimumSize(const WindowSize &size);
    void SetMaximumSize(const WindowSize &size);
    // The screen that holds the window (the primary one when unknown).
    QScreen *Screen() const;
    // From then on Show() covers all of `screen` with the window, without a
    // frame; null means the primary screen.
    void SetFullScreenOn(QScreen *screen);

#if defined(_WIN32)
    // The window class of the next Create; the main window's by default.
    void UseWindowClass(const wchar_t *className)
    {
        m_className = className;
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
#else
    // Every event of the top-level widget passes here first; true consumes it.
    bool WindowProcedure(QWidget *window, QEvent *event);

protected:
    virtual bool HandleMessage(QWidget *window, QEvent *event);
#endif
    virtual bool OnCreated()
    {
        return true;
    }
    virtual void OnDestroyed() {}

private:
    bool m_quitOnClose = false;
    bool m_fullScreen = false;
#if defined(_WIN32)
    const wchar_t *m_className = nullptr;
    RECT m_fullScreenArea{};
    HWND m_window = nullptr;
    HWND m_content = nullptr;
    WindowSize m_minimum;
    WindowSize m_maximum;
#else
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
#endif
};
