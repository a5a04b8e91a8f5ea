/*
 * Connects the settings module to the rest of the program: it registers lazy factories for the
 * providers, data sources and services, offers the settings screens under navigation ids, and adds
 * the module's login and data-sync steps. A factory resolves its dependencies through getIt() only
 * when it runs, so the order of the registrations here does not matter. Screens and steps that
 * name the same provider work on one shared object. ApiClient, LocalStore and
 * PermissionStaffSource are not registered here and must be in the registry by the time something
 * that needs them is first built.
 */
#include "settings/settings_setup.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "settings/change_password/change_password_provider.h"
#include "settings/change_password/change_password_screen.h"
#include "settings/courier/courier_provider.h"
#include "settings/courier/delivery_integration_screen.h"
#include "settings/group_discount/group_discount_provider.h"
#include "settings/item_code/item_code_provider.h"
#include "settings/item_code/item_code_screen.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "settings/kds_terminal/kds_terminal_screen.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_screen.h"
#include "settings/marketing/marketing_material_page.h"
#include "settings/marketing/marketing_provider.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "settings/meal_slot/meal_slot_settings_screen.h"
#include "settings/online_order_notification/online_order_notification_setting_screen.h"
#include "settings/whatsapp/whatsapp_provider.h"
#include "settings/whatsapp/whatsapp_screen.h"
#include "settings/online_order_setting/online_order_setting_setup.h"
#include "settings/ordering_widget/ordering_widget_provider.h"
#include "settings/ordering_widget/ordering_widget_screen.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/address_customize_screen.h"
#include "settings/settings_steps.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_provider.h"
#include "settings/user_permission/user_permission_repository.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "settings/user_permission/view/user_permission_staff_screen.h"
#include "settings/view/group_discount_screen.h"
#include "settings/view/order_setting_screen.h"
#include "settings/view/payment_method_screen.h"
#include "settings/view/setting_screen.h"
#include "settings/void_reason/view/void_reason_screen.h"
#include "settings/void_reason/void_reason_provider.h"
#include "settings/widget_setting/widget_setting_provider.h"
#include "settings/widget_setting/widget_setting_screen.h"
#include "shared/navigation/app_registry.h"

