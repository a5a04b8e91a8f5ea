#include "local_database_source/models/past_order_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/prefs/app_pref.h"
#include "core/utils/tax_calculator.h"
#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <variant>

namespace orders {

namespace {

using P = PastOrderObjectModel;
using ObjectField =
    std::variant<QString P::*, qint64 P::*, double P::*, std::optional<QString> P::*, QList<OrderDealModel> P::*,
                 QList<SplitPaymentModel> P::*, QList<OrderItemModel> P::*, QList<OrderTaxModel> P::*,
                 QList<SplitPersonAmountModel> P::*>;

struct ObjectEntry {
    const char *key;
    ObjectField field;
};

// The object's fields in field index order, with their JSON keys.
const ObjectEntry kObject[] = {
    {"currency", &P::currency},
    {"decimal_point", &P::decimalPoint},
    {"delivery_method", &P::deliveryMethod},
    {"delivery_method_id", &P::deliveryMethodId},
    {"payment_method_id", &P::paymentMethodId},
    {"custom_menu_id", &P::customMenuId},
    {"device_id", &P::deviceId},
    {"driver_id", &P::driverId},
    {"device_token", &P::deviceToken},
    {"device_type", &P::deviceType},
    {"deals", &P::deals},
    {"payment_charges", &P::paymentCharges},
    {"online_discounted_amount", &P::onlineDiscountAmount},
    {"promo_code", &P::promoCode},
    {"couponcode", &P::couponCode},
    {"extra_charge_label", &P::extraChargeLabel},
    {"payment_method", &P::paymentMethod},
    {"split_payment_details", &P::splitPaymentDetails},
    {"delivery_charges", &P::deliveryCharges},
    {"shop_id", &P::shopId},
    {"food_shop_address_id", &P::foodShopAddressId},
    {"discounted_amount", &P::discountedAmount},
    {"table_no", &P::tableNo},
    {"trans_status", &P::transStatus},
    {"delivery_datetime", &P::deliveryDatetime},
    {"order_menu_type", &P::orderMenuType},
    {"order_status_time", &P::orderStatusTime},
    {"order_person_name", &P::orderPersonName},
    {"card_authorization_code", &P::cardAuthorizationCode},
    {"paid_amount", &P::paidAmount},
    {"subtotal_amount", &P::subtotalAmount},
    {"final_total_amount", &P::finalTotalAmount},
    {"items", &P::items},
    {"taxes", &P::taxes},
    {"splitByPersomAmt", &P::splitByPersomAmt},
    {"user_name", &P::userName},
    {"user_id", &P::userId},
    {"user_mobile", &P::userMobile},
    {"user_country_code", &P::userCountryCode},
    {"user_email", &P::userEmail},
    {"user_type", &P::userType},
    {"user_address", &P::userAddress},
    {"whatsapp_number", &P::whatsappNumber},
    {"whatsapp_country_code", &P::whatsappCountryCode},
    {"car_number", &P::carNumber},
    {"order_id", &P::orderId},
    {"captain_name", &P::captainName},
    {"no_of_person", &P::noOfPerson},
    {"floor_name", &P::floorName},
    {"section_name", &P::sectionName},
    {"child_name", &P::childName},
    {"service_charge", &P::serviceCharge},
    {"online_order_id", &P::onlineOrderId},
    {"pos_order_id", &P::posOrderId},
    {"order_notes", &P::orderNotes},
    {"driver_name", &P::driverName},
    {"seat_no", &P::seatNo},
    {"offer_id", &P::offerId},
    {"offer_user_id", &P::offerUserId},
};
static_assert(std::size(kObject) == 59);

// Fields from this index on are optional in the stored form.
constexpr int kFirstOptionalIndex = 54;

template<typename T>
struct IsList : std::false_type {};
template<typename T>
struct IsList<QList<T>> : std::true_type {
    using Element = T;
};

template<typename M>
using FieldOf = std::remove_reference_t<decltype(std::declval<P &>().*std::declval<M>())>;

} // namespace

PastOrderObjectModel PastOrderObjectModel::fromActiveOrder(const ActiveOrderModel &order)
{
    const OrderDetailsModel &h = order.orderDetails;
    const OrderCustomerModel &c = order.customerDetails;
    P r;
    QStringList notes;
    for (const OrderKotModel &kot : order.kotList) {
        for (const OrderItemModel &item : kot.itemList)
            r.items.append(item.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0));
        for (const OrderDealModel &deal : kot.deals)
            r.deals.append(deal.copyWith(std::nullopt, std::nullopt, 0));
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

Json PastOrderObjectModel::toJson() const
{
    return toJson(AppPref::getIsSeperateQty());
}

Json PastOrderObjectModel::toJson(bool keepSeparate) const
{
    Json m = Json::object();
    for (const ObjectEntry &e : kObject) {
        const std::string_view key = e.key;
        if (key == "seat_no")
            continue; // written after "table_no"
        if (key == "final_total_amount")
            m["total_amount"] = subtotalAmount + calculateExcludedTaxTotal();
        std::visit(
            [&](auto member) {
                using F = FieldOf<decltype(member)>;
                const F &value = this->*member;
                if constexpr (std::is_same_v<F, QString>)
                    m[e.key] = jsonutil::str(value);
                else if constexpr (std::is_same_v<F, std::optional<QString>>)
                    m[e.key] = value ? jsonutil::str(*value) : Json();
                else if constexpr (std::is_same_v<F, QList<OrderItemModel>>)
                    m[e.key] = textform::listToJson(OrderItemModel::aggregate(value, keepSeparate));
                else if constexpr (IsList<F>::value)
                    m[e.key] = textform::listToJson(value);
                else
                    m[e.key] = value;
            },
            e.field);
        if (key == "table_no")
            m["seat_no"] = seatNo;
    }
    return m;
}

PastOrderObjectModel PastOrderObjectModel::fromMap(const Json &map)
{
    P r;
    for (const ObjectEntry &e : kObject) {
        std::visit(
            [&](auto member) {
                using F = FieldOf<decltype(member)>;
                F &value = r.*member;
                if constexpr (std::is_same_v<F, QString>)
                    value = textform::text(map, e.key);
                else if constexpr (std::is_same_v<F, std::optional<QString>>)
                    value = textform::textOf(textform::at(map, e.key));
                else if constexpr (std::is_same_v<F, qint64>)
                    value = textform::integer(map, e.key);
                else if constexpr (std::is_same_v<F, double>)
                    value = textform::real(map, e.key);
                else
                    value = textform::list<typename IsList<F>::Element>(map, e.key,
                                                                        IsList<F>::Element::fromMap);
            },
            e.field);
    }
    return r;
}

PastOrderObjectModel PastOrderObjectModel::copyWith(const QString &newPaymentMethod, qint64 newPaymentMethodId) const
{
    P copy = *this;
    copy.paymentMethod = newPaymentMethod;
    copy.paymentMethodId = newPaymentMethodId;
    return copy;
}

double PastOrderObjectModel::getTotalAmount() const
{
    return subtotalAmount + deliveryCharges + serviceCharge + paymentCharges - discountedAmount
        - onlineDiscountAmount + calculateExcludedTaxTotal();
}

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
            if (tax.taxType == QLatin1String("0"))
                total += tax.taxAmount;
        }
    }
    return total;
}

