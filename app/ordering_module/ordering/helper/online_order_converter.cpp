/*
 * Converts a web order from JSON into the app's active order, or adds it to an active order that
 * already exists. Both paths build one new ticket from the web items and deals, with a ticket id
 * awaited from OrderService; the first then fills a whole order around it, the second adds the
 * amounts to the old header and merges the taxes. Taxes of single lines are worked out here from
 * their rates, while the order's tax list keeps the amounts sent. The result is only returned, so
 * storing it is left to the caller.
 */
#include "ordering_module/ordering/helper/online_order_converter.h"
#include "core/utils/app_clock.h"

#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"
#include "core/utils/online_settled.h"
#include "core/utils/tax_calculator.h"
#include "core/utils/text_form.h"
#include "core/utils/web_store_row.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/service/order_service.h"

#include <QRegularExpression>

namespace ordering {

namespace {

using jsonutil::Json;
using orders::ActiveOrderModel;

// Lets callers loop without checks: a value that is not an array reads as an empty list. The empty
// list is static because a reference to it is returned.
const Json &listAt(const Json &map, std::string_view key)
{
    static const Json empty = Json::array();
    const Json &value = textform::at(map, key);
    return value.is_array() ? value : empty;
}

qint64 wholeNumber(const Json &map, std::string_view key)
{
    // The cast cuts off a fraction instead of rounding, so 2.9 becomes 2.
    return qint64(textform::real(map, key));
}

// "discounted_amount" counts only when a discount was given.
double onlineTotal(const Json &online)
{
    const Json &discounted = textform::at(online, "discounted_amount");
    // With totalAmount 50, discount "5" and discounted_amount 45 the total is 45; with discount
    // "0", or a null discounted_amount, it is 50.
    if (textform::text(online, "discount") == QLatin1String("0") || discounted.is_null())
        return textform::real(online, "totalAmount");
    return textform::real(online, "discounted_amount");
}

bool isPaidOnline(const Json &online)
{
    // A paid status that is not a number turns into 0 through toInt, and the payment method is
    // passed along for the decision.
    return onlinepay::isSettled(textform::text(online, "order_paid_status").trimmed().toInt(),
                                textform::text(online, "payment_method"));
}

// Splits the comma-separated text into category and value. "Size: Large, Cheese" gives "Size" with
// "Large" and "Extras" with "Cheese"; blank pieces between commas are skipped.
QList<orders::OrderCustomDescModel> customDescOf(const QString &details)
{
    QList<orders::OrderCustomDescModel> out;
    for (const QString &piece : details.split(QLatin1Char(','))) {
        if (piece.trimmed().isEmpty())
            continue;
        orders::OrderCustomDescModel desc;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            desc.itemCustCategory = QStringLiteral("Extras");
            desc.itemCustValues = piece.trimmed();
        } else {
            desc.itemCustCategory = piece.left(colon).trimmed();
            // Only the first colon separates, so "Time: 10:30" keeps "10:30" as its value.
            desc.itemCustValues = piece.mid(colon + 1).trimmed();
        }
        out.append(desc);
    }
    return out;
}

// The options chosen on the web store ("combineList"), kept as the line's
// customisations: the counter order's tickets and bills print them from there.
QList<orders::OrderCustomDescModel> optionChoicesOf(const Json &line)
{
    return webstore::combineChoicesAs<orders::OrderCustomDescModel>(webstore::combineListOf(line));
}

// Both parameters are references that are held across the wait for the ticket id, and `online` is
// read again after it. The caller must keep them alive until the task ends; the two callers here
// await it with both in their own frames.
QCoro::Task<orders::OrderKotModel> newTicket(const Json &online, const QString &shopId)
{
    orders::OrderKotModel kot;
    kot.itemList = OnlineOrderConverter::mapOnlineItems(online, shopId);
    kot.deals = OnlineOrderConverter::mapOnlineDeals(online);
    kot.kotId = co_await OrderService::getKotId();
    // A web order enters at the first step of the status chains, whatever its delivery method.
    kot.kotStatus = QString::fromLatin1(KotStatusConstants::kCooking);
    kot.orderNotes = textform::text(online, "reason");
    co_return kot;
}

}   // namespace

