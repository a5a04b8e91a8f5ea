/*
 * Builds the print data of an order from one of three sources and then derives the text and amount
 * blocks of a bill from it. Stored orders are copied field by field, while a web-store row passes
 * through the JSON readers of the unnamed namespace, which turn its entries into the same item,
 * deal and tax records. Several facts, such as the table number and delivery time, are held twice,
 * on the PrintingObj itself and in its orderDetails, so a new source has to fill both.
 * OrderInfo::of reads mostly orderDetails and the customer, and expects a finished PrintingObj.
 */
#include "print_module/controller/printing_obj.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/online_settled.h"
#include "core/utils/text_form.h"
#include "core/utils/web_store_row.h"
#include "print_module/helper/printing_method_helper.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

using orders::OrderCustomDescModel;
using orders::OrderDealItemModel;
using orders::OrderDealModel;
using orders::OrderItemModel;
using orders::OrderItemTaxModel;
using orders::OrderTaxModel;
using Json = nlohmann::ordered_json;

namespace {

// True when the key holds a real value; a key set to null counts as absent. The order of the tests
// matters, because at() throws on a row that is no object or lacks the key.
bool present(const Json &row, const char *key)
{
    return row.is_object() && row.contains(key) && !row.at(key).is_null();
}

QString webText(const Json &row, const char *key)
{
    return textform::text(row, key);
}

double webReal(const Json &row, const char *key)
{
    return textform::real(row, key);
}

qint64 webInteger(const Json &row, const char *key)
{
    return textform::integer(row, key);
}

// A category id kept as its text and read as a whole number (0 when not one).
QString categoryText(const Json &row)
{
    return textform::text(row, "category_id");
}

qint64 categoryNumber(const Json &row)
{
    bool ok = false;
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12a", "1.5" and an empty
    // text fail and give 0.
    const qint64 value = categoryText(row).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// The shortest form of a real with at least one decimal ("12.0", "2.5").
QString realWithDecimal(double value)
{
    // The double is wrapped as a JSON number so that the shared number-to-text rule applies; "0.0"
    // is used when that rule yields no text.
    return textform::textOf(Json(value)).value_or(QStringLiteral("0.0"));
}

// Returns the list itself, not a copy, so the result is valid only as long as the row it came
// from. A missing key, a null or a value of another kind gives an empty list, which lets callers
// loop without checks.
const Json &listAt(const Json &row, const char *key)
{
    // Static because a reference to it leaves the function; a local array would be gone by the
    // time the caller loops over it.
    static const Json empty = Json::array();
    if (!row.is_object())
        return empty;
    const auto found = row.find(key);
    return found != row.end() && found->is_array() ? *found : empty;
}

// An item's choices: those of its customisation text, then its options, so
// that the kitchen ticket and the labels, which print no option lines, name them.
QList<OrderCustomDescModel> choicesOf(const QString &customisation, const QList<webstore::CombineItem> &options)
{
    // The order is fixed: choices written in the customisation text come first, the options
    // follow. Nothing is merged, so a choice named in both appears twice.
    return PrintingObj::parseCustomizationDetails(customisation)
           + webstore::combineChoicesAs<OrderCustomDescModel>(options);
}

// Maps one entry of the web-store row's item list to the stored item record. Some values fill two
// fields because the record keeps both forms: the quantity, the line amount, and the category as
// text and as number.
OrderItemModel onlineItem(const Json &entry)
{
    OrderItemModel item;
    item.orderItemId = webInteger(entry, "itemId");
    item.orderItemName = webText(entry, "itemName");
    item.orderItemQty = webInteger(entry, "quantity");
    item.quantity = item.orderItemQty;
    item.orderSize = webText(entry, "size_name");
    item.preferenceNames = webText(entry, "preferences");
    item.shopId = webText(entry, "shopId");
    item.orderItemPrice = webReal(entry, "price");
    item.subTotal = webReal(entry, "amount");
    // The row has one line amount, so both subtotal fields get it; it is taken as given and not
    // worked out from price and quantity.
    item.itemCartSubTotal = item.subTotal;
    item.itemNotes = webText(entry, "note");
    item.customizationDetails = webText(entry, "customdetails");
    // The options are parsed once and used twice: as choice records inside customDesc and as
    // ready-made text lines in onlineCombineLines.
    const QList<webstore::CombineItem> options = webstore::combineListOf(entry);
    item.customDesc = choicesOf(item.customizationDetails, options);
    item.onlineCombineLines = webstore::formattedCombineLines(options);
    item.orderItemCategory = categoryText(entry);
    item.itemCategoryId = categoryNumber(entry);
    for (const Json &tax : listAt(entry, "item_tax")) {
        OrderItemTaxModel itemTax;
        itemTax.taxName = webText(tax, "tax_name");
        itemTax.taxAmount = webReal(tax, "tax_amount");
        // The type is worked out from the tax name, in any letter case: "VAT (Included)" gives "1"
        // and plain "VAT" gives "0". Renaming a tax in the web store can therefore change its type
        // here.
        itemTax.taxType = itemTax.taxName.contains(QLatin1String("included"), Qt::CaseInsensitive)
                              ? QStringLiteral("1")
                              : QStringLiteral("0");
        itemTax.taxPercentage = webReal(tax, "taxpercentage");
        item.itemTax.append(itemTax);
    }
    return item;
}

// Maps one deal entry with its taxes and the items inside it. Its keys differ from those of a
// plain item: deal taxes use taxName and taxAmount where item taxes use tax_name and tax_amount,
// so the two loops can't share one reader as they stand.
OrderDealModel onlineDeal(const Json &entry)
{
    OrderDealModel deal;
    deal.orderDealName = webText(entry, "dealName");
    deal.orderDealDesc = webText(entry, "dealDesc");
    deal.orderDealQty = webInteger(entry, "qty");
    deal.orderDealPrice = webReal(entry, "dealPrice");
    deal.subTotal = webReal(entry, "totalDealPrice");
    deal.withCustomizePrice = webReal(entry, "withCustomisedPrice");
    // Stored as text in the deal record, so the number is formatted here: 12 becomes "12.0".
    deal.totalTaxPrice = realWithDecimal(webReal(entry, "totalTaxPrice"));
    for (const Json &tax : listAt(entry, "item_tax")) {
        orders::OrderDealTaxModel dealTax;
        dealTax.taxId = webText(tax, "taxId");
        dealTax.taxAmount = webReal(tax, "taxAmount");
        // A deal's tax type is read straight from the row, unlike an item's, which onlineItem
        // derives from the tax name.
        dealTax.taxType = webText(tax, "taxType");
        dealTax.taxName = webText(tax, "taxName");
        dealTax.taxPercentage = webReal(tax, "taxpercentage");
        deal.dealTaxes.append(dealTax);
    }
    for (const Json &line : listAt(entry, "OrderItemList")) {
        OrderDealItemModel item;
        item.orderItemName = webText(line, "itemName");
        item.orderItemQty = webInteger(line, "quantity");
        item.orderSize = webText(line, "size_name");
        item.preferenceNames = webText(line, "preferences");
        item.orderItemPrice = webReal(line, "price");
        item.subTotal = webReal(line, "amount");
        item.itemNotes = webText(line, "note");
        const QList<webstore::CombineItem> options = webstore::combineListOf(line);
        item.customDesc = choicesOf(webText(line, "customdetails"), options);
        item.onlineCombineLines = webstore::formattedCombineLines(options);
        // The deal item record gets the category as a number alone, so a category id that is not a
        // whole number becomes 0 and its text is not kept.
        item.orderItemCategory = categoryNumber(line);
        deal.items.append(item);
    }
    return deal;
}

}   // namespace

bool PrintingObj::isPreOrder() const
{
    // Spaces and letter case are ignored, so " Later " counts as a pre-order. An empty time or any
    // other word does not.
    return orderStatusTime.trimmed().toLower() == QLatin1String("later");
}

// A ticket id narrows the items, deals and notes alone. Amounts, taxes and split payments come
// from the whole order in either case, so the totals in orderDetails do not match the sum of a
// single ticket's lines.
PrintingObj PrintingObj::fromActiveOrder(const orders::ActiveOrderModel &order, const QString &kotId, bool isPaid)
{
    PrintingObj data;
    if (!kotId.isEmpty()) {
        // The first ticket with this id wins. The id is checked before any data is taken, so an
        // unknown one throws instead of giving an empty print.
        const auto ticket = std::find_if(order.kotList.cbegin(), order.kotList.cend(),
                                         [&](const orders::OrderKotModel &kot) { return kot.kotId == kotId; });
        if (ticket == order.kotList.cend())
            throw std::invalid_argument(("order " + order.orderId + " has no kitchen ticket " + kotId).toStdString());
        data.items = ticket->itemList;
        data.deals = ticket->deals;
        data.orderNotes = ticket->orderNotes;
    } else {
        // Tickets are joined in their stored order without merging: the same dish on two tickets
        // stays two lines.
        for (const orders::OrderKotModel &kot : order.kotList) {
            data.items += kot.itemList;
            data.deals += kot.deals;
        }
        // A whole order takes the notes of its first ticket. The check is needed because first()
        // must not be called on an empty list; without tickets the notes stay empty.
        if (!order.kotList.isEmpty())
            data.orderNotes = order.kotList.first().orderNotes;
    }
    const orders::OrderDetailsModel &header = order.orderDetails;
    data.orderId = order.orderId;
    data.posOrderId = order.orderId;
    data.onlineOrderId = header.onlineOrderId;
    // Kept as it was asked for, so an empty id still marks the whole order and OrderInfo::of then
    // falls back to the order id.
    data.kotId = kotId;
    data.captainName = order.captainName;
    data.tableNo = header.tableNo;
    data.floorName = header.floorName;
    data.sectionName = header.sectionName;
    data.childName = header.childName;
    data.noOfPerson = QString::number(header.noOfPerson);
    data.deliveryDatetime = header.deliveryDatetime;
    data.orderStatusTime = header.orderStatusTime;
    data.isPaid = isPaid;
    data.customer = order.customerDetails;
    data.orderDetails = header;
    data.taxes = order.taxList;
    data.splitPaymentDetails = order.splitPaymentDetails;
    data.splitByPersomAmt = order.splitByPersonAmount;
    return data;
}

// Splits the flat record of a past order into the customer, the order header and the top-level
// fields. The ticket id stays empty, as the whole order is meant, and isReprint keeps its default
// of false.
PrintingObj PrintingObj::fromPastOrder(const orders::PastOrderObjectModel &past)
{
    PrintingObj data;
    orders::OrderCustomerModel &customer = data.customer;
    customer.userId = past.userId;
    customer.userType = past.userType;
    customer.userName = past.userName;
    customer.userCountryCode = past.userCountryCode;
    customer.userMobile = past.userMobile;
    customer.whatsappNumber = past.whatsappNumber;
    customer.whatsappCountryCode = past.whatsappCountryCode;
    customer.userEmail = past.userEmail;
    customer.userAddress = past.userAddress;
    customer.carNumber = past.carNumber;

    orders::OrderDetailsModel &header = data.orderDetails;
    header.shopId = past.shopId;
    header.currency = past.currency;
    header.decimalPoint = past.decimalPoint;
    header.deliveryMethod = past.deliveryMethod;
    header.deliveryMethodId = past.deliveryMethodId;
    header.paymentMethod = past.paymentMethod;
    header.paymentMethodId = past.paymentMethodId;
    header.cardAuthorizationCode = past.cardAuthorizationCode;
    header.paidAmount = past.paidAmount;
    header.onlineOrderId = past.onlineOrderId;
    header.serviceCharge = past.serviceCharge;
    header.subtotalAmount = past.subtotalAmount;
    // The final total of the past record becomes the header's total, the figure that OrderInfo::of
    // passes to the bill.
    header.totalAmount = past.finalTotalAmount;
    header.extraChargeLabel = past.extraChargeLabel.value_or(QString());
    header.paymentCharges = past.paymentCharges;
    header.promoCode = past.promoCode;
    header.couponCode = past.couponCode;
    header.onlineDiscountAmount = past.onlineDiscountAmount;
    header.discountedAmount = past.discountedAmount;
    header.deliveryCharges = past.deliveryCharges;
    header.driverId = past.driverId;
    header.foodShopAddressId = past.foodShopAddressId;
    header.deviceId = past.deviceId;
    header.deviceToken = past.deviceToken;
    header.deviceType = past.deviceType;
    header.tableNo = past.tableNo;
    header.floorName = past.floorName;
    header.sectionName = past.sectionName;
    header.childName = past.childName;
    header.customMenuId = past.customMenuId;
    header.transStatus = past.transStatus;
    header.deliveryDatetime = past.deliveryDatetime;
    header.orderMenuType = past.orderMenuType;
    header.orderStatusTime = past.orderStatusTime;
    header.orderPersonName = past.orderPersonName;
    bool ok = false;
    // The past record holds the number of persons as text, while the header wants a number: "4"
    // gives 4, and an empty or non-numeric text gives 0. The text itself is kept unchanged in
    // data.noOfPerson further down.
    const qint64 persons = past.noOfPerson.trimmed().toLongLong(&ok);
    header.noOfPerson = ok ? persons : 0;

    data.orderId = past.orderId;
    data.posOrderId = past.posOrderId;
    data.onlineOrderId = past.onlineOrderId;
    data.orderNotes = past.orderNotes;
    data.captainName = past.captainName;
    data.tableNo = past.tableNo;
    data.floorName = past.floorName;
    data.sectionName = past.sectionName;
    data.childName = past.childName;
    data.noOfPerson = past.noOfPerson;
    data.deliveryDatetime = past.deliveryDatetime;
    data.orderStatusTime = past.orderStatusTime;
    // Set without a check: an order that reaches the past orders is treated as paid.
    data.isPaid = true;
    data.items = past.items;
    data.deals = past.deals;
    data.taxes = past.taxes;
    data.splitPaymentDetails = past.splitPaymentDetails;
    data.splitByPersomAmt = past.splitByPersomAmt;
    return data;
}

PrintingObj PrintingObj::fromOnlineOrder(const Json &order, const std::optional<QString> &readyTime)
{
    PrintingObj data;
    orders::OrderCustomerModel &customer = data.customer;
    customer.userId = webText(order, "user_id");
    customer.userType = webText(order, "Utype");
    customer.userName = webText(order, "UserName");
    customer.userCountryCode = webText(order, "user_country_code");
    customer.userMobile = webText(order, "MobileNo");
    customer.whatsappNumber.clear();
    customer.whatsappCountryCode.clear();
    customer.userEmail = webText(order, "EmailId");
    customer.userAddress = webText(order, "Address");
    customer.carNumber = webText(order, "vehicle_number");

    const double discounted = webReal(order, "discounted_amount");
    // A discounted amount above zero replaces the full total. With totalAmount 20 and
    // discounted_amount 18 the total is 18; with discounted_amount 0 or absent it is 20.
    const double total = discounted > 0 ? discounted : webReal(order, "totalAmount");

    orders::OrderDetailsModel &header = data.orderDetails;
    header.shopId = webText(order, "shopId");
    header.currency = webText(order, "Currency");
    // Without a decimalpoint in the row the text is "0", not empty.
    header.decimalPoint = textform::text(order, "decimalpoint", QStringLiteral("0"));
    header.deliveryMethod = webText(order, "Delivery_method");
    header.deliveryMethodId = 0;
    header.paymentMethod = webText(order, "Payment_method");
    header.paymentMethodId = 0;
    // Provisional: it is set back to 0 near the end if the order turns out not to be settled. The
    // total below is left alone in that case.
    header.paidAmount = total;
    header.totalAmount = total;
    header.onlineOrderId = webText(order, "OrderId");
    header.serviceCharge = webReal(order, "servicefees");
    header.subtotalAmount = webReal(order, "amount");
    header.extraChargeLabel = webText(order, "extra_charge_label");
    header.paymentCharges = webReal(order, "paymentfees");
    header.promoCode = webText(order, "promo_code");
    // The row's promo code fills both code fields of the header.
    header.couponCode = header.promoCode;
    header.onlineDiscountAmount = webReal(order, "discount");
    // The reduction of a web-store order is carried by onlineDiscountAmount, and the total already
    // takes discounted_amount into account. A value here would reach the bill as a second discount
    // through OrderInfo::of.
    header.discountedAmount = 0;
    header.deliveryCharges = webReal(order, "charges");
    header.driverId = webText(order, "driver_id");
    header.foodShopAddressId = webText(order, "Address");
    header.deviceId.clear();
    header.deviceToken.clear();
    header.deviceType.clear();
    header.tableNo = webText(order, "TableNo");
    header.noOfPerson = 0;
    header.customMenuId.clear();
    header.transStatus = webText(order, "transstatus");
    header.deliveryDatetime =
        present(order, "deliveredTime") ? webText(order, "deliveredTime") : webText(order, "order_delivery_time");
    header.orderMenuType = webText(order, "order_menu_type");
    header.orderStatusTime = webText(order, "order_status_time");
    header.orderPersonName.clear();

    for (const Json &entry : listAt(order, "OrderItemList"))
        data.items.append(onlineItem(entry));
    for (const Json &entry : listAt(order, "OrderDealList"))
        data.deals.append(onlineDeal(entry));
    for (const Json &entry : listAt(order, "FoodTaxList")) {
        OrderTaxModel tax;
        tax.taxName = webText(entry, "taxName");
        tax.taxAmount = webReal(entry, "taxAmount");
        tax.taxType = webText(entry, "taxType");
        // The overall taxes name their percentage taxPercentageStr, whereas the taxes inside items
        // and deals use taxpercentage.
        tax.taxPercentage = webReal(entry, "taxPercentageStr");
        data.taxes.append(tax);
    }

    data.orderId = webText(order, "OrderId");
    // A web-store order has one id, which serves as both order id and online id. posOrderId stays
    // empty.
    data.onlineOrderId = data.orderId;
    data.orderNotes = webText(order, "reason");
    data.tableNo = webText(order, "TableNo");
    const QString delivered = webText(order, "deliveredTime");
    // An empty delivered time gives way to order_delivery_time, which is also kept by itself in
    // orderDeliveryTime.
    data.deliveryDatetime = delivered.isEmpty() ? webText(order, "order_delivery_time") : delivered;
    data.orderStatusTime = webText(order, "order_status_time");
    data.placedOrderTime = webText(order, "placed_order_time");
    // A given ready time wins even when its text is empty; only std::nullopt lets the row's own
    // ready_time through.
    data.readyTime = readyTime ? *readyTime : webText(order, "ready_time");
    data.orderDeliveryTime = webText(order, "order_delivery_time");
    // Settled only when the web store took the payment; an unsettled bill
    // shows nothing as paid.
    data.isPaid = onlinepay::isSettled(webInteger(order, "order_paid_status"), data.orderDetails.paymentMethod);
    if (!data.isPaid)
        data.orderDetails.paidAmount = 0;
    // tip_amountN goes first whenever it is there and not null, even at zero: with tip_amountN 0
    // and tip_amount 2 the tip is 0.
    if (present(order, "tip_amountN"))
        data.tipAmount = webReal(order, "tip_amountN");
    else
        data.tipAmount = webReal(order, "tip_amount");
    return data;
}

// An argument left out keeps the present value, while an empty list or text that is passed in
// replaces it. The amounts and taxes are not worked out again for the new items.
PrintingObj PrintingObj::copyWith(std::optional<QList<OrderItemModel>> newItems,
                                  std::optional<QList<OrderDealModel>> newDeals, std::optional<QString> newKotId) const
{
    PrintingObj copy = *this;
    if (newItems)
        copy.items = std::move(*newItems);
    if (newDeals)
        copy.deals = std::move(*newDeals);
    if (newKotId)
        copy.kotId = std::move(*newKotId);
    return copy;
}

// Parts are split at "|", the category ends at the first colon, and each value between commas
// becomes its own record with the category repeated. "Toppings: Cheese (1.50), Olives | Sauce:
// Mayo" gives Toppings with "Cheese(+1.50),", Toppings with "Olives," and Sauce with "Mayo,". The
// closing comma is part of the stored text.
QList<OrderCustomDescModel> PrintingObj::parseCustomizationDetails(const QString &text)
{
    QList<OrderCustomDescModel> out;
    // Matches a value that ends in brackets. The name part grows until the last bracket closes the
    // text, so "Cheese (soft) (1.50)" splits into "Cheese (soft)" and "1.50". Static, so the
    // pattern is set up once.
    static const QRegularExpression priced(QStringLiteral("^(.+?)\\(([^)]+)\\)$"));
    for (const QString &part : text.split(QLatin1Char('|'))) {
        if (part.trimmed().isEmpty())
            continue;
        QStringList pieces = part.split(QLatin1Char(':'));
        // A part without a colon has no category and is dropped.
        if (pieces.size() < 2)
            continue;
        const QString category = pieces.takeFirst().trimmed();
        // Joining the rest again keeps colons inside the values: "Time: 12:30" gives the category
        // Time and the value "12:30".
        const QString values = pieces.join(QLatin1Char(':')).trimmed();
        for (const QString &value : values.split(QLatin1Char(','))) {
            const QString trimmed = value.trimmed();
            if (trimmed.isEmpty())
                continue;
            QString valueText;
            const QRegularExpressionMatch match = priced.match(trimmed);
            if (match.hasMatch()) {
                QString price = match.captured(2).trimmed();
                // A price that already has its plus sign is left as it is, so "+1.50" does not
                // become "++1.50".
                if (!price.isEmpty() && !price.startsWith(QLatin1Char('+')))
                    price.prepend(QLatin1Char('+'));
                valueText = match.captured(1).trimmed() + u'(' + price + QStringLiteral("),");
            } else {
                valueText = trimmed + u',';
            }
            out.append(OrderCustomDescModel{category, valueText});
        }
    }
    return out;
}

QStringList PrintingObj::buildCombineLines(const Json &combineList)
{
    return webstore::formattedCombineLines(webstore::CombineItem::parseCombineList(&combineList));
}

// Preferences are read afresh on each call, so a changed shop setting shows on the next print.
// Unset values become empty texts.
ShopInfo ShopInfo::fromPrefs()
{
    ShopInfo shop;
    shop.shopName = AppPref::getShopName().value_or(QString());
    shop.shopAddress = AppPref::getShopAddress().value_or(QString());
    shop.shopPhone = AppPref::getShopPhoneNo().value_or(QString());
    shop.shopWebsite = AppPref::getShopWebsite().value_or(QString());
    shop.taxLabel = AppPref::getTaxLableName();
    shop.taxNumber = AppPref::getShopTaxNumber().value_or(QString());
    shop.currency = AppPref::getShopCurrency().value_or(QString());
    return shop;
}

OrderInfo OrderInfo::of(const PrintingObj &data, const QString &orderId, bool isOrderSettled)
{
    const orders::OrderDetailsModel &header = data.orderDetails;
    OrderInfo info;
    // With the preference on, ticket "K7" of order "55" is billed as "K7". With it off, or with no
    // ticket id in the data, the number is "55".
    info.orderNumber = AppPref::getKotIdInBill() && !data.kotId.isEmpty() ? data.kotId : orderId;
    info.orderDate = AppUtils::formatDateString(header.deliveryDatetime);
    // Comes from the header's orderPersonName, not from data.captainName; fromOnlineOrder clears
    // it, so a web-store bill has none.
    info.captainName = header.orderPersonName;
    info.customerName = data.customer.userName;
    info.customerMobile = PrintingMethodHelper::extractUserMobile(data.customer.userMobile);
    info.tableName = header.tableNo;
    info.seatNumber = header.seatNo;
    // Only the exact text "Home Delivery" is shortened; other methods pass through as they are.
    info.orderType =
        header.deliveryMethod == QLatin1String("Home Delivery") ? QStringLiteral("Delivery") : header.deliveryMethod;
    info.paymentType = header.paymentMethod;
    info.deliveryAddress = data.customer.userAddress;
    info.orderNote = data.orderNotes;
    // Decided by the caller and independent of data.isPaid.
    info.isOrderSettled = isOrderSettled;
    info.isReprint = data.isReprint;
    info.subTotal = header.subtotalAmount;
    info.total = header.totalAmount;
    info.discount = header.discountedAmount;
    info.onlineDiscount = header.onlineDiscountAmount;
    info.serviceCharge = header.serviceCharge;
    info.deliveryCharge = header.deliveryCharges;
    // The extra charge of the bill is the header's payment charge, and extraChargeLabel supplies
    // its name.
    info.extraCharge = header.paymentCharges;
    info.paidAmount = header.paidAmount;
    info.extraChargeLabel = header.extraChargeLabel;
    info.carNumber = data.customer.carNumber;
    info.tip = data.tipAmount;
    return info;
}
