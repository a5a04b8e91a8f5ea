#pragma once

#include "ordering_module/cart/cart_item_model.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/order_customer_model.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class CartRepository;
class ChargesRepository;

// The cart: per-seat lines, order method and totals. What exists so far is
// what the screens around the cart call; the ordering workspace grows it.
// Virtual where screens' tests replace the behaviour.
class CartProvider : public QObject {
    Q_OBJECT

public:
    explicit CartProvider(CartRepository *repository = nullptr, ChargesRepository *charges = nullptr,
                          QObject *parent = nullptr);

    // A copy of the current seat's lines.
    virtual QList<CartItemModel> cartItems() const;
    // Empties the current seat's lines, clears the checkout customer,
    // recomputes the totals and notifies.
    virtual void clearCart();
    // True when any seat holds anything.
    virtual bool hasAnyCartContent() const;

    bool hasSeatSession() const;
    QString seatTableNo() const;
    // Sets the active seat's customer and order notes (none clears them).
    void setPendingCustomerDetails(const orders::OrderCustomerModel &customer,
                                   std::optional<QString> notes = std::nullopt);
    std::optional<orders::OrderCustomerModel> pendingCustomer() const;
    std::optional<QString> pendingNotes() const;
    // Adopts the orders of the session's table per seat while the placed order
    // still belongs to it; nothing otherwise.
    void syncSeatOrders(const QList<orders::ActiveOrderModel> &orders);

    // Adds a line to the current seat and notifies.
    void addLine(const CartItemModel &line);

    // Adds a menu item as a plain line of the active seat (merged into an
    // equal plain line unless the shop keeps equal items apart), raises the
    // change counter, recomputes the totals and notifies.
    virtual void addToCart(const menu::MenuItemModel &item);
    // Raised by one for each item or deal added; nothing else moves it.
    int changeCount() const { return m_changeCount; }

signals:
    void changed();

private:
    CartRepository *m_repository = nullptr;
    ChargesRepository *m_charges = nullptr;
    QList<CartItemModel> m_lines;
    std::optional<orders::OrderCustomerModel> m_customer;
    std::optional<QString> m_notes;
    QString m_seatTableNo;
    int m_changeCount = 0;
};
