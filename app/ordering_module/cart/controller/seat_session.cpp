/*
 * Stores what each seat, the whole table and the parked bucket hold, and decides which of them is
 * active. The set of seats and the map of buckets are separate: a seat may exist without a bucket,
 * and reads then see an empty one. Opening a table runs start(), syncOrders() and, if there are
 * orders, defaultSelection(). Parking swaps the active key for a separate bucket while the seats'
 * buckets stay in place until unpark() returns to them.
 */
#include "ordering_module/cart/controller/seat_session.h"

#include "local_database_source/models/order_method.h"

namespace {

// Seat 3 gives key 3, while 0 and negative numbers give the whole table, so an order never lands
// on the parked key -1 this way.
SeatSession::Key keyOfOrder(const orders::ActiveOrderModel &order)
{
    const qint64 seat = order.orderDetails.seatNo;
    return seat > 0 ? SeatSession::Key(int(seat)) : SeatSession::Key();
}

}   // namespace

// Looks up without inserting, unlike the setters, and answers a missing key with a shared empty
// bucket.
const SeatSession::Bucket &SeatSession::bucket(const Key &key) const
{
    static const Bucket empty;
    const auto it = m_buckets.find(key);
    return it == m_buckets.end() ? empty : it->second;
}

const QList<CartItemModel> &SeatSession::itemsRef() const
{
    return bucket(m_activeSeat).lines;
}

const QList<CartDealModel> &SeatSession::dealsRef() const
{
    return bucket(m_activeSeat).deals;
}

// Null both for a missing bucket and for one without an order. The pointer leads into the bucket,
// so it is good only until that order is reset or the bucket erased.
const orders::ActiveOrderModel *SeatSession::placed(const Key &key) const
{
    const Bucket &b = bucket(key);
    return b.order ? &*b.order : nullptr;
}

int SeatSession::itemCountFor(const Key &key) const
{
    const Bucket &b = bucket(key);
    return int(b.lines.size() + b.deals.size());
}

int SeatSession::placedItemCountFor(const Key &key) const
{
    const orders::ActiveOrderModel *order = placed(key);
    if (!order)
        return 0;
    int count = 0;
    // Adds up all tickets: one with 2 items and 1 deal plus one with 1 item gives 4.
    for (const orders::OrderKotModel &kot : order->kotList)
        count += int(kot.itemList.size() + kot.deals.size());
    return count;
}

bool SeatSession::isSettled(const Key &key) const
{
    const orders::ActiveOrderModel *order = placed(key);
    return order && order->isOrderSettled;
}

// False for a settled order, although placed() still returns it; code that looks for a free seat
// therefore asks placed().
bool SeatSession::isPlaced(const Key &key) const
{
    const orders::ActiveOrderModel *order = placed(key);
    return order && !order->isOrderSettled;
}

bool SeatSession::isFullTableOffered() const
{
    for (int seat : m_seats) {
        if (isEngaged(seat))
            return false;
    }
    return true;
}

std::vector<std::pair<SeatSession::Key, int>> SeatSession::unplacedCounts() const
{
    std::vector<std::pair<Key, int>> counts;
    if (const int whole = itemCountFor(Key()); whole > 0)
        counts.emplace_back(Key(), whole);
    for (int seat : m_seats) {
        if (const int count = itemCountFor(seat); count > 0)
            counts.emplace_back(seat, count);
    }
    return counts;
}

bool SeatSession::hasAnyContent() const
{
    for (const auto &[key, b] : m_buckets) {
        // A customer or notes alone do not count as content.
        if (!b.lines.isEmpty() || !b.deals.isEmpty() || b.order)
            return true;
    }
    return false;
}

void SeatSession::start(std::optional<int> seatCount, const QString &tableNo)
{
    // Reopening the same table keeps its seats and unplaced lines. Past this point clear() has to
    // come first, as it also resets the table number and seat count.
    if (tableNo == m_tableNo)
        return;
    clear();
    m_tableNo = tableNo;
    m_seatCount = seatCount && *seatCount >= 1 ? *seatCount : kDefaultSeatCount;
    for (int seat = 1; seat <= m_seatCount; ++seat)
        m_seats.insert(seat);
}

void SeatSession::restore(std::optional<int> seatCount, const QString &tableNo,
                          const QList<orders::ActiveOrderModel> &orders)
{
    start(seatCount, tableNo);
    syncOrders(orders);
    // Overrides any seat syncOrders() moved on to.
    if (!orders.isEmpty())
        m_activeSeat = defaultSelection();
}

// Prefers the lowest seat without an order, then the lowest unsettled one, then the first. With
// seat 1 settled, 2 open and 3 free it picks 3; were 3 settled too, it would pick 2.
SeatSession::Key SeatSession::defaultSelection() const
{
    if (m_seats.empty())
        return Key();
    for (int seat : m_seats) {
        if (!placed(seat))
            return seat;
    }
    for (int seat : m_seats) {
        if (!isSettled(seat))
            return seat;
    }
    return *m_seats.begin();
}

