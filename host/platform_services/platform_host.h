#pragma once

#include <functional>

class Win32Window;

// What the platform services need of the main window that hosts the app.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    virtual Win32Window &window() = 0;
    // Runs `callback` once the window is shown (at once if it already is).
    virtual void whenShown(std::function<void()> callback) = 0;
    // Ends the process with `exitCode` without showing the window.
    virtual void endProcess(int exitCode) = 0;
};
