#include "ordering_module/menu/view/menu_view_entries.h"

#include "core/di/service_registry.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/widgets/change_item_price_dialog.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace menu {

void registerMenuViewServices(di::ServiceRegistry &services)
{
    services.registerLazySingleton<ItemCustomizationProvider>([] { return std::make_unique<ItemCustomizationProvider>(); });
}

void provideMenuViewEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::OpenAddOn>([](const MenuItemModel &item, bool variants, bool preferences, bool extras) {
        ItemCustomizationProvider &provider = getIt().get<ItemCustomizationProvider>();
        provider.resetForItem(item);
        MenuAddOnScreen::Options options;
        options.showVariants = variants;
        options.showPreferences = preferences;
        options.showExtras = extras;
        navigatorKey().push(new MenuAddOnScreen(item, std::move(options), provider, &getIt().get<CartProvider>()));
    });
    entries.provide<Id::OpenOpenPrice>([](const QString &itemName, double price, std::function<void(double)> done) {
        ChangeItemPriceDialog::present(itemName, price, std::move(done));
    });
}

} // namespace menu
