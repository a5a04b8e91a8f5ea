/*
 * Reads the product name, build text and computer name of the platform the program is built for.
 * createPlatformSource picks the registry-based source on Windows and the QSysInfo one elsewhere,
 * so callers deal only with DeviceInfoSource. Neither source keeps anything between reads.
 */
#include "core/device/device_info_source.h"

#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#endif

QString windowsProductName(const QString &registryName, int buildNumber)
{
    QString name = registryName;
    // Windows 11 starts at build 22000 but its registry name still says 10: "Windows 10 Pro" with
    // build 22631 becomes "Windows 11 Pro".
    if (buildNumber >= 22000)
        name.replace(QStringLiteral("10"), QStringLiteral("11"));
    return name;
}

namespace {

#ifdef _WIN32

QString registryText(const wchar_t *name, LSTATUS *status)
{
    wchar_t buffer[512];
    // RegGetValueW takes the size in bytes, not characters; a value too long for the buffer fails
    // and yields an empty text.
    DWORD size = sizeof(buffer);
    *status = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name,
                           RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer, &size);
    return *status == ERROR_SUCCESS ? QString::fromWCharArray(buffer) : QString();
}

class WindowsDeviceInfoSource final : public DeviceInfoSource {
public:
    Reading read() override
    {
        Reading reading;
        LSTATUS status = ERROR_SUCCESS;
        const QString product = registryText(L"ProductName", &status);
        // A missing product name is not an error: the reading goes on with an empty one.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
            reading.error = QStringLiteral("registry error %1").arg(long(status));
            return reading;
        }
        reading.buildLab = registryText(L"BuildLab", &status);
        // A missing or non-numeric build becomes 0, which leaves the product name unchanged.
        const int build = registryText(L"CurrentBuildNumber", &status).toInt();
        reading.productName = windowsProductName(product, build);

        wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1];
        DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
        if (GetComputerNameW(computer, &length))
            reading.computerName = QString::fromWCharArray(computer, int(length));
        return reading;
    }
};

#else

class SystemDeviceInfoSource final : public DeviceInfoSource {
public:
    Reading read() override
    {
        Reading reading;
        reading.productName = QSysInfo::prettyProductName();
        reading.buildLab = QSysInfo::kernelVersion();
        reading.computerName = QSysInfo::machineHostName();
        return reading;
    }
};

#endif

}   // namespace

std::unique_ptr<DeviceInfoSource> DeviceInfoSource::createPlatformSource()
{
#ifdef _WIN32
    return std::make_unique<WindowsDeviceInfoSource>();
#else
    return std::make_unique<SystemDeviceInfoSource>();
#endif
}
