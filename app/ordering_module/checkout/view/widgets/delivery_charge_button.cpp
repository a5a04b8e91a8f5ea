/*
 * One push button that removes the manual delivery charge when one is applied and otherwise opens
 * the dialog for applying one. The click handler leaves the label alone: text and look are redrawn
 * from the delivery provider's flag, once at construction and then on each changed signal.
 */
#include "ordering_module/checkout/view/widgets/delivery_charge_button.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/apply_delivery_charge_widget.h"
#include "shared/theme/app_style.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"

DeliveryChargeButton::DeliveryChargeButton(CheckOutProvider &checkout, QWidget *parent)
    : QPushButton(parent), m_checkout(checkout)
{
    setObjectName(QStringLiteral("deliveryChargeButton"));
    connect(&checkout.delivery(), &CheckOutDeliveryProvider::changed, this, &DeliveryChargeButton::refresh);
    connect(this, &QPushButton::clicked, this, &DeliveryChargeButton::onTap);
    refresh();
}

void DeliveryChargeButton::refresh()
{
    const bool applied = m_checkout.delivery().isDeliveryChargeApplied();
    setText(l10n::tr(applied ? "order_detail_remove_delivery_charge" : "order_detail_apply_delivery_charge"));
    AppStyle::setLook(this, "applied", applied);
}

void DeliveryChargeButton::onTap()
{
    if (m_checkout.delivery().isDeliveryChargeApplied()) {
        m_checkout.clearManualDeliveryCharge();
        return;
    }
    // The dialog belongs to the top-level window and open() returns at once, so it lives on the
    // heap and deletes itself when closed.
    auto *dialog = new ApplyDeliveryChargeWidget(m_checkout, Responsive::isMobile(this), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
