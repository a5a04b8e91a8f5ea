#include "local_database_source/models/active_order_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <variant>

namespace orders {

namespace {

using D = OrderDetailsModel;
using HeaderField = std::variant<QString D::*, qint64 D::*, double D::*>;

struct HeaderEntry {
    const char *key;
    HeaderField field;
};

// The header's fields in field index order, with their map keys.
const HeaderEntry kHeader[] = {
    {"shop_id", &D::shopId},
    {"currency", &D::currency},
    {"decimal_point", &D::decimalPoint},
    {"delivery_method", &D::deliveryMethod},
    {"delivery_method_id", &D::deliveryMethodId},
    {"payment_method", &D::paymentMethod},
    {"payment_method_id", &D::paymentMethodId},
    {"card_authorization_code", &D::cardAuthorizationCode},
    {"paid_amount", &D::paidAmount},
    {"online_order_id", &D::onlineOrderId},
    {"service_charge", &D::serviceCharge},
    {"subtotal_amount", &D::subtotalAmount},
    {"total_amount", &D::totalAmount},
    {"extra_charge_label", &D::extraChargeLabel},
    {"payment_charges", &D::paymentCharges},
    {"promo_code", &D::promoCode},
    {"couponcode", &D::couponCode},
    {"online_discounted_amount", &D::onlineDiscountAmount},
    {"discounted_amount", &D::discountedAmount},
    {"delivery_charges", &D::deliveryCharges},
    {"driver_id", &D::driverId},
    {"food_shop_address_id", &D::foodShopAddressId},
    {"device_id", &D::deviceId},
    {"device_token", &D::deviceToken},
    {"device_type", &D::deviceType},
    {"table_no", &D::tableNo},
    {"floor_name", &D::floorName},
    {"section_name", &D::sectionName},
    {"child_name", &D::childName},
    {"no_of_person", &D::noOfPerson},
    {"custom_menu_id", &D::customMenuId},
    {"trans_status", &D::transStatus},
    {"delivery_datetime", &D::deliveryDatetime},
    {"order_menu_type", &D::orderMenuType},
    {"order_status_time", &D::orderStatusTime},
    {"order_person_name", &D::orderPersonName},
    {"driver_name", &D::driverName},
    {"seat_no", &D::seatNo},
    {"offer_id", &D::offerId},
    {"offer_user_id", &D::offerUserId},
};
static_assert(std::size(kHeader) == 40);

template<typename T>
void keep(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

} // namespace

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
    Json m = Json::object();
    for (const HeaderEntry &e : kHeader) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), QString D::*>)
                    m[e.key] = jsonutil::str(this->*member);
                else
                    m[e.key] = this->*member;
            },
            e.field);
    }
    return m;
}

OrderDetailsModel OrderDetailsModel::fromMap(const Json &map)
{
    OrderDetailsModel r;
    // The map form alone falls back to "0" here; the stored form keeps "1".
    r.transStatus = QStringLiteral("0");
    for (const HeaderEntry &e : kHeader) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QString D::*>)
                    r.*member = textform::text(map, e.key, r.*member);
                else if constexpr (std::is_same_v<M, qint64 D::*>)
                    r.*member = textform::integer(map, e.key, r.*member);
                else
                    r.*member = textform::real(map, e.key, 0);
            },
            e.field);
    }
    return r;
}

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
    order.customerDetails = cart.customer.value_or(OrderCustomerModel());
    order.kotList = {draft};
    order.orderDetails = header;
    order.taxList = cart.taxList;
    return order;
}

Json ActiveOrderModel::toMap() const
{
    Json m = Json::object();
    m["orderId"] = jsonutil::str(orderId);
    m["shopId"] = jsonutil::str(shopId);
    m["kotId"] = jsonutil::str(kotId);
    m["splitOrderId"] = jsonutil::str(splitOrderId);
    m["captainName"] = jsonutil::str(captainName);
    m["captainUserId"] = jsonutil::str(captainUserId);
    m["order_total_amount"] = orderTotalAmount;
    m["isSplit"] = isSplit;
    m["isOnlineOrder"] = isOnlineOrder;
    m["isOrderSettled"] = isOrderSettled;
    m["cutomer_details_map"] = customerDetails.toMap();
    m["order_tax_list"] = textform::listToJson(taxList);
    m["kot_list"] = textform::listToJson(kotList);
    m["order_details_map"] = orderDetails.toMap();
    m["split_payment_details"] = textform::listToJson(splitPaymentDetails);
    m["splitByPersomAmt"] = textform::listToJson(splitByPersonAmount);
    m["is_bill_printed"] = isBillPrinted;
    return m;
}

