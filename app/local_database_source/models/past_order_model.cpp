/*
 * Makes past orders out of active and held ones, works out their totals, and converts them for
 * syncing. An active order's tickets are flattened into one list of items and one of deals, and
 * the totals are later computed from those lists and the stored charges. The sync body is built
 * from the order's JSON form plus the round-off, with the preferences it needs handed in as a
 * context. In the other direction, a received row is turned into a record, with fallbacks for an
 * unreadable order or date.
 */
#include "local_database_source/models/past_order_model.h"
#include "core/utils/app_clock.h"

#include "local_database_source/models/order_fields.h"

#include "core/prefs/app_pref.h"
#include "core/utils/tax_calculator.h"
#include "core/utils/text_form.h"

#include <QRegularExpression>

namespace orders {

using P = PastOrderObjectModel;

// The amounts are taken over from the order's details as they stand, not recomputed from the
// flattened lines.
PastOrderObjectModel PastOrderObjectModel::fromActiveOrder(const ActiveOrderModel &order)
{
    const OrderDetailsModel &h = order.orderDetails;
    const OrderCustomerModel &c = order.customerDetails;
    P r;
    QStringList notes;
    for (const OrderKotModel &kot : order.kotList) {
        // The explicit 0 clears the cancel quantity; an empty optional would have kept it.
        for (const OrderItemModel &item : kot.itemList)
            r.items.append(item.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0));
        for (const OrderDealModel &deal : kot.deals)
            r.deals.append(deal.copyWith(std::nullopt, std::nullopt, 0));
        // Blank notes are skipped so the joined text has no empty lines: "no salt", " " and "extra
        // hot" give two lines.
        const QString note = kot.orderNotes.trimmed();
        if (!note.isEmpty())
            notes.append(note);
    }
    r.orderNotes = notes.join(QLatin1Char('\n'));
    r.currency = h.currency;
    r.decimalPoint = h.decimalPoint;
    r.deliveryMethod = h.deliveryMethod;
    r.deliveryMethodId = h.deliveryMethodId;
    r.paymentMethodId = h.paymentMethodId;
    r.customMenuId = h.customMenuId;
    r.deviceId = h.deviceId;
    r.driverId = h.driverId;
    r.deviceToken = h.deviceToken;
    r.deviceType = h.deviceType;
    r.paymentCharges = h.paymentCharges;
    r.onlineDiscountAmount = h.onlineDiscountAmount;
    r.promoCode = h.promoCode;
    r.couponCode = h.couponCode;
    // An empty label must not overwrite the one a new record starts with.
    if (!h.extraChargeLabel.isEmpty())
        r.extraChargeLabel = h.extraChargeLabel;
    r.paymentMethod = h.paymentMethod;
    r.splitPaymentDetails = order.splitPaymentDetails;
    r.deliveryCharges = h.deliveryCharges;
    r.shopId = h.shopId;
    r.foodShopAddressId = h.foodShopAddressId;
    r.discountedAmount = h.discountedAmount;
    r.tableNo = h.tableNo;
    r.transStatus = h.transStatus;
    r.deliveryDatetime = h.deliveryDatetime;
    r.orderMenuType = h.orderMenuType;
    r.orderStatusTime = h.orderStatusTime;
    r.orderPersonName = h.orderPersonName;
    r.cardAuthorizationCode = h.cardAuthorizationCode;
    r.paidAmount = h.paidAmount;
    r.subtotalAmount = h.subtotalAmount;
    r.finalTotalAmount = h.totalAmount;
    r.taxes = order.taxList;
    r.splitByPersomAmt = order.splitByPersonAmount;
    r.userName = c.userName;
    r.userId = c.userId;
    r.userMobile = c.userMobile;
    r.userCountryCode = c.userCountryCode;
    r.userEmail = c.userEmail;
    r.userType = c.userType;
    r.userAddress = c.userAddress;
    r.whatsappNumber = c.whatsappNumber;
    r.whatsappCountryCode = c.whatsappCountryCode;
    r.carNumber = c.carNumber;
    r.orderId = order.orderId;
    r.captainName = order.captainName;
    r.noOfPerson = QString::number(h.noOfPerson);
    r.floorName = h.floorName;
    r.sectionName = h.sectionName;
    r.childName = h.childName;
    r.serviceCharge = h.serviceCharge;
    r.onlineOrderId = h.onlineOrderId;
    r.posOrderId = order.orderId;
    r.driverName = h.driverName;
    r.seatNo = h.seatNo;
    r.offerId = h.offerId;
    r.offerUserId = h.offerUserId;
    return r;
}

