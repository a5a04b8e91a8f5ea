/*
 * Registers the orders page and the refresh of its boards under navigation ids, so that callers
 * reach them through the registry. Both page entries build a new OrderDetailsScreen from a new
 * service bundle, filled from the service registry at the moment the page is asked for. The bundle
 * carries hooks for the ticket cards: opening an order runs from the card through its hook into
 * the cart, and then on to the cart page or the ordering screen.
 */
#include "ordering_module/ordering/view/order_board_entries.h"

#include "core/di/service_registry.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/order_board_state.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "ordering_module/ordering/view/screens/order_details_screen.h"
#include "print_module/controller/order_printer.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

namespace ordering {

namespace {

// A tap on an unpaid order's card takes the order back into the cart, the
// combined order of its merged tables for dine in.
void openOrderInCart(const orders::ActiveOrderModel &order, CartScrollPosition *scroll)
{
    ActiveOrderProvider &orders = getIt().get<ActiveOrderProvider>();
    CartProvider &cart = getIt().get<CartProvider>();
    // Starts as the tapped order and is replaced when its table belongs to a merged group that has
    // a combined order. Without table groups, or with an empty group, the tapped order goes to the
    // cart alone.
    orders::ActiveOrderModel chosen = order;
    if (order.orderDetails.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn)) {
        const QString tableNo = order.orderDetails.tableNo;
        if (auto *tables = getIt().find<TableGroups>()) {
            const QStringList group = tables->tablesInMergedGroup(tableNo);
            if (!group.isEmpty())
                chosen = orders.getCombinedOrderForGroup(group).value_or(order);
        }
        getIt().get<DineInSelection>().setSelectedTableNumber(tableNo);
    }
    cart.setActiveOrderModel(chosen);
    // An id that maps to no method skips this step. The cart is the context of the task and the
    // empty continuation drops its result, so the navigation below does not wait for it.
    if (const auto method = orders::orderMethodFromId(int(chosen.orderDetails.deliveryMethodId)))
        QCoro::connect(cart.setSelectedMethod(*method), &cart, [] {});
    if (Responsive::isMobile(navigatorKey().context())) {
        navigatorKey().push(new CartScreen(cart, scroll));
        return;
    }
    if (auto *menu = getIt().find<menu::MenuProvider>())
        menu->clearSearch();
    if (const auto ordering = nav::registry().get<nav::Id::OrderingScreen>())
        navigatorKey().pushReplacement(ordering());
}

OrderBoardServices boardServices()
{
    const OrderParts orders = OrderParts::fromRegistry();
    OrderBoardServices services(getIt().get<OrderBoardState>(), orders, getIt().get<CartProvider>());
    services.printer = getIt().find<print::OrderPrinter>();
    services.cartScroll = std::make_shared<CartScrollPosition>();
    services.kotHooks.mergedLabelFor = [](const QString &tableNo) -> std::optional<QString> {
        auto *tables = getIt().find<TableGroups>();
        return tables ? tables->mergedLabelFor(tableNo) : std::nullopt;
    };
    // The hook holds the scroll position weakly, so a copy of the hook does not keep the position
    // alive after its page. The locked pointer lasts for the whole call and is null once the
    // position is gone.
    services.kotHooks.openOrder =
        [scroll = std::weak_ptr<CartScrollPosition>(services.cartScroll)](const orders::ActiveOrderModel &order) {
            openOrderInCart(order, scroll.lock().get());
        };
    services.past.actions.orders = &orders.past;
    services.past.actions.permissions = &getIt().get<OrderPermissions>();
    services.past.payments = &orders.payments;
    services.past.actions.printer = services.printer;
    // Comes after the fields above are filled, since it is handed the actions as they stand.
    services.past.actions = withProgramDialogs(services.past.actions);
    return services;
}

}   // namespace

void provideOrderBoardEntries(nav::Registry &entries)
{
    using nav::Id;
    // The workspace's second page on phones: no app bar of its own.
    entries.provide<Id::OrdersBoardPage>([](QWidget *parent) -> QWidget * {
        // Without a parent there is no width to judge by, so the phone layout is taken.
        return new OrderDetailsScreen(boardServices(), parent ? Responsive::isMobile(parent) : true, nullptr, parent);
    });
    entries.provide<Id::OpenOrders>([] {
        const bool phone = Responsive::isMobile(navigatorKey().context());
        navigatorKey().push(new OrderDetailsScreen(boardServices(), phone, getIt().find<ChromeContext>()));
    });
    entries.provide<Id::RefreshOrderDetails>([] {
        OrderBoardState &board = getIt().get<OrderBoardState>();
        QCoro::connect(board.refreshOrderDetailsData(), &board, [] {});
    });
}

}   // namespace ordering