int OnlineOrderConverter::mapDeliveryMethodToId(const QString &deliveryMethod)
{
    // Case is ignored but spaces are not trimmed; a method other than the two named below gets 1.
    const QString method = deliveryMethod.toLower();
    if (method == QLatin1String("dine in"))
        return 2;
    if (method == QLatin1String("home delivery"))
        return 5;
    return 1;
}

OnlineOrderConverter::TaxDetails OnlineOrderConverter::computeTaxDetails(const QString &name, double base, double rate)
{
    // The tax type is read from the name: "VAT (Included)" gives "1" and "VAT" gives "0". The type
    // is also passed to taxOn, so the name affects the amount as well.
    const QString type = name.toLower().contains(QLatin1String("included")) ? QStringLiteral("1") : QStringLiteral("0");
    return {type, TaxCalculator::taxOn(base, rate, type)};
}

QList<orders::OrderItemModel> OnlineOrderConverter::mapOnlineItems(const Json &online, const QString &shopId)
{
    QList<orders::OrderItemModel> items;
    for (const Json &entry : listAt(online, "orderItemList")) {
        orders::OrderItemModel item;
        const QString details = textform::text(entry, "customdetails");
        // Choices come from two places, the free text first and the option list after it; the raw
        // text is also kept in customizationDetails.
        item.customDesc = customDescOf(details) + optionChoicesOf(entry);
        item.customizationDetails = details;
        item.itemCategoryId = textform::integer(entry, "category_id", 0);
        item.orderItemName = textform::text(entry, "itemName");
        item.orderItemId = wholeNumber(entry, "itemId");
        item.orderSize = textform::text(entry, "size_name");
        item.preferenceNames = textform::text(entry, "preferences");
        item.itemNotes = textform::text(entry, "note");
        item.orderItemQty = item.quantity = wholeNumber(entry, "quantity");
        item.orderItemPrice = textform::real(entry, "price");
        // The line amount sent by the web store is taken as it is, not multiplied from price and
        // quantity.
        item.subTotal = item.itemCartSubTotal = textform::real(entry, "amount");
        item.shopId = shopId;
        for (const Json &tax : listAt(entry, "item_tax")) {
            orders::OrderItemTaxModel row;
            row.taxName = textform::text(tax, "tax_name");
            row.taxPercentage = textform::real(tax, "taxpercentage");
            // The base is the line amount, not the unit price: two pieces at 10 with amount 20 are
            // taxed on 20.
            const TaxDetails computed = computeTaxDetails(row.taxName, item.subTotal, row.taxPercentage);
            row.taxType = computed.type;
            row.taxAmount = computed.amount;
            item.itemTax.append(row);
        }
        items.append(item);
    }
    return items;
}

