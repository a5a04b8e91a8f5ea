#include "ManageTable/live_map/table_tap.h"

#include "localization/app_localizations.h"

#include <algorithm>

namespace managetable {

namespace {

constexpr int kDineIn = 2;
const QString kHoldMessage = QStringLiteral("Please Recall Your Order From Hold Order");

}   // namespace

QCoro::Task<TapOutcome> handleTableTap(TableTileData tile, bool mergeMode, TableTapServices services)
{
    const QString number = tile.table.tableNumber;
    if (services.seatWise()) {
        if (tile.status == tablestatus::hold) {
            services.failureToast(kHoldMessage);
            co_return TapOutcome::StayOnMap;
        }
        if (!co_await services.mayOpenTable(number))
            co_return TapOutcome::StayOnMap;
        const QList<orders::ActiveOrderModel> orders = services.ordersForTable(number);
        const bool seated = std::any_of(orders.cbegin(), orders.cend(),
                                        [](const orders::ActiveOrderModel &o) { return o.orderDetails.seatNo > 0; });
        if (seated || !tile.order) {
            services.setSelectedMethod(kDineIn);
            services.setSelectedTable(number);
            services.restoreSeatSession(tile.table.number, number, orders);
            const int seats = services.sessionSeatCount();
            if (seats > 0)
                services.setGuestCount(seats);
        } else if (tile.order->isOrderSettled) {
            services.toast(l10n::tr("manage_table_order_is_already_settled"));
            co_return TapOutcome::StayOnMap;
        } else {
            services.resetCart();
            services.adoptOrder(*tile.order);
            services.setSelectedMethod(int(tile.order->orderDetails.deliveryMethodId));
            services.setSelectedTable(number);
        }
        co_return TapOutcome::OpenOrdering;
    }

    if (mergeMode) {
        services.toggleMergeSelection(number);
        co_return TapOutcome::StayOnMap;
    }
    if (tile.status == tablestatus::hold) {
        services.failureToast(kHoldMessage);
        co_return TapOutcome::StayOnMap;
    }
    if (tile.status == tablestatus::available) {
        if (services.cartHoldsPlacedOrder())
            services.clearCart();
        auto asking = services.askGuests(number);
        const std::optional<int> guests = co_await std::move(asking);
        services.setGuestCount(guests.value_or(1));
        services.setSelectedTable(number);
        services.setSelectedMethod(kDineIn);
        co_return TapOutcome::OpenOrdering;
    }
    if (tile.order) {
        if (tile.order->isOrderSettled) {
            services.toast(l10n::tr("manage_table_order_is_already_settled"));
            co_return TapOutcome::StayOnMap;
        }
        services.adoptOrder(*tile.order);
        services.setSelectedMethod(int(tile.order->orderDetails.deliveryMethodId));
        services.setSelectedTable(tile.order->orderDetails.tableNo);
    }
    co_return TapOutcome::OpenOrdering;
}

}   // namespace managetable
