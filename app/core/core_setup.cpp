#include "core/core_setup.h"

#include "core/analytics/analytics_service.h"
#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/image/image_picker_service.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/scanner/barcode_scanner_service.h"
#include "core/select_item/select_item_provider.h"
#include "core/select_item/select_item_repository.h"
#include "core/update_checker/update_provider.h"
#include "core/update_checker/update_repository.h"

namespace core {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<AnalyticsService>([] { return std::make_unique<AnalyticsService>(); });
    services.registerLazySingleton<GeocodingService>([] { return std::make_unique<GeocodingService>(); });
    services.registerLazySingleton<BarcodeScannerService>(
        [] { return std::unique_ptr<BarcodeScannerService>(std::make_unique<BarcodeScannerServiceImpl>()); });
    services.registerLazySingleton<ImagePickerService>([] { return std::make_unique<ImagePickerService>(); });
    // Repositories reach the back end through ApiClient::shared().
    services.registerLazySingleton<PixabayRepository>(
        [] { return std::make_unique<PixabayRepository>(ApiClient::shared()); });
    services.registerLazySingleton<SelectItemRepository>(
        [] { return std::make_unique<SelectItemRepository>(ApiClient::shared(), QStringLiteral("/api/TablorixRMS")); });
    services.registerLazySingleton<SelectItemProvider>(
        [] { return std::make_unique<SelectItemProvider>(getIt().get<SelectItemRepository>()); });
    services.registerLazySingleton<UpdateRepository>([] { return std::make_unique<UpdateRepository>(); });
    services.registerLazySingleton<UpdateProvider>(
        [] { return std::make_unique<UpdateProvider>(getIt().get<UpdateRepository>()); });
    services.registerLazySingleton<ConnectivityProvider>([] { return std::make_unique<ConnectivityProvider>(); });
}

}   // namespace core
