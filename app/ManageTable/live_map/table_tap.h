#pragma once

#include "ManageTable/live_map/read_only_floor_data.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace managetable {

// What a tap on a live-map table reaches: the order store, the cart and the
// editor state. The map's registration implements it over those holders.
class TableTapTarget {
public:
    virtual ~TableTapTarget() = default;

    virtual bool seatWise() const = 0;
    // False keeps the current seat session (the discard question declined).
    virtual QCoro::Task<bool> mayOpenTable(QString tableNo) = 0;
    virtual QList<orders::ActiveOrderModel> ordersForTable(const QString &tableNo) const = 0;
    // A held cart of this device is on the table (else another device holds it).
    virtual bool holdsCartHere(const QString &tableNo) const = 0;
    virtual void restoreSeatSession(std::optional<int> seatCount, const QString &tableNo,
                                    const QList<orders::ActiveOrderModel> &orders) = 0;
    virtual int sessionSeatCount() const = 0;
    virtual void setSelectedMethod(int methodId) = 0;
    virtual void setSelectedTable(const QString &tableNo) = 0;
    virtual void setGuestCount(int count) = 0;
    virtual bool cartHoldsPlacedOrder() const = 0;
    virtual void clearCart() = 0;
    virtual void resetCart() = 0;
    virtual void adoptOrder(const orders::ActiveOrderModel &order) = 0;
    virtual QCoro::Task<std::optional<int>> askGuests(QString tableNo) = 0;
    // The table holds more than one open order (tickets a cut-off device
    // kept apart): the one the cashier opens, none when the choice closed.
    virtual QCoro::Task<std::optional<QString>> chooseOrder(QString tableNo,
                                                            QList<orders::ActiveOrderModel> orders) = 0;
    virtual void toggleMergeSelection(const QString &tableNo) = 0;
    virtual void failureToast(const QString &message) = 0;
    virtual void toast(const QString &message) = 0;
};

enum class TapOutcome { StayOnMap, OpenOrdering };

// The tile is copied and the target shared: a rebuild while a question is
// open does not change the tile, and the page may be gone when it is answered.
QCoro::Task<TapOutcome> handleTableTap(TableTileData tile, bool mergeMode, std::shared_ptr<TableTapTarget> target);

}   // namespace managetable
