#pragma once

#include <QString>

#include <memory>

// The machine's descriptive information: on Windows the registry values
// "ProductName" and "BuildLab" under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion
// and the computer name; elsewhere the system's pretty name, kernel version
// and host name.
class DeviceInfoSource {
public:
    struct Reading {
        QString productName;
        QString buildLab;
        QString computerName;
        QString error;   // non-empty when it could not be read
        bool ok() const { return error.isEmpty(); }
    };

    virtual ~DeviceInfoSource() = default;
    virtual Reading read() = 0;

    static std::unique_ptr<DeviceInfoSource> createPlatformSource();
};

// Windows 11 still calls itself "Windows 10" in the registry: from build
// 22000 on, every "10" of the product name reads "11".
QString windowsProductName(const QString &registryName, int buildNumber);
