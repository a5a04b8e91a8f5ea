/*
 * Builds the settle form as one column and keeps its payment controls in step with the checkout
 * state. A click on pay now or pay later is written to the checkout provider, and the payment
 * provider's changed signal then refreshes both the radio buttons and the form. The delivery
 * method and the placed state are taken once at construction, so a form does not follow a later
 * change of method. Validation covers the customer box and, for a home delivery, the address.
 */
#include "ordering_module/checkout/view/widgets/settle_form_fields.h"

#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/address_fields_form.h"
#include "ordering_module/checkout/view/widgets/credit_account_summary_card.h"
#include "ordering_module/checkout/view/widgets/credit_gate_dialog.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "ordering_module/checkout/view/widgets/driver_dropdown_field.h"
#include "ordering_module/checkout/view/widgets/payment_method_widget.h"
#include "ordering_module/checkout/view/widgets/split_payment_widget.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"

#include <QCoro/QCoroTask>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

OrderOptionWidget::OrderOptionWidget(CheckOutProvider &checkout, QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_payNow(new QRadioButton(l10n::tr("Settle_print_pay_now"), this)),
      m_payLater(new QRadioButton(l10n::tr("Settle_print_pay_later"), this))
{
    setObjectName(QStringLiteral("orderOptionWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_payNow->setObjectName(QStringLiteral("payNow"));
    m_payLater->setObjectName(QStringLiteral("payLater"));
    row->addWidget(m_payNow, 1);
    row->addWidget(m_payLater, 1);
    // clicked is sent for the user's own action and not for setChecked, so refresh can set the
    // buttons without writing the option back and starting a loop.
    connect(m_payNow, &QRadioButton::clicked, this,
            [this] { m_checkout.setSelectedOption(CheckOutPaymentProvider::kPayNow); });
    connect(m_payLater, &QRadioButton::clicked, this,
            [this] { m_checkout.setSelectedOption(CheckOutPaymentProvider::kPayLater); });
    connect(&m_checkout.payment(), &CheckOutPaymentProvider::changed, this, &OrderOptionWidget::refresh);
    refresh();
}

void OrderOptionWidget::refresh()
{
    // Any option other than pay later shows as pay now, so one of the two is marked whatever value
    // is stored.
    const bool later = m_checkout.payment().selectedOption() == CheckOutPaymentProvider::kPayLater;
    m_payNow->setChecked(!later);
    m_payLater->setChecked(later);
    for (QRadioButton *option : {m_payNow, m_payLater}) {
        QFont font = option->font();
        font.setBold(option->isChecked());
        option->setFont(font);
    }
}

bool SettleFormFields::paymentHidden(bool homeDelivery, bool isPlacedOrder, int selectedOption)
{
    // All three conditions must hold. Pay later on an unplaced home delivery hides the payment
    // area; the same choice on an order already placed leaves it visible.
    return homeDelivery && !isPlacedOrder && selectedOption == CheckOutPaymentProvider::kPayLater;
}

SettleFormFields::SettleFormFields(Services services, bool isPlacedOrder, bool isMobile, QLineEdit *cardAuth,
                                   QWidget *optionView, QWidget *parent)
    : QWidget(parent), m_services(services), m_isPlacedOrder(isPlacedOrder),
      m_homeDelivery(services.cart.selectedMethod() == orders::OrderMethod::HomeDelivery)
{
    setObjectName(QStringLiteral("settleFormFields"));
    CheckOutProvider &checkout = m_services.checkout;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_customer = new CustomerDetailsForm(isMobile, false, checkout.customer(), m_services.orders.customers,
                                         m_services.cart, this);
    // The callback is kept by the customer form, so it holds a guarded pointer that turns null
    // when this form is destroyed, instead of a raw this.
    const QPointer<SettleFormFields> self(this);
    m_customer->setCreditRecheck([self](bool withDialogs) {
        if (!self)
            return;
        CheckOutProvider &c = self->m_services.checkout;
        // Without a connectivity provider the form counts as online.
        const bool online = !self->m_services.connectivity || self->m_services.connectivity->isOnline();
        // The selection is evaluated on each call, against the current payment method and rounded
        // total; withDialogs decides only whether the result is then presented to the user.
        const CreditGateResult result = c.evaluateCreditSelection(
            online, self->m_services.orders.payments.selectedPaymentMethod(), c.roundedTotal());
        // The callback returns without waiting for the task. The form is the context object, which
        // ties the empty continuation to its lifetime.
        if (withDialogs)
            QCoro::connect(handleCreditGateResult(self, result, self->m_services.orders.payments), self.data(), [] {});
    });
    column->addWidget(m_customer);
    // The driver list needs the staff provider, so a home delivery without one simply has no
    // driver field.
    if (m_homeDelivery && m_services.staff) {
        auto *driverBox = new QWidget(this);
        auto *driverColumn = new QVBoxLayout(driverBox);
        driverColumn->setContentsMargins(0, 0, 0, 0);
        driverColumn->addWidget(new QLabel(l10n::tr("Settle_print_select_driver"), driverBox));
        driverColumn->addWidget(new DriverDropdownField(*m_services.staff, checkout.delivery(), driverBox));
        column->addWidget(driverBox);
    }
    if (m_homeDelivery) {
        m_address = new AddressFieldsForm(isMobile, checkout.customer(), this);
        column->addWidget(m_address);
        // The option view is adopted only here. In the other cases it is neither reparented nor
        // shown by this form, and its ownership stays as the caller left it.
        if (!isPlacedOrder && optionView) {
            m_optionView = optionView;
            optionView->setParent(this);
            column->addWidget(optionView);
        }
    }
    m_methods =
        new PaymentMethodWidget(cardAuth, false, checkout, m_services.orders.payments, m_services.connectivity, this);
    column->addWidget(m_methods);
    m_split = new SplitPaymentWidget(checkout.payment(), m_services.orders.payments, this);
    column->addWidget(m_split);
    m_credit = new CreditAccountSummaryCard(checkout, this);
    column->addWidget(m_credit);
    // Connected and run last, because refresh uses m_methods and m_split without a null check.
    connect(&checkout.payment(), &CheckOutPaymentProvider::changed, this, &SettleFormFields::refresh);
    refresh();
}

void SettleFormFields::refresh()
{
    const CheckOutPaymentProvider &payment = m_services.checkout.payment();
    const bool hidden = paymentHidden(m_homeDelivery, m_isPlacedOrder, payment.selectedOption());
    // The two areas exclude each other: split payment shows m_split, otherwise m_methods, and a
    // payment left for later hides both.
    m_methods->setVisible(!hidden && !payment.isSplitPayment());
    m_split->setVisible(!hidden && payment.isSplitPayment());
}

bool SettleFormFields::validate()
{
    // Both results are taken before they are combined. Joining the calls directly with && would
    // skip the address after a failed customer check, and its messages would not appear. A missing
    // address form counts as valid.
    const bool customerOk = m_customer->validate();
    const bool addressOk = !m_address || m_address->validate();
    return customerOk && addressOk;
}
