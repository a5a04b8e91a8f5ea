#include "ordering_module/ordering_module_setup.h"

#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/menu_steps.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "shared/navigation/app_registry.h"

namespace ordering {

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<CartRepository>([] { return std::make_unique<CartRepository>(); });
    services.registerLazySingleton<ChargesRepository>(
        [] { return std::make_unique<ChargesRepository>(&localdb::LocalStore::global()); });
    services.registerLazySingleton<CheckOutCustomerProvider>(
        [] { return std::make_unique<CheckOutCustomerProvider>(nullptr, &getIt().get<GeocodingService>()); });
    services.registerLazySingleton<CartProvider>([] {
        return std::make_unique<CartProvider>(&getIt().get<CartRepository>(), &getIt().get<ChargesRepository>(),
                                              &getIt().get<CheckOutCustomerProvider>());
    });
    services.registerLazySingleton<menu::MenuProvider>(
        [] { return std::make_unique<menu::MenuProvider>(&localdb::LocalStore::global()); });
    services.registerLazySingleton<menu::MenuLoaderProvider>([] {
        return std::make_unique<menu::MenuLoaderProvider>(ApiClient::shared(), localdb::LocalStore::global(),
                                                          &getIt().get<menu::MenuProvider>());
    });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::OrderingScreen>([] { return new OrderingScreen; });
    registry.provide<nav::Id::ClearCartDialog>(
        [](QWidget *parent) { ClearCartDialog::present(getIt().get<CartProvider>(), parent); });
    registry.provide<nav::Id::ShowMenuTab>([] { getIt().get<menu::MenuProvider>().setSelectedMenuTab(0); });
    registry.provide<nav::Id::ClearCart>([] { getIt().get<CartProvider>().clearCart(); });
    registry.provide<nav::Id::ResetCart>([] { getIt().get<CartProvider>().resetCart(); });
    menu::addMenuSteps(registry, []() -> menu::MenuLoaderProvider & { return getIt().get<menu::MenuLoaderProvider>(); });
}

} // namespace ordering
