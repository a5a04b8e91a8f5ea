// The service registry's entries, block by block; each module adds its own
// entries to its block.
#include "process_start.h"

#include "module_wiring.h"
#include "shared/app_bars/chrome_context.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "authentication/data/login_repository.h"
#include "authentication/provider/login_provider.h"
#include "core/analytics/analytics_service.h"
#include "core/local_db/local_store.h"
#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/image/app_image_provider.h"
#include "core/image/image_picker_service.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/scanner/barcode_scanner_service.h"
#include "core/select_item/select_item_provider.h"
#include "core/select_item/select_item_repository.h"
#include "core/update_checker/update_provider.h"
#include "core/update_checker/update_repository.h"
#include "localization/language_provider.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "ordering_module/ordering_module_setup.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "admin_module/manage_staff/manage_staff_provider.h"

#include <exception>

namespace {

// These entries need nothing from the registry, so their factories take no other service.
void registerServices(di::ServiceRegistry &registry)
{
    registry.registerLazySingleton<AnalyticsService>([] { return std::make_unique<AnalyticsService>(); });
    registry.registerLazySingleton<GeocodingService>([] { return std::make_unique<GeocodingService>(); });
    // The object is built as the implementation but returned as a pointer to the base type, which
    // is the type it is registered and looked up under. Callers therefore do not depend on the
    // concrete class.
    registry.registerLazySingleton<BarcodeScannerService>(
        [] { return std::unique_ptr<BarcodeScannerService>(std::make_unique<BarcodeScannerServiceImpl>()); });
    registry.registerLazySingleton<ImagePickerService>([] { return std::make_unique<ImagePickerService>(); });
}

void registerLocalDataSources(di::ServiceRegistry &registry)
{
    // Over boxes the start has opened.
    registry.registerLazySingleton<CustomerLocalDataSource>([] {
        // The source is bound to one typed box of the global store. The element type named here
        // must fit what the box was opened with.
        return std::make_unique<CustomerLocalDataSource>(
            localdb::LocalStore::global().box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox)));
    });
    // Receives the whole store instead of a single box, unlike the customer source above.
    registry.registerLazySingleton<settings::UserPermissionLocalDataSource>(
        [] { return std::make_unique<settings::UserPermissionLocalDataSource>(localdb::LocalStore::global()); });
}

// Lookups of other entries are written inside the factory lambdas, so they run when a factory is
// called and not while this block registers it. A factory may thus name an entry from any block,
// but two entries must not need each other during construction, as neither could be finished
// first.
void registerRepositories(di::ServiceRegistry &registry)
{
    // Repositories reach the back end through ApiClient::shared().
    registry.registerLazySingleton<UpdateRepository>([] { return std::make_unique<UpdateRepository>(); });
    registry.registerLazySingleton<settings::UserPermissionRepository>(
        [] { return std::make_unique<settings::UserPermissionRepository>(ApiClient::shared()); });
    registry.registerLazySingleton<LoginRepository>([] { return std::make_unique<LoginRepository>(ApiClient::shared()); });
    registry.registerLazySingleton<managetable::ApiRepository>(
        [] { return std::make_unique<managetable::ApiRepository>(ApiClient::shared()); });
    // The online-order side does not receive the shared ApiClient. It has this client of its own,
    // which must be registered under exactly this type for the two factories below to find it.
    registry.registerLazySingleton<OnlineOrderApiClient>([] { return std::make_unique<OnlineOrderApiClient>(); });
    // The desk and the reservations share one client.
    registry.registerLazySingleton<OnlineOrderRepository>(
        [] { return std::make_unique<OnlineOrderRepository>(&getIt().get<OnlineOrderApiClient>()); });
    // Both repositories are given the address of the registry's client, so that client has to stay
    // alive as long as either of them is used.
    registry.registerLazySingleton<ReservationRepository>(
        [] { return std::make_unique<ReservationRepository>(&getIt().get<OnlineOrderApiClient>()); });
    registry.registerLazySingleton<PixabayRepository>([] { return std::make_unique<PixabayRepository>(ApiClient::shared()); });
    // The one entry in this block that passes a path along with the client.
    registry.registerLazySingleton<SelectItemRepository>(
        [] { return std::make_unique<SelectItemRepository>(ApiClient::shared(), QStringLiteral("/api/TablorixRMS")); });
}