QList<OrderTaxModel> PastOrderObjectModel::getCalculatedTaxSummary() const
{
    return TaxCalculator::generateTaxSummary<OrderTaxModel>(
        items, [](const OrderItemModel &item) { return item.itemCartSubTotal; },
        [](const OrderItemModel &item) -> const QList<OrderItemTaxModel> & { return item.itemTax; });
}

PastOrderModel PastOrderModel::copyWith(std::optional<bool> newIsSync, std::optional<PastOrderObjectModel> newObject,
                                        std::optional<QString> newStatus) const
{
    PastOrderModel copy = *this;
    copy.isSync = newIsSync.value_or(isSync);
    if (newObject)
        copy.orderObject = std::move(*newObject);
    copy.orderStatus = newStatus.value_or(orderStatus);
    return copy;
}

PastOrderModel::SyncContext PastOrderModel::currentSyncContext()
{
    return SyncContext{AppPref::getIsSeperateQty(), AppUtils::roundOffRule(), AppPref::getUserName(),
                       AppPref::getDeviceSmallId()};
}

Json PastOrderModel::toSyncPosOrderBody(const SyncContext &context) const
{
    const Json object = orderObject.toJson(context.keepSeparate);
    // The round-off is what settling added to the whole bill: service and
    // delivery charges, discounts and taxes on top of deals included.
    const double billTotal = orderObject.getTotalAmount() + orderObject.calculateExcludedDealTaxTotal();
    const double settledTotal = AppUtils::getRoundOffValue(billTotal, context.roundOff);

    Json body = object;
    body["pos_order_id"] = object.contains("order_id") ? object["order_id"] : Json("");
    body["pos_user_name"] = context.userName ? jsonutil::str(*context.userName) : Json();
    body["pos_order_object"] = object.dump(-1, ' ', false, Json::error_handler_t::replace);
    body["small_id"] = jsonutil::str(context.smallId);
    body["round_off_amount"] = settledTotal - billTotal;
    return body;
}

