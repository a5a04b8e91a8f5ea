/*
 * Offers the edit form a page for its variants' stock and turns that page's closing into an
 * awaitable answer. Opening pushes a VariantStockScreen on the navigator and suspends the caller's
 * coroutine; the screen's callback stores whether it was saved and then wakes the coroutine.
 */
#include "admin_module/manage_menu/items/variant_stock/variant_stock_setup.h"

#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/variant_stock/variant_stock_screen.h"
#include "core/di/service_registry.h"
#include "core/utils/completion_token.h"
#include "shared/navigation/navigator.h"

#include <memory>

namespace manageitem {

namespace {

// The edit form's variant stock: the page pushed over the form until it closes.
class VariantStockScreenPage final : public VariantStockPage {
public:
    QCoro::Task<bool> open(QWidget *, EditItemFormController &form) override
    {
        struct Waiting {
            asyncutil::CompletionToken done;
            bool saved = false;
        };
        // Held jointly by the coroutine and the screen's callback, so it lives as long as either
        // still needs it.
        auto waiting = std::make_shared<Waiting>();
        auto *screen = new VariantStockScreen(form, [waiting](bool saved) {
            // Stored before complete(), because the woken coroutine reads it.
            waiting->saved = saved;
            waiting->done.complete();
        });
        navigatorKey().push(screen);
        const asyncutil::CompletionToken done = waiting->done;
        co_await done;
        const bool saved = waiting->saved;
        co_return saved;
    }
};

}   // namespace

void setupVariantStock()
{
    getIt().registerLazySingleton<VariantStockPage>(
        [] { return std::unique_ptr<VariantStockPage>(std::make_unique<VariantStockScreenPage>()); });
}

}   // namespace manageitem
