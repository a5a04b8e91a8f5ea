/*
 * Wires the item-deal feature together by handing factories to the service registry and the
 * navigation registry. The screen's factory asks for the provider, whose factory asks for the
 * repository, whose factory asks for the API client.
 */
#include "admin_module/item_deal/item_deal_setup.h"

#include "admin_module/item_deal/repository/item_deal_repository.h"
#include "admin_module/item_deal/state/item_deal_provider.h"
#include "admin_module/item_deal/view/item_deal_screen.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/select_item/select_item_provider.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/navigation/app_registry.h"

namespace itemdeal {

void setupItemDeals()
{
    auto &services = getIt();
    // The factories capture nothing and look up what they need when they run, so the API client
    // and the menu sync provider must be registered before a factory runs.
    services.registerLazySingleton<ItemDealRepository>(
        [] { return std::make_unique<ItemDealRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<ItemDealProvider>([] {
        return std::make_unique<ItemDealProvider>(&getIt().get<menusync::MenuSyncProvider>(),
                                                  getIt().get<ItemDealRepository>());
    });
    nav::registry().provide<nav::Id::ItemDeals>([] {
        return new ItemDealScreen({&getIt().get<ItemDealProvider>(), getIt().find<tax::TaxProvider>(),
                                   getIt().find<SelectItemProvider>(), getIt().find<AppImageProvider>()});
    });
}

}   // namespace itemdeal
