/*
 * Hosts the app's engine in a native window and calls Show only when the app has drawn. OnCreated
 * builds the controller, binds the services, puts the view in place and asks for a frame; that
 * frame's callback shows the window and runs what whenShown has queued. Font changes are passed on
 * to the engine, and everything that uses the controller checks for null, since it is gone once
 * OnDestroyed has run.
 */
#include "engine_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QWidget>

EngineWindow::EngineWindow(const EngineProject &project, ServiceBinding bindServices)
    : m_project(project), m_bindServices(bindServices)
{
}

EngineWindow::~EngineWindow()
{
    // Released by hand so that the engine goes while the observer and the queue its frame callback
    // uses still exist; both are declared after it and would otherwise be destroyed first.
    m_controller.reset();
}

bool EngineWindow::OnCreated()
{
    if (!Win32Window::OnCreated())
        return false;

    const WindowRect frame = ClientArea();
    m_controller = std::make_unique<engine::EngineViewController>(frame.width, frame.height, m_project.settings(),
                                                                  QCoreApplication::applicationDirPath());
    if (!m_controller->engine() || !m_controller->view()) {
        qWarning().noquote() << "tablorix_pos: the app cannot start:" << m_controller->startError();
        return false;
    }
    if (m_bindServices)
        m_bindServices(m_controller->engine()->channels(), *this);
#if defined(_WIN32)
    SetContent(reinterpret_cast<HWND>(m_controller->view()->winId()));
#else
    SetContent(m_controller->view());
#endif
    m_controller->engine()->setNextFrameCallback([this] { onFirstFrame(); });
    // A frame is pending even if one was completed before the callback existed.
    m_controller->forceRedraw();
    return true;
}

engine::ChannelRegistry *EngineWindow::channels() const
{
    return m_controller && m_controller->engine() ? &m_controller->engine()->channels() : nullptr;
}

void EngineWindow::OnDestroyed()
{
    // The engine's view goes before the base class finishes with the window that holds it.
    m_controller.reset();
    Win32Window::OnDestroyed();
}

void EngineWindow::onFirstFrame()
{
    if (m_ending)
        return;
    Show();
    m_shown = true;
    // The list is emptied before it runs and m_shown is already set, so a callback that calls
    // whenShown again runs at once and doesn't grow the vector being walked.
    for (auto &callback : std::exchange(m_whenShown, {}))
        callback();
    if (m_firstFrameObserver)
        m_firstFrameObserver();
}

void EngineWindow::whenShown(std::function<void()> callback)
{
    if (m_shown)
        callback();
    else
        m_whenShown.push_back(std::move(callback));
}

void EngineWindow::endProcess(int exitCode)
{
    // Leave before the first frame shows a window that is about to go.
    m_ending = true;
    QCoreApplication::exit(exitCode);
}

#if defined(_WIN32)
LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_FONTCHANGE && m_controller && m_controller->engine())
        m_controller->engine()->reloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
#else
bool EngineWindow::HandleMessage(QWidget *window, QEvent *event)
{
    if (event->type() == QEvent::ApplicationFontChange && m_controller && m_controller->engine())
        m_controller->engine()->reloadSystemFonts();
    return Win32Window::HandleMessage(window, event);
}
#endif
