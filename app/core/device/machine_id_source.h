#pragma once

#include <QString>

#include <memory>

// Reads the machine's own identifier: the registry value "MachineId" under
// HKLM\SOFTWARE\Microsoft\SQMClient on Windows, /etc/machine-id elsewhere.
class MachineIdSource {
public:
    struct Reading {
        QString id;      // as stored; empty when the machine has none
        QString error;   // non-empty when it could not be read
        bool ok() const { return error.isEmpty(); }
    };

    virtual ~MachineIdSource() = default;
    virtual Reading read() = 0;

    static std::unique_ptr<MachineIdSource> createPlatformSource();
};
