/*
 * Connects the customization features to the application's service and navigation registries.
 * setup() registers the providers and their repository, runs the setups of support, video and
 * account deletion, then adds the login and sync steps and the screen builders. The callbacks look
 * services up when they run and not when they are registered, using get() for those they need and
 * find() for those they can do without.
 */
#include "customization/customization_setup.h"

#include "admin_module/video_player/video_setup.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/socket/socket_manager.h"
#include "core/utils/json_utils.h"
#include "customization/notification/pos_notification_provider.h"
#include "customization/provider/customization_provider.h"
#include "customization/round_off/round_off_repository.h"
#include "customization/view/customization_screen.h"
#include "customization/view/theme_font_settings.h"
#include "delete_account/delete_account_setup.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/phase_steps.h"
#include "support/support_setup.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace customization {

namespace {

// The menu's look is read when the ordering workspace is built: after a
// change it is built afresh where it is showing.
void rebuildOrderingScreen(bool changed)
{
    // The comparison relies on the ordering screen carrying exactly this object name; renaming it
    // on either side would silently stop the refresh after a change.
    QWidget *top = navigatorKey().current();
    if (!changed || !top || top->objectName() != QLatin1String("orderingScreen")
        || !nav::registry().offers(nav::Id::OrderingScreen))
        return;
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
}

// The registration at login: only a back end out of reach fails the login,
// as the login's own connection check would.
QCoro::Task<nav::StepResult> registerDevice(nav::StepInput input)
{
    // Details that do not parse to a map are replaced by an empty one below, so a malformed text
    // does not stop the login. An id that is not a whole number is passed on as 0, the result of a
    // failed toLongLong().
    const nlohmann::ordered_json details = jsonutil::parseOrDiscarded(input.deviceDetails);
    auto registering = getIt().get<PosNotificationProvider>().addPosNotificationSetting(
        details.is_object() ? details : nlohmann::ordered_json::object(), input.shopId.toLongLong(),
        input.userId.toLongLong(), input.userName);
    const PosNotificationProvider::Registration result = co_await std::move(registering);
    if (result == PosNotificationProvider::Registration::Unreachable)
        co_return nav::StepResult::failure(l10n::tr("please_check_your_internet_connection"));
    co_return nav::StepResult::success();
}

// Waits for the answer but drops the value. The same function serves both the login and the data
// sync, under a separate step id in each phase.
QCoro::Task<> refreshFlag(nav::StepInput)
{
    auto asking = getIt().get<PosNotificationProvider>().getFlag();
    co_await std::move(asking);
}

// The online-status handler is installed only if a SocketManager can be found at this moment, so
// that service has to be registered before setup() runs.
void registerNotificationDevice(nav::Registry &registry)
{
    registry.provide<nav::Id::UpdateDeviceStatus>(
        [](int status) { return getIt().get<PosNotificationProvider>().updateDeviceStatus(status); });
    registry.addStep(nav::Phase::UserLogin,
                     nav::Step{nav::steps::user::NotificationDevice, QStringLiteral("notification registration"),
                               &registerDevice, 0, true});
    registry.addStep(nav::Phase::UserLogin, nav::reportingStep(nav::steps::user::NotificationFlag,
                                                               QStringLiteral("notification flag"), &refreshFlag));
    registry.addStep(nav::Phase::DataSync, nav::reportingStep(nav::steps::sync::NotificationFlag,
                                                              QStringLiteral("notification flag"), &refreshFlag));
    // The kitchen display's "online-status": the device screen of another
    // terminal moved the role, so this terminal reads its flag again.
    if (auto *channels = getIt().find<SocketManager>())
        channels->setOnlineStatusHandler([] {
            PosNotificationProvider &devices = getIt().get<PosNotificationProvider>();
            // Nothing waits for this request, and the empty callback discards its answer. Passing
            // the provider as context ties the callback to its lifetime.
            QCoro::connect(devices.getFlag(), &devices, [](const std::optional<QString> &) {});
        });
}

}   // namespace

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<PosNotificationProvider>(
        [] { return std::make_unique<PosNotificationProvider>(getIt().get<ApiClient>()); });
    // Callers asking for the settings interface get the PosNotificationProvider itself through its
    // base type, not a second object with a state of its own.
    services.registerPartOf<settings::NotificationDeviceSource, PosNotificationProvider>(
        [](PosNotificationProvider &provider) -> settings::NotificationDeviceSource & { return provider; });
    services.registerLazySingleton<RoundOffRepository>(
        [] { return std::make_unique<RoundOffRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<CustomizationProvider>(
        [] { return std::make_unique<CustomizationProvider>(getIt().get<RoundOffRepository>()); });

    support::setup();
    video::setup();
    deleteaccount::setup();

    nav::Registry &registry = nav::registry();
    registerNotificationDevice(registry);
    registry.provide<nav::Id::Customization>([](bool fromOnlineOrders) -> QWidget * {
        CustomizationScreen::Hooks hooks;
        // Read afresh at each call; without a SettingProvider the screen gets a default ShopMode.
        hooks.shopMode = [] {
            const settings::SettingProvider *shop = getIt().find<settings::SettingProvider>();
            return shop ? CustomizationScreen::ShopMode{shop->isPosMode(), shop->isOnlineMode()}
                        : CustomizationScreen::ShopMode{};
        };
        hooks.resortActiveOrders = [] {
            if (auto *board = getIt().find<ordering::ActiveOrderProvider>())
                board->sortActiveOrders();
        };
        // Created without a parent and returned as a plain pointer, so whoever requests the screen
        // has to take charge of its lifetime.
        auto *screen = new CustomizationScreen(getIt().get<CustomizationProvider>(), fromOnlineOrders, hooks);
        // `screen` is the connection's context object, so Qt drops the connection when the screen
        // is destroyed and the captured pointer is not used after that. `was` starts from the mode
        // at creation and lives inside the lambda, which is why it is mutable.
        if (auto *shop = getIt().find<settings::SettingProvider>())
            QObject::connect(shop, &settings::SettingProvider::changed, screen,
                             [screen, shop, was = hooks.shopMode()]() mutable {
                                 const CustomizationScreen::ShopMode now{shop->isPosMode(), shop->isOnlineMode()};
                                 // The signal alone is no reason to rebuild: going from POS on to
                                 // POS off rebuilds once, and a further signal with the same two
                                 // flags does nothing. `was` is updated before rebuild(), so a
                                 // signal raised during the rebuild already compares against the
                                 // new mode.
                                 if (now.pos != was.pos || now.online != was.online) {
                                     was = now;
                                     screen->rebuild();
                                 }
                             });
        return screen;
    });
    // The customization provider is required, whereas the printer provider is handed over as a
    // pointer that may be null. rebuildOrderingScreen() goes along as the callback that receives
    // whether something changed.
    registry.provide<nav::Id::ThemeAndFontSettings>([] {
        ThemeAndFontSettingsScreen::navigate(getIt().get<CustomizationProvider>(), getIt().find<PrinterProvider>(),
                                             &rebuildOrderingScreen);
    });
}

}   // namespace customization
