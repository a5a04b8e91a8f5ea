/*
 * Binds the members of the order records to two outside forms: a number names a value in the
 * stored form, a text key names it in the map form. The recordfields::Of tag lets the record type
 * alone select its table at compile time. Numbers belong to one table and set the stored order,
 * while the place in the list sets the map order, so the two may differ. Keep the number of an
 * existing field: records already stored were written with it, and a changed number would read
 * values into the wrong member.
 */
#pragma once

// The field table of each order record, in the order of its map form; the
// stored form is written in field index order. For the order records'
// sources and their adapter registration only.

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/record_forms.h"

#include "core/local_db/record_type_ids.h"

namespace orders {

// Each record's fields in the order of its map form; absent, null or
// unreadable values keep the defaults in either form.
constexpr auto fieldsOf(recordfields::Of<OrderTaxModel>)
{
    using namespace recordfields;
    using R = OrderTaxModel;
    // The compiler cannot check the keys against the map. A key that does not match leaves its
    // member at the default, so a mistyped "tax_name" shows up as a missing name and not as an
    // error.
    return table(localdb::TypeIds::OrderTaxModel, field(0, "tax_name", &R::taxName),
                 field(1, "tax_amount", &R::taxAmount), field(2, "tax_type", &R::taxType),
                 field(3, "taxpercentage", &R::taxPercentage));
}

// Item taxes have the same four members at the same numbers as OrderTaxModel, but the name and
// amount keys have no underscore. The two tables cannot stand in for each other: a map written
// with one loses its name and amount when read with the other.
constexpr auto fieldsOf(recordfields::Of<OrderItemTaxModel>)
{
    using namespace recordfields;
    using R = OrderItemTaxModel;
    return table(localdb::TypeIds::OrderItemTaxModel, field(0, "taxname", &R::taxName),
                 field(1, "taxamount", &R::taxAmount), field(2, "tax_type", &R::taxType),
                 field(3, "taxpercentage", &R::taxPercentage));
}

// This tax begins with an id, which shifts the rest: number 0 is the id here but the name in the
// other two tax tables, and the name sits at 3. Two keys differ as well, "taxType" and
// "tax_percentage" against "tax_type" and "taxpercentage".
constexpr auto fieldsOf(recordfields::Of<OrderDealTaxModel>)
{
    using namespace recordfields;
    using R = OrderDealTaxModel;
    return table(localdb::TypeIds::OrderDealTaxModel, field(0, "taxId", &R::taxId),
                 field(1, "taxamount", &R::taxAmount), field(2, "taxType", &R::taxType),
                 field(3, "taxname", &R::taxName), field(4, "tax_percentage", &R::taxPercentage));
}

// "item_cust_category" has number 1 here and number 0 in OrderCustomDescModel, though key and
// member name agree. A number means something only within its own table, so never carry one over
// from a similar record.
constexpr auto fieldsOf(recordfields::Of<OrderCustomizationIdModel>)
{
    using namespace recordfields;
    using R = OrderCustomizationIdModel;
    return table(localdb::TypeIds::OrderCustomizationIdModel, field(0, "custom_cat_id", &R::customCatId),
                 field(1, "item_cust_category", &R::itemCustCategory), field(2, "custom_item_id", &R::customItemId),
                 field(3, "item_cust_values", &R::itemCustValues));
}

constexpr auto fieldsOf(recordfields::Of<OrderCustomDescModel>)
{
    using namespace recordfields;
    using R = OrderCustomDescModel;
    // Both keys also occur in OrderCustomizationIdModel. A map of that record can therefore be
    // read here and loses only its ids, while a map of this one read there leaves customCatId and
    // customItemId at their defaults.
    return table(localdb::TypeIds::OrderCustomDescModel, field(0, "item_cust_category", &R::itemCustCategory),
                 field(1, "item_cust_values", &R::itemCustValues));
}

// The lines printed for an online order are neither stored nor mapped.
constexpr auto fieldsOf(recordfields::Of<OrderItemModel>)
{
    using namespace recordfields;
    using R = OrderItemModel;
    // Several entries look alike but fill separate members: "order_item_qty" at 10 and "quantity"
    // at 16, "item_shop_id" at 3 and "shop_id" at 23, "subTotal" at 6 and "itemCartSubTotal" at 7.
    // Place and number agree from 0 to 24, so a field added at the end takes 25.
    return table(
        localdb::TypeIds::OrderItemModel, field(0, "order_itemCategory", &R::orderItemCategory),
        field(1, "item_category_id", &R::itemCategoryId), field(2, "order_item_price_weight", &R::orderItemPriceWeight),
        field(3, "item_shop_id", &R::itemShopId), field(4, "order_item_price", &R::orderItemPrice),
        field(5, "order_item_cust_price", &R::orderItemCustPrice), field(6, "subTotal", &R::subTotal),
        field(7, "itemCartSubTotal", &R::itemCartSubTotal), field(8, "unit", &R::unit), field(9, "weight", &R::weight),
        field(10, "order_item_qty", &R::orderItemQty), field(11, "order_itemid", &R::orderItemId),
        field(12, "order_itemname", &R::orderItemName), field(13, "order_size", &R::orderSize),
        field(14, "item_notes", &R::itemNotes), field(15, "item_status", &R::itemStatus),
        field(16, "quantity", &R::quantity), field(17, "cancel_quantity", &R::cancelQuantity),
        field(18, "order_item_subtype_id", &R::orderItemSubtypeId), field(19, "custom_ids", &R::customIds),
        field(20, "custom_desc", &R::customDesc), field(21, "customization_details", &R::customizationDetails),
        field(22, "preference_names", &R::preferenceNames), field(23, "shop_id", &R::shopId),
        field(24, "item_tax", &R::itemTax));
}

// The keys keep the back end's spellings ("ordere_item_cust_price",
// "order_itm_price").
constexpr auto fieldsOf(recordfields::Of<OrderDealItemModel>)
{
    using namespace recordfields;
    using R = OrderDealItemModel;
    // onlineCombineLines has no entry, so it is empty again after a trip through either form. The
    // record's == still compares it, so an item with lines filled differs from its stored copy
    // even when all else agrees. An absent "group_no" or "order_item_qty" gives 1, not 0, because
    // those are the member defaults.
    return table(
        localdb::TypeIds::OrderDealItemModel, field(0, "deal_id", &R::dealId), field(1, "group_no", &R::groupNo),
        field(2, "itemCartSubTotal", &R::itemCartSubTotal), field(3, "itemString", &R::itemString),
        field(4, "item_notes", &R::itemNotes), field(5, "order_itemCategory", &R::orderItemCategory),
        field(6, "ordere_item_cust_price", &R::orderItemCustPrice), field(7, "order_itm_price", &R::orderItemPrice),
        field(8, "order_item_qty", &R::orderItemQty), field(9, "order_item_subtype_id", &R::orderItemSubtypeId),
        field(10, "order_itemid", &R::orderItemId), field(11, "order_itemname", &R::orderItemName),
        field(12, "order_size", &R::orderSize), field(13, "preference_names", &R::preferenceNames),
        field(14, "subTotal", &R::subTotal), field(15, "totalDealIngredientPrice", &R::totalDealIngredientPrice),
        field(16, "custom_ids", &R::customIds), field(17, "custom_desc", &R::customDesc),
        field(18, "baseprice", &R::basePrice));
}

// A deal nests other records: dealTaxes holds OrderDealTaxModel and items holds
// OrderDealItemModel. Changing a key or number in either of those tables also changes how deals
// are read and written.
constexpr auto fieldsOf(recordfields::Of<OrderDealModel>)
{
    using namespace recordfields;
    using R = OrderDealModel;
    // Amounts come in two kinds. The price, customised price and subtotal are numbers, while both
    // discounts, the total deal price and the total tax are texts, so they need converting before
    // any sum. A map without these keys gives "0" for the total, "0.00" for the tax and 1 for both
    // minDealQty and orderDealQty.
    return table(
        localdb::TypeIds::OrderDealModel, field(0, "applyDiscount", &R::applyDiscount),
        field(1, "deal_item_string", &R::dealItemString), field(2, "deal_taxes", &R::dealTaxes),
        field(3, "min_deal_qty", &R::minDealQty), field(4, "order_deal_discount_amount", &R::orderDealDiscountAmount),
        field(5, "order_deal_discount_percent", &R::orderDealDiscountPercent),
        field(6, "order_deal_price", &R::orderDealPrice), field(7, "order_deal_qty", &R::orderDealQty),
        field(8, "order_dealdesc", &R::orderDealDesc), field(9, "order_dealid", &R::orderDealId),
        field(10, "order_dealname", &R::orderDealName), field(11, "order_total_deal_price", &R::orderTotalDealPrice),
        field(12, "total_tax_price", &R::totalTaxPrice), field(13, "with_customize_price", &R::withCustomizePrice),
        field(14, "subTotal", &R::subTotal), field(15, "items", &R::items), field(16, "kot_no", &R::kotNo),
        field(17, "cancel_quantity", &R::cancelQuantity));
}

// A payment's map form nests its id and method; it is written out in split_payment_model.cpp.
constexpr auto fieldsOf(recordfields::Of<SplitPaymentModel>)
{
    using namespace recordfields;
    using R = SplitPaymentModel;
    // storedOnly takes a number but no key, so a change here reaches the local store alone. A new
    // member of a payment needs an entry here and, if it is to appear in the map form, a change in
    // that hand-written code too.
    return table(localdb::TypeIds::SplitPaymentModel, storedOnly(0, &R::amount), storedOnly(1, &R::paymentId),
                 storedOnly(2, &R::paymentMethod));
}

constexpr auto fieldsOf(recordfields::Of<SplitPersonAmountModel>)
{
    using namespace recordfields;
    using R = SplitPersonAmountModel;
    // Both entries carry a key, so unlike the payment's table this one describes the map form as
    // well as the stored form.
    return table(localdb::TypeIds::SplitPersonAmountModel, field(0, "guest", &R::guest),
                 field(1, "amount", &R::amount));
}

constexpr auto fieldsOf(recordfields::Of<OrderCustomerModel>)
{
    using namespace recordfields;
    using R = OrderCustomerModel;
    // Each key fills its own member, so a partial map is mixed with the guest defaults: one
    // holding only "user_name" as "Walk-in" gives that name with user id "1234" and type "G". An
    // empty map gives the whole default guest. The two phone numbers have separate country codes,
    // at 3 and 6, and neither entry falls back on the other.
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
    // The key for kotStatus is plain "status". Items and deals are separate fields, at 3 and 4, so
    // code that needs the full content of a ticket has to go through both.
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
    // Place and number agree from 0 to 39, so a field added at the end takes 40. Mind the
    // near-equal keys: "online_discounted_amount" fills onlineDiscountAmount, "discounted_amount"
    // fills discountedAmount. Delivery and payment methods each have a text entry and an id entry,
    // and the table does not link them, so code that changes one has to set the other.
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
    // captainUserId is listed beside the captain's name but has number 16, so it comes sixth in
    // the map form and last in the stored form. The next free number is 17, although the list ends
    // with 15. Keep the spellings "cutomer_details_map" and "splitByPersomAmt": maps that use them
    // would otherwise leave customerDetails and splitByPersonAmount at their defaults.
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

// A held cart has no map form. An absent table or guest count reads as
// empty and 0, not as none.
constexpr auto fieldsOf(recordfields::Of<HoldOrderModel>)
{
    using namespace recordfields;
    using R = HoldOrderModel;
    // Fields 0 to 3 are marked required. Notes and deals carry no mark, so a cart stored without
    // them keeps the defaults. A further field should take number 8 and no required mark, since
    // carts already stored hold no value for it.
    return table(localdb::TypeIds::HoldOrderModel, storedOnly(0, &R::itemList).required(),
                 storedOnly(1, &R::customerDetails).required(), storedOnly(2, &R::orderType).required(),
                 storedOnly(3, &R::holdTime).required(), storedOnly(4, &R::orderNotes),
                 storedOnly(5, &R::tableNo).valueWhenAbsent(), storedOnly(6, &R::noOfPerson).valueWhenAbsent(),
                 storedOnly(7, &R::deals));
}

// In the order of the order object's JSON form ("seat_no" follows
// "table_no"); it is written out, with the merged items and the bill total,
// in past_order_model.cpp. Fields 0 to 53 are required in the stored form.
constexpr auto fieldsOf(recordfields::Of<PastOrderObjectModel>)
{
    using namespace recordfields;
    using R = PastOrderObjectModel;
    // requiredBelow(54) goes by number, not by place in the list: "seat_no" stands between 22 and
    // 23 but has number 56, so it is optional like 54, 55, 57 and 58. Numbers 0 to 58 are all
    // taken, so a new field gets 59 wherever it is listed. The customer's values lie flat at 35 to
    // 44 with the keys of OrderCustomerModel but in another order, so a new customer field has to
    // be added in both tables.
    return table(localdb::TypeIds::PastOrderObjectModel, field(0, "currency", &R::currency),
                 field(1, "decimal_point", &R::decimalPoint), field(2, "delivery_method", &R::deliveryMethod),
                 field(3, "delivery_method_id", &R::deliveryMethodId),
                 field(4, "payment_method_id", &R::paymentMethodId), field(5, "custom_menu_id", &R::customMenuId),
                 field(6, "device_id", &R::deviceId), field(7, "driver_id", &R::driverId),
                 field(8, "device_token", &R::deviceToken), field(9, "device_type", &R::deviceType),
                 field(10, "deals", &R::deals), field(11, "payment_charges", &R::paymentCharges),
                 field(12, "online_discounted_amount", &R::onlineDiscountAmount),
                 field(13, "promo_code", &R::promoCode), field(14, "couponcode", &R::couponCode),
                 field(15, "extra_charge_label", &R::extraChargeLabel), field(16, "payment_method", &R::paymentMethod),
                 field(17, "split_payment_details", &R::splitPaymentDetails),
                 field(18, "delivery_charges", &R::deliveryCharges), field(19, "shop_id", &R::shopId),
                 field(20, "food_shop_address_id", &R::foodShopAddressId),
                 field(21, "discounted_amount", &R::discountedAmount), field(22, "table_no", &R::tableNo),
                 field(56, "seat_no", &R::seatNo), field(23, "trans_status", &R::transStatus),
                 field(24, "delivery_datetime", &R::deliveryDatetime), field(25, "order_menu_type", &R::orderMenuType),
                 field(26, "order_status_time", &R::orderStatusTime),
                 field(27, "order_person_name", &R::orderPersonName),
                 field(28, "card_authorization_code", &R::cardAuthorizationCode),
                 field(29, "paid_amount", &R::paidAmount), field(30, "subtotal_amount", &R::subtotalAmount),
                 field(31, "final_total_amount", &R::finalTotalAmount), field(32, "items", &R::items),
                 field(33, "taxes", &R::taxes), field(34, "splitByPersomAmt", &R::splitByPersomAmt),
                 field(35, "user_name", &R::userName), field(36, "user_id", &R::userId),
                 field(37, "user_mobile", &R::userMobile), field(38, "user_country_code", &R::userCountryCode),
                 field(39, "user_email", &R::userEmail), field(40, "user_type", &R::userType),
                 field(41, "user_address", &R::userAddress), field(42, "whatsapp_number", &R::whatsappNumber),
                 field(43, "whatsapp_country_code", &R::whatsappCountryCode), field(44, "car_number", &R::carNumber),
                 field(45, "order_id", &R::orderId), field(46, "captain_name", &R::captainName),
                 field(47, "no_of_person", &R::noOfPerson), field(48, "floor_name", &R::floorName),
                 field(49, "section_name", &R::sectionName), field(50, "child_name", &R::childName),
                 field(51, "service_charge", &R::serviceCharge), field(52, "online_order_id", &R::onlineOrderId),
                 field(53, "pos_order_id", &R::posOrderId), field(54, "order_notes", &R::orderNotes),
                 field(55, "driver_name", &R::driverName), field(57, "offer_id", &R::offerId),
                 field(58, "offer_user_id", &R::offerUserId))
        .requiredBelow(54);
}

// The back end's past-order rows have a form of their own
// (past_order_model.cpp). A terminal keeps thousands, of which opening it
// looks at the day's: they are decoded at their first use.
constexpr auto fieldsOf(recordfields::Of<PastOrderModel>)
{
    using namespace recordfields;
    using R = PastOrderModel;
    // No entry has a key, so this table describes the stored form alone. The date, the order
    // object and both ids are required, while isSync and orderStatus keep their defaults when
    // absent. PastOrderObjectModel has entries for the two ids as well, at 45 and 53, and nothing
    // in the tables keeps the copies in step, so code that changes an id has to set it in both
    // records.
    return table(localdb::TypeIds::PastOrderModel, storedOnly(0, &R::transDate).required(),
                 storedOnly(1, &R::orderObject).required(), storedOnly(2, &R::isSync),
                 storedOnly(3, &R::posOrderId).required(), storedOnly(4, &R::orderId).required(),
                 storedOnly(5, &R::orderStatus))
        .decodedOnFirstUse();
}

}   // namespace orders
