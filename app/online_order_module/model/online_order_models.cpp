#include "online_order_module/model/online_order_models.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace onlineorder {

namespace {

const Json *valueAt(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

QString text(const Json &row, const char *key)
{
    return rowText(valueAt(row, key));
}

std::optional<QString> nullableText(const Json &row, const char *key)
{
    const Json *value = valueAt(row, key);
    if (!value)
        return std::nullopt;
    return rowText(value);
}

int integer(const Json &row, const char *key)
{
    return rowInteger(valueAt(row, key));
}

std::optional<int> nullableInteger(const Json &row, const char *key)
{
    const Json *value = valueAt(row, key);
    if (!value)
        return std::nullopt;
    return rowInteger(value);
}

double realOf(const Json *value)
{
    if (!value)
        return 0;
    if (value->is_number()) {
        const double number = value->get<double>();
        return std::isfinite(number) ? number : 0;
    }
    if (value->is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        return ok && std::isfinite(number) ? number : 0;
    }
    return 0;
}

double real(const Json &row, const char *key)
{
    return realOf(valueAt(row, key));
}

std::optional<double> nullableReal(const Json &row, const char *key)
{
    const Json *value = valueAt(row, key);
    if (!value)
        return std::nullopt;
    return realOf(value);
}

// A list of line records; a present value that is no list of maps fails the row.
template<typename T>
QList<T> lines(const Json &row, const char *key)
{
    return textform::list<T>(row, key, [](const Json &line) { return T::fromJson(line); });
}

template<typename T>
Json linesToJson(const QList<T> &records)
{
    return textform::listToJson(records, [](const T &record) { return record.toJson(); });
}

Json optionalNumber(const auto &value)
{
    return value ? Json(*value) : Json();
}

Json optionalDate(const std::optional<QDateTime> &value)
{
    return value ? Json(toDotNetDate(*value).toStdString()) : Json();
}

std::string utf8(const QString &value)
{
    return value.toStdString();
}

bool namesIncluded(const QString &taxName)
{
    return taxName.toLower().contains(QLatin1String("included"));
}

int countIn(const QString &text, const char *name)
{
    const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok ? value : 0;
}

}   // namespace

int rowInteger(const Json *value)
{
    if (!value)
        return 0;
    if (value->is_number_integer())
        return textform::intOf(*value).value_or(0);
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (!std::isfinite(number) || std::fabs(number) >= double(std::numeric_limits<int>::max()))
            return 0;
        return int(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        const int number = QString::fromStdString(value->get<std::string>()).trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString rowText(const Json *value)
{
    if (!value || value->is_null())
        return QString();
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

std::optional<QDateTime> parseDotNetDate(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    const QString form = rowText(value);
    if (!form.startsWith(QLatin1String("/Date(")) || !form.endsWith(QLatin1String(")/")))
        return std::nullopt;
    const QStringView digits = QStringView(form).mid(6, form.size() - 8);
    bool ok = false;
    const qint64 ms = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
}

QString toDotNetDate(const QDateTime &at)
{
    // QDateTime holds whole milliseconds: the division towards minus
    // infinity has been done where the time was made.
    return QStringLiteral("/Date(%1)/").arg(at.toMSecsSinceEpoch());
}

OrderStatusAction orderStatusActionFromLabel(const QString &label)
{
    const QString key = label.trimmed().toLower();
    if (key == QLatin1String("ready to deliver") || key == QLatin1String("ready for pickup")
        || key == QLatin1String("ready to served"))
        return OrderStatusAction::ready;
    if (key == QLatin1String("picked up by driver"))
        return OrderStatusAction::dispatched;
    if (key == QLatin1String("delivered") || key == QLatin1String("order served") || key == QLatin1String("picked up")
        || key == QLatin1String("served"))
        return OrderStatusAction::completed;
    return OrderStatusAction::preparing;
}

CombineItem CombineItem::fromJson(const Json &row)
{
    const auto either = [&row](const char *first, const char *second) {
        std::optional<QString> value = nullableText(row, first);
        return value ? value : nullableText(row, second);
    };
    CombineItem line;
    line.name = either("Name", "name");
    line.flistName = either("FlistName", "flist_name");
    line.itemCustCategory = either("item_cust_category", "category");
    line.itemCustValues = either("item_cust_values", "item_values");
    line.sequenceId = nullableInteger(row, "sequence_id");
    return line;
}

Json CombineItem::toJson() const
{
    Json out = Json::object();
    if (name)
        out["Name"] = utf8(*name);
    if (flistName)
        out["FlistName"] = utf8(*flistName);
    if (sequenceId)
        out["sequence_id"] = *sequenceId;
    if (itemCustCategory)
        out["item_cust_category"] = utf8(*itemCustCategory);
    if (itemCustValues)
        out["item_cust_values"] = utf8(*itemCustValues);
    return out;
}

QList<CombineItem> CombineItem::parseCombineList(const Json *value)
{
    QList<CombineItem> out;
    if (!value || value->is_null())
        return out;
    if (value->is_string()) {
        const std::string &form = value->get_ref<const std::string &>();
        if (form.empty())
            return out;
        const std::optional<Json> decoded = jsonutil::parse(std::string_view(form));
        if (!decoded || decoded->is_string())
            return out;
        return parseCombineList(&*decoded);
    }
    if (!value->is_array())
        return out;
    for (const Json &line : *value)
        if (line.is_object())
            out.append(fromJson(line));
    return out;
}

ItemTax ItemTax::fromJson(const Json &row)
{
    ItemTax tax;
    tax.taxName = text(row, "tax_name");
    tax.taxAmount = real(row, "tax_amount");
    tax.taxPercentage = real(row, "taxpercentage");
    tax.isIncluded = namesIncluded(tax.taxName);
    return tax;
}

Json ItemTax::toJson() const
{
    return Json{{"tax_name", utf8(taxName)},
                {"tax_amount", taxAmount},
                {"taxpercentage", taxPercentage},
                {"tax_type", namesIncluded(taxName) ? 1 : 0}};
}

DealTax DealTax::fromJson(const Json &row)
{
    DealTax tax;
    tax.taxId = integer(row, "taxId");
    tax.taxAmount = real(row, "taxAmount");
    tax.taxType = integer(row, "taxType");
    tax.taxName = text(row, "taxName");
    tax.taxPercentage = real(row, "taxpercentage");
    return tax;
}

Json DealTax::toJson() const
{
    return Json{{"taxId", taxId},
                {"taxAmount", taxAmount},
                {"taxType", namesIncluded(taxName) ? 1 : 0},
                {"taxName", utf8(taxName)},
                {"taxpercentage", taxPercentage}};
}

FoodTax FoodTax::fromJson(const Json &row)
{
    FoodTax tax;
    tax.id = integer(row, "id");
    tax.taxName = text(row, "taxName");
    tax.taxAmount = real(row, "taxAmount");
    tax.taxPercentage = real(row, "taxPercentageStr");
    // Some orders come without it; the order must still be shown.
    tax.taxType = integer(row, "taxType");
    return tax;
}

Json FoodTax::toJson() const
{
    return Json{{"Id", id}, {"TaxName", utf8(taxName)}, {"TaxPercentage", taxPercentage}};
}

NewOrderItem NewOrderItem::fromJson(const Json &row)
{
    NewOrderItem item;
    item.transId = integer(row, "transId");
    item.shopId = integer(row, "shopId");
    item.orderId = nullableText(row, "OrderId");
    item.itemId = integer(row, "itemId");
    item.itemName = text(row, "itemName");
    item.quantity = integer(row, "quantity");
    item.price = real(row, "price");
    item.amount = real(row, "amount");
    item.priceN = text(row, "priceN");
    item.amountN = text(row, "amountN");
    item.isveg = integer(row, "isveg");
    item.note = text(row, "note");
    const Json *preference = valueAt(row, "is_preference");
    item.isPreference = preference && preference->is_boolean() && preference->get<bool>();
    item.preferences = text(row, "preferences");
    item.customdetails = nullableText(row, "customdetails");
    item.categoryId = nullableText(row, "category_id");
    item.sizeName = text(row, "size_name");
    item.itemTax = lines<ItemTax>(row, "item_tax");
    item.combineList = CombineItem::parseCombineList(valueAt(row, "combineList"));
    return item;
}

Json NewOrderItem::toJson() const
{
    return Json{{"transId", transId},
                {"shopId", shopId},
                {"OrderId", textform::optionalText(orderId)},
                {"itemId", itemId},
                {"itemName", utf8(itemName)},
                {"quantity", quantity},
                {"price", price},
                {"amount", amount},
                {"priceN", utf8(priceN)},
                {"amountN", utf8(amountN)},
                {"isveg", isveg},
                {"note", utf8(note)},
                {"is_preference", isPreference},
                {"preferences", utf8(preferences)},
                {"customdetails", textform::optionalText(customdetails)},
                {"category_id", textform::optionalText(categoryId)},
                {"size_name", utf8(sizeName)},
                {"item_tax", linesToJson(itemTax)},
                {"combineList", linesToJson(combineList).dump()}};
}

QStringList NewOrderItem::formattedCombineList() const
{
    std::vector<const CombineItem *> sorted;
    sorted.reserve(std::size_t(combineList.size()));
    for (const CombineItem &line : combineList)
        sorted.push_back(&line);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CombineItem *a, const CombineItem *b) {
        return a->sequenceId.value_or(0) < b->sequenceId.value_or(0);
    });
    QStringList out;
    for (const CombineItem *line : sorted) {
        QString shown;
        if (line->itemCustCategory && !line->itemCustCategory->isEmpty())
            shown = *line->itemCustCategory + QStringLiteral(": ") + line->itemCustValues.value_or(QString());
        else if (line->name && !line->name->isEmpty())
            shown = line->flistName && !line->flistName->isEmpty()
                        ? *line->flistName + QStringLiteral(": ") + *line->name
                        : *line->name;
        if (!shown.isEmpty())
            out.append(shown);
    }
    return out;
}

NewOrderDeal NewOrderDeal::fromJson(const Json &row)
{
    NewOrderDeal deal;
    deal.transId = integer(row, "transId");
    deal.dealId = integer(row, "dealId");
    deal.dealName = text(row, "dealName");
    deal.dealDesc = text(row, "dealDesc");
    deal.dealPrice = real(row, "dealPrice");
    deal.withCustomisedPrice = real(row, "withCustomisedPrice");
    deal.totalTaxPrice = real(row, "totalTaxPrice");
    deal.qty = integer(row, "qty");
    deal.totalDealPrice = real(row, "totalDealPrice");
    deal.itemTax = lines<DealTax>(row, "item_tax");
    deal.orderItemList = lines<NewOrderItem>(row, "orderItemList");
    return deal;
}

Json NewOrderDeal::toJson() const
{
    return Json{{"transId", transId},
                {"dealId", dealId},
                {"dealName", utf8(dealName)},
                {"dealDesc", utf8(dealDesc)},
                {"dealPrice", dealPrice},
                {"withCustomisedPrice", withCustomisedPrice},
                {"totalTaxPrice", totalTaxPrice},
                {"qty", qty},
                {"totalDealPrice", totalDealPrice},
                {"item_tax", linesToJson(itemTax)},
                {"OrderItemList", linesToJson(orderItemList)}};
}

OrderDetailsModel OrderDetailsModel::fromJson(const Json &row)
{
    OrderDetailsModel order;
    if (!row.is_object())
        throw textform::MapFormError("an order is not a map");
    order.id = integer(row, "id");
    order.driverId = nullableInteger(row, "driver_id");
    order.orderBindDate = parseDotNetDate(valueAt(row, "order_bind_date"));
    order.driverFirstName = nullableText(row, "driver_first_name");
    order.driverLastName = nullableText(row, "driver_last_name");
    order.shopId = integer(row, "shopId");
    order.shopName = nullableText(row, "shopName");
    order.shopAddress = nullableText(row, "shopAddress");
    order.orderId = text(row, "orderId");
    order.utype = integer(row, "utype");
    order.userName = text(row, "userName");
    order.emailId = text(row, "emailId");
    order.mobileNo = text(row, "mobileNo");
    order.address = text(row, "address");
    order.tableNo = text(row, "tableNo");
    order.paymentMethod = text(row, "payment_method");
    order.deliveryMethod = text(row, "delivery_method");
    order.paymentfees = real(row, "paymentfees");
    order.paymentfeesN = text(row, "paymentfeesN");
    order.servicefees = nullableReal(row, "servicefees");
    order.salestax = nullableReal(row, "salestax");
    order.salestaxN = nullableText(row, "salestaxN");
    order.charges = real(row, "charges");
    order.chargesN = text(row, "chargesN");
    order.decimalpoint = nullableInteger(row, "decimalpoint");
    order.currency = text(row, "currency");
    order.amount = real(row, "amount");
    order.totalAmount = real(row, "totalAmount");
    order.transdate = parseDotNetDate(valueAt(row, "transdate"));
    order.orderStatus = integer(row, "orderstatus");
    order.transstatus = integer(row, "transstatus");
    order.amountN = text(row, "amountN");
    order.totalAmountN = text(row, "totalAmountN");
    order.roomNo = text(row, "roomNo");
    order.discount = text(row, "discount");
    order.discountedAmount = nullableReal(row, "discounted_amount");
    order.isNewUser = text(row, "is_new_user");
    order.placedOrderTime = text(row, "placed_order_time");
    order.readyTime = text(row, "ready_time");
    order.deliveredTime = nullableText(row, "deliveredTime");
    order.approvedDeclinedTime = nullableText(row, "approved_declined_time");
    order.dispatchedTime = nullableText(row, "dispatched_time");
    order.waiting = nullableText(row, "waiting");
    order.reason = text(row, "reason");
    order.notes = nullableText(row, "notes");
    order.preferenceName = nullableText(row, "preferenceName");
    order.orderItemList = lines<NewOrderItem>(row, "orderItemList");
    order.orderDealList = lines<NewOrderDeal>(row, "orderDealList");
    order.foodTaxList = lines<FoodTax>(row, "foodTaxList");
    order.transDate = nullableText(row, "trans_date");
    order.orderDeliveryTime = text(row, "order_delivery_time");
    order.orderMenuType = text(row, "order_menu_type");
    order.companyName = text(row, "company_name");
    order.orderStatusTime = text(row, "order_status_time");
    order.vehicleType = text(row, "vehicle_type");
    order.vehicleNumber = text(row, "vehicle_number");
    order.userLatitude = text(row, "user_latitude");
    order.userLongitude = text(row, "user_longitude");
    order.tokenNo = text(row, "token_no");
    order.orderPaidStatus = integer(row, "order_paid_status");
    order.userCountryCode = text(row, "user_country_code");
    order.userMobileNo = text(row, "user_mobile_no");
    order.extraChargeLabel = text(row, "extra_charge_label");
    order.promoCode = text(row, "promo_code");
    order.userId = text(row, "user_id");
    order.deliveryPartner = nullableText(row, "delivery_partner");
    order.porterStatus = nullableText(row, "porter_status");
    order.porterOrderId = nullableText(row, "porter_order_id");
    order.trackingUrl = nullableText(row, "tracking_url");
    order.lalamoveOrderstatus = nullableText(row, "lalamove_orderstatus");
    order.lalamoveOrderid = nullableText(row, "lalamove_orderid");
    order.lalamoveTrackLink = nullableText(row, "lalamove_track_link");
    order.manageDelivery = nullableText(row, "manage_delivery");
    order.tipAmount = nullableReal(row, "tip_amount");
    order.tipAmountN = nullableReal(row, "tip_amountN");
    if (!order.tipAmountN)
        order.tipAmountN = order.tipAmount;
    order.source = row;
    return order;
}

QList<OrderDetailsModel> OrderDetailsModel::fromJsonList(const Json &rows)
{
    return textform::listOf<OrderDetailsModel>(rows, "orders", [](const Json &row) { return fromJson(row); });
}

Json OrderDetailsModel::toJson() const
{
    Json out = Json::object();
    out["Id"] = id;
    out["driver_id"] = optionalNumber(driverId);
    out["order_bind_date"] = optionalDate(orderBindDate);
    out["driver_first_name"] = textform::optionalText(driverFirstName);
    out["driver_last_name"] = textform::optionalText(driverLastName);
    out["shopId"] = shopId;
    out["ShopName"] = textform::optionalText(shopName);
    out["ShopAddress"] = textform::optionalText(shopAddress);
    out["OrderId"] = utf8(orderId);
    out["Utype"] = utype;
    out["UserName"] = utf8(userName);
    out["EmailId"] = utf8(emailId);
    out["MobileNo"] = utf8(mobileNo);
    out["Address"] = utf8(address);
    out["TableNo"] = utf8(tableNo);
    out["Payment_method"] = utf8(paymentMethod);
    out["Delivery_method"] = utf8(deliveryMethod);
    out["paymentfees"] = paymentfees;
    out["paymentfeesN"] = utf8(paymentfeesN);
    out["servicefees"] = optionalNumber(servicefees);
    out["salestax"] = optionalNumber(salestax);
    out["salestaxN"] = textform::optionalText(salestaxN);
    out["charges"] = charges;
    out["chargesN"] = utf8(chargesN);
    out["decimalpoint"] = optionalNumber(decimalpoint);
    out["Currency"] = utf8(currency);
    out["amount"] = amount;
    out["totalAmount"] = totalAmount;
    out["transdate"] = optionalDate(transdate);
    out["orderstatus"] = orderStatus;
    out["transstatus"] = transstatus;
    out["amountN"] = utf8(amountN);
    out["totalAmountN"] = utf8(totalAmountN);
    out["roomNo"] = utf8(roomNo);
    out["discount"] = utf8(discount);
    out["discounted_amount"] = optionalNumber(discountedAmount);
    out["is_new_user"] = utf8(isNewUser);
    out["placed_order_time"] = utf8(placedOrderTime);
    out["ready_time"] = utf8(readyTime);
    out["deliveredTime"] = textform::optionalText(deliveredTime);
    out["approved_declined_time"] = textform::optionalText(approvedDeclinedTime);
    out["dispatched_time"] = textform::optionalText(dispatchedTime);
    out["Waiting"] = textform::optionalText(waiting);
    out["reason"] = utf8(reason);
    out["Notes"] = textform::optionalText(notes);
    out["PreferenceName"] = textform::optionalText(preferenceName);
    out["OrderItemList"] = linesToJson(orderItemList);
    out["OrderDealList"] = linesToJson(orderDealList);
    out["FoodTaxList"] = linesToJson(foodTaxList);
    out["trans_date"] = textform::optionalText(transDate);
    out["order_delivery_time"] = utf8(orderDeliveryTime);
    out["order_menu_type"] = utf8(orderMenuType);
    out["company_name"] = utf8(companyName);
    out["order_status_time"] = utf8(orderStatusTime);
    out["vehicle_type"] = utf8(vehicleType);
    out["vehicle_number"] = utf8(vehicleNumber);
    out["user_latitude"] = utf8(userLatitude);
    out["user_longitude"] = utf8(userLongitude);
    out["token_no"] = utf8(tokenNo);
    out["order_paid_status"] = orderPaidStatus;
    out["user_country_code"] = utf8(userCountryCode);
    out["user_mobile_no"] = utf8(userMobileNo);
    out["extra_charge_label"] = utf8(extraChargeLabel);
    out["promo_code"] = utf8(promoCode);
    out["user_id"] = utf8(userId);
    out["delivery_partner"] = textform::optionalText(deliveryPartner);
    out["porter_status"] = textform::optionalText(porterStatus);
    out["porter_order_id"] = textform::optionalText(porterOrderId);
    out["tracking_url"] = textform::optionalText(trackingUrl);
    out["lalamove_orderstatus"] = textform::optionalText(lalamoveOrderstatus);
    out["lalamove_orderid"] = textform::optionalText(lalamoveOrderid);
    out["lalamove_track_link"] = textform::optionalText(lalamoveTrackLink);
    out["manage_delivery"] = textform::optionalText(manageDelivery);
    out["tip_amount"] = optionalNumber(tipAmount);
    out["tip_amountN"] = optionalNumber(tipAmountN);
    return out;
}

std::optional<QString> OrderDetailsModel::overBounds(const Json &row)
{
    qsizetype lines = 0;
    qsizetype longestText = 0;
    std::string longestAt;
    // Depth first over an explicit stack: a deep row cannot exhaust the call stack.
    std::vector<std::pair<const Json *, std::string>> pending{{&row, std::string()}};
    while (!pending.empty()) {
        auto [value, key] = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            // UTF-8 bytes are never fewer than the characters they encode.
            const std::string &text = value->get_ref<const std::string &>();
            if (qsizetype(text.size()) > kMaxTextChars) {
                const qsizetype chars = QString::fromStdString(text).size();
                if (chars > kMaxTextChars && chars > longestText) {
                    longestText = chars;
                    longestAt = key;
                }
            }
        } else if (value->is_array()) {
            lines += qsizetype(value->size());
            for (const Json &entry : *value)
                pending.emplace_back(&entry, key);
        } else if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&it.value(), it.key());
        }
    }
    if (lines > kMaxLines)
        return QStringLiteral("%1 lines (over %2)").arg(lines).arg(kMaxLines);
    if (longestText > 0)
        return QStringLiteral("a text of %1 characters in \"%2\" (over %3)")
            .arg(longestText)
            .arg(QString::fromStdString(longestAt).left(40))
            .arg(kMaxTextChars);
    return std::nullopt;
}

