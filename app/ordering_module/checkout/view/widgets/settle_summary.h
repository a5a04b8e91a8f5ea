/*
 * Declares a widget that follows the checkout through signals and holds only references to its
 * providers, so the checkout and the cart must outlive it.
 */
#pragma once

#include <QWidget>

#include <functional>

class CartProvider;
class CheckOutProvider;
class CustomerOfferProvider;
class SettleFooterWidget;

// The discount and delivery-charge buttons above the bill footer.
class SettleSummary : public QWidget {
    Q_OBJECT

public:
    SettleSummary(bool isPlacedOrder, CheckOutProvider &checkout, CartProvider &cart, CustomerOfferProvider &offers,
                  std::function<bool()> canDiscount, QWidget *parent = nullptr);

    QWidget *adjustmentRow() const { return m_buttons; }
    SettleFooterWidget *footer() const { return m_footer; }

private:
    void refresh();

    // Set once by the constructor; when true, the button row stays visible whenever there is an
    // order.
    bool m_isPlacedOrder;
    CheckOutProvider &m_checkout;
    CartProvider &m_cart;
    QWidget *m_buttons = nullptr;
    SettleFooterWidget *m_footer = nullptr;
};
