/*
 * Stacks a row of adjustment buttons over a bill footer and keeps both in step with the checkout.
 * The change signals of the checkout and of its payment provider both lead to refresh(), which
 * reads the order, the cart's method and the payment option afresh. Only the placed flag, the
 * delivery-charge button and the service charge label stay as they were at construction.
 */
#include "ordering_module/checkout/view/widgets/settle_summary.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/apply_discount_button.h"
#include "ordering_module/checkout/view/widgets/delivery_charge_button.h"
#include "ordering_module/checkout/view/widgets/settle_footer_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettleSummary::SettleSummary(bool isPlacedOrder, CheckOutProvider &checkout, CartProvider &cart,
                             CustomerOfferProvider &offers, std::function<bool()> canDiscount, QWidget *parent)
    : QWidget(parent), m_isPlacedOrder(isPlacedOrder), m_checkout(checkout), m_cart(cart)
{
    setObjectName(QStringLiteral("settleSummary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ApplyDiscountButton(checkout, offers, std::move(canDiscount), m_buttons), 1);
    const bool delivery = cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    // Worked out once, at construction, unlike the row's visibility, which refresh() decides each
    // time.
    if (delivery && AppPref::getIsDeliveryChargeEnabled())
        row->addWidget(new DeliveryChargeButton(checkout, m_buttons), 1);
    column->addWidget(m_buttons);
    m_footer = new SettleFooterWidget(cart.serviceChargeLabel(), this);
    column->addWidget(m_footer);
    connect(&m_checkout, &CheckOutProvider::changed, this, &SettleSummary::refresh);
    connect(&m_checkout.payment(), &CheckOutPaymentProvider::changed, this, &SettleSummary::refresh);
    // Neither signal has to fire before the first display, so the starting state is read here.
    refresh();
}

void SettleSummary::refresh()
{
    const std::optional<orders::ActiveOrderModel> &order = m_checkout.order();
    setVisible(order.has_value());
    // The footer takes an order by value of the optional, so an empty one must stop here, before
    // it is dereferenced.
    if (!order)
        return;
    const bool delivery = m_cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    const bool later = m_checkout.payment().selectedOption() == CheckOutPaymentProvider::kPayLater;
    // The row hides only when all three hold: home delivery, pay later, not yet placed. The same
    // order with m_isPlacedOrder true keeps its buttons.
    m_buttons->setVisible(!(delivery && later && !m_isPlacedOrder));
    m_footer->setOrder(*order);
}
