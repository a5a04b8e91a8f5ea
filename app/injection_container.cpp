// The service registry's entries, block by block; each module adds its own
// entries to its block.
#include "process_start.h"

#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/network/connectivity_provider.h"
#include "core/scanner/barcode_scanner_service.h"
#include "localization/language_provider.h"

void setupDependencyInjection()
{
    di::ServiceRegistry &registry = getIt();

    // Services.
    registry.registerLazySingleton<GeocodingService>([] { return std::make_unique<GeocodingService>(); });
    registry.registerLazySingleton<BarcodeScannerService>(
        [] { return std::unique_ptr<BarcodeScannerService>(std::make_unique<BarcodeScannerServiceImpl>()); });

    // Repositories reach the back end through ApiClient::shared().

    // State holders.
    registry.registerLazySingleton<ConnectivityProvider>([] { return std::make_unique<ConnectivityProvider>(); });
    registry.registerLazySingleton<LanguageProvider>([] { return std::make_unique<LanguageProvider>(); });
}