ActiveOrderModel ActiveOrderModel::fromMap(const Json &map)
{
    ActiveOrderModel r;
    r.orderId = textform::text(map, "orderId");
    r.shopId = textform::text(map, "shopId");
    r.kotId = textform::text(map, "kotId");
    r.splitOrderId = textform::text(map, "splitOrderId");
    r.captainUserId = textform::text(map, "captainUserId");
    r.captainName = textform::text(map, "captainName", textform::text(map, "captain_name"));
    r.orderTotalAmount = textform::number(map, "order_total_amount");
    r.isSplit = textform::flag(map, "isSplit");
    r.isOnlineOrder = textform::flag(map, "isOnlineOrder");
    r.isOrderSettled = textform::flag(map, "isOrderSettled");
    r.isBillPrinted = textform::flag(map, "is_bill_printed");
    if (const Json *customer = textform::nestedMap(map, "cutomer_details_map"))
        r.customerDetails = OrderCustomerModel::fromMap(*customer);
    if (const Json *header = textform::nestedMap(map, "order_details_map"))
        r.orderDetails = OrderDetailsModel::fromMap(*header);
    r.taxList = textform::list<OrderTaxModel>(map, "order_tax_list", OrderTaxModel::fromMap);
    r.kotList = textform::list<OrderKotModel>(map, "kot_list", OrderKotModel::fromMap);
    r.splitPaymentDetails =
        textform::list<SplitPaymentModel>(map, "split_payment_details", SplitPaymentModel::fromMap);
    r.splitByPersonAmount =
        textform::list<SplitPersonAmountModel>(map, "splitByPersomAmt", SplitPersonAmountModel::fromMap);
    return r;
}

OrderDetailsModelAdapter::OrderDetailsModelAdapter() : RecordAdapter(localdb::TypeIds::OrderDetailsModel) {}

OrderDetailsModel OrderDetailsModelAdapter::read(localdb::FieldReader &in) const
{
    OrderDetailsModel r;
    int index = 0;
    for (const HeaderEntry &e : kHeader) {
        std::visit([&](auto member) { r.*member = in.get(index, r.*member); }, e.field);
        ++index;
    }
    return r;
}

void OrderDetailsModelAdapter::write(localdb::FieldWriter &out, const OrderDetailsModel &r) const
{
    int index = 0;
    for (const HeaderEntry &e : kHeader) {
        std::visit([&](auto member) { out.put(index, r.*member); }, e.field);
        ++index;
    }
}

ActiveOrderModelAdapter::ActiveOrderModelAdapter() : RecordAdapter(localdb::TypeIds::ActiveOrderModel) {}

ActiveOrderModel ActiveOrderModelAdapter::read(localdb::FieldReader &in) const
{
    ActiveOrderModel r;
    r.orderId = in.text(0);
    r.shopId = in.text(1);
    r.kotId = in.text(2);
    r.splitOrderId = in.text(3);
    r.captainName = in.text(4);
    r.orderTotalAmount = in.get(5, 0.0);
    r.isSplit = in.get(6, false);
    r.isOnlineOrder = in.get(7, false);
    r.isOrderSettled = in.get(8, false);
    r.customerDetails = in.get(9, OrderCustomerModel());
    r.taxList = in.list<OrderTaxModel>(10);
    r.kotList = in.list<OrderKotModel>(11);
    r.orderDetails = in.get(12, OrderDetailsModel());
    r.splitPaymentDetails = in.list<SplitPaymentModel>(13);
    r.splitByPersonAmount = in.list<SplitPersonAmountModel>(14);
    r.isBillPrinted = in.get(15, false);
    r.captainUserId = in.text(16);
    return r;
}

void ActiveOrderModelAdapter::write(localdb::FieldWriter &out, const ActiveOrderModel &r) const
{
    out.put(0, r.orderId);
    out.put(1, r.shopId);
    out.put(2, r.kotId);
    out.put(3, r.splitOrderId);
    out.put(4, r.captainName);
    out.put(5, r.orderTotalAmount);
    out.put(6, r.isSplit);
    out.put(7, r.isOnlineOrder);
    out.put(8, r.isOrderSettled);
    out.put(9, r.customerDetails);
    out.put(10, r.taxList);
    out.put(11, r.kotList);
    out.put(12, r.orderDetails);
    out.put(13, r.splitPaymentDetails);
    out.put(14, r.splitByPersonAmount);
    out.put(15, r.isBillPrinted);
    out.put(16, r.captainUserId);
}

} // namespace orders
