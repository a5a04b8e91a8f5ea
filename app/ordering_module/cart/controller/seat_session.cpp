#include "ordering_module/cart/controller/seat_session.h"

#include "local_database_source/models/order_method.h"

SeatSession::Bucket SeatSession::bucket(const Key &key) const
{
    const auto it = m_buckets.find(key);
    return it == m_buckets.end() ? Bucket{} : it->second;
}

bool SeatSession::hasAnyContent() const
{
    for (const auto &[key, b] : m_buckets) {
        if (!b.lines.isEmpty() || !b.deals.isEmpty() || b.order)
            return true;
    }
    return false;
}

void SeatSession::adoptOrder(const orders::ActiveOrderModel &order)
{
    if (m_tableNo.isEmpty()) {
        setOrder(order);
        return;
    }
    if (order.orderDetails.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn)) {
        unpark();
        const qint64 seat = order.orderDetails.seatNo;
        m_activeSeat = seat > 0 ? Key(int(seat)) : Key();
        setOrder(order);
        return;
    }
    park();
    m_buckets[Key(kParkedKey)].order = order;
}

void SeatSession::park()
{
    if (m_tableNo.isEmpty() || m_isParked)
        return;
    m_parkedSeat = m_activeSeat;
    m_isParked = true;
    m_activeSeat = kParkedKey;
    m_buckets.erase(Key(kParkedKey));
}

void SeatSession::unpark()
{
    if (!m_isParked)
        return;
    m_buckets.erase(Key(kParkedKey));
    m_activeSeat = m_parkedSeat;
    m_parkedSeat.reset();
    m_isParked = false;
}

void SeatSession::clear()
{
    m_tableNo.clear();
    m_activeSeat.reset();
    m_parkedSeat.reset();
    m_isParked = false;
    m_buckets.clear();
}
