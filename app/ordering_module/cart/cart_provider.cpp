/*
 * Applies edits to the cart and keeps its amounts in step. An edit to the lines or deals reads the
 * active bucket from the SeatSession, builds a new list, stores it and emits changed(); where
 * amounts can move, updateTotals() runs before the signal so that listeners read finished totals.
 * Seat commands take the same path, because switching seats also switches the bucket the totals
 * describe. The service charge percentage is loaded by coroutines and cached in a member, which
 * lets updateTotals() stay synchronous, so a load must be followed by a recompute.
 */
#include "ordering_module/cart/cart_provider.h"

#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/cart/order_customer_slot.h"
#include "core/prefs/app_pref.h"
#include "core/utils/tax_calculator.h"
#include "ordering_module/ordering/models/table_order_matcher.h"

namespace {

// Deal edits index the list directly, so the range is checked here first; line edits hand their
// index to the repository instead.
bool isDealIndex(const QList<CartDealModel> &deals, int index)
{
    return index >= 0 && index < deals.size();
}

}   // namespace

CartProvider::CartProvider(CartRepository *repository, ChargesRepository *charges, OrderCustomerSlot *checkoutCustomer,
                           QObject *parent)
    : QObject(parent), m_repository(repository), m_charges(charges), m_checkoutCustomer(checkoutCustomer)
{
    // Only the fallbacks are owned. A repository or charge source passed in is kept as a raw
    // pointer and has to outlive this object.
    if (!m_repository) {
        m_ownRepository = std::make_unique<CartRepository>();
        m_repository = m_ownRepository.get();
    }
    if (!m_charges) {
        m_ownCharges = std::make_unique<ChargesRepository>();
        m_charges = m_ownCharges.get();
    }
}

// Defined here, not in the header, because the unique_ptr members need the complete repository
// types to delete them and the header only forward declares those.
CartProvider::~CartProvider() = default;

QList<CartItemModel> CartProvider::cartItems() const
{
    return m_session.items();
}

bool CartProvider::hasAnyCartContent() const
{
    return m_session.hasAnyContent();
}

// A non-empty table number is the sole sign of a seat session.
bool CartProvider::hasSeatSession() const
{
    return !m_session.tableNo().isEmpty();
}

QString CartProvider::seatTableNo() const
{
    return m_session.tableNo();
}

// Only stores the list in the active bucket; recomputing and notifying stay with the caller.
void CartProvider::setLines(QList<CartItemModel> lines)
{
    m_session.setItems(std::move(lines));
}

void CartProvider::addToCart(const menu::MenuItemModel &item)
{
    setLines(m_repository->insertIntoCart(item, m_session.items()));
    // Counts the add itself, so it rises even when the item merges into an existing line and the
    // line count stays the same.
    ++m_itemAddedCount;
    updateTotals();
    emit changed();
}

// The repository takes price and sizePrice ahead of sizeId, unlike this signature. Both prices are
// doubles, so swapping them would still compile.
void CartProvider::addToCartWithCustomization(const QList<orders::OrderCustomDescModel> &customDesc,
                                              const QList<orders::OrderCustomizationIdModel> &customIds,
                                              const QString &customizationDetails, const menu::MenuItemModel &item,
                                              const QString &sizeId, double price, double sizePrice,
                                              const QString &sizeName, const QString &preferenceNames)
{
    setLines(m_repository->insertIntoCartWithExtras(item, m_session.items(), customDesc, customIds,
                                                    customizationDetails, price, sizePrice, sizeId, sizeName,
                                                    preferenceNames));
    ++m_itemAddedCount;
    updateTotals();
    emit changed();
}

// A deal is appended as its own entry, without looking for an equal one to merge with.
void CartProvider::addDealToCart(const CartDealModel &deal)
{
    QList<CartDealModel> deals = m_session.deals();
    deals.append(deal);
    m_session.setDeals(std::move(deals));
    ++m_itemAddedCount;
    updateTotals();
    emit changed();
}

