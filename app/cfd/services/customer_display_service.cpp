/*
 * Feeds the customer display: it listens to the cart, checkout, payment choice, table choice,
 * settings, language and connection, and sends the message that fits the current state. Listeners
 * decide which screen is due and the push methods build and send it. An open checkout order takes
 * precedence over the cart, and the cart over idle. Two flags bend that order: m_quickSettle holds
 * cart updates back while a payment is taken straight from the cart, and m_successShowing keeps
 * the idle screen from replacing a success message.
 */
#include "cfd/services/customer_display_service.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/services/secondary_display_service.h"
#include "core/utils/json_utils.h"
#include "localization/language_provider.h"
#include "local_database_source/models/order_method.h"
#include "local_database_source/models/shop/customer_display_settings_model.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"

#include <QUrl>

namespace cfd {

using jsonutil::Json;
using jsonutil::str;

std::optional<QString> buildQrData(const shop::CustomerDisplaySettingsModel &settings, const QString &method,
                                   const QString &orderNo, double amount)
{
    // The match ignores case and looks for a part of the name. "upi" is tested first, so a name
    // containing both words uses upiQr; Cash or Card gives no link.
    const QString name = method.toLower();
    std::optional<QString> link;
    if (name.contains(QLatin1String("upi")))
        link = settings.upiQr;
    else if (name.contains(QLatin1String("paytm")))
        link = settings.paytmQr;
    else
        return std::nullopt;
    if (!link || link->isEmpty())
        return std::nullopt;
    // A complete link is passed on as it stands, so the amount and order number are not added to
    // it. The second prefix covers https too.
    if (link->startsWith(QLatin1String("upi://")) || link->startsWith(QLatin1String("http")))
        return link;
    // The name is encoded as a URI component: only letters, digits and -_.!~*'() stay as they are.
    const QString payee = QString::fromLatin1(QUrl::toPercentEncoding(settings.restaurantName, "!~*'()"));
    return QStringLiteral("upi://pay?pa=") + *link + QStringLiteral("&pn=") + payee + QStringLiteral("&am=")
           + QString::number(amount, 'f', 2) + QStringLiteral("&cu=") + settings.currencyCode
           + QStringLiteral("&tn=Order_") + orderNo;
}

namespace {

// A deal as a line of the display's cart: its name, quantity and price, with
// its extras in the sub-totals and nothing else.
CartItemModel dealLine(const CartDealModel &deal)
{
    CartItemModel line;
    line.orderItemName = deal.dealName;
    line.quantity = deal.quantity;
    line.orderItemPrice = deal.dealPrice;
    line.subTotal = deal.subTotal();
    line.itemCartSubTotal = deal.withCustomizePrice() * deal.quantity;
    return line;
}

// Takes the rows by value and returns them extended, so that calls can be chained over several tax
// lists.
Json taxRows(const QList<orders::OrderTaxModel> &taxes, Json rows)
{
    for (const orders::OrderTaxModel &tax : taxes)
        rows.push_back(Json{{"displayName", str(tax.displayName())}, {"amount", tax.taxAmount}});
    return rows;
}

}   // namespace

CustomerDisplayService::CustomerDisplayService(CartProvider &cart, CfdSettingsController &settings,
                                               CheckOutProvider &checkout, SecondaryDisplayService &display,
                                               LanguageProvider &language, ordering::DineInSelection &dineIn,
                                               ordering::PaymentMethodsProvider &payments, QObject *parent)
    : QObject(parent), m_cart(cart), m_settings(settings), m_checkout(checkout), m_display(display), m_dineIn(dineIn),
      m_payments(payments)
{
    // Payment method and table choice share one listener, because either can alter what is shown
    // of an order being paid.
    connect(&settings, &CfdSettingsController::changed, this, &CustomerDisplayService::onSettingsChanged);
    connect(&cart, &CartProvider::changed, this, &CustomerDisplayService::onCartChanged);
    connect(&dineIn, &ordering::DineInSelection::changed, this, &CustomerDisplayService::onOrderChanged);
    connect(&payments, &ordering::PaymentMethodsProvider::changed, this, &CustomerDisplayService::onOrderChanged);
    connect(&checkout, &CheckOutProvider::changed, this, &CustomerDisplayService::onCheckoutChanged);
    connect(&language, &LanguageProvider::changed, this, &CustomerDisplayService::onLanguageChanged);
    connect(&display, &SecondaryDisplayService::connectedChanged, this,
            &CustomerDisplayService::onConnectionStatusChanged);
}

const shop::CustomerDisplaySettingsModel &CustomerDisplayService::settings() const
{
    return m_settings.settings();
}

bool CustomerDisplayService::isConnected() const
{
    return m_display.isConnected();
}

void CustomerDisplayService::send(const Json &message)
{
    m_display.sendScreen(message);
}

// ---- pushes ----

void CustomerDisplayService::pushConfig()
{
    send(settings().buildConfigPayload());
}

void CustomerDisplayService::pushIdle()
{
    send(settings().buildIdlePayload());
}

void CustomerDisplayService::pushCart()
{
    Json items = Json::array();
    // Deals are sent as ordinary cart lines ahead of the single items, so the display needs no
    // separate notion of a deal.
    for (const CartDealModel &deal : m_cart.dealCartItems())
        items.push_back(dealLine(deal).toJson());
    for (const CartItemModel &line : m_cart.cartItems())
        items.push_back(line.toJson());

    // The inner call runs first, so the taxes of single items come before those of deals, the
    // reverse of the line order above.
    const Json taxes = taxRows(m_cart.dealTaxSummary(), taxRows(m_cart.taxSummary(), Json::array()));

    Json charges = Json::array();
    if (m_cart.serviceCharge() > 0) {
        const QString label = m_cart.serviceChargeLabel();
        charges.push_back(Json{{"displayName", str(label.isEmpty() ? QStringLiteral("Service Charge") : label)},
                               {"amount", m_cart.serviceCharge()}});
    }

    const std::optional<orders::ActiveOrderModel> placed = m_cart.activeOrderForCart();
    const QString orderNo = placed ? placed->orderId : QString();
    // An order already placed decides the type if it names one; otherwise the method selected in
    // the cart is used, and failing that the text is empty.
    const QString orderType = placed && !placed->orderDetails.deliveryMethod.isEmpty()
                                  ? placed->orderDetails.deliveryMethod
                              : m_cart.selectedMethod() ? orders::deliveryMethodName(*m_cart.selectedMethod())
                                                        : QString();
    // Here the preference is the other way round: the table selected now wins, and the placed
    // order's table only fills a gap.
    QString tableNo = m_dineIn.selectedTableNumber();
    if (tableNo.isEmpty() && placed)
        tableNo = placed->orderDetails.tableNo;
    const double discount = placed ? placed->orderDetails.discountedAmount : 0.0;

    // The subtotal adds single items and deals, matching the lines sent: 200 of items and 150 of
    // deals show as 350.
    send(settings().buildCartPayload(charges, items, orderNo, orderType, tableNo, discount,
                                     m_cart.subTotal() + m_cart.dealSubTotal(), m_cart.total(), taxes));
}

void CustomerDisplayService::pushPayment()
{
    const std::optional<orders::ActiveOrderModel> &order = m_checkout.order();
    if (!order)
        return;
    const std::optional<shop::OfflinePaymentMethodDataModel> selected = m_payments.selectedPaymentMethod();
    const QString method = selected ? selected->paymentMethodName : QStringLiteral("UPI");
    const double rounded = m_checkout.roundedTotal();
    // A rounded total of 0 or less counts as not available, and the order's own total is used
    // instead.
    const double amount = rounded > 0 ? rounded : order->orderDetails.totalAmount;
    const QString &orderNo = order->orderId;

    Json message =
        settings().buildPaymentPayload(orderNo, method, buildQrData(settings(), method, orderNo, amount), amount);
    if (m_checkout.payment().isSplitPayment()) {
        Json rows = Json::array();
        for (const orders::SplitPaymentModel &split : m_checkout.payment().splitPayments())
            rows.push_back(Json{{"method", str(split.paymentMethod)}, {"amount", split.amount}});
        // The key is left out when there are no rows; the display then reads a payment without a
        // split.
        if (!rows.empty())
            message["splitPayments"] = std::move(rows);
    }
    send(message);
}

void CustomerDisplayService::pushPaymentForCart(std::optional<QString> paymentMethod, std::optional<double> total)
{
    // Set before anything is sent. From here onCartChanged() stays silent until
    // closeQuickSettleDialog() or pushSuccessForOrder() clears the flag, so a cart update cannot
    // cover the payment screen.
    m_quickSettle = true;
    QString method;
    if (paymentMethod)
        method = *paymentMethod;
    else if (const std::optional<shop::OfflinePaymentMethodDataModel> selected = m_payments.selectedPaymentMethod())
        method = selected->paymentMethodName;
    else
        method = QStringLiteral("Cash");
    // A caller's total wins over the cart's. The calls from the listeners pass neither argument,
    // so they use the cart total and the selected method.
    const double amount = total.value_or(m_cart.total());
    const std::optional<orders::ActiveOrderModel> placed = m_cart.activeOrderForCart();
    const QString orderNo = placed ? placed->orderId : QString();
    send(settings().buildPaymentPayload(orderNo, method, buildQrData(settings(), method, orderNo, amount), amount));
}

void CustomerDisplayService::pushSuccess()
{
    const std::optional<orders::ActiveOrderModel> &order = m_checkout.order();
    if (!order)
        return;
    // From now on an emptied cart does not bring up idle, so the customer can still read the
    // message after the sale is cleared.
    m_successShowing = true;
    const double amount = order->orderTotalAmount > 0 ? order->orderTotalAmount : m_checkout.roundedTotal();
    send(settings().buildSuccessPayload(order->customerDetails.userName, order->orderId, amount));
}

void CustomerDisplayService::pushSuccessForOrder(const orders::ActiveOrderModel &order)
{
    // Takes the order as an argument, so it works without one in the checkout. It also ends the
    // quick settle, and closing the dialog afterwards leaves the success screen in place.
    m_successShowing = true;
    m_quickSettle = false;
    const double amount = order.orderTotalAmount > 0 ? order.orderTotalAmount : order.orderDetails.totalAmount;
    send(settings().buildSuccessPayload(order.customerDetails.userName, order.orderId, amount));
}

void CustomerDisplayService::resyncDisplay()
{
    // The config goes first so that the display has its settings before the screen.
    // onCartChanged() then picks that screen, as it also covers an open checkout order.
    pushConfig();
    onCartChanged();
}

void CustomerDisplayService::closeQuickSettleDialog()
{
    m_quickSettle = false;
    // With success on show there is nothing to restore; a dialog closed without payment returns to
    // the cart or idle.
    if (m_successShowing)
        return;
    if (m_cart.isCartItemsEmpty())
        pushIdle();
    else
        pushCart();
}

void CustomerDisplayService::pushCartOrIdle()
{
    // A cart with lines is shown even over a success message; only idle has to wait for it.
    if (!m_cart.isCartItemsEmpty())
        pushCart();
    else if (!m_successShowing)
        pushIdle();
}

void CustomerDisplayService::pushCheckoutState()
{
    // Callers must have checked that the checkout holds an order, as it is dereferenced here
    // without a test.
    if (m_checkout.order()->isOrderSettled)
        pushSuccess();
    else
        pushPayment();
}

// ---- listeners ----

void CustomerDisplayService::onCartChanged()
{
    if (!isConnected() || m_quickSettle)
        return;
    if (!m_checkout.order()) {
        // A new sale: what showed of the last one is over.
        if (!m_cart.isCartItemsEmpty())
            m_successShowing = false;
        pushCartOrIdle();
        return;
    }
    pushCheckoutState();
}

void CustomerDisplayService::onCheckoutChanged()
{
    if (!isConnected())
        return;
    if (const std::optional<orders::ActiveOrderModel> &order = m_checkout.order()) {
        if (order->isOrderSettled) {
            pushSuccess();
        } else {
            // An unsettled order means a new payment has begun, so the earlier success no longer
            // holds the screen.
            m_successShowing = false;
            pushPayment();
        }
        return;
    }
    // Once the checkout has let go of a settled order, success stays up until another event clears
    // the flag.
    if (!m_successShowing)
        pushCartOrIdle();
}

void CustomerDisplayService::onOrderChanged()
{
    if (!isConnected())
        return;
    if (m_quickSettle) {
        pushPaymentForCart();
        return;
    }
    // A settled order is skipped, or a late change of payment method would put the payment screen
    // back over success.
    if (m_checkout.order() && !m_checkout.order()->isOrderSettled)
        pushPayment();
}

void CustomerDisplayService::onSettingsChanged()
{
    if (!isConnected())
        return;
    pushConfig();
    // Tested before the checkout order, so changed settings refresh the quick settle payment and
    // not some other screen.
    if (m_quickSettle) {
        pushPaymentForCart();
        return;
    }
    if (!m_checkout.order()) {
        pushCartOrIdle();
        return;
    }
    pushCheckoutState();
}

void CustomerDisplayService::onLanguageChanged()
{
    // The config alone is enough, since the display keeps its current screen when it receives one.
    if (isConnected())
        pushConfig();
}

void CustomerDisplayService::onConnectionStatusChanged(bool connected)
{
    // Nothing is done on a disconnect: the other listeners check the connection themselves, and
    // the next connect sends the state afresh.
    if (connected)
        resyncDisplay();
}

}   // namespace cfd
