#pragma once

#include <memory>

// Keeps the screen on and unlocked while the counter is in the foreground.
// Windows: the thread's execution state; Linux: the desktop's screen-saver
// inhibition over the session bus when there is one, else nothing.
class WakeLock {
public:
    virtual ~WakeLock() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;

    // The lock of this platform; the root owns the one it holds.
    static std::unique_ptr<WakeLock> createPlatformLock();
};
