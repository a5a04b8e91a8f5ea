#pragma once

#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/cart/cart_item_model.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/order_customer_model.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

// The cart's storage: one bucket per key (none is the whole table, -1 the
// parked bucket, 1 and up are seats), each with its unplaced lines and deals,
// customer, order notes and the order already placed for it. Without a table
// everything lives in the whole-table bucket. No change notification: the
// cart holder calls it and notifies.
class SeatSession {
public:
    using Key = std::optional<int>;
    static constexpr int kParkedKey = -1;

    QList<CartItemModel> items() const { return bucket(m_activeSeat).lines; }
    QList<CartDealModel> deals() const { return bucket(m_activeSeat).deals; }
    std::optional<orders::OrderCustomerModel> customer() const { return bucket(m_activeSeat).customer; }
    std::optional<QString> notes() const { return bucket(m_activeSeat).notes; }
    std::optional<orders::ActiveOrderModel> order() const { return bucket(m_activeSeat).order; }

    void setItems(QList<CartItemModel> lines) { m_buckets[m_activeSeat].lines = std::move(lines); }
    void setDeals(QList<CartDealModel> deals) { m_buckets[m_activeSeat].deals = std::move(deals); }
    void setCustomer(std::optional<orders::OrderCustomerModel> c) { m_buckets[m_activeSeat].customer = std::move(c); }
    void setNotes(std::optional<QString> notes) { m_buckets[m_activeSeat].notes = std::move(notes); }
    void setOrder(std::optional<orders::ActiveOrderModel> o) { m_buckets[m_activeSeat].order = std::move(o); }

    const QString &tableNo() const { return m_tableNo; }
    Key activeSeat() const { return m_activeSeat; }
    bool isParked() const { return m_isParked; }
    // The seat number written into an order: the active seat, else 0.
    int activeSeatNoForOrder() const { return m_activeSeat && *m_activeSeat > 0 ? *m_activeSeat : 0; }

    // Some bucket, the parked one included, holds lines, deals or a placed order.
    bool hasAnyContent() const;

    // Binds a placed order to the bucket it belongs to (see the cart holder).
    void adoptOrder(const orders::ActiveOrderModel &order);
    // Remembers the active key and switches to an emptied parked bucket;
    // only with a table and when not parked already.
    void park();
    // Drops the parked bucket and returns to the remembered key.
    void unpark();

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
    Bucket bucket(const Key &key) const;

    QString m_tableNo;
    Key m_activeSeat;
    Key m_parkedSeat;
    bool m_isParked = false;
    std::map<Key, Bucket> m_buckets;
};
