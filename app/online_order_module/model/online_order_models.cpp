/*
 * Turns web-store order rows into typed records and back, and reads dates, status labels and tab
 * counts from their text forms. Reading rests on one key lookup that treats a missing key and a
 * null alike, with lenient readers on top of it. Deals and orders are driven by field tables that
 * serve both directions, the reader or writer being chosen at compile time from the member's type;
 * items and taxes spell out their keys by hand. An order pulls in its nested lines through the
 * list reader, which calls back into the line type's own fromJson. The bounds check walks the raw
 * row and builds no record, so it can run ahead of the conversion.
 */
#include "online_order_module/model/online_order_models.h"

#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace onlineorder {

namespace {

// Null for a missing key, for a JSON null and for a row that is no map, since find() on such a
// value gives end(). The pointer leads into the row, so it must not outlive the row or a change to
// it.
const Json *valueAt(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

QString text(const Json &row, const char *key)
{
    return rowText(valueAt(row, key));
}

// Empty only when the key is missing or null: a present value that reads as an empty text still
// gives a filled optional, so callers can tell the two apart.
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

// Keeps "not sent" apart from a sent 0, which the plain integer reader cannot do for its callers.
std::optional<int> nullableInteger(const Json &row, const char *key)
{
    const Json *value = valueAt(row, key);
    if (!value)
        return std::nullopt;
    return rowInteger(value);
}

double real(const Json &row, const char *key)
{
    const Json *value = valueAt(row, key);
    // The decimal reader takes a reference, so the missing case has to be settled here, as 0.
    return value ? lenient::decimal(*value, lenient::NonFinite::refused) : 0;
}

// Looks the key up first only to settle presence; the number itself then reads by the same rules
// as a plain real.
std::optional<double> nullableReal(const Json &row, const char *key)
{
    if (!valueAt(row, key))
        return std::nullopt;
    return real(row, key);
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

// An empty optional becomes a default Json, which is null: the key is still written, with null as
// its value.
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

// One field of a web-store record: its member, the key it is written under
// and the key it is read under (the web store's replies spell some keys
// apart from the form this program writes).
template<typename R, typename M>
struct RecordField {
    const char *key;
    // A pointer to member, not a value: the same table entry serves any record of type R, for
    // reading as well as writing.
    M R::*member;
    // Null means that the reply uses the same key as the written form.
    const char *readKey = nullptr;

    // Returns a changed copy, which lets the tables be built in constant expressions. For example
    // recordField("Id", &R::id).readAs("id") writes "Id" and reads "id".
    constexpr RecordField readAs(const char *replyKey) const { return {key, member, replyKey}; }
    const char *keyRead() const { return readKey ? readKey : key; }
};

// Deduces the record and member types from the member pointer, so that table entries need not name
// them.
template<typename R, typename M>
constexpr RecordField<R, M> recordField(const char *key, M R::*member)
{
    return {key, member};
}

// Tells lists of line records from the other member kinds; only the QList specialisation below is
// true.
template<typename T>
struct IsLineList : std::false_type {
};
template<typename T>
struct IsLineList<QList<T>> : std::true_type {
};

// By the member's kind: the lenient readers above, no value for an absent
// optional, a list of line records.
template<typename M>
void readMember(M &member, const Json &row, const char *key)
{
    // The types are compared exactly, with no conversions: a member of another type, such as
    // qint64 or bool, ends in the static_assert instead of being read through a near match. A new
    // kind of member needs a branch here and, where the writer does not cover it, one there too.
    if constexpr (std::is_same_v<M, int>)
        member = integer(row, key);
    else if constexpr (std::is_same_v<M, std::optional<int>>)
        member = nullableInteger(row, key);
    else if constexpr (std::is_same_v<M, double>)
        member = real(row, key);
    else if constexpr (std::is_same_v<M, std::optional<double>>)
        member = nullableReal(row, key);
    else if constexpr (std::is_same_v<M, QString>)
        member = text(row, key);
    else if constexpr (std::is_same_v<M, std::optional<QString>>)
        member = nullableText(row, key);
    else if constexpr (std::is_same_v<M, std::optional<QDateTime>>)
        member = parseDotNetDate(valueAt(row, key));
    else {
        static_assert(IsLineList<M>::value, "a record field of an unknown kind");
        member = lines<typename M::value_type>(row, key);
    }
}

// Absent optionals as null, dates in the web store's form.
template<typename M>
Json writeMember(const M &member)
{
    // Texts, dates and lists are dealt with before the last branch, which takes what is left to be
    // an optional number and looks at its value_type.
    if constexpr (std::is_same_v<M, QString>)
        return utf8(member);
    else if constexpr (std::is_same_v<M, std::optional<QString>>)
        return textform::optionalText(member);
    else if constexpr (std::is_same_v<M, std::optional<QDateTime>>)
        return optionalDate(member);
    else if constexpr (std::is_arithmetic_v<M>)
        return member;
    else if constexpr (IsLineList<M>::value)
        return linesToJson(member);
    else {
        static_assert(std::is_arithmetic_v<typename M::value_type>, "a record field of an unknown kind");
        return optionalNumber(member);
    }
}

// The fold over the comma operator reads the fields from left to right. A list key of the wrong
// form throws midway and leaves the record partly filled, so callers read into a local record that
// is dropped with the exception.
template<typename R, typename Fields>
void readFields(R &record, const Json &row, const Fields &fields)
{
    std::apply([&](const auto &...f) { (readMember(record.*f.member, row, f.keyRead()), ...); }, fields);
}

// In table order: the JSON form keeps the order its keys were written in.
template<typename R, typename Fields>
Json writeFields(const R &record, const Fields &fields)
{
    Json out = Json::object();
    // Assigning through operator[] appends a key that is not there yet, which is what carries the
    // table order into the output. Two entries with the same key would leave one value, that of
    // the later entry.
    std::apply([&](const auto &...f) { ((out[f.key] = writeMember(record.*f.member)), ...); }, fields);
    return out;
}

// The one place that ties a deal's members to their keys: a member added to the struct is neither
// read nor written until it has an entry here.
constexpr auto dealFields()
{
    using R = NewOrderDeal;
    // A tuple and not an array, because the entries differ in type with their members.
    return std::make_tuple(
        recordField("transId", &R::transId), recordField("dealId", &R::dealId), recordField("dealName", &R::dealName),
        recordField("dealDesc", &R::dealDesc), recordField("dealPrice", &R::dealPrice),
        recordField("withCustomisedPrice", &R::withCustomisedPrice), recordField("totalTaxPrice", &R::totalTaxPrice),
        recordField("qty", &R::qty), recordField("totalDealPrice", &R::totalDealPrice),
        recordField("item_tax", &R::itemTax), recordField("OrderItemList", &R::orderItemList).readAs("orderItemList"));
}

// The order's fields in the order of its JSON form.
constexpr auto orderFields()
{
    using R = OrderDetailsModel;
    // The written and the read form are not interchangeable: "OrderId" goes out while "orderId" is
    // looked up, so fromJson on the output of toJson would miss the fields marked readAs. Note
    // also that "transdate" is a parsed date and "trans_date" a separate text.
    return std::make_tuple(
        recordField("Id", &R::id).readAs("id"), recordField("driver_id", &R::driverId),
        recordField("order_bind_date", &R::orderBindDate), recordField("driver_first_name", &R::driverFirstName),
        recordField("driver_last_name", &R::driverLastName), recordField("shopId", &R::shopId),
        recordField("ShopName", &R::shopName).readAs("shopName"),
        recordField("ShopAddress", &R::shopAddress).readAs("shopAddress"),
        recordField("OrderId", &R::orderId).readAs("orderId"), recordField("Utype", &R::utype).readAs("utype"),
        recordField("UserName", &R::userName).readAs("userName"), recordField("EmailId", &R::emailId).readAs("emailId"),
        recordField("MobileNo", &R::mobileNo).readAs("mobileNo"), recordField("Address", &R::address).readAs("address"),
        recordField("TableNo", &R::tableNo).readAs("tableNo"),
        recordField("Payment_method", &R::paymentMethod).readAs("payment_method"),
        recordField("Delivery_method", &R::deliveryMethod).readAs("delivery_method"),
        recordField("paymentfees", &R::paymentfees), recordField("paymentfeesN", &R::paymentfeesN),
        recordField("servicefees", &R::servicefees), recordField("salestax", &R::salestax),
        recordField("salestaxN", &R::salestaxN), recordField("charges", &R::charges),
        recordField("chargesN", &R::chargesN), recordField("decimalpoint", &R::decimalpoint),
        recordField("Currency", &R::currency).readAs("currency"), recordField("amount", &R::amount),
        recordField("totalAmount", &R::totalAmount), recordField("transdate", &R::transdate),
        recordField("orderstatus", &R::orderStatus), recordField("transstatus", &R::transstatus),
        recordField("amountN", &R::amountN), recordField("totalAmountN", &R::totalAmountN),
        recordField("roomNo", &R::roomNo), recordField("discount", &R::discount),
        recordField("discounted_amount", &R::discountedAmount), recordField("is_new_user", &R::isNewUser),
        recordField("placed_order_time", &R::placedOrderTime), recordField("ready_time", &R::readyTime),
        recordField("deliveredTime", &R::deliveredTime),
        recordField("approved_declined_time", &R::approvedDeclinedTime),
        recordField("dispatched_time", &R::dispatchedTime), recordField("Waiting", &R::waiting).readAs("waiting"),
        recordField("reason", &R::reason), recordField("Notes", &R::notes).readAs("notes"),
        recordField("PreferenceName", &R::preferenceName).readAs("preferenceName"),
        recordField("OrderItemList", &R::orderItemList).readAs("orderItemList"),
        recordField("OrderDealList", &R::orderDealList).readAs("orderDealList"),
        recordField("FoodTaxList", &R::foodTaxList).readAs("foodTaxList"), recordField("trans_date", &R::transDate),
        recordField("order_delivery_time", &R::orderDeliveryTime), recordField("order_menu_type", &R::orderMenuType),
        recordField("company_name", &R::companyName), recordField("order_status_time", &R::orderStatusTime),
        recordField("vehicle_type", &R::vehicleType), recordField("vehicle_number", &R::vehicleNumber),
        recordField("user_latitude", &R::userLatitude), recordField("user_longitude", &R::userLongitude),
        recordField("token_no", &R::tokenNo), recordField("order_paid_status", &R::orderPaidStatus),
        recordField("user_country_code", &R::userCountryCode), recordField("user_mobile_no", &R::userMobileNo),
        recordField("extra_charge_label", &R::extraChargeLabel), recordField("promo_code", &R::promoCode),
        recordField("user_id", &R::userId), recordField("delivery_partner", &R::deliveryPartner),
        recordField("porter_status", &R::porterStatus), recordField("porter_order_id", &R::porterOrderId),
        recordField("tracking_url", &R::trackingUrl), recordField("lalamove_orderstatus", &R::lalamoveOrderstatus),
        recordField("lalamove_orderid", &R::lalamoveOrderid), recordField("lalamove_track_link", &R::lalamoveTrackLink),
        recordField("manage_delivery", &R::manageDelivery), recordField("tip_amount", &R::tipAmount),
        recordField("tip_amountN", &R::tipAmountN));
}

// The tax name alone decides whether a tax counts as included, in any letter case: "VAT
// (Included)" does, "VAT" does not. The item tax's flag and the tax type written for items and
// deals all rest on this test.
bool namesIncluded(const QString &taxName)
{
    return taxName.toLower().contains(QLatin1String("included"));
}

// Finds the first "name: digits" in the text, so "NewOrdersCount:2" gives 2 with or without blanks
// after the colon. The name goes into the pattern unescaped and must hold no regex signs; its
// letter case has to match.
int countIn(const QString &text, const char *name)
{
    const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    // The pattern lets through digits only, so the conversion fails just for a number too large
    // for int, which then counts as 0.
    return ok ? value : 0;
}

}   // namespace

std::optional<QDateTime> parseDotNetDate(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    const QString form = rowText(value);
    if (!form.startsWith(QLatin1String("/Date(")) || !form.endsWith(QLatin1String(")/")))
        return std::nullopt;
    // Cuts the 6 characters of "/Date(" and the 2 of ")/": the 21 characters of
    // "/Date(1700000000000)/" leave 13 digits. "/Date()/" leaves an empty view, and a zone suffix
    // such as "+0530" leaves more than a number; both fail the conversion below and give no date.
    // The view points into `form`, which has to stay alive until then.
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
    // Labels are compared whole, after trimming and lower-casing, so the literals below must be in
    // lower case. Whole comparison also keeps "picked up by driver" (dispatched) apart from
    // "picked up" (completed).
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

ItemTax ItemTax::fromJson(const Json &row)
{
    ItemTax tax;
    tax.taxName = text(row, "tax_name");
    tax.taxAmount = real(row, "tax_amount");
    tax.taxPercentage = real(row, "taxpercentage");
    // Derived from the name; a "tax_type" in the row is not consulted.
    tax.isIncluded = namesIncluded(tax.taxName);
    return tax;
}

// Works the type out again from the name, not from isIncluded, so changing the flag alone does not
// alter the output.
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

// The type written comes from the name and not from taxType, which holds what the row said: a row
// with type 1 and the name "GST" is written with type 0.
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
    // The percentage comes under a key of its own here, unlike in the item and deal taxes.
    tax.taxPercentage = real(row, "taxPercentageStr");
    // Some orders come without it; the order must still be shown.
    tax.taxType = integer(row, "taxType");
    return tax;
}

// A shorter form than the one read: the amount and the type are left out, and the keys start with
// capitals.
Json FoodTax::toJson() const
{
    return Json{{"Id", id}, {"TaxName", utf8(taxName)}, {"TaxPercentage", taxPercentage}};
}

NewOrderItem NewOrderItem::fromJson(const Json &row)
{
    NewOrderItem item;
    item.transId = integer(row, "transId");
    item.shopId = integer(row, "shopId");
    // Capitalised here, unlike the order's own id, which is read from "orderId".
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
    // Only a JSON true counts; 1 or "true" give false. The type has to be tested before
    // get<bool>(), which throws on a value that is no boolean.
    item.isPreference = preference && preference->is_boolean() && preference->get<bool>();
    item.preferences = text(row, "preferences");
    item.customdetails = nullableText(row, "customdetails");
    item.categoryId = nullableText(row, "category_id");
    item.sizeName = text(row, "size_name");
    item.itemTax = lines<ItemTax>(row, "item_tax");
    // Gets the whole row and not one value, so finding the option lines is left to the shared
    // web-store code.
    item.combineList = webstore::combineListOf(row);
    return item;
}

// The option lines go out as a string holding JSON text, hence the dump(), whereas the taxes are a
// nested list. A consumer has to parse "combineList" a second time.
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
    return webstore::formattedCombineLines(combineList);
}

NewOrderDeal NewOrderDeal::fromJson(const Json &row)
{
    NewOrderDeal deal;
    readFields(deal, row, dealFields());
    return deal;
}

Json NewOrderDeal::toJson() const
{
    return writeFields(*this, dealFields());
}

OrderDetailsModel OrderDetailsModel::fromJson(const Json &row)
{
    OrderDetailsModel order;
    // Without this test a row that is no map would not fail: the lookups would find nothing in it
    // and give an order made of defaults.
    if (!row.is_object())
        throw textform::MapFormError("an order is not a map");
    readFields(order, row, orderFields());
    // Falls back to the plain tip when the row has no "tip_amountN": a "tip_amount" of 2.5 alone
    // sets both to 2.5. A sent 0 is a value and stays, and with neither key both remain empty.
    if (!order.tipAmountN)
        order.tipAmountN = order.tipAmount;
    // A full copy, including keys that the table does not know. It is taken as received, so the
    // tip fallback above does not show in it.
    order.source = row;
    return order;
}

QList<OrderDetailsModel> OrderDetailsModel::fromJsonList(const Json &rows)
{
    return textform::listOf<OrderDetailsModel>(rows, "orders", [](const Json &row) { return fromJson(row); });
}

// Written from the members alone; `source` is not in the table, so changes made to the record show
// here but not there.
Json OrderDetailsModel::toJson() const
{
    return writeFields(*this, orderFields());
}

std::optional<QString> OrderDetailsModel::overBounds(const Json &row)
{
    // Adds up the entries of the lists at any depth: 3 items with 2 taxes each make 3 + 6 = 9.
    qsizetype lines = 0;
    qsizetype longestText = 0;
    std::string longestAt;
    // Depth first over an explicit stack: a deep row cannot exhaust the call stack.
    std::vector<std::pair<const Json *, std::string>> pending{{&row, std::string()}};
    while (!pending.empty()) {
        // A copy, not a reference: pop_back destroys the stack entry and the pushes below may move
        // the others, while `key` is still in use.
        auto [value, key] = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            // UTF-8 bytes are never fewer than the characters they encode.
            const std::string &text = value->get_ref<const std::string &>();
            // The byte count is a cheap first test that spares most texts the conversion. 1500
            // characters of 3 bytes each make 4500 bytes and get past it, but count as 1500 below
            // and are within the bound.
            if (qsizetype(text.size()) > kMaxTextChars) {
                const qsizetype chars = QString::fromStdString(text).size();
                // Set only by texts over the bound, so a longestText above 0 later means that the
                // bound was broken. The count is in UTF-16 units, where an emoji outside the basic
                // plane takes 2.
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
    // Exactly kMaxLines entries still pass. A row that breaks both bounds is reported by its lines
    // alone.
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
    // Each count is searched for in the whole text on its own, so their order does not matter and
    // a missing one leaves the others intact.
    counts.pendingOrdersCount = countIn(text, "PendingOrdersCount");
    counts.newOrdersCount = countIn(text, "NewOrdersCount");
    counts.deliveredOrdersCount = countIn(text, "DeliveredOrdersCount");
    counts.missedOrdersCount = countIn(text, "MissedOrdersCount");
    counts.tableRequestCount = countIn(text, "TableRequestCount");
    return counts;
}

// The parameters are four ints in an order unlike that of the members, so a mix-up compiles.
// Moving an order from New to In progress is adjusted(0, 0, -1, 1): 3 new and 3 pending become 2
// and 4. A count of 1 moved by -2 stops at 0, and the reservation count is carried over as it is.
OrderCountModel OrderCountModel::adjusted(int delivered, int missed, int newOrders, int pending) const
{
    OrderCountModel out = *this;
    out.deliveredOrdersCount = std::max(0, deliveredOrdersCount + delivered);
    out.missedOrdersCount = std::max(0, missedOrdersCount + missed);
    out.newOrdersCount = std::max(0, newOrdersCount + newOrders);
    out.pendingOrdersCount = std::max(0, pendingOrdersCount + pending);
    return out;
}

// Not a form to read back: the names start in lower case here, and fromString, which minds the
// case, would find none of them and give zeros.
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
