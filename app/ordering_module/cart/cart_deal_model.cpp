/*
 * Works out a cart deal's extras and tax rows and makes copies with another quantity. Amounts are
 * computed from the fields on each call, so a copy needs no recalculation.
 */
#include "ordering_module/cart/cart_deal_model.h"

#include "core/utils/tax_calculator.h"

double CartDealModel::extraPrice() const
{
    double total = 0;
    for (const CartDealItemModel &item : items)
        total += item.extraPrice;
    return total;
}

CartDealModel CartDealModel::copyWith(int newQuantity) const
{
    CartDealModel copy = *this;
    copy.quantity = newQuantity;
    return copy;
}

QList<orders::OrderDealTaxModel> CartDealModel::orderDealTaxes() const
{
    QList<orders::OrderDealTaxModel> out;
    out.reserve(taxList.size());
    for (const menu::MenuDealTaxModel &tax : taxList) {
        orders::OrderDealTaxModel row;
        row.taxId = tax.taxId ? QString::number(*tax.taxId) : QString();
        row.taxName = tax.taxName.value_or(QString());
        row.taxType = QString::number(tax.taxType.value_or(0));
        row.taxPercentage = tax.taxpercentage.value_or(0);
        // At price 10, quantity 2 and extras of 3, the tax base is 20 while subTotal() gives 26.
        row.taxAmount = TaxCalculator::taxOn(taxableAmount(), row.taxPercentage, row.taxType);
        out.append(row);
    }
    return out;
}
