/*
 * Keeps the display awake through the platform: a thread execution state on Windows, a
 * screen-saver inhibition over D-Bus elsewhere. isEnabled() tells what was last asked for, not
 * whether the system granted it, so a desktop without the service still reports enabled.
 */
#include "core/device/wake_lock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDebug>
#endif

namespace {

#if defined(_WIN32)

class ExecutionStateLock final : public WakeLock {
public:
    void enable() override
    {
        // ES_CONTINUOUS makes the flags last until the next such call. The state belongs to the
        // calling thread, so disable() must run on the same thread as enable().
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
        m_enabled = true;
    }
    void disable() override
    {
        // ES_CONTINUOUS alone drops the two requirements set by enable().
        SetThreadExecutionState(ES_CONTINUOUS);
        m_enabled = false;
    }
    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
};

#else

class ScreenSaverLock final : public WakeLock {
public:
    ~ScreenSaverLock() override { disable(); }

    void enable() override
    {
        m_enabled = true;
        // One cookie is held at a time: a second Inhibit would overwrite the first, which could
        // then not be released. Without a cookie, a repeated enable() tries again.
        if (m_cookie || !QDBusConnection::sessionBus().isConnected())
            return;
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"),
                             QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"));
        if (!saver.isValid())
            return;
        const QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("Tablorix POS"),
                                                  QStringLiteral("The counter is open"));
        if (reply.isValid())
            m_cookie = reply.value();
        else
            qDebug() << "Wake lock not available:" << reply.error().message();
    }

    void disable() override
    {
        m_enabled = false;
        if (!m_cookie)
            return;
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"),
                             QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"));
        if (saver.isValid())
            saver.call(QStringLiteral("UnInhibit"), m_cookie);
        // Cleared even when the service is gone, so that the next enable() asks for a new
        // inhibition.
        m_cookie = 0;
    }

    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
    uint m_cookie = 0;
};

#endif

}   // namespace

std::unique_ptr<WakeLock> WakeLock::createPlatformLock()
{
#if defined(_WIN32)
    return std::make_unique<ExecutionStateLock>();
#else
    return std::make_unique<ScreenSaverLock>();
#endif
}
