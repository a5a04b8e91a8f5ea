#include "customization/customization_setup.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "customization/notification/pos_notification_provider.h"
#include "customization/provider/customization_provider.h"
#include "customization/round_off/round_off_repository.h"
#include "customization/view/customization_screen.h"
#include "customization/view/theme_font_settings.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace customization {

namespace {

// The menu's look is read when the ordering workspace is built: after a
// change it is built afresh where it is showing.
void rebuildOrderingScreen(bool changed)
{
    QWidget *top = navigatorKey().current();
    if (!changed || !top || top->objectName() != QLatin1String("orderingScreen")
        || !nav::registry().offers(nav::Id::OrderingScreen))
        return;
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
}

}   // namespace

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<PosNotificationProvider>(
        [] { return std::make_unique<PosNotificationProvider>(getIt().get<ApiClient>()); });
    services.registerPartOf<settings::NotificationDeviceSource, PosNotificationProvider>(
        [](PosNotificationProvider &provider) -> settings::NotificationDeviceSource & { return provider; });
    services.registerLazySingleton<RoundOffRepository>(
        [] { return std::make_unique<RoundOffRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<CustomizationProvider>(
        [] { return std::make_unique<CustomizationProvider>(getIt().get<RoundOffRepository>()); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::Customization>([](bool fromOnlineOrders) -> QWidget * {
        CustomizationScreen::Hooks hooks;
        hooks.shopMode = [] {
            const settings::SettingProvider *shop = getIt().find<settings::SettingProvider>();
            return shop ? CustomizationScreen::ShopMode{shop->isPosMode(), shop->isOnlineMode()}
                        : CustomizationScreen::ShopMode{};
        };
        hooks.resortActiveOrders = [] {
            if (auto *board = getIt().find<ordering::ActiveOrderProvider>())
                board->sortActiveOrders();
        };
        auto *screen = new CustomizationScreen(getIt().get<CustomizationProvider>(), fromOnlineOrders, hooks);
        if (auto *shop = getIt().find<settings::SettingProvider>())
            QObject::connect(shop, &settings::SettingProvider::changed, screen,
                             [screen, shop, was = hooks.shopMode()]() mutable {
                                 const CustomizationScreen::ShopMode now{shop->isPosMode(), shop->isOnlineMode()};
                                 if (now.pos != was.pos || now.online != was.online) {
                                     was = now;
                                     screen->rebuild();
                                 }
                             });
        return screen;
    });
    registry.provide<nav::Id::ThemeAndFontSettings>([] {
        ThemeAndFontSettingsScreen::navigate(getIt().get<CustomizationProvider>(), getIt().find<PrinterProvider>(),
                                             &rebuildOrderingScreen);
    });
}

}   // namespace customization
