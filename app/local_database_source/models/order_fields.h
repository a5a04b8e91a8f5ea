#pragma once

// The field table of each order record, in the order of its map form; the
// stored form is written in field index order. For the order records'
// sources and their adapter registration only.

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/record_forms.h"

#include "core/local_db/record_type_ids.h"

namespace orders {

// Each record's fields in the order of its map form; absent, null or
// unreadable values keep the defaults in either form.
constexpr auto fieldsOf(recordfields::Of<OrderTaxModel>)
{
    using namespace recordfields;
    using R = OrderTaxModel;
    return table(localdb::TypeIds::OrderTaxModel, field(0, "tax_name", &R::taxName),
                 field(1, "tax_amount", &R::taxAmount), field(2, "tax_type", &R::taxType),
                 field(3, "taxpercentage", &R::taxPercentage));
}

constexpr auto fieldsOf(recordfields::Of<OrderItemTaxModel>)
{
    using namespace recordfields;
    using R = OrderItemTaxModel;
    return table(localdb::TypeIds::OrderItemTaxModel, field(0, "taxname", &R::taxName),
                 field(1, "taxamount", &R::taxAmount), field(2, "tax_type", &R::taxType),
                 field(3, "taxpercentage", &R::taxPercentage));
}

constexpr auto fieldsOf(recordfields::Of<OrderDealTaxModel>)
{
    using namespace recordfields;
    using R = OrderDealTaxModel;
    return table(localdb::TypeIds::OrderDealTaxModel, field(0, "taxId", &R::taxId),
                 field(1, "taxamount", &R::taxAmount), field(2, "taxType", &R::taxType),
                 field(3, "taxname", &R::taxName), field(4, "tax_percentage", &R::taxPercentage));
}

// A payment's map form nests its id and method; it is written out in split_payment_model.cpp.
constexpr auto fieldsOf(recordfields::Of<SplitPaymentModel>)
{
    using namespace recordfields;
    using R = SplitPaymentModel;
    return table(localdb::TypeIds::SplitPaymentModel, storedOnly(0, &R::amount), storedOnly(1, &R::paymentId),
                 storedOnly(2, &R::paymentMethod));
}

constexpr auto fieldsOf(recordfields::Of<SplitPersonAmountModel>)
{
    using namespace recordfields;
    using R = SplitPersonAmountModel;
    return table(localdb::TypeIds::SplitPersonAmountModel, field(0, "guest", &R::guest),
                 field(1, "amount", &R::amount));
}

constexpr auto fieldsOf(recordfields::Of<OrderCustomerModel>)
{
    using namespace recordfields;
    using R = OrderCustomerModel;
    return table(localdb::TypeIds::OrderCustomerModel, field(0, "user_id", &R::userId),
                 field(1, "user_type", &R::userType), field(2, "user_name", &R::userName),
                 field(3, "user_country_code", &R::userCountryCode), field(4, "user_mobile", &R::userMobile),
                 field(5, "whatsapp_number", &R::whatsappNumber),
                 field(6, "whatsapp_country_code", &R::whatsappCountryCode), field(7, "user_email", &R::userEmail),
                 field(8, "user_address", &R::userAddress), field(9, "car_number", &R::carNumber));
}

// A ticket's map form reads its items only from a list (order_kot_model.cpp).
constexpr auto fieldsOf(recordfields::Of<OrderKotModel>)
{
    using namespace recordfields;
    using R = OrderKotModel;
    return table(localdb::TypeIds::OrderKotModel, field(0, "kot_id", &R::kotId), field(1, "status", &R::kotStatus),
                 field(2, "order_notes", &R::orderNotes), field(3, "item_list", &R::itemList),
                 field(4, "deals", &R::deals), field(5, "kot_date_time", &R::kotDateTime));
}

// The map form alone falls back to "0" for the transaction status
// (active_order_model.cpp).
constexpr auto fieldsOf(recordfields::Of<OrderDetailsModel>)
{
    using namespace recordfields;
    using R = OrderDetailsModel;
    return table(
        localdb::TypeIds::OrderDetailsModel, field(0, "shop_id", &R::shopId), field(1, "currency", &R::currency),
        field(2, "decimal_point", &R::decimalPoint), field(3, "delivery_method", &R::deliveryMethod),
        field(4, "delivery_method_id", &R::deliveryMethodId), field(5, "payment_method", &R::paymentMethod),
        field(6, "payment_method_id", &R::paymentMethodId),
        field(7, "card_authorization_code", &R::cardAuthorizationCode), field(8, "paid_amount", &R::paidAmount),
        field(9, "online_order_id", &R::onlineOrderId), field(10, "service_charge", &R::serviceCharge),
        field(11, "subtotal_amount", &R::subtotalAmount), field(12, "total_amount", &R::totalAmount),
        field(13, "extra_charge_label", &R::extraChargeLabel), field(14, "payment_charges", &R::paymentCharges),
        field(15, "promo_code", &R::promoCode), field(16, "couponcode", &R::couponCode),
        field(17, "online_discounted_amount", &R::onlineDiscountAmount),
        field(18, "discounted_amount", &R::discountedAmount), field(19, "delivery_charges", &R::deliveryCharges),
        field(20, "driver_id", &R::driverId), field(21, "food_shop_address_id", &R::foodShopAddressId),
        field(22, "device_id", &R::deviceId), field(23, "device_token", &R::deviceToken),
        field(24, "device_type", &R::deviceType), field(25, "table_no", &R::tableNo),
        field(26, "floor_name", &R::floorName), field(27, "section_name", &R::sectionName),
        field(28, "child_name", &R::childName), field(29, "no_of_person", &R::noOfPerson),
        field(30, "custom_menu_id", &R::customMenuId), field(31, "trans_status", &R::transStatus),
        field(32, "delivery_datetime", &R::deliveryDatetime), field(33, "order_menu_type", &R::orderMenuType),
        field(34, "order_status_time", &R::orderStatusTime), field(35, "order_person_name", &R::orderPersonName),
        field(36, "driver_name", &R::driverName), field(37, "seat_no", &R::seatNo), field(38, "offer_id", &R::offerId),
        field(39, "offer_user_id", &R::offerUserId));
}

// The map form also reads "captain_name" and checks the total is a number.
constexpr auto fieldsOf(recordfields::Of<ActiveOrderModel>)
{
    using namespace recordfields;
    using R = ActiveOrderModel;
    return table(
        localdb::TypeIds::ActiveOrderModel, field(0, "orderId", &R::orderId), field(1, "shopId", &R::shopId),
        field(2, "kotId", &R::kotId), field(3, "splitOrderId", &R::splitOrderId),
        field(4, "captainName", &R::captainName).orKey("captain_name"), field(16, "captainUserId", &R::captainUserId),
        field(5, "order_total_amount", &R::orderTotalAmount).strict(), field(6, "isSplit", &R::isSplit),
        field(7, "isOnlineOrder", &R::isOnlineOrder), field(8, "isOrderSettled", &R::isOrderSettled),
        field(9, "cutomer_details_map", &R::customerDetails), field(10, "order_tax_list", &R::taxList),
        field(11, "kot_list", &R::kotList), field(12, "order_details_map", &R::orderDetails),
        field(13, "split_payment_details", &R::splitPaymentDetails),
        field(14, "splitByPersomAmt", &R::splitByPersonAmount), field(15, "is_bill_printed", &R::isBillPrinted));
}

} // namespace orders