// Objects that hold the program's running state, built on the repositories, the shared client or
// the global store. Each lookup must name the same type as the matching registration, including
// its namespace, since the type is the key.
void registerStateHolders(di::ServiceRegistry &registry)
{
    registry.registerLazySingleton<ConnectivityProvider>([] { return std::make_unique<ConnectivityProvider>(); });
    registry.registerLazySingleton<LanguageProvider>([] { return std::make_unique<LanguageProvider>(); });
    registry.registerLazySingleton<PrinterProvider>([] { return std::make_unique<PrinterProvider>(); });
    registry.registerLazySingleton<OnlineOrderProvider>(
        [] { return std::make_unique<OnlineOrderProvider>(&getIt().get<OnlineOrderRepository>()); });
    // The desk is looked up only when a reservation's status has changed.
    registry.registerLazySingleton<ReservationProvider>([] {
        // The repository is resolved as soon as the provider is built, whereas the order provider
        // is resolved inside the callback on each call. This keeps construction of the
        // reservations from pulling in the online orders. The callback also hands back whatever
        // fetchOrderCount returns.
        return std::make_unique<ReservationProvider>(&getIt().get<ReservationRepository>(),
                                                     [] { return getIt().get<OnlineOrderProvider>().fetchOrderCount(); });
    });
    registry.registerLazySingleton<AppImageProvider>(
        [] { return std::make_unique<AppImageProvider>(getIt().get<PixabayRepository>()); });
    registry.registerLazySingleton<SelectItemProvider>(
        [] { return std::make_unique<SelectItemProvider>(getIt().get<SelectItemRepository>()); });
    registry.registerLazySingleton<LoginProvider>([] { return std::make_unique<LoginProvider>(getIt().get<LoginRepository>()); });
    registry.registerLazySingleton<managetable::MainPageProvider>([] {
        return std::make_unique<managetable::MainPageProvider>(getIt().get<managetable::ApiRepository>(),
                                                               localdb::LocalStore::global());
    });
    registry.registerLazySingleton<settings::SettingProvider>(
        [] { return std::make_unique<settings::SettingProvider>(ApiClient::shared(), localdb::LocalStore::global()); });
    registry.registerLazySingleton<settings::VoidReasonProvider>(
        [] { return std::make_unique<settings::VoidReasonProvider>(ApiClient::shared(), localdb::LocalStore::global()); });
    // Joins the remote and the local side of the user permissions, so building it draws on entries
    // from both the repositories and the local data sources blocks.
    registry.registerLazySingleton<settings::PermissionService>([] {
        return std::make_unique<settings::PermissionService>(getIt().get<settings::UserPermissionRepository>(),
                                                             getIt().get<settings::UserPermissionLocalDataSource>());
    });
    registry.registerLazySingleton<managestaff::ManageStaffProvider>(
        [] { return std::make_unique<managestaff::ManageStaffProvider>(ApiClient::shared(), localdb::LocalStore::global()); });
    // The shared instance is constructed from the value that makeChromeContext returns, so
    // anything that function needs must be ready by the time this factory runs.
    registry.registerLazySingleton<ChromeContext>([] { return std::make_unique<ChromeContext>(makeChromeContext()); });
    registry.registerLazySingleton<UpdateProvider>(
        [] { return std::make_unique<UpdateProvider>(getIt().get<UpdateRepository>()); });
}

void registerReadyInstances(di::ServiceRegistry &)
{
}

using Block = void (*)(di::ServiceRegistry &);

// Runs one block and turns a standard exception into a log entry, so the blocks after it still
// run. The name is used only in the logged message, for example "Failed to register repositories:
// " followed by the error text.
void registerBlock(di::ServiceRegistry &registry, Block block, const char *name)
{
    try {
        // A throw leaves the block at the failing entry, so entries further down in the same block
        // are not reached. This matters when choosing where to add a new one.
        block(registry);
    } catch (const std::exception &error) {
        // One bad entry must not leave the rest of the program without its services.
        const QString shopId = AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
        // The shop id is read only when the preferences are open, because a failure this early may
        // come before that. Otherwise the log entry simply carries no id.
        ErrorLogger::logError(process_start::failureMessage(QStringLiteral("Failed to register %1: ").arg(QLatin1String(name)),
                                                            QString::fromUtf8(error.what())),
                              QStringLiteral("setupDependencyInjection ") + shopId);
    }
}

} // namespace

// Meant to run once per process, before anything is looked up. The blocks run in a fixed order,
// and each has its own guard, so a failure in one does not stop the setup.
void setupDependencyInjection()
{
    di::ServiceRegistry &registry = getIt();
    // AnalyticsService is the first entry registered below and so serves as the mark of an earlier
    // run. The check stands outside registerBlock, which means the error reaches the caller and is
    // not merely logged.
    if (registry.isRegistered<AnalyticsService>())
        throw di::RegistryError("the service registry is already set up");

    registerBlock(registry, &registerServices, "services");
    registerBlock(registry, &registerLocalDataSources, "local data sources");
    registerBlock(registry, &registerRepositories, "repositories");
    registerBlock(registry, &registerStateHolders, "state holders");
    registerBlock(registry, &registerReadyInstances, "ready instances");
    // The ordering module sets itself up without being passed the registry. Wrapping the call in a
    // lambda that captures nothing lets it convert to the plain function pointer Block, and so
    // gives it the same guard as the other blocks.
    registerBlock(registry, [](di::ServiceRegistry &) { ordering::setup(); }, "ordering module");
}
