/*
 * Stands in for the cart and the order store behind a table tap: the answers come from fields a
 * test sets beforehand, while questions to the user and commands add a line of text to calls.
 * Since calls keeps the order, a test can check what was asked and in which sequence.
 */
#pragma once

#include "ManageTable/live_map/table_tap.h"

#include <QStringList>

namespace tabletest {

// Records what a tap asked of the cart and the order store.
struct RecordingTap final : managetable::TableTapTarget {
    bool seatWiseOn = false;
    bool allowOpen = true;
    std::optional<int> guests = 4;
    // The order picked when a table has several; none closes the choice.
    std::optional<QString> chosen;
    QList<orders::ActiveOrderModel> tableOrders;
    QStringList calls;
    int sessionSeats = 0;

    bool seatWise() const override { return seatWiseOn; }
    QCoro::Task<bool> mayOpenTable(QString tableNo) override
    {
        // Recorded before the answer, so a refused table shows up in calls too.
        calls << "may open " + tableNo;
        co_return allowOpen;
    }
    QList<orders::ActiveOrderModel> ordersForTable(const QString &) const override { return tableOrders; }
    bool heldHere = true;
    bool holdsCartHere(const QString &) const override { return heldHere; }
    void restoreSeatSession(std::optional<int> seats, const QString &tableNo,
                            const QList<orders::ActiveOrderModel> &list) override
    {
        // A missing seat count is written as -1, so no seats for T2 with one order gives "restore
        // -1 T2 1".
        calls << QStringLiteral("restore %1 %2 %3").arg(seats.value_or(-1)).arg(tableNo).arg(list.size());
        // Four seats stay four; none, zero or a negative count becomes 2.
        sessionSeats = seats.value_or(0) > 0 ? *seats : 2;
    }
    int sessionSeatCount() const override { return sessionSeats; }
    void setSelectedMethod(int id) override { calls << "method " + QString::number(id); }
    void setSelectedTable(const QString &tableNo) override { calls << "table " + tableNo; }
    void setGuestCount(int count) override { calls << "guests " + QString::number(count); }
    bool cartHoldsPlacedOrder() const override { return true; }
    void clearCart() override { calls << "clear cart"; }
    void resetCart() override { calls << "reset cart"; }
    void adoptOrder(const orders::ActiveOrderModel &order) override { calls << "adopt " + order.orderId; }
    QCoro::Task<std::optional<int>> askGuests(QString tableNo) override
    {
        calls << "ask guests " + tableNo;
        // An empty guests answers the question without a number.
        co_return guests;
    }
    QCoro::Task<std::optional<QString>> chooseOrder(QString tableNo, QList<orders::ActiveOrderModel> list) override
    {
        QStringList ids;
        for (const orders::ActiveOrderModel &order : list)
            ids << order.orderId;
        // Orders o-1 and o-2 of T2 give "choose T2 o-1,o-2", in the order they were passed.
        calls << "choose " + tableNo + " " + ids.join(QLatin1Char(','));
        co_return chosen;
    }
    void toggleMergeSelection(const QString &tableNo) override { calls << "toggle " + tableNo; }
    void failureToast(const QString &message) override { calls << "fail: " + message; }
    void toast(const QString &message) override { calls << "toast: " + message; }
};

}   // namespace tabletest
