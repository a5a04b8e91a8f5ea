/*
 * Lets a cashier settle one order: the constructor copies the order's customer data into the form,
 * and a proceed press checks the input, writes it to the checkout state and picks how the order
 * ends. The widgets share the checkout, cart and order objects passed in through Services, so a
 * change made by one is read by the others from there. Setup has two stages: the constructor
 * builds and fills the widgets, then start() loads the order into the checkout state from the
 * event loop. The actual settling is done by the asynchronous functions of the settle namespace,
 * whose callbacks are tied to the screen's lifetime.
 */
#include "ordering_module/checkout/view/screens/settle_screen.h"

#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/credit_gate_dialog.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "ordering_module/checkout/view/widgets/settle_form_fields.h"
#include "ordering_module/checkout/view/widgets/settle_interactive_panel.h"
#include "ordering_module/checkout/view/widgets/settle_item_list_widget.h"
#include "ordering_module/checkout/view/widgets/settle_payment_widget.h"
#include "ordering_module/checkout/view/widgets/settle_summary.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Finds the country for a stored dial code, falling back to the shop's country and then to "IN".
// An order with an unrecognised code in a shop whose country is unset or blank therefore gets
// "IN", so callers can rely on a non-empty ISO code.
QString countryOf(const QString &dialCode)
{
    if (const std::optional<QString> iso = CountryCodeHelper::getIsoFromDialCode(dialCode))
        return *iso;
    const QString shop = AppPref::getShopCountryCode().value_or(QString()).trimmed();
    return shop.isEmpty() ? QStringLiteral("IN") : shop;
}

}   // namespace

// An empty number is returned before any country lookup. Otherwise the ISO code is turned back
// into its dial code, and the form's own helper removes that from the number, so prefilled fields
// follow the same rule as the form.
QString SettleScreen::stripDial(const QString &number, const QString &isoCode)
{
    if (number.isEmpty())
        return QString();
    return CustomerDetailsForm::stripDialFromNational(number, CountryData::dialCodeForIso(isoCode));
}

