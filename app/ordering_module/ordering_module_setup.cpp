#include "ordering_module/ordering_module_setup.h"

#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/caller_id/caller_id_ports.h"
#include "ordering_module/cart/caller_order_taker.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_local_data_source.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "local_database_source/models/shop/reference_models.h"
#include "shared/navigation/phase_steps.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/menu_steps.h"
#include "ordering_module/menu/view/menu_view_entries.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "print_module/controller/printer_provider.h"
#include "shared/navigation/app_registry.h"

namespace ordering {

namespace {

void registerOrderStore(di::ServiceRegistry &services)
{
    services.registerLazySingleton<OrderLocalDataSource>(
        [] { return std::make_unique<OrderLocalDataSource>(localdb::LocalStore::global()); });
    services.registerLazySingleton<OrderRepository>([] {
        return std::make_unique<OrderRepository>(
            &ApiClient::shared(), &getIt().get<OrderLocalDataSource>(), &getIt().get<CustomerLocalDataSource>(),
            localdb::LocalStore::global().box<shop::OfflinePaymentMethodDataModel>(
                QString::fromLatin1(shop::kPaymentMethodBox)));
    });
    services.registerLazySingleton<OrderProvider>(
        [] { return std::make_unique<OrderProvider>(&getIt().get<OrderRepository>()); });
}

void provideOrderStoreEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::HasActiveOrdersForUser>([](const QString &shopId, const QString &userId) {
        return getIt().get<OrderLocalDataSource>().hasActiveOrdersForUser(shopId, userId);
    });
    const auto loadPaymentMethods = [](nav::StepInput) { return getIt().get<OrderProvider>().getPaymentMethods(); };
    const QString name = QStringLiteral("order payment methods");
    entries.addStep(nav::Phase::RestaurantLogin,
                    nav::reportingStep(nav::steps::restaurant::OrderPaymentMethods, name, loadPaymentMethods));
    entries.addStep(nav::Phase::DemoLogin,
                    nav::reportingStep(nav::steps::demo::OrderPaymentMethods, name, loadPaymentMethods));
    entries.addStep(nav::Phase::DataSync,
                    nav::reportingStep(nav::steps::sync::OrderPaymentMethods, name, loadPaymentMethods));
}

void registerOrderingServices(di::ServiceRegistry &services)
{
    registerOrderStore(services);
    services.registerLazySingleton<CartRepository>([] { return std::make_unique<CartRepository>(); });
    services.registerLazySingleton<ChargesLocalDataSource>(
        [] { return std::make_unique<ChargesLocalDataSource>(&localdb::LocalStore::global()); });
    services.registerLazySingleton<ChargesRepository>(
        [] { return std::make_unique<ChargesRepository>(&getIt().get<ChargesLocalDataSource>()); });
    services.registerLazySingleton<CheckOutCustomerProvider>(
        [] { return std::make_unique<CheckOutCustomerProvider>(nullptr, &getIt().get<GeocodingService>()); });
    services.registerLazySingleton<CartProvider>([] {
        return std::make_unique<CartProvider>(&getIt().get<CartRepository>(), &getIt().get<ChargesRepository>(),
                                              &getIt().get<CheckOutCustomerProvider>());
    });
    // A caller's "Take Order" fills the cart's and the checkout's customer.
    services.registerLazySingleton<CallerOrderSink>([] {
        return std::make_unique<CartCallerOrderTaker>(&getIt().get<CartProvider>(),
                                                      &getIt().get<CheckOutCustomerProvider>());
    });
    services.registerLazySingleton<menu::MenuProvider>(
        [] { return std::make_unique<menu::MenuProvider>(&localdb::LocalStore::global()); });
    services.registerLazySingleton<menu::MenuLocalDataSource>(
        [] { return std::make_unique<menu::MenuLocalDataSource>(&localdb::LocalStore::global()); });
    services.registerLazySingleton<menu::MenuRepository>([] {
        return std::make_unique<menu::MenuRepository>(ApiClient::shared(), &getIt().get<menu::MenuLocalDataSource>());
    });
    services.registerLazySingleton<menu::MenuLoaderProvider>([] {
        return std::make_unique<menu::MenuLoaderProvider>(getIt().get<menu::MenuRepository>(),
                                                          &getIt().get<menu::MenuProvider>());
    });
    menu::registerMenuViewServices(services);
}

void provideOrderingEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::OrderingScreen>([] { return new OrderingScreen; });
    entries.provide<Id::ClearCartDialog>(
        [](QWidget *parent) { ClearCartDialog::present(getIt().get<CartProvider>(), parent); });
    entries.provide<Id::ShowMenuTab>([] { getIt().get<menu::MenuProvider>().setSelectedMenuTab(0); });
    entries.provide<Id::ResetCart>([] { getIt().get<CartProvider>().resetCart(); });
    entries.provide<Id::ClearCart>([] { getIt().get<CartProvider>().clearCart(); });
    // The estimate of the cart as it stands; printing does not know the cart.
    entries.provide<Id::PrintEstimate>(
        [] { return getIt().get<PrinterProvider>().printEst(getIt().get<CartProvider>().cartItems()); });
    for (nav::Step &step : OrderingScreen::startSteps())
        entries.addStep(nav::Phase::OrderingStart, std::move(step));
    menu::provideMenuViewEntries(entries);
    provideBarcodeOrderingEntries(entries);
    menu::addMenuSteps(entries, []() -> menu::MenuLoaderProvider & { return getIt().get<menu::MenuLoaderProvider>(); });
}

} // namespace

void setup()
{
    registerOrderingServices(getIt());
    provideOrderingEntries(nav::registry());
    provideOrderStoreEntries(nav::registry());
}

} // namespace ordering
