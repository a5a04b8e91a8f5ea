#include "ordering_module/cart/cart_provider.h"

CartProvider::CartProvider(CartRepository *repository, ChargesRepository *charges, QObject *parent)
    : QObject(parent), m_repository(repository), m_charges(charges)
{
}

QList<CartItemModel> CartProvider::cartItems() const
{
    return m_lines;
}

void CartProvider::clearCart()
{
    m_lines.clear();
    m_customer.reset();
    m_notes.reset();
    emit changed();
}

bool CartProvider::hasAnyCartContent() const
{
    return !m_lines.isEmpty();
}

bool CartProvider::hasSeatSession() const
{
    return !m_seatTableNo.isEmpty();
}

QString CartProvider::seatTableNo() const
{
    return m_seatTableNo;
}

void CartProvider::setPendingCustomerDetails(const orders::OrderCustomerModel &customer, std::optional<QString> notes)
{
    m_customer = customer;
    m_notes = std::move(notes);
    emit changed();
}

std::optional<orders::OrderCustomerModel> CartProvider::pendingCustomer() const
{
    return m_customer;
}

std::optional<QString> CartProvider::pendingNotes() const
{
    return m_notes;
}

void CartProvider::syncSeatOrders(const QList<orders::ActiveOrderModel> &)
{
    // Seat sessions come with the ordering workspace; without one there is
    // nothing to adopt.
}

void CartProvider::addLine(const CartItemModel &line)
{
    m_lines.append(line);
    emit changed();
}

void CartProvider::addToCart(const menu::MenuItemModel &)
{
    ++m_changeCount;
    emit changed();
}
