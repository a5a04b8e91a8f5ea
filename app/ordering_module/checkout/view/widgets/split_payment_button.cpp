/*
 * A click only switches split payment on, never off. The provider is the connection's context
 * object, so the link ends when the provider is destroyed.
 */
#include "ordering_module/checkout/view/widgets/split_payment_button.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"

SplitPaymentButton::SplitPaymentButton(CheckOutPaymentProvider &payment, QWidget *parent)
    : QPushButton(l10n::tr("Settle_print_split_payment"), parent)
{
    setObjectName(QStringLiteral("splitPaymentButton"));
    setFixedHeight(45);
    connect(this, &QPushButton::clicked, &payment, [&payment] { payment.setIsSplitPayment(true); });
}
