/*
 * Decides what a tap on a map table does, and answers whether the map stays or the ordering screen
 * is to open. Seat-wise ordering has a path of its own, which ends before merge mode is looked at.
 * Otherwise the first matching case wins: merge selection, held table, free table, table with an
 * order. Orders, cart and dialogs are reached only through TableTapTarget, and the returned
 * outcome is the only word on navigation.
 */
#include "ManageTable/live_map/table_tap.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <algorithm>

namespace managetable {

namespace {

constexpr int kDineIn = 2;

// Where the held cart is to be recalled: here, or on the device that holds it.
QString heldMessage(const TableTapTarget &tap, const QString &tableNo)
{
    if (tap.holdsCartHere(tableNo))
        return l10n::tr("manage_table_recall_order_from_hold");
    return l10n::fillTokens(l10n::tr("manage_table_table_held_on_another_device"), {{"{table}", tableNo}});
}

}   // namespace

QCoro::Task<TapOutcome> handleTableTap(TableTileData tile, bool mergeMode, std::shared_ptr<TableTapTarget> target)
{
    // The coroutine frame holds the shared pointer, so this reference stays good across each
    // co_await.
    TableTapTarget &tap = *target;
    const QString number = tile.table.tableNumber;
    if (tap.seatWise()) {
        if (tile.status == tablestatus::hold) {
            tap.failureToast(heldMessage(tap, number));
            co_return TapOutcome::StayOnMap;
        }
        if (!co_await tap.mayOpenTable(number))
            co_return TapOutcome::StayOnMap;
        // Read after the question, so the list is the one that stands once it is answered.
        const QList<orders::ActiveOrderModel> orders = tap.ordersForTable(number);
        const bool seated = std::any_of(orders.cbegin(), orders.cend(),
                                        [](const orders::ActiveOrderModel &o) { return o.orderDetails.seatNo > 0; });
        // Orders by seat, or a tile without an order, lead to a seat session; an unsettled order
        // for the whole table is adopted further down instead.
        if (seated || !tile.order) {
            tap.setSelectedMethod(kDineIn);
            tap.setSelectedTable(number);
            tap.restoreSeatSession(tile.table.number, number, orders);
            const int seats = tap.sessionSeatCount();
            if (seats > 0)
                tap.setGuestCount(seats);
        } else if (tile.order->isOrderSettled) {
            tap.toast(l10n::tr("manage_table_order_is_already_settled"));
            co_return TapOutcome::StayOnMap;
        } else {
            tap.resetCart();
            tap.adoptOrder(*tile.order);
            tap.setSelectedMethod(int(tile.order->orderDetails.deliveryMethodId));
            tap.setSelectedTable(number);
        }
        co_return TapOutcome::OpenOrdering;
    }

    if (mergeMode) {
        tap.toggleMergeSelection(number);
        co_return TapOutcome::StayOnMap;
    }
    if (tile.status == tablestatus::hold) {
        tap.failureToast(heldMessage(tap, number));
        co_return TapOutcome::StayOnMap;
    }
    if (tile.status == tablestatus::available) {
        // A cart with no placed order is kept for the new table; one that belongs to a placed
        // order is cleared before the question, whatever the answer.
        if (tap.cartHoldsPlacedOrder())
            tap.clearCart();
        auto asking = tap.askGuests(number);
        const std::optional<int> guests = co_await std::move(asking);
        // No answer counts as one guest, and ordering still opens.
        tap.setGuestCount(guests.value_or(1));
        tap.setSelectedTable(number);
        tap.setSelectedMethod(kDineIn);
        co_return TapOutcome::OpenOrdering;
    }
    if (tile.order) {
        if (tile.order->isOrderSettled) {
            tap.toast(l10n::tr("manage_table_order_is_already_settled"));
            co_return TapOutcome::StayOnMap;
        }
        orders::ActiveOrderModel chosen = *tile.order;
        // A table of one guest party with two bills: every one is shown,
        // so that none is left unpaid.
        QList<orders::ActiveOrderModel> open;
        // A merged tile skips this and keeps the order it carries.
        if (!tile.isMerged) {
            for (const orders::ActiveOrderModel &order : tap.ordersForTable(number))
                if (!order.isOrderSettled && order.orderDetails.seatNo <= 0)
                    open.append(order);
        }
        if (open.size() > 1) {
            auto asking = tap.chooseOrder(number, open);
            const std::optional<QString> id = co_await std::move(asking);
            const auto found = std::find_if(open.cbegin(), open.cend(),
                                            [&](const orders::ActiveOrderModel &order) { return order.orderId == id; });
            // Closing the choice leaves cart and selection as they were.
            if (!id || found == open.cend())
                co_return TapOutcome::StayOnMap;
            chosen = *found;
        }
        tap.adoptOrder(chosen);
        tap.setSelectedMethod(int(chosen.orderDetails.deliveryMethodId));
        tap.setSelectedTable(chosen.orderDetails.tableNo);
    }
    // A table that is neither held nor free and has no order also comes here, with cart and
    // selection unchanged.
    co_return TapOutcome::OpenOrdering;
}

}   // namespace managetable
