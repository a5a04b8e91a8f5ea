/*
 * Fills the service registry in two steps. registerStartServices provides the server client and
 * the local store, leaving existing entries alone, and setup adds the other core services as lazy
 * entries whose factories fetch their own dependencies from the registry when they run. The order
 * of lines in setup therefore does not matter, as long as a dependency is registered before the
 * first lookup that needs it. The push channels are tied to the caller-id service here.
 */
#include "core/core_setup.h"

#include "core/analytics/analytics_service.h"
#include "core/caller_id/caller_id_service.h"
#include "core/device/device_info_source.h"
#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/image/image_picker_service.h"
#include "core/image/pixabay_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/scanner/barcode_scanner_service.h"
#include "core/select_item/select_item_provider.h"
#include "core/select_item/select_item_repository.h"
#include "core/socket/socket_manager.h"
#include "core/update_checker/update_provider.h"
#include "core/update_checker/update_repository.h"

namespace core {

void registerStartServices()
{
    di::ServiceRegistry &services = getIt();
    if (!services.isRegistered<ApiClient>())
        services.registerLazySingleton<ApiClient>(
            [] { return std::make_unique<ApiClient>(ApiSettings::fromEnvironment()); });
    // Of static storage, so that its boxes are synced and closed at the
    // process's end, after the last write; the registry only serves it.
    static localdb::LocalStore store;
    // The static store is constructed on the first call even when another store is already
    // registered, and later calls reuse it.
    if (!services.isRegistered<localdb::LocalStore>())
        services.registerExternal(store);
}

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<DeviceInfoSource>([] { return DeviceInfoSource::createPlatformSource(); });
    services.registerLazySingleton<AnalyticsService>([] { return std::make_unique<AnalyticsService>(); });
    services.registerLazySingleton<GeocodingService>([] { return std::make_unique<GeocodingService>(); });
    services.registerLazySingleton<BarcodeScannerService>(
        [] { return std::unique_ptr<BarcodeScannerService>(std::make_unique<BarcodeScannerServiceImpl>()); });
    services.registerLazySingleton<ImagePickerService>([] { return std::make_unique<ImagePickerService>(); });
    // Repositories take the server client that the start registered (registerStartServices).
    services.registerLazySingleton<PixabayRepository>(
        [] { return std::make_unique<PixabayRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<SelectItemRepository>([] {
        return std::make_unique<SelectItemRepository>(getIt().get<ApiClient>(), QStringLiteral("/api/TablorixRMS"));
    });
    // The first lookup of the provider pulls in the chain beneath it: the provider's factory asks
    // for the repository, whose factory asks for the client.
    services.registerLazySingleton<SelectItemProvider>(
        [] { return std::make_unique<SelectItemProvider>(getIt().get<SelectItemRepository>()); });
    services.registerLazySingleton<UpdateRepository>(
        [] { return std::make_unique<UpdateRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<UpdateProvider>(
        [] { return std::make_unique<UpdateProvider>(getIt().get<UpdateRepository>()); });
    services.registerLazySingleton<ConnectivityProvider>([] { return std::make_unique<ConnectivityProvider>(); });
    services.registerLazySingleton<CallerIdService>([] { return std::make_unique<CallerIdService>(); });
    // The push channels; announced calls go to the caller-id popup.
    services.registerLazySingleton<SocketManager>([] {
        // The handler is set before the object goes to the registry, so no lookup can return
        // channels without it.
        auto channels = std::make_unique<SocketManager>();
        // The returned task is dropped: a QCoro task runs at once up to its first wait and carries
        // on without its handle, so the push channel is not held up while a popup is open.
        // handleIncomingCall takes the payload by value and so does not depend on this reference.
        channels->setCallerIdHandler(
            [](const SocketManager::Json &payload) { getIt().get<CallerIdService>().handleIncomingCall(payload); });
        return channels;
    });
}

}   // namespace core
