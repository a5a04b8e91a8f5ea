#pragma once

#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/cart/cart_item_model.h"
#include "ordering_module/cart/controller/seat_session.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/order_customer_model.h"
#include "local_database_source/models/order_method.h"
#include "local_database_source/models/order_tax_model.h"
#include "local_database_source/models/menu/menu_models.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CartRepository;
class ChargesRepository;
class OrderCustomerSlot;

// The order being built at the counter: the active seat's lines and deals,
// the order method with its service charge, and the totals, recomputed after
// every change. Held in memory only. Virtual where screens' tests replace
// the behaviour.
class CartProvider : public QObject, public CartStatus {
    Q_OBJECT

public:
    // Missing collaborators are replaced by a plain line builder and a charge
    // source without charges; without a checkout customer nothing is cleared there.
    explicit CartProvider(CartRepository *repository = nullptr, ChargesRepository *charges = nullptr,
                          OrderCustomerSlot *checkoutCustomer = nullptr, QObject *parent = nullptr);
    ~CartProvider() override;

    // ---- the active bucket ----
    virtual QList<CartItemModel> cartItems() const;
    int cartLineCount() const override { return int(cartItems().size()); }
    QList<CartDealModel> dealCartItems() const { return m_session.deals(); }
    bool isCartItemsEmpty() const { return m_session.items().isEmpty() && m_session.deals().isEmpty(); }
    std::optional<orders::ActiveOrderModel> activeOrderForCart() const { return m_session.order(); }
    bool isActiveOrderEmpty() const { return !m_session.order().has_value(); }
    std::optional<orders::OrderCustomerModel> pendingCustomerDetails() const { return m_session.customer(); }
    std::optional<QString> pendingOrderNotes() const { return m_session.notes(); }
    // True when any seat holds anything.
    bool hasAnyCartContent() const override;

    // ---- seats ----
    bool hasSeatSession() const;
    QString seatTableNo() const;
    QList<int> seats() const { return m_session.seats(); }
    // The seats the session started with; only seats above it can go.
    int seatCount() const { return m_session.seatCount(); }
    bool isFullTableSelected() const { return !m_session.activeSeat().has_value(); }
    std::optional<int> activeSeat() const { return m_session.activeSeat(); }
    bool areSeatsOffered() const { return m_session.areSeatsOffered(); }
    bool isFullTableOffered() const { return m_session.isFullTableOffered(); }
    std::vector<std::pair<SeatSession::Key, int>> unplacedSeatCounts() const { return m_session.unplacedCounts(); }
    int activeSeatNoForOrder() const { return m_session.activeSeatNoForOrder(); }
    bool isSeatSettled(std::optional<int> seat) const { return m_session.isSettled(seat); }
    bool isSeatPlaced(std::optional<int> seat) const { return m_session.isPlaced(seat); }
    int seatTotalItemCount(std::optional<int> seat) const { return m_session.totalItemCountFor(seat); }

    // ---- totals of the active bucket, never rounded here ----
    double subTotal() const { return m_subTotal; }
    double taxAmount() const { return m_taxAmount; }
    double dealSubTotal() const { return m_dealSubTotal; }
    double dealTaxAmount() const { return m_dealTaxAmount; }
    double serviceChargePercent() const { return m_serviceChargePercent; }
    double serviceCharge() const { return m_serviceCharge; }
    QString serviceChargeLabel() const { return m_serviceChargeLabel; }
    double total() const { return m_total; }
    QList<orders::OrderTaxModel> taxSummary() const { return m_taxSummary; }
    QList<orders::OrderTaxModel> dealTaxSummary() const { return m_dealTaxSummary; }
    // None before the first choice.
    std::optional<orders::OrderMethod> selectedMethod() const { return m_selectedMethod; }

    // ---- lines and deals ----
    // Adds a menu item as a plain line of the active seat (merged into an
    // equal plain line unless the shop keeps equal items apart), raises the
    // change counter, recomputes the totals and notifies.
    virtual void addToCart(const menu::MenuItemModel &item);
    void addToCartWithCustomization(const QList<orders::OrderCustomDescModel> &customDesc,
                                    const QList<orders::OrderCustomizationIdModel> &customIds,
                                    const QString &customizationDetails, const menu::MenuItemModel &item,
                                    const QString &sizeId, double price, double sizePrice, const QString &sizeName,
                                    const QString &preferenceNames);
    void addDealToCart(const CartDealModel &deal);
    // Raised by one for each item or deal added; nothing else moves it.
    int itemAddedCount() const { return m_itemAddedCount; }

