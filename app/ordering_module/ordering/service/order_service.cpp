#include "ordering_module/ordering/service/order_service.h"

#include "core/utils/app_utils.h"
#include "ordering_module/cart/cart_deal_model.h"

namespace ordering {

orders::OrderDealModel OrderService::mapCartDealToOrderDeal(const CartDealModel &deal)
{
    orders::OrderDealModel out;
    out.orderDealId = deal.dealId;
    out.orderDealName = deal.dealName;
    out.orderDealDesc = deal.dealDesc;
    out.orderDealQty = deal.quantity;
    out.orderDealPrice = deal.dealPrice;
    out.withCustomizePrice = deal.withCustomizePrice();
    out.subTotal = deal.subTotal();
    out.orderTotalDealPrice = AppUtils::formatPrice(deal.subTotal());
    out.dealTaxes = deal.orderDealTaxes();
    double taxTotal = 0;
    for (const orders::OrderDealTaxModel &tax : out.dealTaxes)
        taxTotal += tax.taxAmount;
    out.totalTaxPrice = AppUtils::formatPrice(taxTotal);
    out.applyDiscount = deal.applyDiscount;
    for (const CartDealItemModel &item : deal.items) {
        orders::OrderDealItemModel line;
        line.dealId = deal.dealId;
        line.groupNo = item.groupIndex + 1;
        line.orderItemId = item.itemId;
        line.orderItemName = item.itemName;
        line.orderSize = item.sizeName;
        line.orderItemSubtypeId = item.sizeId;
        line.customIds = item.customIds;
        line.customDesc = item.customDesc;
        line.preferenceNames = item.preferenceNames;
        line.orderItemQty = deal.quantity;
        line.orderItemPrice = item.basePrice;
        line.basePrice = item.basePrice;
        line.orderItemCustPrice = item.extraPrice;
        out.items.append(line);
    }
    return out;
}

} // namespace ordering