// A held order supplies only its lines, so the subtotal is added up here and the other fields keep
// their defaults. Items of 4.50 and 5.50 and a deal of 12.00 add 22.00.
PastOrderObjectModel PastOrderObjectModel::fromHoldOrder(const HoldOrderModel &order)
{
    P r;
    r.items = order.itemList;
    r.deals = order.deals.value_or(QList<OrderDealModel>());
    for (const OrderItemModel &item : r.items)
        r.subtotalAmount += item.subTotal;
    for (const OrderDealModel &deal : r.deals)
        r.subtotalAmount += deal.subTotal;
    return r;
}

Json PastOrderObjectModel::toJson() const
{
    return toJson(AppPref::getIsSeperateQty());
}

Json PastOrderObjectModel::toJson(bool keepSeparate) const
{
    // Lines are merged in a copy, so the record keeps its items as they were.
    P merged = *this;
    merged.items = OrderItemModel::aggregate(items, keepSeparate);
    const Json fields = recordfields::toForm<recordfields::MapForm>(merged);
    // The bill total, which is not stored, stands before the final total.
    Json m = Json::object();
    // The fields are copied one by one so that the extra key can be slipped in at its place;
    // without a "final_total_amount" key no "total_amount" is written. A subtotal of 40 with 4 of
    // excluded item tax gives 44, leaving out charges, discounts and deal taxes.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "final_total_amount")
            m["total_amount"] = subtotalAmount + calculateExcludedTaxTotal();
        m[it.key()] = it.value();
    }
    return m;
}

PastOrderObjectModel PastOrderObjectModel::fromMap(const Json &map)
{
    return recordfields::fromForm<PastOrderObjectModel, recordfields::MapForm>(map);
}

PastOrderObjectModel PastOrderObjectModel::copyWith(const QString &newPaymentMethod, qint64 newPaymentMethodId) const
{
    P copy = *this;
    copy.paymentMethod = newPaymentMethod;
    copy.paymentMethodId = newPaymentMethodId;
    return copy;
}

// Charges are added, both discounts taken off and the excluded item taxes put on top: 20 + 3
// delivery - 2 discount + 1 tax gives 22. Taxes on deals are not in this sum; getBillTotal adds
// them.
double PastOrderObjectModel::getTotalAmount() const
{
    return subtotalAmount + deliveryCharges + serviceCharge + paymentCharges - discountedAmount - onlineDiscountAmount
           + calculateExcludedTaxTotal();
}

double PastOrderObjectModel::getBillTotal() const
{
    return getTotalAmount() + calculateExcludedDealTaxTotal();
}

double PastOrderObjectModel::getBillNetTotal() const
{
    return AppUtils::getRoundOffValue(getBillTotal());
}

// The tax is worked out anew from each line's cart subtotal and rate; the stored tax amount is not
// used. A line of 50 with a type "0" tax of 10 percent adds 5, and the same tax with type "1" adds
// nothing because the price already contains it.
double PastOrderObjectModel::calculateExcludedTaxTotal() const
{
    double total = 0;
    for (const OrderItemModel &item : items) {
        double itemTax = 0;
        for (const OrderItemTaxModel &tax : item.itemTax) {
            if (tax.taxType == QLatin1String("0"))
                itemTax += item.itemCartSubTotal * tax.taxPercentage / 100;
        }
        total += itemTax;
    }
    return total;
}

double PastOrderObjectModel::calculateExcludedDealTaxTotal() const
{
    double total = 0;
    for (const OrderDealModel &deal : deals) {
        for (const OrderDealTaxModel &tax : deal.dealTaxes) {
            // The deal's tax amount already covers the whole line, so it is added without a rate
            // or quantity.
            if (tax.taxType == QLatin1String("0"))
                total += tax.taxAmount;
        }
    }
    return total;
}

QList<OrderTaxModel> PastOrderObjectModel::getCalculatedTaxSummary() const
{
    // The helper learns through the two functions which amount is taxed and which taxes apply. The
    // second one spells out its reference return type; without it, each call would copy the tax
    // list.
    return TaxCalculator::generateTaxSummary<OrderTaxModel>(
        items, [](const OrderItemModel &item) { return item.itemCartSubTotal; },
        [](const OrderItemModel &item) -> const QList<OrderItemTaxModel> & { return item.itemTax; });
}

PastOrderModel PastOrderModel::copyWith(std::optional<bool> newIsSync, std::optional<PastOrderObjectModel> newObject,
                                        std::optional<QString> newStatus) const
{
    PastOrderModel copy = *this;
    copy.isSync = newIsSync.value_or(isSync);
    // The argument was taken by value, so moving out of it leaves the caller's object untouched.
    if (newObject)
        copy.orderObject = std::move(*newObject);
    copy.orderStatus = newStatus.value_or(orderStatus);
    return copy;
}