void CartProvider::updateItemQuantityByIndex(int index, int quantity)
{
    setLines(m_repository->updateQuantityByIndex(m_session.items(), index, quantity));
    updateTotals();
    emit changed();
}

void CartProvider::incrementItemByIndex(int index)
{
    setLines(m_repository->incrementQuantityByIndex(m_session.items(), index));
    updateTotals();
    emit changed();
}

void CartProvider::decrementItemByIndex(int index)
{
    setLines(m_repository->decrementQuantityByIndex(m_session.items(), index));
    updateTotals();
    emit changed();
}

// A note carries no amount, so the totals are left as they are.
void CartProvider::updateItemNoteByIndex(int index, const QString &note)
{
    setLines(m_repository->updateItemNote(m_session.items(), index, note));
    emit changed();
}

void CartProvider::updateDealQuantityByIndex(int index, int quantity)
{
    QList<CartDealModel> deals = m_session.deals();
    if (!isDealIndex(deals, index))
        return;
    // Zero and negative quantities both remove the deal, which is how a decrement from 1 makes it
    // disappear.
    if (quantity > 0)
        deals[index] = deals.at(index).copyWith(quantity);
    else
        deals.removeAt(index);
    m_session.setDeals(std::move(deals));
    updateTotals();
    emit changed();
}

void CartProvider::incrementDealByIndex(int index)
{
    const QList<CartDealModel> deals = m_session.deals();
    // Checked here as well as in the callee, because deals.at(index) is read before the call is
    // made.
    if (isDealIndex(deals, index))
        updateDealQuantityByIndex(index, deals.at(index).quantity + 1);
}

// Down to zero removes the deal.
void CartProvider::decrementDealByIndex(int index)
{
    const QList<CartDealModel> deals = m_session.deals();
    if (isDealIndex(deals, index))
        updateDealQuantityByIndex(index, deals.at(index).quantity - 1);
}

// Other seats keep their buckets and the selection does not move; resetCart() is the call that
// drops everything.
void CartProvider::clearCart()
{
    m_session.clearActiveBucket();
    if (m_checkoutCustomer)
        m_checkoutCustomer->clearCustomer();
    updateTotals();
    emit changed();
}

// With no lines or deals left, the recompute brings the amounts to zero, while the loaded
// percentage stays for the next cart.
void CartProvider::resetCart()
{
    m_session.clear();
    updateTotals();
    emit changed();
}

void CartProvider::setPendingCustomerDetails(const orders::OrderCustomerModel &customer, std::optional<QString> notes)
{
    m_session.setCustomer(customer);
    m_session.setNotes(std::move(notes));
    emit changed();
}

void CartProvider::clearPendingCustomerDetails()
{
    if (!m_session.customer() && !m_session.notes())
        return;
    m_session.setCustomer(std::nullopt);
    m_session.setNotes(std::nullopt);
    emit changed();
}

void CartProvider::setActiveOrderModel(const orders::ActiveOrderModel &order)
{
    m_session.adoptOrder(order);
    emit changed();
}

bool CartProvider::letGoOfOrder(const QString &orderId)
{
    // An empty id is refused before the lookup, since it would match a held order whose own id is
    // empty.
    if (orderId.isEmpty() || !m_session.dropOrder(orderId))
        return false;
    updateTotals();
    emit changed();
    return true;
}

void CartProvider::restoreSeatSession(std::optional<int> seatCount, const QString &tableNo,
                                      const QList<orders::ActiveOrderModel> &orders)
{
    // Restoring can empty the buckets and move the selection, so the totals have to be taken again
    // from whatever is active afterwards.
    m_session.restore(seatCount, tableNo, orders);
    updateTotals();
    emit changed();
}

void CartProvider::syncSeatOrders(const QList<orders::ActiveOrderModel> &orders)
{
    if (!hasSeatSession())
        return;
    // syncOrders() first unbinds the order of every bucket. If the active bucket holds an order
    // that does not belong to this table, the sync is skipped so that order stays bound.
    if (const std::optional<orders::ActiveOrderModel> placed = m_session.order();
        placed && !ordering::TableOrderMatcher::belongsToTable(*placed, m_session.tableNo()))
        return;
    m_session.syncOrders(orders);
    updateTotals();
    emit changed();
}

