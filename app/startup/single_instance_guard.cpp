/*
 * Finds out whether another copy of the program runs and, if so, brings that copy forward. The
 * platform's guard is chosen at compile time in create: a named mutex with window calls on
 * Windows, a lock file with a message to the running copy elsewhere. tryAcquireMutex comes first,
 * and bringExistingWindowToFront is for a start that did not get the mark. On Windows a system
 * call that cannot be found is thrown as an error, so that it differs from the false that stands
 * for a copy already running.
 */
#include "startup/single_instance_guard.h"

#if defined(_WIN32)
#include "engine/channel_names.h"

#include <windows.h>
#else
#include "engine/instance_handoff.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#endif

namespace {

#if defined(_WIN32)

// The calls are looked up at run time, as the guard must not stop a start on
// a system where they cannot be reached.
class WindowsGuard final : public SingleInstanceGuard {
public:
    // The "Global\" prefix puts the name in the namespace shared by all sessions of the machine,
    // so a copy in another user's session counts too.
    explicit WindowsGuard(const QString &name) : m_name(QStringLiteral("Global\\") + name) {}
    ~WindowsGuard() override = default;   // the mutex is held until the process ends

    bool tryAcquireMutex() override
    {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        if (!kernel)
            throw std::runtime_error("kernel32.dll is not loaded");
        auto openMutex = reinterpret_cast<decltype(&OpenMutexW)>(GetProcAddress(kernel, "OpenMutexW"));
        auto createMutex = reinterpret_cast<decltype(&CreateMutexW)>(GetProcAddress(kernel, "CreateMutexW"));
        auto closeHandle = reinterpret_cast<decltype(&CloseHandle)>(GetProcAddress(kernel, "CloseHandle"));
        // Throws instead of returning false, which the caller would take for another running copy.
        if (!openMutex || !createMutex || !closeHandle)
            throw std::runtime_error("mutex calls are not available");
        const std::wstring name = m_name.toStdWString();
        if (HANDLE existing = openMutex(0x1F0001, FALSE, name.c_str())) {
            // The handle was only a test for the name. Kept open, it would hold the other copy's
            // mutex in existence after that copy ends.
            closeHandle(existing);
            return false;
        }
        // The handle stays open in m_mutex: a named mutex exists as long as some handle to it
        // does, and that is what a later copy finds.
        m_mutex = createMutex(nullptr, TRUE, name.c_str());
        return m_mutex != nullptr;
    }

    bool bringExistingWindowToFront() override
    {
        HMODULE user = LoadLibraryW(L"user32.dll");
        if (!user)
            throw std::runtime_error("user32.dll cannot be loaded");
        auto findWindow = reinterpret_cast<decltype(&FindWindowW)>(GetProcAddress(user, "FindWindowW"));
        auto showWindow = reinterpret_cast<decltype(&ShowWindow)>(GetProcAddress(user, "ShowWindow"));
        auto setWindowPos = reinterpret_cast<decltype(&SetWindowPos)>(GetProcAddress(user, "SetWindowPos"));
        auto setForeground =
            reinterpret_cast<decltype(&SetForegroundWindow)>(GetProcAddress(user, "SetForegroundWindow"));
        if (!findWindow || !showWindow || !setWindowPos || !setForeground)
            throw std::runtime_error("window calls are not available");
        // The title is tried first with any window class, then the host's class with any title,
        // which still finds the window when its title differs.
        HWND window = findWindow(nullptr, L"Tablorix POS");
        if (!window)
            window = findWindow(engine::kHostWindowClassName, nullptr);
        if (!window)
            return false;
        // Brings a minimised window back first, as raising alone would leave it minimised.
        showWindow(window, SW_RESTORE);
        // Topmost and then not topmost lifts the window above the others without pinning it there.
        // The zeros are ignored because of the no-size and no-move flags.
        setWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        setWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        setForeground(window);
        return true;
    }

private:
    QString m_name;
    HANDLE m_mutex = nullptr;
};

#else

QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Some systems give no runtime folder; the temporary folder then holds the lock.
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

class LockFileGuard final : public SingleInstanceGuard {
public:
    LockFileGuard(const QString &name, const QStringList &arguments)
        : m_arguments(arguments), m_lock(QDir(runtimeFolder()).filePath(name + QStringLiteral(".lock"))),
          m_activation(engine::instance::activationServerName(name))
    {
        // A lock left by a copy that crashed is taken over: QLockFile checks
        // whether its owner still runs.
        m_lock.setStaleLockTime(0);
    }

    // Zero means a single attempt without waiting, so a second start is not held up.
    bool tryAcquireMutex() override { return m_lock.tryLock(0); }

    bool bringExistingWindowToFront() override
    {
        // The running copy's activation service raises its window when a
        // later start announces itself.
        return engine::instance::handOff(m_activation, m_arguments);
    }

private:
    QStringList m_arguments;
    // QLockFile releases its lock when destroyed, so the guard object must live as long as the
    // program is to count as running.
    QLockFile m_lock;
    QString m_activation;
};

#endif

}   // namespace

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::create(const QString &name, const QStringList &arguments)
{
#if defined(_WIN32)
    Q_UNUSED(arguments);
    return std::make_unique<WindowsGuard>(name);
#else
    return std::make_unique<LockFileGuard>(name, arguments);
#endif
}
