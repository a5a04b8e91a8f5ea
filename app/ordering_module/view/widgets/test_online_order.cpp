/*
 * Sends a test order built from the first filtered menu item and reports the outcome in a toast.
 * An empty list ends the coroutine before anything is sent. Both arguments are references held
 * across the wait, so the menu and the repository must stay alive until the task has finished.
 */
#include "ordering_module/view/widgets/test_online_order.h"

#include "localization/app_keys.h"
#include "ordering_module/checkout/helper/test_order_payload_builder.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"

QCoro::Task<> placeTestOnlineOrder(menu::MenuProvider &menu, ordering::OrderRepository &orders)
{
    const QList<menu::MenuItemModel> items = menu.getFilteredItems();
    if (items.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_no_menu_item_found_to_place_a"));
        co_return;
    }
    auto sending = orders.placeTestOnlineOrder(TestOrderPayloadBuilder::buildFromMenuItem(items.first()));
    const ordering::OrderResult<jsonutil::Json> sent = co_await std::move(sending);
    if (sent) {
        CustomToast::showToast(l10n::tr("order_detail_test_online_order_placed"));
        co_return;
    }
    // The failure is read only here, after the success branch has returned. A Failed kind is
    // wrapped in the exception text; other kinds show their message as it is.
    const ordering::OrderFailure &failure = sent.failure();
    // A refused status reads as the exception the back end's refusal raised.
    const bool refused = failure.kind == ordering::OrderFailure::Kind::Failed;
    CustomToast::showFailedCustomToast(
        refused ? l10n::fillTokens(l10n::tr("order_detail_exception"), {{"{reason}", failure.message}})
                : failure.message);
}