QList<orders::OrderDealModel> OnlineOrderConverter::mapOnlineDeals(const Json &online)
{
    QList<orders::OrderDealModel> deals;
    for (const Json &entry : listAt(online, "orderDealList")) {
        orders::OrderDealModel deal;
        deal.orderDealId = wholeNumber(entry, "dealId");
        deal.orderDealName = textform::text(entry, "dealName");
        deal.orderDealDesc = textform::text(entry, "dealDesc");
        deal.orderDealQty = wholeNumber(entry, "qty");
        deal.orderDealPrice = textform::real(entry, "dealPrice");
        deal.subTotal = textform::real(entry, "totalDealPrice");
        deal.withCustomizePrice = textform::real(entry, "withCustomisedPrice");
        // The model holds this tax as text, so the number is read first and then formatted, with
        // "0.0" used when formatting yields nothing.
        deal.totalTaxPrice =
            textform::textOf(Json(textform::real(entry, "totalTaxPrice"))).value_or(QStringLiteral("0.0"));
        // Deal taxes spell the name key "taxName" where item taxes use "tax_name", so the two
        // loops cannot share their key names.
        for (const Json &tax : listAt(entry, "item_tax")) {
            orders::OrderDealTaxModel row;
            row.taxId = textform::text(tax, "taxId");
            row.taxName = textform::text(tax, "taxName");
            row.taxPercentage = textform::real(tax, "taxpercentage");
            // As with items, the base is the total of the deal line and not the price of one deal.
            const TaxDetails computed = computeTaxDetails(row.taxName, deal.subTotal, row.taxPercentage);
            row.taxType = computed.type;
            row.taxAmount = computed.amount;
            deal.dealTaxes.append(row);
        }
        for (const Json &itemEntry : listAt(entry, "orderItemList")) {
            orders::OrderDealItemModel item;
            item.orderItemName = textform::text(itemEntry, "itemName");
            item.orderItemQty = wholeNumber(itemEntry, "quantity");
            item.orderSize = textform::text(itemEntry, "size_name");
            item.preferenceNames = textform::text(itemEntry, "preferences");
            item.orderItemPrice = textform::real(itemEntry, "price");
            item.orderItemId = wholeNumber(itemEntry, "itemId");
            item.subTotal = textform::real(itemEntry, "amount");
            item.itemNotes = textform::text(itemEntry, "note");
            item.orderItemSubtypeId.clear();
            item.customDesc = optionChoicesOf(itemEntry);
            deal.items.append(item);
        }
        deals.append(deal);
    }
    return deals;
}