bool CartProvider::selectSeat(int seat)
{
    // Settled is tested before the already-active shortcut, so a settled seat is refused even
    // while it is the active one.
    if (m_session.isSettled(seat))
        return false;
    if (m_session.activeSeat() == SeatSession::Key(seat))
        return true;
    m_session.selectSeat(seat);
    updateTotals();
    emit changed();
    return true;
}

bool CartProvider::selectFullTable()
{
    if (m_session.isSettled(std::nullopt))
        return false;
    // When the whole table is already active, the call succeeds without a recompute or a signal.
    if (m_session.activeSeat()) {
        m_session.selectFullTable();
        updateTotals();
        emit changed();
    }
    return true;
}

void CartProvider::addSeat()
{
    if (!m_session.addSeat())
        return;
    // The new seat is active at once, so the totals now describe its bucket.
    updateTotals();
    emit changed();
}

bool CartProvider::removeSeat(int seat)
{
    if (!m_session.removeSeat(seat))
        return false;
    // Removing the active seat moves the selection to another one, whose bucket the totals must
    // then follow.
    updateTotals();
    emit changed();
    return true;
}

// Fetches the percentage, then the label, and only stores them. Callers await it and then run
// updateTotals() and emit changed(), otherwise the old charge stays in the totals.
QCoro::Task<> CartProvider::loadCharges(orders::OrderMethod method)
{
    auto percentTask = m_charges->getServiceChargePercentage(orders::orderMethodId(method));
    m_serviceChargePercent = co_await std::move(percentTask);
    auto labelTask = m_charges->getServiceChargeLabel(orders::orderMethodId(method));
    m_serviceChargeLabel = co_await std::move(labelTask);
}

QCoro::Task<> CartProvider::setSelectedMethod(orders::OrderMethod method)
{
    // The first choice does not count as a change, so what was entered before it is kept. With a
    // table, leaving dine in parks the seats and coming back unparks them, while take away to home
    // delivery does neither. Without a table, a change drops the customer and notes but keeps
    // lines and deals. The comparison needs the old method, so it runs before the assignment
    // below.
    const bool changedMethod = m_selectedMethod && *m_selectedMethod != method;
    if (changedMethod) {
        if (hasSeatSession()) {
            if (*m_selectedMethod == orders::OrderMethod::DineIn)
                m_session.park();
            else if (method == orders::OrderMethod::DineIn)
                m_session.unpark();
        } else {
            m_session.setCustomer(std::nullopt);
            m_session.setNotes(std::nullopt);
        }
    }
    // Set before waiting for the charges, so selectedMethod() already gives the new method while
    // the amounts still hold the old charge.
    m_selectedMethod = method;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    updateActiveOrderServiceCharge();
    emit changed();
}

QCoro::Task<> CartProvider::loadDefaultOrderMethod()
{
    if (AppPref::getIsTakeAway())
        m_selectedMethod = orders::OrderMethod::TakeAway;
    else if (AppPref::getIsDineIn())
        m_selectedMethod = orders::OrderMethod::DineIn;
    else if (AppPref::getIsHomeDelivery())
        m_selectedMethod = orders::OrderMethod::HomeDelivery;
    // Also true when no order type is enabled but a method was chosen earlier; its charges are
    // then loaded again.
    if (m_selectedMethod) {
        const orders::OrderMethod method = *m_selectedMethod;
        auto load = loadCharges(method);
        co_await std::move(load);
    }
    updateTotals();
    emit changed();
}

QCoro::Task<> CartProvider::refreshCharges()
{
    if (!m_selectedMethod)
        co_return;
    const orders::OrderMethod method = *m_selectedMethod;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    emit changed();
}