QDateTime PastOrderModel::parseMicrosoftDate(const Json &value)
{
    std::optional<QString> text;
    if (value.is_object())
        text = textform::textOf(textform::at(value, "Value"));
    else if (value.is_string())
        text = textform::textOf(value);
    if (text) {
        static const QRegularExpression form(QStringLiteral("^/Date\\(([+-]?\\d{1,16})(?:[+-]\\d{4})?\\)"));
        const QRegularExpressionMatch match = form.match(*text);
        bool ok = false;
        const qint64 ms = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
        // QDateTime holds about +-292 million years; stay well inside.
        constexpr qint64 kLimit = 8'640'000'000'000'000;
        if (ok && ms >= -kLimit && ms <= kLimit)
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }
    return QDateTime::currentDateTime();
}

namespace {

QString idText(const Json &row, std::string_view key)
{
    const Json &value = textform::at(row, key);
    if (value.is_null())
        return QString();
    if (!value.is_string())
        throw textform::MapFormError("\"" + std::string(key) + "\" is not a text");
    return jsonutil::toQString(value.get<std::string>());
}

} // namespace

PastOrderModel PastOrderModel::fromMap(const Json &row)
{
    PastOrderModel r;
    const QString objectText = textform::text(row, "order_object", QStringLiteral("{}"));
    const std::optional<Json> object = jsonutil::parse(objectText);
    try {
        if (!object || !object->is_object())
            throw textform::MapFormError("\"order_object\" is not a map");
        r.orderObject = PastOrderObjectModel::fromMap(*object);
    } catch (const textform::MapFormError &) {
        r.orderObject = PastOrderObjectModel::fromMap(Json::object());
    }
    r.transDate = parseMicrosoftDate(textform::at(row, "trans_date"));
    r.posOrderId = idText(row, "pos_order_id");
    r.orderId = idText(row, "order_id");
    r.orderStatus = idText(row, "order_status");
    r.isSync = true;
    return r;
}

PastOrderObjectModelAdapter::PastOrderObjectModelAdapter() : RecordAdapter(localdb::TypeIds::PastOrderObjectModel) {}

PastOrderObjectModel PastOrderObjectModelAdapter::read(localdb::FieldReader &in) const
{
    P r;
    int index = 0;
    for (const ObjectEntry &e : kObject) {
        std::visit(
            [&](auto member) {
                using F = FieldOf<decltype(member)>;
                F &value = r.*member;
                if constexpr (std::is_same_v<F, std::optional<QString>>)
                    value = in.opt<QString>(index);
                else if (index >= kFirstOptionalIndex)
                    value = in.get(index, value);
                else
                    value = in.req<F>(index);
            },
            e.field);
        ++index;
    }
    return r;
}

void PastOrderObjectModelAdapter::write(localdb::FieldWriter &out, const PastOrderObjectModel &r) const
{
    int index = 0;
    for (const ObjectEntry &e : kObject) {
        std::visit([&](auto member) { out.put(index, r.*member); }, e.field);
        ++index;
    }
}

PastOrderModelAdapter::PastOrderModelAdapter() : RecordAdapter(localdb::TypeIds::PastOrderModel) {}

PastOrderModel PastOrderModelAdapter::read(localdb::FieldReader &in) const
{
    PastOrderModel r;
    r.transDate = in.req<QDateTime>(0);
    r.orderObject = in.req<PastOrderObjectModel>(1);
    r.isSync = in.get(2, false);
    r.posOrderId = in.req<QString>(3);
    r.orderId = in.req<QString>(4);
    r.orderStatus = in.text(5);
    return r;
}

void PastOrderModelAdapter::write(localdb::FieldWriter &out, const PastOrderModel &r) const
{
    out.put(0, r.transDate);
    out.put(1, r.orderObject);
    out.put(2, r.isSync);
    out.put(3, r.posOrderId);
    out.put(4, r.orderId);
    out.put(5, r.orderStatus);
}

} // namespace orders