    // A bad line index changes no line but still recomputes and notifies.
    void updateItemQuantityByIndex(int index, int quantity);
    void incrementItemByIndex(int index);
    void decrementItemByIndex(int index);
    void updateItemNoteByIndex(int index, const QString &note);
    // A bad deal index does nothing at all.
    void updateDealQuantityByIndex(int index, int quantity);
    void incrementDealByIndex(int index);
    void decrementDealByIndex(int index);

    // Empties the active bucket (lines, deals, customer, notes, placed order),
    // clears the checkout customer, recomputes the totals and notifies.
    void clearCart() override;
    QMetaObject::Connection onCartChanged(QObject *receiver, std::function<void()> slot) override;
    // Drops every bucket, the table and the seats; the method stays.
    void resetCart();

    // Sets the active seat's customer and order notes (none clears them).
    void setPendingCustomerDetails(const orders::OrderCustomerModel &customer,
                                   std::optional<QString> notes = std::nullopt);
    // Removes the customer and notes; notifies only when there were any.
    void clearPendingCustomerDetails();
    // Binds a placed order to the cart so that new lines become a new ticket of it.
    void setActiveOrderModel(const orders::ActiveOrderModel &order);
    // The order was settled or removed elsewhere: the cart no longer holds
    // it, and what was added but not placed stays. Notifies; false when the
    // cart did not hold it.
    bool letGoOfOrder(const QString &orderId);
    // Starts the table's seat session with its placed orders.
    void restoreSeatSession(std::optional<int> seatCount, const QString &tableNo,
                            const QList<orders::ActiveOrderModel> &orders);
    // Adopts the orders of the session's table per seat while the placed order
    // still belongs to it; nothing otherwise.
    void syncSeatOrders(const QList<orders::ActiveOrderModel> &orders);
    // False, changing nothing, for a settled seat.
    bool selectSeat(int seat);
    // False when the whole table's order is settled.
    bool selectFullTable();
    // Nothing at the most seats.
    void addSeat();
    // False when the seat may not go (a permanent seat, or one holding anything).
    bool removeSeat(int seat);

    // ---- order method and service charge ----
    QCoro::Task<> setSelectedMethod(orders::OrderMethod method);
    // The first enabled order type (take away, dine in, home delivery) with
    // its service charge; with none enabled the method stays as it was.
    QCoro::Task<> loadDefaultOrderMethod();
    // Reloads the selected method's service charge; nothing without a method.
    QCoro::Task<> refreshCharges();
    QCoro::Task<> recallOrderToCart(std::optional<orders::OrderCustomerModel> customer,
                                    std::optional<QList<CartDealModel>> deals, QList<CartItemModel> lines,
                                    orders::OrderMethod method, std::optional<QString> notes);

signals:
    void changed();

private:
    QCoro::Task<> loadCharges(orders::OrderMethod method);
    void updateTotals();
    void updateActiveOrderServiceCharge();
    void setLines(QList<CartItemModel> lines);

    std::unique_ptr<CartRepository> m_ownRepository;
    std::unique_ptr<ChargesRepository> m_ownCharges;
    CartRepository *m_repository = nullptr;
    ChargesRepository *m_charges = nullptr;
    OrderCustomerSlot *m_checkoutCustomer = nullptr;
    SeatSession m_session;

    double m_subTotal = 0;
    double m_taxAmount = 0;
    double m_dealSubTotal = 0;
    double m_dealTaxAmount = 0;
    double m_serviceChargePercent = 0;
    double m_serviceCharge = 0;
    QString m_serviceChargeLabel;
    double m_total = 0;
    QList<orders::OrderTaxModel> m_taxSummary;
    QList<orders::OrderTaxModel> m_dealTaxSummary;
    std::optional<orders::OrderMethod> m_selectedMethod;
    int m_itemAddedCount = 0;
};
