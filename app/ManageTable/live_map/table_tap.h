#pragma once

#include "ManageTable/live_map/read_only_floor_data.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace managetable {

// What a tap on a live-map table reaches; the map's registration fills it
// from the order store, the cart and the editor state.
struct TableTapServices {
    std::function<bool()> seatWise;
    // False keeps the current seat session (the discard question declined).
    std::function<QCoro::Task<bool>(QString tableNo)> mayOpenTable;
    std::function<QList<orders::ActiveOrderModel>(QString tableNo)> ordersForTable;
    std::function<void(std::optional<int> seatCount, QString tableNo, QList<orders::ActiveOrderModel>)>
        restoreSeatSession;
    std::function<int()> sessionSeatCount;
    std::function<void(int methodId)> setSelectedMethod;
    std::function<void(QString tableNo)> setSelectedTable;
    std::function<void(int)> setGuestCount;
    std::function<bool()> cartHoldsPlacedOrder;
    std::function<void()> clearCart;
    std::function<void()> resetCart;
    std::function<void(orders::ActiveOrderModel)> adoptOrder;
    std::function<QCoro::Task<std::optional<int>>(QString tableNo)> askGuests;
    std::function<void(QString tableNo)> toggleMergeSelection;
    std::function<void(QString)> failureToast;
    std::function<void(QString)> toast;
};

enum class TapOutcome { StayOnMap, OpenOrdering };

// Both are copied: a rebuild while a question is open does not change the
// tile, and the page that holds the services may be gone when it is answered.
QCoro::Task<TapOutcome> handleTableTap(TableTileData tile, bool mergeMode, TableTapServices services);

}   // namespace managetable
