/*
 * Turns a stored past order into the texts and amounts its details view shows, without creating
 * widgets. The functions keep no state and read just their arguments, so they can be called in any
 * order. The view walks orderLines() for its list, asks for the detail lines of each entry, and
 * builds its sum block from calculationRows().
 */
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_lines.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

namespace ordering::pastdetails {

// The lines hold copies of the models, so the list stays valid after `object` is gone.
QList<Line> orderLines(const orders::PastOrderObjectModel &object)
{
    QList<Line> lines;
    for (const orders::OrderItemModel &item : object.items)
        lines.append(item);
    for (const orders::OrderDealModel &deal : object.deals)
        lines.append(deal);
    return lines;
}

QStringList itemDetailLines(const orders::OrderItemModel &item)
{
    return ordering::orderItemDetailLines(item, "order_detail_item_note");
}

QStringList dealItemDetailLines(const orders::OrderDealItemModel &item)
{
    const QString bullet = QStringLiteral("• ");
    QStringList lines;
    if (!item.orderSize.isEmpty())
        lines << bullet + l10n::tr("order_detail_size") + QStringLiteral(": ") + item.orderSize;
    // Parts are trimmed and blank ones dropped: "No onion, ,Extra cheese" gives two lines. An
    // empty text splits into one empty part and so gives none.
    for (const QString &part : item.preferenceNames.split(QLatin1Char(','))) {
        const QString preference = part.trimmed();
        if (!preference.isEmpty())
            lines << bullet + preference;
    }
    for (const orders::OrderCustomDescModel &desc : item.customDesc)
        lines << bullet + desc.itemCustCategory + QStringLiteral(" - ") + desc.itemCustValues;
    return lines;
}

double dealLineAmount(const orders::OrderDealModel &deal)
{
    // With a price of 10, a customized price of 12.5 and a quantity of 2 the line costs 25; with a
    // customized price of 0 it costs 20.
    const double price = deal.withCustomizePrice > 0 ? deal.withCustomizePrice : deal.orderDealPrice;
    return price * double(deal.orderDealQty);
}

// Just 1 takes the singular, so 0 reads "0 Guests".
QString guestCountText(int shares)
{
    return QString::number(shares) + QLatin1Char(' ')
           + (shares == 1 ? QStringLiteral("Guest") : QStringLiteral("Guests"));
}

QString guestName(const orders::SplitPersonAmountModel &share)
{
    return share.guest.isEmpty() ? QStringLiteral("Guest") : share.guest;
}

QString detailsTitle(const orders::PastOrderObjectModel &object)
{
    return l10n::tr("order_detail_order_details") + QStringLiteral(" (") + object.deliveryMethod + QLatin1Char(')');
}

QList<CalculationRow> calculationRows(const orders::PastOrderObjectModel &object)
{
    // A NaN is not above zero either.
    const auto above = [](double value) { return value > 0; };
    QList<CalculationRow> rows;
    // The subtotal is added even at 0, unlike the discounts and charges below.
    rows.append({l10n::tr("order_detail_sub_total"), object.subtotalAmount, false});
    // Discounts keep their positive amount and set the flag; the view adds the minus sign.
    if (above(object.discountedAmount))
        rows.append({l10n::tr("order_detail_discount"), object.discountedAmount, true});
    if (above(object.onlineDiscountAmount))
        rows.append(
            {l10n::tr("order_detail_online_discount") + QStringLiteral(" (") + object.promoCode + QLatin1Char(')'),
             object.onlineDiscountAmount, true});
    // Taxes are not filtered by amount, so a tax of 0 in the summary still gets its row.
    for (const orders::OrderTaxModel &tax : object.getCalculatedTaxSummary())
        rows.append({tax.displayName(), tax.taxAmount, false});
    if (above(object.deliveryCharges))
        rows.append({l10n::tr("order_detail_delivery_charges"), object.deliveryCharges, false});
    if (above(object.serviceCharge))
        rows.append({l10n::tr("order_detail_service_charge"), object.serviceCharge, false});
    // Settlement always stores a label with a payment charge; one without
    // is named by the column it came from.
    if (above(object.paymentCharges))
        rows.append(
            {object.extraChargeLabel.value_or(l10n::tr("order_detail_payment_charges")), object.paymentCharges, false});
    return rows;
}

}   // namespace ordering::pastdetails
