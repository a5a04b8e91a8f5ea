#pragma once

#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/cart/cart_item_model.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/order_customer_model.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>
#include <utility>

// The cart's storage: one bucket per key (none is the whole table, -1 the
// parked bucket, 1 and up are seats), each with its unplaced lines and deals,
// customer, order notes and the order already placed for it. Without a table
// everything lives in the whole-table bucket. No change notification: the
// cart holder calls it and notifies.
class SeatSession {
public:
    using Key = std::optional<int>;
    static constexpr int kParkedKey = -1;
    static constexpr int kMaxSeats = 50;
    static constexpr int kDefaultSeatCount = 2;

    // ---- the active bucket ----
    QList<CartItemModel> items() const { return bucket(m_activeSeat).lines; }
    QList<CartDealModel> deals() const { return bucket(m_activeSeat).deals; }
    std::optional<orders::OrderCustomerModel> customer() const { return bucket(m_activeSeat).customer; }
    std::optional<QString> notes() const { return bucket(m_activeSeat).notes; }
    std::optional<orders::ActiveOrderModel> order() const { return bucket(m_activeSeat).order; }
    // The active bucket's lines without a copy, for the totals.
    const QList<CartItemModel> &itemsRef() const;
    const QList<CartDealModel> &dealsRef() const;

    void setItems(QList<CartItemModel> lines) { m_buckets[m_activeSeat].lines = std::move(lines); }
    void setDeals(QList<CartDealModel> deals) { m_buckets[m_activeSeat].deals = std::move(deals); }
    void setCustomer(std::optional<orders::OrderCustomerModel> c) { m_buckets[m_activeSeat].customer = std::move(c); }
    void setNotes(std::optional<QString> notes) { m_buckets[m_activeSeat].notes = std::move(notes); }
    void setOrder(std::optional<orders::ActiveOrderModel> o) { m_buckets[m_activeSeat].order = std::move(o); }

    const QString &tableNo() const { return m_tableNo; }
    int seatCount() const { return m_seatCount; }
    Key activeSeat() const { return m_activeSeat; }
    Key parkedSeat() const { return m_parkedSeat; }
    bool isParked() const { return m_isParked; }
    // The seat number written into an order: the active seat, else 0.
    int activeSeatNoForOrder() const { return m_activeSeat && *m_activeSeat > 0 ? *m_activeSeat : 0; }

    // ---- queries ----
    QList<int> seats() const { return QList<int>(m_seats.begin(), m_seats.end()); }
    // Lines plus deals (entries, not quantities).
    int itemCountFor(const Key &key) const;
    // Item and deal entries over the placed order's tickets.
    int placedItemCountFor(const Key &key) const;
    int totalItemCountFor(const Key &key) const { return itemCountFor(key) + placedItemCountFor(key); }
    bool isSettled(const Key &key) const;
    bool isPlaced(const Key &key) const;
    // Seats may be chosen only while nothing was put on the whole table.
    bool areSeatsOffered() const { return !isEngaged(Key()); }
    // The whole table may be chosen only while no seat holds anything.
    bool isFullTableOffered() const;
    // Whole table first, then the seats ascending; only counts above 0.
    std::vector<std::pair<Key, int>> unplacedCounts() const;
    // Some bucket, the parked one included, holds lines, deals or a placed order.
    bool hasAnyContent() const;
    // Only added seats that hold nothing.
    bool canRemove(int seat) const { return seat > m_seatCount && m_seats.contains(seat) && !isEngaged(seat); }

    // ---- commands ----
    // A table other than the current one starts afresh with seats 1..count
    // (2 when none or below 1) and the whole table active.
    void start(std::optional<int> seatCount, const QString &tableNo);
    void restore(std::optional<int> seatCount, const QString &tableNo, const QList<orders::ActiveOrderModel> &orders);
    // Binds the table's placed orders to their seats and moves on from a seat
    // that has just been placed.
    void syncOrders(const QList<orders::ActiveOrderModel> &orders);
    // Binds a placed order to the bucket it belongs to.
    void adoptOrder(const orders::ActiveOrderModel &order);
    // Unbinds the order from every bucket that holds it; its lines and
    // deals not placed yet stay. False when no bucket held it.
    bool dropOrder(const QString &orderId);
    // Remembers the active key and switches to an emptied parked bucket;
    // only with a table and when not parked already.
    void park();
    // Drops the parked bucket and returns to the remembered key.
    void unpark();
    // Nothing for a seat that does not exist.
    void selectSeat(int seat);
    void selectFullTable() { m_activeSeat.reset(); }
    // The smallest free seat number, made active; none at kMaxSeats seats.
    std::optional<int> addSeat();
    bool removeSeat(int seat);

    // Removes every part of the active bucket; the selection stays.
    void clearActiveBucket() { m_buckets.erase(m_activeSeat); }
    // Back to the initial state: no table, whole table active, nothing held.
    void clear();

private:
    struct Bucket {
        QList<CartItemModel> lines;
        QList<CartDealModel> deals;
        std::optional<orders::OrderCustomerModel> customer;
        std::optional<QString> notes;
        std::optional<orders::ActiveOrderModel> order;
    };
    const Bucket &bucket(const Key &key) const;
    const orders::ActiveOrderModel *placed(const Key &key) const;
    bool isEngaged(const Key &key) const { return itemCountFor(key) > 0 || placed(key); }
    Key defaultSelection() const;
    std::optional<int> nextAvailableSeat() const;

    QString m_tableNo;
    int m_seatCount = kDefaultSeatCount;
    std::set<int> m_seats;
    Key m_activeSeat;
    Key m_parkedSeat;
    bool m_isParked = false;
    std::map<Key, Bucket> m_buckets;
};