std::optional<int> SeatSession::nextAvailableSeat() const
{
    if (m_seats.empty())
        return std::nullopt;
    std::vector<int> candidates;
    // Candidates go round from the seat after the active one: with seats 1 to 4 and 2 active, the
    // order is 3, 4, 1, 2. Seats with unplaced entries win over empty ones.
    const bool activeIsSeat = m_activeSeat && m_seats.contains(*m_activeSeat);
    if (activeIsSeat) {
        for (auto it = m_seats.upper_bound(*m_activeSeat); it != m_seats.end(); ++it)
            candidates.push_back(*it);
        for (auto it = m_seats.begin(); it != m_seats.end() && *it <= *m_activeSeat; ++it)
            candidates.push_back(*it);
    } else {
        candidates.assign(m_seats.begin(), m_seats.end());
    }
    for (int seat : candidates) {
        if (!placed(seat) && itemCountFor(seat) > 0)
            return seat;
    }
    for (int seat : candidates) {
        if (!placed(seat))
            return seat;
    }
    return std::nullopt;
}

void SeatSession::syncOrders(const QList<orders::ActiveOrderModel> &orders)
{
    // Must be read before the reset below, or a seat placed earlier would look newly placed.
    const bool activeWasPlaced = placed(m_activeSeat) != nullptr;
    // Orders absent from the new list disappear this way; lines and deals stay.
    for (auto &[key, b] : m_buckets)
        b.order.reset();
    for (const orders::ActiveOrderModel &order : orders) {
        const Key key = keyOfOrder(order);
        // If two orders name the same seat, the later one in the list is kept.
        m_buckets[key].order = order;
        if (key)
            m_seats.insert(*key);
    }
    if (activeWasPlaced || !m_activeSeat || !placed(m_activeSeat))
        return;
    // The active seat has just been placed: move on to the next one.
    if (const std::optional<int> next = nextAvailableSeat())
        m_activeSeat = *next;
    else if (isSettled(m_activeSeat))
        m_activeSeat = defaultSelection();
}

void SeatSession::adoptOrder(const orders::ActiveOrderModel &order)
{
    if (m_tableNo.isEmpty()) {
        setOrder(order);
        return;
    }
    if (order.orderDetails.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn)) {
        // Has to precede the selection below, because unparking restores the remembered key and
        // would overwrite it.
        unpark();
        const Key key = keyOfOrder(order);
        if (key)
            m_seats.insert(*key);
        m_activeSeat = key;
        setOrder(order);
        return;
    }
    park();
    m_buckets[Key(kParkedKey)].order = order;
}

bool SeatSession::dropOrder(const QString &orderId)
{
    bool dropped = false;
    for (auto &[key, bucket] : m_buckets) {
        if (bucket.order && bucket.order->orderId == orderId) {
            bucket.order.reset();
            dropped = true;
        }
    }
    return dropped;
}

void SeatSession::park()
{
    // Parking twice would store the parked key as the one to return to and lose the real seat.
    if (m_tableNo.isEmpty() || m_isParked)
        return;
    m_parkedSeat = m_activeSeat;
    m_isParked = true;
    m_activeSeat = kParkedKey;
    m_buckets.erase(Key(kParkedKey));
}

void SeatSession::unpark()
{
    // The flag decides, not m_parkedSeat, since none there can also mean the whole table was
    // active.
    if (!m_isParked)
        return;
    m_buckets.erase(Key(kParkedKey));
    m_activeSeat = m_parkedSeat;
    m_parkedSeat.reset();
    m_isParked = false;
}

void SeatSession::selectSeat(int seat)
{
    if (m_seats.contains(seat))
        m_activeSeat = seat;
}

std::optional<int> SeatSession::addSeat()
{
    if (int(m_seats.size()) >= kMaxSeats)
        return std::nullopt;
    // Fills gaps first: with seats 1, 2 and 4 the new one is 3.
    int seat = 1;
    while (m_seats.contains(seat))
        ++seat;
    m_seats.insert(seat);
    m_activeSeat = seat;
    return seat;
}

bool SeatSession::removeSeat(int seat)
{
    if (!canRemove(seat))
        return false;
    m_seats.erase(seat);
    // The bucket may still hold a customer or notes, which a later seat with the same number would
    // otherwise inherit.
    m_buckets.erase(Key(seat));
    if (m_activeSeat == Key(seat)) {
        // The seat is already erased, so the entry before this position is the nearest lower seat:
        // removing active seat 3 from 1 to 4 selects 2.
        const auto below = m_seats.lower_bound(seat);
        if (below != m_seats.begin())
            m_activeSeat = *std::prev(below);
        else if (!m_seats.empty())
            m_activeSeat = *m_seats.begin();
        else
            m_activeSeat.reset();
    }
    return true;
}

void SeatSession::clear()
{
    // With the number gone, start() sets up even the same table afresh.
    m_tableNo.clear();
    m_seatCount = kDefaultSeatCount;
    m_seats.clear();
    m_activeSeat.reset();
    m_parkedSeat.reset();
    m_isParked = false;
    m_buckets.clear();
}
