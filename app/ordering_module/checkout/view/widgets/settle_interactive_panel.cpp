/*
 * Hosts the two steps of settling in a stacked widget: a scrollable details page that lives as
 * long as the panel, and a payment page created on demand by a function the caller supplies.
 * Changes in the checkout or its payment state run refresh, which updates the split button and
 * switches page when the screen index asks for it. The Proceed button only calls back to the
 * caller; the page changes when the checkout's screen index does.
 */
#include "ordering_module/checkout/view/widgets/settle_interactive_panel.h"

#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "shared/controls/busy_button.h"
#include "ordering_module/checkout/view/widgets/split_payment_button.h"
#include "ordering_module/ordering/controller/active_order_provider.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ProceedButtonWidget::ProceedButtonWidget(ordering::ActiveOrderProvider &orders, std::function<void()> onProceed,
                                         QWidget *parent)
    : QWidget(parent), m_button(new BusyButton(l10n::tr("Settle_print_proceed"), QStringLiteral("primary"), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(QStringLiteral("proceedButton"));
    m_button->setMinimumHeight(45);
    column->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [onProceed = std::move(onProceed)] {
        if (onProceed)
            onProceed();
    });
    connect(&orders, &ordering::ActiveOrderProvider::changed, this,
            [this, &orders] { m_button->setBusy(orders.isLoading()); });
    // The signal reports later changes only, so a load already running at construction has to be
    // picked up here.
    m_button->setBusy(orders.isLoading());
}

bool SettleInteractivePanel::offersSplitPayment(bool splitOn, bool creditCustomer, bool homeDelivery,
                                                int selectedOption)
{
    // A home delivery gets the button with pay now and loses it with pay later. For other order
    // methods the selected option plays no part.
    return !splitOn && !creditCustomer && !(homeDelivery && selectedOption == CheckOutPaymentProvider::kPayLater);
}

SettleInteractivePanel::SettleInteractivePanel(bool isPlacedOrder, CheckOutProvider &checkout, CartProvider &cart,
                                               ordering::ActiveOrderProvider &orders, Parts parts, QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_cart(cart), m_parts(std::move(parts))
{
    Q_UNUSED(isPlacedOrder);
    setObjectName(QStringLiteral("settleInteractivePanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *details = new QWidget(scroll);
    auto *column = new QVBoxLayout(details);
    // Form and summary come from the caller and are reparented, so from here the details page owns
    // them. Either may be null and is then left out of the column.
    if (m_parts.form) {
        m_parts.form->setParent(details);
        column->addWidget(m_parts.form);
    }
    if (m_parts.summary) {
        m_parts.summary->setParent(details);
        column->addWidget(m_parts.summary);
    }
    m_proceed = new ProceedButtonWidget(orders, m_parts.onProceed, details);
    column->addWidget(m_proceed);
    m_split = new SplitPaymentButton(checkout.payment(), details);
    column->addWidget(m_split);
    column->addStretch();
    scroll->setWidget(details);
    // The details page must be added first: refresh returns to it by index 0.
    m_stack->addWidget(scroll);

    // Both providers are watched because refresh reads the screen index and credit customer from
    // one, and the split state and option from the other.
    connect(&m_checkout, &CheckOutProvider::changed, this, &SettleInteractivePanel::refresh);
    connect(&m_checkout.payment(), &CheckOutPaymentProvider::changed, this, &SettleInteractivePanel::refresh);
    refresh();
}

void SettleInteractivePanel::refresh()
{
    const CheckOutPaymentProvider &payment = m_checkout.payment();
    const bool delivery = m_cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    m_split->setVisible(offersSplitPayment(payment.isSplitPayment(), m_checkout.creditCustomer().has_value(), delivery,
                                           payment.selectedOption()));
    // Every index other than 0 counts as the payment step, so a value of 2 also gives step 1.
    const int step = m_checkout.screenIndex() == 0 ? 0 : 1;
    // Leaving here on an unchanged step keeps the present payment widget, and with it the amount
    // typed, through unrelated provider changes. m_shownStep starts at -1, so the first call
    // always gets past this check.
    if (step == m_shownStep)
        return;
    m_shownStep = step;
    // The payment step starts afresh each time it is shown.
    if (m_paymentStep) {
        m_stack->removeWidget(m_paymentStep);
        // Deletion is deferred because the switch can come from a click inside the payment step,
        // such as the back button of SettlePaymentWidget; deleting at once would destroy the
        // button while its signal is still being handled.
        m_paymentStep->deleteLater();
        m_paymentStep = nullptr;
    }
    if (step == 1 && m_parts.paymentStep) {
        m_paymentStep = m_parts.paymentStep(m_stack);
        m_stack->addWidget(m_paymentStep);
        m_stack->setCurrentWidget(m_paymentStep);
    } else {
        // Also reached for step 1 when the caller gave no paymentStep function, in which case the
        // details page stays up.
        m_stack->setCurrentIndex(0);
    }
}
