#include "admin_module/manage_menu/items/variant_stock/variant_stock_setup.h"

#include "admin_module/manage_menu/items/screens/item_form_hooks.h"
#include "admin_module/manage_menu/items/variant_stock/variant_stock_screen.h"
#include "core/di/service_registry.h"
#include "core/utils/completion_token.h"
#include "shared/navigation/navigator.h"

#include <memory>

namespace manageitem {

void setupVariantStock()
{
    getIt().get<ItemFormHooks>().openVariantStock = [](QWidget *, EditItemFormController &form) -> QCoro::Task<bool> {
        struct Waiting {
            asyncutil::CompletionToken done;
            bool saved = false;
        };
        auto waiting = std::make_shared<Waiting>();
        auto *screen = new VariantStockScreen(form, [waiting](bool saved) {
            waiting->saved = saved;
            waiting->done.complete();
        });
        navigatorKey().push(screen);
        const asyncutil::CompletionToken done = waiting->done;
        co_await done;
        const bool saved = waiting->saved;
        co_return saved;
    };
}

}   // namespace manageitem
