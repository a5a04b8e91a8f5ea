/*
 * Settles one device id per run and keeps it in memory. getId() asks the machine identifier source
 * first, then the stored preference, then draws a UUID; whichever wins is cached and written back.
 * The cache and the source are shared by the whole process without a lock, so calls belong on one
 * thread.
 */
#include "core/device/persistent_device_id.h"

#include "core/prefs/app_pref.h"

#include <QDebug>
#include <QUuid>

namespace {

QString s_cachedId;

std::unique_ptr<MachineIdSource> &machineIdSource()
{
    static std::unique_ptr<MachineIdSource> source;
    if (!source)
        source = MachineIdSource::createPlatformSource();
    return source;
}

QString deriveId()
{
    const MachineIdSource::Reading reading = machineIdSource()->read();
    if (!reading.ok())
        qDebug().noquote() << "Failed to get Windows device ID: " + reading.error;
    // An identifier of blanks only counts as missing and falls through to the stored id.
    const QString machineId = reading.id.trimmed();
    if (reading.ok() && !machineId.isEmpty())
        return machineId;

    const QString stored = AppPref::getDeviceId();
    if (!stored.isEmpty())
        return stored;
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void logCached(const QString &id)
{
    qDebug().noquote() << "GETTING DEVICE ID FROM CACHED ID::: " + id;
}

}   // namespace

QCoro::Task<QString> PersistentDeviceId::getId()
{
    if (!s_cachedId.isEmpty()) {
        logCached(s_cachedId);
        co_return s_cachedId;
    }
    // Set before the first suspension, so that a second caller meanwhile
    // finds it and no second UUID is drawn.
    const QString id = deriveId();
    s_cachedId = id;
    auto storing = AppPref::setDeviceId(id);
    co_await std::move(storing);
    co_return id;
}

void PersistentDeviceId::setMachineIdSource(std::unique_ptr<MachineIdSource> source)
{
    // An id already cached stays in use; the new source is asked only after forgetCachedId(). A
    // null source brings the platform's own back at the next derivation.
    machineIdSource() = std::move(source);
}

void PersistentDeviceId::forgetCachedId()
{
    s_cachedId.clear();
}
