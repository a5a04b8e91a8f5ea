/*
 * Wires the customer display into the service registry and starts it. setup() stores only
 * factories, so the order in which they are registered does not matter: each factory fetches its
 * own dependencies when it runs. start() then asks for the feeder, whose factory pulls in the
 * settings holder and the display sender, and links the holder's changed() signal to the sender's
 * connect mode. It has to run after the other modules have registered the cart, checkout, language
 * and payment services that the feeder is built from.
 */
#include "cfd/cfd_setup.h"

#include "cfd/cfd_settings/cfd_settings_screen.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "cfd/services/customer_display_service.h"
#include "cfd/services/secondary_display_service.h"
#include "core/di/service_registry.h"
#include "core/image/image_picker_service.h"
#include "core/local_db/local_store.h"
#include "localization/language_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "shared/navigation/app_registry.h"

namespace cfd {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<SecondaryDisplayService>([] { return std::make_unique<SecondaryDisplayService>(); });
    // Over the box the start has opened.
    services.registerLazySingleton<CustomerDisplaySettingsLocalDataSource>([] {
        return std::make_unique<CustomerDisplaySettingsLocalDataSource>(
            getIt().get<localdb::LocalStore>().box<shop::CustomerDisplaySettingsModel>(
                QString::fromLatin1(shop::kCustomerDisplaySettingsBox)));
    });
    // Read as soon as it is made: nothing may use it before.
    services.registerLazySingleton<CfdSettingsController>([] {
        auto controller =
            std::make_unique<CfdSettingsController>(getIt().get<CustomerDisplaySettingsLocalDataSource>());
        // init() runs inside the factory, so the caller that first asks for the controller already
        // gets it loaded.
        controller->init();
        return controller;
    });
    services.registerLazySingleton<CustomerDisplayService>([] {
        CfdSettingsController &settings = getIt().get<CfdSettingsController>();
        return std::make_unique<CustomerDisplayService>(
            getIt().get<CartProvider>(), settings, getIt().get<CheckOutProvider>(),
            getIt().get<SecondaryDisplayService>(), getIt().get<LanguageProvider>(),
            getIt().get<ordering::DineInSelection>(), getIt().get<ordering::PaymentMethodsProvider>());
    });
    nav::registry().provide<nav::Id::CfdSettings>([]() -> QWidget * {
        return new CfdSettingsScreen(getIt().get<CfdSettingsController>(), getIt().get<ImagePickerService>());
    });
    // The order workflow gets the feeder through its own interface, so it needs no knowledge of
    // the cfd types.
    services.registerPartOf<ordering::CustomerDisplayFeed, CustomerDisplayService>(
        [](CustomerDisplayService &feeder) -> ordering::CustomerDisplayFeed & { return feeder; });
}

void start()
{
    di::ServiceRegistry &services = getIt();
    // Building the feeder connects it to the settings first, so on a later change it pushes its
    // messages before the lambda below passes on a new connect mode.
    CustomerDisplayService &feeder = services.get<CustomerDisplayService>();
    CfdSettingsController &settings = services.get<CfdSettingsController>();
    SecondaryDisplayService &display = services.get<SecondaryDisplayService>();
    display.setConnectMode(settings.connectDisplayMode());
    // Any change notifies; the host hears of the mode only when it changed.
    QObject::connect(&settings, &CfdSettingsController::changed, &feeder,
                     [&settings, &display, sent = settings.connectDisplayMode()]() mutable {
                         // The lambda keeps its own copy of the last mode sent, hence mutable. A
                         // change of colour, say, leaves the mode equal to that copy and ends
                         // here.
                         if (settings.connectDisplayMode() == sent)
                             return;
                         sent = settings.connectDisplayMode();
                         display.setConnectMode(sent);
                     });
}

}   // namespace cfd
