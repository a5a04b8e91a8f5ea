/*
 * Serves the device id, model, details and token as coroutines, the last three from one
 * process-wide cache of futures. A cached future may still be unfinished, and later callers then
 * wait on it instead of starting a second reading. Failed readings come back as fixed texts, and
 * those of the model and details are kept out of the cache. The id is not cached here: each
 * request goes to PersistentDeviceId.
 */
#include "core/device/device_info_helper.h"

#include "core/device/persistent_device_id.h"
#include "core/di/service_registry.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QFuture>
#include <QPromise>

namespace {

using json = nlohmann::ordered_json;

// An unset entry means not read yet, failed or cleared. Only the details can be pending, since the
// model and token are stored as finished futures.
struct Cache {
    std::optional<QFuture<QString>> model;
    std::optional<QFuture<json>> details;
    std::optional<QFuture<std::optional<QString>>> token;
};

Cache &cache()
{
    static Cache c;
    return c;
}

// The registry's source (core's setup registers the platform's; tests
// register their own); until then the platform's own.
DeviceInfoSource *deviceInfoSource()
{
    if (DeviceInfoSource *registered = getIt().find<DeviceInfoSource>())
        return registered;
    static const std::unique_ptr<DeviceInfoSource> own = DeviceInfoSource::createPlatformSource();
    return own.get();
}

QString failedModel()
{
    return QStringLiteral("Failed to get model");
}

json failedDetails()
{
    return json{{"error", "Failed to get device info"}};
}

QString readModel()
{
    const DeviceInfoSource::Reading reading = deviceInfoSource()->read();
    if (!reading.ok()) {
        qDebug().noquote() << "device model:" << reading.error;
        return failedModel();
    }
    return reading.productName.isEmpty() ? QStringLiteral("Windows") : reading.productName;
}

json detailsFor(const QString &id)
{
    const DeviceInfoSource::Reading reading = deviceInfoSource()->read();
    if (!reading.ok()) {
        qDebug().noquote() << "device details:" << reading.error;
        return failedDetails();
    }
    json details = json::object();
    details["model"] = reading.productName.toStdString();
    details["manufacturer"] = "microsoft";
    details["isPhysicalDevice"] = "true";
    details["systemVersion"] = reading.buildLab.toStdString();
    details["name"] = reading.computerName.toStdString();
    details["id"] = id.toStdString();
    details["productName"] = reading.productName.toStdString();
    return details;
}

// Wraps a value already at hand in a completed future. Without the call to finish, a coroutine
// awaiting the future would stay suspended.
template<typename T>
QFuture<T> finished(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// The coroutine holds a share of the promise until the reading ends. A QPromise destroyed
// unfinished cancels its future, which would leave the waiting callers without a result.
QCoro::Task<> readDetails(std::shared_ptr<QPromise<json>> promise)
{
    json details;
    try {
        auto gettingId = PersistentDeviceId::getId();
        const QString id = co_await std::move(gettingId);
        details = detailsFor(id);
    } catch (const std::exception &e) {
        qDebug() << "device details:" << e.what();
        details = failedDetails();
    }
    // Cleared before the promise finishes, so that a waiter which resumes and asks again starts a
    // new reading instead of joining the failed one.
    if (details.contains("error"))
        cache().details.reset();
    promise->addResult(details);
    promise->finish();
}

}   // namespace

QCoro::Task<QString> DeviceInfoHelper::getId()
{
    try {
        auto gettingId = PersistentDeviceId::getId();
        QString id = co_await std::move(gettingId);
        co_return id;
    } catch (const std::exception &e) {
        qDebug() << "device id:" << e.what();
    }
    co_return QString::fromLatin1("Device-Id not found");
}

QCoro::Task<QString> DeviceInfoHelper::getModel()
{
    if (!cache().model) {
        const QString model = readModel();
        // The failure text itself marks the failure; returning here leaves the cache entry unset,
        // so the next call reads again.
        if (model == failedModel())
            co_return model;
        cache().model = finished(model);
    }
    QFuture<QString> future = *cache().model;
    QString model = co_await future;
    co_return model;
}

QCoro::Task<nlohmann::ordered_json> DeviceInfoHelper::getDeviceDetails()
{
    QFuture<json> future;
    if (cache().details) {
        future = *cache().details;
    } else {
        auto promise = std::make_shared<QPromise<json>>();
        promise->start();
        future = promise->future();
        cache().details = future;
        // With the id already known the reading ends here and now, and a
        // failed one has cleared the cache again: keep our own future.
        readDetails(promise);
    }
    // This copy of the future shares its result state, so the call still completes if clearCache
    // empties the cache during the wait.
    json details = co_await future;
    co_return details;
}

QCoro::Task<std::optional<QString>> DeviceInfoHelper::getTokenId()
{
    if (!cache().token)
        cache().token = finished(std::optional<QString>(QString::fromLatin1("1234")));
    QFuture<std::optional<QString>> future = *cache().token;
    std::optional<QString> token = co_await future;
    co_return token;
}

// Dropping the tasks does not stop them. The model is read within its call, while the details may
// still be waiting for the id when this returns; their pending future is then in the cache for
// later callers to join.
void DeviceInfoHelper::prewarm()
{
    getId();
    getModel();
    getDeviceDetails();
    getTokenId();
}

void DeviceInfoHelper::clearCache()
{
    cache() = Cache();
}