// The order of the steps matters: the form must exist before it can be filled, and both it and the
// summary must exist before they are handed to the panel. From the first line on, only m_order may
// be read, because the order parameter has been moved from.
SettleScreen::SettleScreen(Services services, orders::ActiveOrderModel order, bool isPlacedOrder,
                           const ChromeContext *chrome, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_order(std::move(order)), m_isPlacedOrder(isPlacedOrder)
{
    setObjectName(QStringLiteral("settleScreen"));
    // Without a parent there is no widget to measure yet, so the navigator's context decides
    // between the narrow and the wide layout. The choice is made once and is not repeated on a
    // resize.
    const bool narrow = Responsive::isMobile(parent ? parent : navigatorKey().context());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QString title = l10n::tr("Settle_print_settle_order");
    if (narrow) {
        MobileAppBarOptions bar;
        bar.title = title;
        column->addWidget(new CustomMobileAppBar(bar, {}, this));
    } else {
        column->addWidget(
            new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome ? *chrome : ChromeContext{}, this));
    }

    // The screen keeps its own pointer to this field, because onProceedPressed() reads the code
    // from it directly while the form decides where it is shown.
    m_cardAuth = new QLineEdit(this);
    m_cardAuth->setObjectName(QStringLiteral("cardAuthorizationCode"));
    SettleFormFields::Services formServices{m_services.checkout, m_services.cart, m_services.orders,
                                            m_services.connectivity, m_services.staff};
    auto *option = new OrderOptionWidget(m_services.checkout, this);
    m_form = new SettleFormFields(formServices, m_isPlacedOrder, narrow, m_cardAuth, option, this);
    // If the form did not take the option widget over, it is still a direct child of the screen
    // and in no layout. Hiding it keeps it from being drawn over the other content.
    if (option->parent() == this)
        option->hide();

    // The details as the order carries them.
    const orders::OrderCustomerModel &customer = m_order.customerDetails;
    CustomerDetailsForm *details = m_form->customer();
    details->nameField()->setText(customer.userName);
    details->emailField()->setText(customer.userEmail);
    if (details->carNumberField())
        details->carNumberField()->setText(customer.carNumber);
    details->remarksField()->setText(settle::joinedTicketNotes(m_order));
    // The countries are resolved before the numbers are filled in, because stripDial() needs them
    // to know which dial code to remove. They are also kept for start(), which passes the same
    // countries to the checkout state.
    m_mobileIso = countryOf(customer.userCountryCode);
    m_whatsappIso = countryOf(customer.whatsappCountryCode);
    details->mobileField()->setText(stripDial(customer.userMobile, m_mobileIso));
    if (details->whatsappField())
        details->whatsappField()->setText(stripDial(customer.whatsappNumber, m_whatsappIso));

    SettleInteractivePanel::Parts parts;
    parts.form = m_form;
    // A narrow window has no left column, so the panel receives the summary. On a wide one this
    // stays null and the summary goes below the item list instead.
    parts.summary = narrow ? buildSummary(this) : nullptr;
    parts.onProceed = [this] { onProceedPressed(); };
    // A factory rather than a finished widget: the panel supplies the host that becomes the
    // parent. The widget reports the chosen method and the tendered amount back through
    // settleWith().
    parts.paymentStep = [this](QWidget *host) -> QWidget * {
        return new SettlePaymentWidget(
            m_services.checkout, m_services.orders, m_services.printer,
            [this](auto method, double tendered) { settleWith(std::move(method), tendered); }, host);
    };
    m_panel = new SettleInteractivePanel(m_isPlacedOrder, m_services.checkout, m_services.cart,
                                         m_services.orders.active, std::move(parts), this);
    if (narrow) {
        column->addWidget(m_panel, 1);
    } else {
        auto *row = new QHBoxLayout;
        auto *left = new QVBoxLayout;
        left->addWidget(SettleItemListWidget::ofTickets(m_order.kotList, this), 1);
        left->addWidget(buildSummary(this));
        row->addLayout(left, 3);
        row->addWidget(m_panel, 4);
        column->addLayout(row, 1);
    }
    // start() is put off until control returns to the event loop, so the shared checkout state is
    // not changed in the middle of construction. If the screen is destroyed before then, the call
    // is dropped.
    const QPointer<SettleScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

SettleScreen::~SettleScreen()
{
    // Split payment ends with the screen; the order stays until the next one.
    CheckOutPaymentProvider *payment = &m_services.checkout.payment();
    // The provider is both the captured pointer and the timer's context, so the reset does not
    // touch the destroyed screen and is dropped if the provider goes first.
    QTimer::singleShot(0, payment, [payment] { payment->setIsSplitPayment(false); });
}

QWidget *SettleScreen::buildSummary(QWidget *parent)
{
    return new SettleSummary(m_isPlacedOrder, m_services.checkout, m_services.cart, m_services.offers,
                             m_services.canDiscount, parent);
}

// Loads the order first and then the two phone numbers. The numbers have to be copied from the
// fields because extractCustomerDetails() takes them from the checkout state and not from the
// widgets.
void SettleScreen::start()
{
    CheckOutProvider &checkout = m_services.checkout;
    checkout.initOrder(m_order);
    m_services.orders.customers.setMobileIsoCode(m_mobileIso);
    m_services.orders.customers.setWhatsappIsoCode(m_whatsappIso);
    CustomerDetailsForm *details = m_form->customer();
    checkout.customer().setMobileNumber(
        AppPhoneNumber(details->mobileField()->text(), m_mobileIso, CountryData::dialCodeForIso(m_mobileIso)));
    // A form without a WhatsApp field gives an empty number, which is still stored with its
    // country.
    const QString whatsapp = details->whatsappField() ? details->whatsappField()->text() : QString();
    checkout.customer().setWhatsappNumber(
        AppPhoneNumber(whatsapp, m_whatsappIso, CountryData::dialCodeForIso(m_whatsappIso)));
}

// Joins two sources: name, email and car number come from the form's fields, while the phone
// numbers and the address come from the checkout state. A value missing from either becomes an
// empty string, except for the name and the user id.
orders::OrderCustomerModel SettleScreen::extractCustomerDetails() const
{
    const CheckOutCustomerProvider &state = m_services.checkout.customer();
    const CustomerDetailsForm *details = m_form->customer();
    orders::OrderCustomerModel customer;
    const std::optional<shop::OfflineCustomerDataModel> &saved = state.selectedOfflineCustomer();
    // The fixed id is used when no saved customer is selected. A selected customer without an id
    // gives an empty string instead.
    customer.userId = saved ? saved->customerId.value_or(QString()) : QStringLiteral("1234");
    customer.userName = settle::guestName(details->nameField()->text());
    customer.userEmail = details->emailField()->text();
    customer.carNumber = details->carNumberField() ? details->carNumberField()->text() : QString();
    const std::optional<AppPhoneNumber> &mobile = state.mobileNumber();
    customer.userMobile = mobile ? mobile->number() : QString();
    // The dial code is stored, not the ISO code; countryOf() turns it back into a country when a
    // screen is built for the order.
    customer.userCountryCode = mobile ? mobile->dialCode() : QString();
    const std::optional<AppPhoneNumber> &whatsapp = state.whatsappNumber();
    customer.whatsappNumber = whatsapp ? whatsapp->number() : QString();
    customer.whatsappCountryCode = whatsapp ? whatsapp->dialCode() : QString();
    customer.userAddress = state.getAddressString();
    return customer;
}

// Runs the checks first (credit, form, split amounts), each returning before the order is changed.
// Only then are the customer details written and one ending chosen.
void SettleScreen::onProceedPressed()
{
    CheckOutProvider &checkout = m_services.checkout;
    const ordering::OrderParts orders = m_services.orders;
    const std::optional<shop::OfflinePaymentMethodDataModel> method = orders.payments.selectedPaymentMethod();
    // Without a connectivity provider the till counts as online.
    const bool online = !m_services.connectivity || m_services.connectivity->isOnline();
    const CreditGateResult gate = checkout.evaluateCreditSelection(online, method, checkout.roundedTotal(), true);
    // Both ok and none let the cashier continue; any other result is passed to the gate's own
    // handling and ends this press.
    if (gate != CreditGateResult::ok && gate != CreditGateResult::none) {
        QCoro::connect(handleCreditGateResult(this, gate, orders.payments), this, [] {});
        return;
    }
    if (!m_form->validate()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_please_fill_all_the_details"));
        return;
    }
    CheckOutPaymentProvider &payment = checkout.payment();
    if (payment.isSplitPayment() && !payment.validateSplitPayments(checkout.roundedTotal()))
        return;
    const orders::OrderCustomerModel customer = extractCustomerDetails();
    const QString remark = m_form->customer()->remarksField()->text();
    checkout.updateOrderWithCustomerDetails(m_cardAuth->text(), customer, remark);
    // The split rows must be in the order before settleSplitPayments() starts, and the order is
    // replaced by a changed copy rather than edited in place.
    if (payment.isSplitPayment() && checkout.order()) {
        orders::ActiveOrderModel::Changes changes;
        changes.splitPaymentDetails = payment.splitPayments();
        checkout.updateOrder(checkout.order()->copyWith(changes));
    }
    const QPointer<SettleScreen> self(this);
    // The sequence of the branches sets the priority: a split payment wins even when a credit
    // customer is set, and a credit customer rules out both the pay-later ending and the payment
    // step.
    if (payment.isSplitPayment()) {
        QCoro::connect(
            settle::settleSplitPayments(checkout, m_services.cart, orders, m_services.hooks, m_isPlacedOrder), this,
            [](bool) {});
    } else if (!checkout.creditCustomer() && checkout.shouldPlaceOrderImmediately(m_services.cart, m_isPlacedOrder)) {
        // The callback holds its own copy of the close function and checks that the screen still
        // exists, since placing the order finishes later.
        auto close = m_services.close;
        QCoro::connect(settle::placePayLater(checkout, m_services.cart, m_services.network, orders, customer, remark),
                       this, [self, close] {
                           if (self && close)
                               close(self);
                       });
    } else if (!checkout.creditCustomer()) {
        // Nothing is settled yet here; settleWith() follows when the payment step reports a method
        // and an amount.
        checkout.setScreenIndex(1);
    } else {
        // A credit account is charged the full rounded total, so there is no tendered amount to
        // ask for.
        settleWith(method, checkout.roundedTotal());
    }
}

// Shared by the credit ending, which passes the rounded total, and the payment step, which passes
// what was tendered. The bool result is not used here.
void SettleScreen::settleWith(std::optional<shop::OfflinePaymentMethodDataModel> method, double amount)
{
    QCoro::connect(settle::settleOrderAndPrint(m_services.checkout, m_services.cart, m_services.orders,
                                               m_services.hooks, m_isPlacedOrder, std::move(method), amount),
                   this, [](bool) {});
}