QList<orders::OrderTaxModel> OnlineOrderConverter::mapOnlineTaxes(const Json &online)
{
    // Matches one bracketed note that contains "included". Barring brackets inside the match keeps
    // it to a single pair: "Tax (city) (included)" becomes "Tax (city)" after trimming.
    static const QRegularExpression includedNote(QStringLiteral("\\([^()]*?included[^()]*?\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QList<orders::OrderTaxModel> taxes;
    for (const Json &entry : listAt(online, "foodTaxList")) {
        orders::OrderTaxModel tax;
        tax.taxName = textform::text(entry, "taxName").remove(includedNote).trimmed();
        tax.taxAmount = textform::real(entry, "taxAmount");
        // Read from the entry and not derived from the name, so removing the note above does not
        // change the type.
        tax.taxType = textform::text(entry, "taxType");
        tax.taxPercentage = textform::real(entry, "taxPercentageStr");
        taxes.append(tax);
    }
    return taxes;
}

// Takes the JSON by value because a coroutine keeps its value parameters in its own frame; they
// stay valid across both waits.
QCoro::Task<ActiveOrderModel> OnlineOrderConverter::convertToActiveOrder(Json online)
{
    const QString shopId = AppPref::getShopId().value_or(QStringLiteral("null"));
    const QString personName = AppPref::getUserName().value_or(QString());
    // Worked out once and stored in both the header and the order, so that the two totals agree.
    const double total = onlineTotal(online);
    const bool paidOnline = isPaidOnline(online);

    orders::OrderCustomerModel customer;
    customer.userId = textform::text(online, "user_id");
    customer.userType = QStringLiteral("O");
    customer.userName = textform::text(online, "userName");
    customer.userCountryCode = textform::text(online, "user_country_code");
    customer.userMobile = textform::text(online, "user_mobile_no");
    customer.userEmail = textform::text(online, "emailId");
    customer.userAddress = textform::text(online, "address");

    // The ticket id is requested before the order id further down; both must have arrived before
    // the order is complete.
    const orders::OrderKotModel kot = co_await newTicket(online, shopId);

    orders::OrderDetailsModel details;
    details.shopId = shopId;
    details.currency = textform::text(online, "currency");
    details.decimalPoint = textform::text(online, "decimalpoint", QStringLiteral("0"));
    details.deliveryMethod = textform::text(online, "delivery_method");
    details.deliveryMethodId = mapDeliveryMethodToId(details.deliveryMethod);
    details.paymentMethod = textform::text(online, "payment_method");
    // Set for paid and unpaid orders alike; payment made online shows in paidAmount and
    // isOrderSettled instead.
    details.paymentMethodId = OrderService::kUnsettledPaymentMethodId;
    details.paidAmount = paidOnline ? textform::real(online, "totalAmount") : 0;
    details.onlineOrderId = textform::text(online, "orderId");
    details.serviceCharge = textform::real(online, "servicefees");
    details.subtotalAmount = textform::real(online, "amount");
    details.totalAmount = total;
    details.extraChargeLabel = textform::text(online, "extra_charge_label");
    details.paymentCharges = textform::real(online, "paymentfees");
    details.promoCode = details.couponCode = textform::text(online, "promo_code");
    // The web discount has a field of its own, and discountedAmount starts at 0.
    details.onlineDiscountAmount = textform::real(online, "discount");
    details.discountedAmount = 0;
    details.deliveryCharges = textform::real(online, "charges");
    details.tableNo = textform::text(online, "tableNo");
    details.orderMenuType = textform::text(online, "order_menu_type");
    details.orderPersonName = personName;
    details.orderStatusTime = textform::text(online, "order_status_time");
    // This is the time of conversion from the app's clock, not a time taken from the web order.
    details.deliveryDatetime = DateText::format(appclock::now(), QStringLiteral("dd MMM yyyy hh:mm a"));

    ActiveOrderModel order;
    order.customerDetails = customer;
    order.kotList = {kot};
    // Copies the header, so its fields have to be filled in before this point.
    order.orderDetails = details;
    order.shopId = shopId;
    order.taxList = mapOnlineTaxes(online);
    order.orderId = co_await OrderService::getOrderId();
    order.kotId = kot.kotId;
    order.captainName = personName;
    order.orderTotalAmount = total;
    order.isOnlineOrder = true;
    order.isOrderSettled = paidOnline;
    co_return order;
}

// Returns a changed copy in which the existing tickets stay as they are and the web order becomes
// one more ticket at the end. The order keeps its own id; no new one is requested.
QCoro::Task<ActiveOrderModel> OnlineOrderConverter::appendOnlineOrderToActiveOrder(ActiveOrderModel activeOrder,
                                                                                   Json online)
{
    const QString shopId = AppPref::getShopId().value_or(QStringLiteral("null"));
    const orders::OrderKotModel kot = co_await newTicket(online, shopId);
    // Refers into the by-value parameter in this coroutine's frame, which is not modified before
    // the final copyWith.
    const orders::OrderDetailsModel &old = activeOrder.orderDetails;
    orders::OrderDetailsModel::Changes details;
    // Each listed amount is old plus new: a subtotal of 40 and a web amount of 20 give 60. Fields
    // not set in the changes are left to copyWith.
    details.subtotalAmount = old.subtotalAmount + textform::real(online, "amount");
    // Uses the same discount rule as a fresh conversion: an old total of 44 and a web order
    // reduced from 20 to 18 give 62.
    details.totalAmount = old.totalAmount + onlineTotal(online);
    details.serviceCharge = old.serviceCharge + textform::real(online, "servicefees");
    details.deliveryCharges = old.deliveryCharges + textform::real(online, "charges");
    details.onlineDiscountAmount = old.onlineDiscountAmount + textform::real(online, "discount");
    const orders::OrderDetailsModel newDetails = old.copyWith(details);

    QList<orders::OrderKotModel> kots = activeOrder.kotList;
    kots.append(kot);
    ActiveOrderModel::Changes changes;
    changes.kotList = kots;
    // The order's own ticket id moves on to the ticket just added, as in a fresh conversion where
    // it names the single ticket.
    changes.kotId = kot.kotId;
    changes.orderDetails = newDetails;
    // Taken from the new header so that the order total cannot drift away from it.
    changes.orderTotalAmount = newDetails.totalAmount;
    changes.taxList = TaxCalculator::mergeTaxSummaries(activeOrder.taxList, mapOnlineTaxes(online));
    co_return activeOrder.copyWith(changes);
}

}   // namespace ordering
