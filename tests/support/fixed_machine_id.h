#pragma once

#include "core/device/machine_id_source.h"
#include "core/device/persistent_device_id.h"

#include <memory>

namespace testsupport {

// The machine identifier a test's terminal reads: the same on every machine,
// whichever test of a run first asks for the device id.
class FixedMachineId final : public MachineIdSource {
public:
    explicit FixedMachineId(QString id) : m_id(std::move(id)) {}
    Reading read() override { return {m_id, {}}; }

private:
    QString m_id;
};

inline void fixMachineId(const QString &id)
{
    PersistentDeviceId::setMachineIdSource(std::make_unique<FixedMachineId>(id));
    PersistentDeviceId::forgetCachedId();
}

}   // namespace testsupport
