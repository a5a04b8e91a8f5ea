#pragma once

#include "core/device/machine_id_source.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

// The terminal's device id, fixed once per start: the machine identifier;
// on a machine without one (or when it cannot be read) the id stored under
// "DeviceId", else a new random UUID, stored so that it lasts. It is never
// empty, so no two such machines share "".
class PersistentDeviceId {
public:
    // Derives the id on the first call (and writes it to "DeviceId");
    // later calls return it from memory.
    static QCoro::Task<QString> getId();

    static void setMachineIdSource(std::unique_ptr<MachineIdSource> source);
    // Forgets the id held in memory, as a new start would.
    static void forgetCachedId();
};