PastOrderModel::SyncContext PastOrderModel::currentSyncContext()
{
    // The values are matched by position, so their order must follow the members of SyncContext.
    return SyncContext{AppPref::getIsSeperateQty(), AppUtils::roundOffRule(), AppPref::getUserName(),
                       AppPref::getDeviceSmallId()};
}

// Reads the separate-lines choice, rounding rule, user name and device id from the context rather
// than from the preferences, so one context gives several orders the same settings.
Json PastOrderModel::toSyncPosOrderBody(const SyncContext &context) const
{
    const Json object = orderObject.toJson(context.keepSeparate);
    // The round-off is what settling added to the whole bill: service and
    // delivery charges, discounts and taxes on top of deals included.
    const double billTotal = orderObject.getBillTotal();
    const double settledTotal = AppUtils::getRoundOffValue(billTotal, context.roundOff);

    Json body = object;
    // Indexing a const object needs an existing key, hence the check first.
    body["pos_order_id"] = object.contains("order_id") ? object["order_id"] : Json("");
    body["pos_user_name"] = context.userName ? jsonutil::str(*context.userName) : Json();
    // The order goes out twice, as single fields of the body and here as one text. The replace
    // handler swaps invalid UTF-8 for a replacement character, where the default handler would
    // throw.
    body["pos_order_object"] = object.dump(-1, ' ', false, Json::error_handler_t::replace);
    body["small_id"] = jsonutil::str(context.smallId);
    // Positive when rounding raised the bill, negative when it lowered it: 19.97 settled as 20.00
    // gives 0.03, and 20.02 settled as 20.00 gives -0.02.
    body["round_off_amount"] = settledTotal - billTotal;
    return body;
}

// Accepts the date text itself or an object holding it under "Value". When no usable date comes
// out, the result is the current time, so a caller cannot tell a failed parse from a date of just
// now.
QDateTime PastOrderModel::parseMicrosoftDate(const Json &value)
{
    std::optional<QString> text;
    if (value.is_object())
        text = textform::textOf(textform::at(value, "Value"));
    else if (value.is_string())
        text = textform::textOf(value);
    if (text) {
        // The offset is matched but not captured, because the milliseconds already count from the
        // UTC epoch: "/Date(1700000000000+0200)/" is read as 1700000000000. Sixteen digits always
        // fit a qint64, though 9000000000000000 is then turned down by the limit below.
        static const QRegularExpression form(QStringLiteral("^/Date\\(([+-]?\\d{1,16})(?:[+-]\\d{4})?\\)"));
        const QRegularExpressionMatch match = form.match(*text);
        bool ok = false;
        const qint64 ms = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
        // QDateTime holds about +-292 million years; stay well inside.
        constexpr qint64 kLimit = 8'640'000'000'000'000;
        if (ok && ms >= -kLimit && ms <= kLimit)
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }
    return appclock::now();
}

PastOrderModel PastOrderModel::fromMap(const Json &row)
{
    PastOrderModel r;
    const QString objectText = textform::text(row, "order_object", QStringLiteral("{}"));
    const std::optional<Json> object = jsonutil::parse(objectText);
    try {
        // Thrown into the handler just below, so a text that is no map and a map with badly formed
        // fields end the same way: an order read from an empty map. The row's ids, status and date
        // are still taken over.
        if (!object || !object->is_object())
            throw textform::MapFormError("\"order_object\" is not a map");
        r.orderObject = PastOrderObjectModel::fromMap(*object);
    } catch (const textform::MapFormError &) {
        r.orderObject = PastOrderObjectModel::fromMap(Json::object());
    }
    r.transDate = parseMicrosoftDate(textform::at(row, "trans_date"));
    r.posOrderId = textform::strictTextAt(row, "pos_order_id");
    r.orderId = textform::strictTextAt(row, "order_id");
    r.orderStatus = textform::strictTextAt(row, "order_status");
    // Set without looking at the row, so a record made here counts as synced from the start.
    r.isSync = true;
    return r;
}

// Passes a member pointer to the shared reader, so the caller gets the date alone and handles no
// whole PastOrderModel.
QDateTime PastOrderModel::storedTransDate(const localdb::RecordValue &record)
{
    return recordfields::storedMember(record, &PastOrderModel::transDate);
}

bool PastOrderModel::storedIsSync(const localdb::RecordValue &record)
{
    return recordfields::storedMember(record, &PastOrderModel::isSync);
}

}   // namespace orders