namespace settings {

// Has to run before a login phase, a data sync or a request for one of these screens, because the
// factories, routes and steps exist only from then on. The lambdas call getIt() again instead of
// capturing the local reference, so they hold nothing from this call.
void setup()
{
    di::ServiceRegistry &services = getIt();
    // The most widely shared provider: four screens, the IsOnlineMode answer and the setting steps
    // all resolve this one instance, so a change to its state reaches all of them.
    services.registerLazySingleton<SettingProvider>(
        [] { return std::make_unique<SettingProvider>(getIt().get<ApiClient>(), getIt().get<localdb::LocalStore>()); });
    // The restaurant login step downloads the reasons through the same instance that the
    // VoidReasons screen is given.
    services.registerLazySingleton<VoidReasonProvider>([] {
        return std::make_unique<VoidReasonProvider>(getIt().get<ApiClient>(), getIt().get<localdb::LocalStore>(),
                                                    getIt().find<ConnectivityProvider>());
    });
    services.registerLazySingleton<ItemCodeProvider>([] {
        return std::make_unique<ItemCodeProvider>(getIt().get<ApiClient>(), [] {
            // The registry is asked at each call, not when the provider is built. A handler
            // provided later is therefore still reached, and with none on offer the callback does
            // nothing.
            if (nav::registry().offers(nav::Id::AnnounceMenuChange))
                nav::registry().call<nav::Id::AnnounceMenuChange>();
        });
    });
    // One instance serves both the GroupDiscount screen and the exclusion step of the restaurant
    // login.
    services.registerLazySingleton<GroupDiscountProvider>([] {
        return std::make_unique<GroupDiscountProvider>(getIt().get<ApiClient>(), getIt().get<localdb::LocalStore>());
    });
    services.registerLazySingleton<OrderingWidgetProvider>(
        [] { return std::make_unique<OrderingWidgetProvider>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<WidgetSettingProvider>(
        [] { return std::make_unique<WidgetSettingProvider>(getIt().get<ApiClient>()); });
    // Shared by its settings screen and the delivery-charge step of the user login.
    services.registerLazySingleton<ManualDeliveryChargeProvider>(
        [] { return std::make_unique<ManualDeliveryChargeProvider>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<ChangePasswordProvider>(
        [] { return std::make_unique<ChangePasswordProvider>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<KdsTerminalProvider>(
        [] { return std::make_unique<KdsTerminalProvider>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<MealSlotProvider>(
        [] { return std::make_unique<MealSlotProvider>(getIt().get<ApiClient>()); });
    // fromEnvironment() runs inside the factory, so the courier settings are read once, when the
    // provider is first resolved, and not during setup().
    services.registerLazySingleton<CourierProvider>(
        [] { return std::make_unique<CourierProvider>(getIt().get<ApiClient>(), CourierSettings::fromEnvironment()); });
    services.registerLazySingleton<WhatsappProvider>(
        [] { return std::make_unique<WhatsappProvider>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<MarketingProvider>(
        [] { return std::make_unique<MarketingProvider>(getIt().get<ApiClient>()); });
    // Over boxes the start has opened.
    services.registerLazySingleton<PaymentMethodLocalDataSource>(
        [] { return std::make_unique<PaymentMethodLocalDataSource>(getIt().get<localdb::LocalStore>()); });
    services.registerLazySingleton<UserPermissionLocalDataSource>(
        [] { return std::make_unique<UserPermissionLocalDataSource>(getIt().get<localdb::LocalStore>()); });
    // One repository stands behind both PermissionService, which answers checks, and
    // UserPermissionProvider, which the permission screen uses.
    services.registerLazySingleton<UserPermissionRepository>(
        [] { return std::make_unique<UserPermissionRepository>(getIt().get<ApiClient>()); });
    // The service keeps plain references to both arguments, so they have to outlive it. Passing
    // the registered singletons meets that; a temporary would leave it with a dangling reference.
    services.registerLazySingleton<PermissionService>([] {
        return std::make_unique<PermissionService>(getIt().get<UserPermissionRepository>(),
                                                   getIt().get<UserPermissionLocalDataSource>());
    });
    // The staff come from the staff store, which a higher module registers
    // as a PermissionStaffSource.
    services.registerLazySingleton<UserPermissionStaffProvider>(
        [] { return std::make_unique<UserPermissionStaffProvider>(getIt().get<PermissionStaffSource>()); });
    // Gets the repository but not the service, so it has no access to the snapshot that permission
    // checks are answered from.
    services.registerLazySingleton<UserPermissionProvider>(
        [] { return std::make_unique<UserPermissionProvider>(getIt().get<UserPermissionRepository>()); });

    // Each screen factory below makes a new widget without a parent, so whoever asks for the
    // screen has to take it over. The provider handed to it stays in the service registry and is
    // met again at the next opening. The spelled-out return type makes each lambda yield a QWidget
    // pointer instead of one to the concrete screen.
    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::Settings>(
        []() -> QWidget * { return new SettingScreen(getIt().get<SettingProvider>()); });
    registry.provide<nav::Id::AddressCustomizationSettings>(
        []() -> QWidget * { return new AddressCustomizeScreen(getIt().get<SettingProvider>()); });
    registry.provide<nav::Id::ItemCodeSettings>(
        []() -> QWidget * { return new ItemCodeScreen(getIt().get<ItemCodeProvider>()); });
    registry.provide<nav::Id::GroupDiscount>(
        []() -> QWidget * { return new GroupDiscountScreen(getIt().get<GroupDiscountProvider>()); });
    registry.provide<nav::Id::OrderSettings>(
        []() -> QWidget * { return new OrderSettingScreen(getIt().get<SettingProvider>()); });
    registry.provide<nav::Id::PaymentMethodSettings>(
        []() -> QWidget * { return new PaymentMethodScreen(getIt().get<SettingProvider>()); });
    // The links are read anew at each opening, unlike the courier settings, which are read once
    // with their provider.
    registry.provide<nav::Id::OrderingWidgetSettings>([]() -> QWidget * {
        return new OrderingWidgetScreen(getIt().get<OrderingWidgetProvider>(), OrderingWidgetLinks::fromSettings());
    });
    registry.provide<nav::Id::WidgetSettings>(
        []() -> QWidget * { return new WidgetSettingScreen(getIt().get<WidgetSettingProvider>()); });
    registry.provide<nav::Id::KdsTerminalSettings>(
        []() -> QWidget * { return new KdsTerminalScreen(getIt().get<KdsTerminalProvider>()); });
    registry.provide<nav::Id::OnlineOrderNotificationSettings>([]() -> QWidget * {
        // The list loads while the screen opens; the screen loads nothing.
        auto &devices = getIt().get<NotificationDeviceSource>();
        // Starts the download without waiting for it. Nothing has to follow its end, hence the
        // empty callback, and the device source serves as the context object of the connection.
        // The screen is returned while the answer may still be under way, so it has to cope with a
        // list that fills later.
        QCoro::connect(devices.getPosNotificationSetting(), &devices, [] {});
        return new OnlineOrderNotificationSettingScreen(devices);
    });
    registry.provide<nav::Id::Whatsapp>(
        []() -> QWidget * { return new WhatsappScreen(getIt().get<WhatsappProvider>()); });
    registry.provide<nav::Id::MealSlotSettings>(
        []() -> QWidget * { return new MealSlotSettingsScreen(getIt().get<MealSlotProvider>()); });
    registry.provide<nav::Id::DeliveryIntegrationSettings>(
        []() -> QWidget * { return new DeliveryIntegrationScreen(getIt().get<CourierProvider>()); });
    registry.provide<nav::Id::MarketingMaterials>(
        []() -> QWidget * { return new MarketingMaterialPage(getIt().get<MarketingProvider>()); });
    // Needs two providers, one for the staff accounts and one for their rules. The first pulls in
    // PermissionStaffSource, which therefore must be registered before this screen is first
    // opened.
    registry.provide<nav::Id::UserPermissions>([]() -> QWidget * {
        return new UserPermissionStaffScreen(getIt().get<UserPermissionStaffProvider>(),
                                             getIt().get<UserPermissionProvider>());
    });
    registry.provide<nav::Id::ManualDeliveryChargeSettings>(
        []() -> QWidget * { return new ManualDeliveryChargeScreen(getIt().get<ManualDeliveryChargeProvider>()); });
    registry.provide<nav::Id::ChangePasswordSettings>(
        []() -> QWidget * { return new ChangePasswordScreen(getIt().get<ChangePasswordProvider>()); });
    // Gives a value and not a widget. The first question builds SettingProvider if no screen or
    // step has done so yet.
    registry.provide<nav::Id::IsOnlineMode>([] { return getIt().get<SettingProvider>().isOnlineMode(); });
    registry.provide<nav::Id::VoidReasons>(
        []() -> QWidget * { return new VoidReasonScreen(getIt().get<VoidReasonProvider>()); });
    onlineordersetting::setup();
    // The getters spell out a reference return type because a lambda without one would deduce a
    // plain value and try to copy the provider. Each getter runs when a step does, so the
    // providers are still not built here.
    addSettingSteps(
        registry, []() -> SettingProvider & { return getIt().get<SettingProvider>(); },
        []() -> VoidReasonProvider & { return getIt().get<VoidReasonProvider>(); });
    // The steps and the permission checks must meet in the same PermissionService, since a refresh
    // replaces the snapshot held in that instance.
    addPermissionSteps(registry, []() -> PermissionService & { return getIt().get<PermissionService>(); });
    addDeliveryChargeSteps(
        registry, []() -> ManualDeliveryChargeProvider & { return getIt().get<ManualDeliveryChargeProvider>(); });
    addDiscountExclusionSteps(registry,
                              []() -> GroupDiscountProvider & { return getIt().get<GroupDiscountProvider>(); });
}

}   // namespace settings
