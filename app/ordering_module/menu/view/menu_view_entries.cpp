/*
 * Connects the menu's dialogs and pages to the rest of the program. One function registers the
 * lazily built state objects, the other fills the navigation registry with callbacks that fetch
 * those objects when called. The services have to be registered before an entry that uses them is
 * called, since the callbacks look them up through getIt at that moment.
 */
#include "ordering_module/menu/view/menu_view_entries.h"

#include "core/di/service_registry.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "core/image/network_image_cache.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/view/screens/deal_screen.h"
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/widgets/customer_details_popup.h"
#include "ordering_module/menu/view/widgets/item_weight_dialog.h"
#include "ordering_module/menu/view/widgets/change_item_price_dialog.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QStandardPaths>

namespace menu {

void registerMenuViewServices(di::ServiceRegistry &services)
{
    services.registerLazySingleton<ItemCustomizationProvider>(
        [] { return std::make_unique<ItemCustomizationProvider>(); });
    services.registerLazySingleton<DealProvider>([] { return std::make_unique<DealProvider>(); });
    // The cache directory is a menu_pictures folder under the platform's cache location, worked
    // out when the cache is first asked for.
    services.registerLazySingleton<NetworkImageCache>([] {
        return std::make_unique<NetworkImageCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                   + QStringLiteral("/menu_pictures"));
    });
}

void provideMenuViewEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::OpenAddOn>([](const MenuItemModel &item, bool variants, bool preferences, bool extras) {
        ItemCustomizationProvider &provider = getIt().get<ItemCustomizationProvider>();
        // The provider is shared by successive openings, so choices left from the previous item
        // have to go before the page reads it.
        provider.resetForItem(item);
        MenuAddOnScreen::Options options;
        options.showVariants = variants;
        options.showPreferences = preferences;
        options.showExtras = extras;
        // No onSaved is set, so the page puts its result into the cart.
        navigatorKey().push(new MenuAddOnScreen(item, std::move(options), provider, &getIt().get<CartProvider>()));
    });
    entries.provide<Id::OpenOpenPrice>([](const QString &itemName, double price, std::function<void(double)> done) {
        ChangeItemPriceDialog::present(itemName, price, std::move(done));
    });
    entries.provide<Id::OpenWeightDialog>(
        [](const MenuItemModel &item, std::function<void(double, double, double)> done) {
            ItemWeightDialog::present(item, std::move(done));
        });
    entries.provide<Id::OpenCustomerPopup>([] { CustomerDetailsPopup::present(); });
    entries.provide<Id::OpenDeal>([](const MenuDealModel &deal) {
        DealProvider &deals = getIt().get<DealProvider>();
        // openDeal stores the deal in the provider first, because the DealScreen constructor reads
        // name, price and groups from there; a refused deal pushes nothing.
        if (openDeal(deal, deals, getIt().get<CartProvider>()))
            navigatorKey().push(new DealScreen(deals, getIt().get<CartProvider>()));
    });
}

}   // namespace menu
