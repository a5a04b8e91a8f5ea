#pragma once

#include "engine_project.h"
#include "platform_services/platform_host.h"
#include "platform_services/register_platform_services.h"
#include "win32_window.h"

#include <functional>
#include <memory>

// A window hosting the engine's view: it starts the app in it, binds the
// platform services and shows itself once the app's first frame is drawn.
class EngineWindow final : public Win32Window, public PlatformHost {
public:
    using ServiceBinding = void (*)(engine::ChannelRegistry &, PlatformHost &);

    // `bindServices` null: the app gets no platform services (the customer
    // display's window).
    explicit EngineWindow(const EngineProject &project, ServiceBinding bindServices = &RegisterPlatformServices);
    ~EngineWindow() override;

    // The app's channels once it runs; null before or when it did not start.
    engine::ChannelRegistry *channels() const;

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
    ServiceBinding m_bindServices;
    std::unique_ptr<engine::EngineViewController> m_controller;
    std::function<void()> m_firstFrameObserver;
    std::vector<std::function<void()>> m_whenShown;
    bool m_shown = false;
    bool m_ending = false;
};