QCoro::Task<> CartProvider::recallOrderToCart(std::optional<orders::OrderCustomerModel> customer,
                                              std::optional<QList<CartDealModel>> deals, QList<CartItemModel> lines,
                                              orders::OrderMethod method, std::optional<QString> notes)
{
    m_session.setItems(lines);
    // No deals given means an empty list, so deals already in the bucket do not survive the
    // recall.
    m_session.setDeals(deals.value_or(QList<CartDealModel>{}));
    // Unbinds any placed order from the active bucket, so the recalled lines are not taken as a
    // new ticket of it.
    m_session.setOrder(std::nullopt);
    m_session.setCustomer(customer);
    m_session.setNotes(notes);
    m_selectedMethod = method;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    updateActiveOrderServiceCharge();
    emit changed();
}

// Reads the active bucket and the cached percentage, so it must run after either changes. It does
// not notify. The references are used without copying, which is fine because nothing here modifies
// the session.
void CartProvider::updateTotals()
{
    const QList<CartItemModel> &lines = m_session.itemsRef();
    const QList<CartDealModel> &deals = m_session.dealsRef();
    const auto amountOf = [](const CartItemModel &line) { return line.itemCartSubTotal; };
    const auto taxesOf = [](const CartItemModel &line) -> const QList<orders::OrderItemTaxModel> & {
        return line.itemTax;
    };
    m_subTotal = TaxCalculator::calculateSubTotal(lines, amountOf);
    m_taxAmount = TaxCalculator::calculateTaxAmount(lines, amountOf, taxesOf);
    m_taxSummary = TaxCalculator::generateTaxSummary<orders::OrderTaxModel>(lines, amountOf, taxesOf);

    m_dealSubTotal = TaxCalculator::calculateSubTotal(deals, [](const CartDealModel &d) { return d.subTotal(); });
    // Only the deal's own price is taxed, not the extras of its items.
    const auto dealAmountOf = [](const CartDealModel &d) { return d.taxableAmount(); };
    const auto dealTaxesOf = [](const CartDealModel &d) { return d.orderDealTaxes(); };
    m_dealTaxAmount = TaxCalculator::calculateTaxAmount(deals, dealAmountOf, dealTaxesOf);
    m_dealTaxSummary = TaxCalculator::generateTaxSummary<orders::OrderTaxModel>(deals, dealAmountOf, dealTaxesOf);

    // The charge is taken on the amounts before tax and is not taxed itself. With lines of 80,
    // deals of 20, taxes of 8 and 2 and 10 percent, the charge is 10 and the total 120.
    m_serviceCharge = (m_subTotal + m_dealSubTotal) * m_serviceChargePercent / 100;
    m_total = m_subTotal + m_taxAmount + m_dealSubTotal + m_dealTaxAmount + m_serviceCharge;
}

// Applies the loaded percentage to the placed order in the active bucket, working on a copy that
// is written back at the end. With a subtotal of 200, a total of 230 including a charge of 20, and
// a new rate of 5 percent, the charge becomes 10 and the total 220.
void CartProvider::updateActiveOrderServiceCharge()
{
    const std::optional<orders::ActiveOrderModel> order = m_session.order();
    if (!order)
        return;
    const orders::OrderDetailsModel &header = order->orderDetails;
    // Only the service-charge term moves: the stored total already holds the
    // item and deal taxes, charges and discounts.
    const double serviceCharge = m_serviceChargePercent * header.subtotalAmount / 100;
    const double total = header.totalAmount - header.serviceCharge + serviceCharge;
    orders::OrderDetailsModel::Changes headerChanges;
    headerChanges.serviceCharge = serviceCharge;
    headerChanges.totalAmount = total;
    orders::ActiveOrderModel::Changes orderChanges;
    orderChanges.orderDetails = header.copyWith(headerChanges);
    // The order carries its total twice, in the header and on itself; both must get the same
    // value.
    orderChanges.orderTotalAmount = total;
    m_session.setOrder(order->copyWith(orderChanges));
}

QMetaObject::Connection CartProvider::onCartChanged(QObject *receiver, std::function<void()> slot)
{
    // The receiver is the connection's context, so Qt drops the connection when it is destroyed;
    // the returned handle allows disconnecting earlier.
    return connect(this, &CartProvider::changed, receiver, std::move(slot));
}
