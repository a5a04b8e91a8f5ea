/*
 * Builds and changes open-order records and passes them to the shared form code. Each copyWith
 * copies the record and then lays the engaged optionals of a Changes over that copy, so the source
 * order stays as it was. fromCart starts from default records instead and fills in what a cart
 * knows. The map functions leave the field-by-field work to recordfields.
 */
#include "local_database_source/models/active_order_model.h"

#include "local_database_source/models/order_fields.h"

namespace orders {

namespace {

// An engaged change always wins, even when it holds an empty text or 0; only nullopt leaves the
// field alone. T is deduced from both arguments, so a qint64 field paired with an optional double
// does not compile.
template<typename T>
void keep(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

}   // namespace

// A member added to Changes has no effect until it gets its own keep line here.
OrderDetailsModel OrderDetailsModel::copyWith(const Changes &c) const
{
    OrderDetailsModel r = *this;
    keep(r.cardAuthorizationCode, c.cardAuthorizationCode);
    keep(r.childName, c.childName);
    keep(r.couponCode, c.couponCode);
    keep(r.currency, c.currency);
    keep(r.decimalPoint, c.decimalPoint);
    keep(r.deliveryCharges, c.deliveryCharges);
    keep(r.deliveryDatetime, c.deliveryDatetime);
    keep(r.deviceType, c.deviceType);
    keep(r.discountedAmount, c.discountedAmount);
    keep(r.driverId, c.driverId);
    keep(r.driverName, c.driverName);
    keep(r.floorName, c.floorName);
    keep(r.noOfPerson, c.noOfPerson);
    keep(r.offerId, c.offerId);
    keep(r.offerUserId, c.offerUserId);
    keep(r.onlineDiscountAmount, c.onlineDiscountAmount);
    keep(r.orderPersonName, c.orderPersonName);
    keep(r.paidAmount, c.paidAmount);
    keep(r.paymentMethod, c.paymentMethod);
    keep(r.paymentMethodId, c.paymentMethodId);
    keep(r.sectionName, c.sectionName);
    keep(r.serviceCharge, c.serviceCharge);
    keep(r.subtotalAmount, c.subtotalAmount);
    keep(r.tableNo, c.tableNo);
    keep(r.totalAmount, c.totalAmount);
    return r;
}

Json OrderDetailsModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderDetailsModel OrderDetailsModel::fromMap(const Json &map)
{
    OrderDetailsModel r;
    // The map form alone falls back to "0" here; the stored form keeps "1".
    r.transStatus = QStringLiteral("0");
    // Must run after the preset above: in the reverse order the preset would replace a status the
    // map supplied.
    recordfields::readForm<recordfields::MapForm>(map, r);
    return r;
}

// Lists and nested records are replaced whole, not merged. To change one header field, pass
// orderDetails.copyWith(...) as the new orderDetails.
ActiveOrderModel ActiveOrderModel::copyWith(const Changes &c) const
{
    ActiveOrderModel r = *this;
    keep(r.orderId, c.orderId);
    keep(r.shopId, c.shopId);
    keep(r.kotId, c.kotId);
    keep(r.captainName, c.captainName);
    keep(r.captainUserId, c.captainUserId);
    keep(r.orderTotalAmount, c.orderTotalAmount);
    keep(r.isOrderSettled, c.isOrderSettled);
    keep(r.isBillPrinted, c.isBillPrinted);
    keep(r.customerDetails, c.customerDetails);
    keep(r.taxList, c.taxList);
    keep(r.kotList, c.kotList);
    keep(r.orderDetails, c.orderDetails);
    keep(r.splitPaymentDetails, c.splitPaymentDetails);
    keep(r.splitByPersonAmount, c.splitByPersonAmount);
    return r;
}

// The ticket is made even for a cart without items. The total goes into the header alone: a cart
// total of 12.5 gives orderDetails.totalAmount 12.5, while orderTotalAmount stays 0.
ActiveOrderModel ActiveOrderModel::fromCart(const CartValues &cart)
{
    OrderKotModel draft;
    draft.kotId = QStringLiteral("DRAFT");
    draft.itemList = cart.items;
    draft.deals = cart.deals;

    OrderDetailsModel header;
    header.shopId = cart.shopId;
    header.deliveryMethod = cart.orderType;
    header.deliveryMethodId = cart.orderTypeId;
    header.subtotalAmount = cart.subtotal;
    header.serviceCharge = cart.serviceCharge;
    header.totalAmount = cart.total;
    header.orderPersonName = cart.captainName;
    header.seatNo = cart.seatNo;

    ActiveOrderModel order;
    order.shopId = cart.shopId;
    // No customer on the cart becomes a default customer record, as the order's field is not
    // optional.
    order.customerDetails = cart.customer.value_or(OrderCustomerModel());
    order.kotList = {draft};
    order.orderDetails = header;
    order.taxList = cart.taxList;
    return order;
}

Json ActiveOrderModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

ActiveOrderModel ActiveOrderModel::fromMap(const Json &map)
{
    return recordfields::fromForm<ActiveOrderModel, recordfields::MapForm>(map);
}

}   // namespace orders
