#pragma once

#include "engine_project.h"
#include "platform_services/platform_host.h"
#include "win32_window.h"

#include <functional>
#include <memory>

// The main window hosting the engine's view: it starts the app in it, binds
// the platform services and shows itself once the app's first frame is drawn.
class EngineWindow final : public Win32Window, public PlatformHost {
public:
    explicit EngineWindow(const EngineProject &project);
    ~EngineWindow() override;

    // Runs after the first frame, once the window is shown.
    void SetFirstFrameObserver(std::function<void()> observer) { m_firstFrameObserver = std::move(observer); }

    // PlatformHost
    Win32Window &window() override { return *this; }
    void whenShown(std::function<void()> callback) override;
    void endProcess(int exitCode) override;

protected:
#if defined(_WIN32)
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
#else
    bool HandleMessage(QWidget *window, QEvent *event) override;
#endif
    bool OnCreated() override;
    void OnDestroyed() override;

private:
    void onFirstFrame();

    EngineProject m_project;
    std::unique_ptr<engine::EngineViewController> m_controller;
    std::function<void()> m_firstFrameObserver;
    std::vector<std::function<void()>> m_whenShown;
    bool m_shown = false;
    bool m_ending = false;
};