OrderCountModel OrderCountModel::fromString(const QString &text)
{
    OrderCountModel counts;
    if (text.isEmpty())
        return counts;
    counts.pendingOrdersCount = countIn(text, "PendingOrdersCount");
    counts.newOrdersCount = countIn(text, "NewOrdersCount");
    counts.deliveredOrdersCount = countIn(text, "DeliveredOrdersCount");
    counts.missedOrdersCount = countIn(text, "MissedOrdersCount");
    counts.tableRequestCount = countIn(text, "TableRequestCount");
    return counts;
}

OrderCountModel OrderCountModel::adjusted(int delivered, int missed, int newOrders, int pending) const
{
    OrderCountModel out = *this;
    out.deliveredOrdersCount = std::max(0, deliveredOrdersCount + delivered);
    out.missedOrdersCount = std::max(0, missedOrdersCount + missed);
    out.newOrdersCount = std::max(0, newOrdersCount + newOrders);
    out.pendingOrdersCount = std::max(0, pendingOrdersCount + pending);
    return out;
}

QString OrderCountModel::toString() const
{
    return QStringLiteral("OrderCountModel(pendingOrdersCount: %1, newOrdersCount: %2, deliveredOrdersCount: %3, "
                          "missedOrdersCount: %4, tableRequestCount: %5)")
        .arg(pendingOrdersCount)
        .arg(newOrdersCount)
        .arg(deliveredOrdersCount)
        .arg(missedOrdersCount)
        .arg(tableRequestCount);
}

}   // namespace onlineorder
