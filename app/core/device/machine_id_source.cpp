/*
 * Reads the operating system's machine identifier, from the registry on Windows and from the first
 * readable machine-id file elsewhere. One implementation is compiled per platform and handed out
 * by createPlatformSource(). A machine without an identifier is not an error: both strings stay
 * empty and ok() is true.
 */
#include "core/device/machine_id_source.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32

class RegistryMachineIdSource final : public MachineIdSource {
public:
    Reading read() override
    {
        wchar_t buffer[256];
        DWORD size = sizeof(buffer);
        // The 64-bit registry view is named so that a 32-bit build reads the same key.
        // RegGetValueW terminates the string, so no length is needed below.
        const LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\SQMClient", L"MachineId",
                                            RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer, &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return {};
        if (status != ERROR_SUCCESS)
            return {QString(), QStringLiteral("registry error %1").arg(long(status))};
        return {QString::fromWCharArray(buffer), QString()};
    }
};

#else

class FileMachineIdSource final : public MachineIdSource {
public:
    Reading read() override
    {
        QString lastError;
        for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            QFile file(QString::fromLatin1(path));
            if (!file.exists())
                continue;
            if (!file.open(QIODevice::ReadOnly)) {
                // Kept in case the second path gives nothing either; a readable second file drops
                // it.
                lastError = file.errorString();
                continue;
            }
            return {QString::fromLatin1(file.read(256)).trimmed(), QString()};
        }
        if (!lastError.isEmpty())
            return {QString(), lastError};
        return {};
    }
};

#endif

}   // namespace

std::unique_ptr<MachineIdSource> MachineIdSource::createPlatformSource()
{
#ifdef _WIN32
    return std::make_unique<RegistryMachineIdSource>();
#else
    return std::make_unique<FileMachineIdSource>();
#endif
}
