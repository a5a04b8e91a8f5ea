/*
 * Describes an order that is still open: the order itself, its header, and the cart values a draft
 * is made from. The member initialisers are the starting values, which fromCart relies on for
 * whatever a cart does not supply. Later changes can go through copyWith, which takes a Changes of
 * optionals and returns a new record. Maps come in through fromMap and go out through toMap.
 */
#pragma once

#include "local_database_source/models/order_customer_model.h"
#include "local_database_source/models/order_kot_model.h"
#include "local_database_source/models/split_payment_model.h"

namespace orders {

// The header of an open order.
struct OrderDetailsModel {
    QString shopId;
    QString currency;
    // Held as text, so a change must supply a QString and not a number.
    QString decimalPoint = QStringLiteral("0");
    QString deliveryMethod;
    // The same default as CartValues::orderTypeId, so a cart with no type chosen and a fresh
    // header agree on 1.
    qint64 deliveryMethodId = 1;
    QString paymentMethod;
    qint64 paymentMethodId = 111;
    QString cardAuthorizationCode;
    double paidAmount = 0;
    QString onlineOrderId;
    double serviceCharge = 0;
    double subtotalAmount = 0;
    double totalAmount = 0;
    QString extraChargeLabel;
    double paymentCharges = 0;
    QString promoCode;
    QString couponCode;
    double onlineDiscountAmount = 0;
    double discountedAmount = 0;
    double deliveryCharges = 0;
    QString driverId;
    QString foodShopAddressId;
    QString deviceId = QStringLiteral("12345");
    QString deviceToken = QStringLiteral("12345");
    QString deviceType = QStringLiteral("0");
    QString tableNo;
    QString floorName;
    QString sectionName;
    QString childName;
    qint64 noOfPerson = 0;
    QString customMenuId = QStringLiteral("0");
    // Default for a header built in code. OrderDetailsModel::fromMap starts from "0" instead, so a
    // fresh header and one read from a map lacking this value differ.
    QString transStatus = QStringLiteral("1");
    QString deliveryDatetime;
    QString orderMenuType = QStringLiteral("POS");
    // The literal word, not a timestamp; code that parses this field has to expect it.
    QString orderStatusTime = QStringLiteral("now");
    QString orderPersonName;
    QString driverName;
    qint64 seatNo = 0;
    qint64 offerId = 0;
    qint64 offerUserId = 0;

    // Fields left out keep their value; the others are always kept.
    struct Changes {
        // Members are grouped by type in the order shown. Designated initialisers must follow that
        // order, so moving a member can stop a caller from compiling.
        std::optional<QString> cardAuthorizationCode, childName, couponCode, currency, decimalPoint;
        std::optional<double> deliveryCharges;
        std::optional<QString> deliveryDatetime, deviceType;
        std::optional<double> discountedAmount;
        std::optional<QString> driverId, driverName, floorName;
        std::optional<qint64> noOfPerson, offerId, offerUserId;
        std::optional<double> onlineDiscountAmount;
        std::optional<QString> orderPersonName;
        std::optional<double> paidAmount;
        std::optional<QString> paymentMethod;
        std::optional<qint64> paymentMethodId;
        std::optional<QString> sectionName;
        std::optional<double> serviceCharge, subtotalAmount;
        std::optional<QString> tableNo;
        std::optional<double> totalAmount;
    };
    // Returns a new header and leaves this one unchanged, so the result has to be used.
    OrderDetailsModel copyWith(const Changes &changes) const;

    Json toMap() const;
    static OrderDetailsModel fromMap(const Json &map);

    // Compares every field, with doubles matched exactly: a total computed as 0.1 + 0.2 is not
    // equal to one set to 0.3.
    friend bool operator==(const OrderDetailsModel &, const OrderDetailsModel &) = default;
};

// A placed (or being settled) order that has not yet moved to the past
// orders. Its map form is the order payload of terminal sync.
struct ActiveOrderModel {
    QString orderId;
    QString shopId;
    QString kotId;
    // Has no entry in Changes; to alter it, assign it directly on the copy that copyWith returns.
    QString splitOrderId;
    QString captainName;
    // Separate from orderDetails.totalAmount. Neither copyWith nor fromCart keeps the two in step,
    // so a caller that changes one must decide about the other.
    double orderTotalAmount = 0;
    bool isSplit = false;
    bool isOnlineOrder = false;
    bool isOrderSettled = false;
    OrderCustomerModel customerDetails;
    QList<OrderTaxModel> taxList;
    QList<OrderKotModel> kotList;
    OrderDetailsModel orderDetails;
    QList<SplitPaymentModel> splitPaymentDetails;
    QList<SplitPersonAmountModel> splitByPersonAmount;
    bool isBillPrinted = false;
    QString captainUserId;

    // Fields left out keep their value; `splitOrderId`, `isSplit` and
    // `isOnlineOrder` are always kept.
    struct Changes {
        // An engaged empty list clears the list, whereas nullopt keeps the present one.
        std::optional<QString> orderId, shopId, kotId, captainName, captainUserId;
        std::optional<double> orderTotalAmount;
        std::optional<bool> isOrderSettled, isBillPrinted;
        std::optional<OrderCustomerModel> customerDetails;
        std::optional<QList<OrderTaxModel>> taxList;
        std::optional<QList<OrderKotModel>> kotList;
        std::optional<OrderDetailsModel> orderDetails;
        std::optional<QList<SplitPaymentModel>> splitPaymentDetails;
        std::optional<QList<SplitPersonAmountModel>> splitByPersonAmount;
    };
    ActiveOrderModel copyWith(const Changes &changes) const;

    // Input of fromCart. The amounts are copied as given and not worked out from the items, so the
    // caller must have finished subtotal, service charge and total beforehand.
    struct CartValues {
        std::optional<OrderCustomerModel> customer;
        QList<OrderItemModel> items;
        QList<OrderDealModel> deals;
        QString orderType;
        qint64 orderTypeId = 1;
        // Ends up in the header's orderPersonName, not in the order's captainName.
        QString captainName;
        double serviceCharge = 0;
        double subtotal = 0;
        double total = 0;
        qint64 seatNo = 0;
        QString shopId;
        // Goes to the order itself, not to its header.
        QList<OrderTaxModel> taxList;
    };
    // A draft order with one ticket "DRAFT" (status "Cooking"); not stored.
    static ActiveOrderModel fromCart(const CartValues &cart);

    Json toMap() const;
    // Throws textform::MapFormError for a malformed map (see text_form.h).
    static ActiveOrderModel fromMap(const Json &map);

    // Takes in the nested records and lists too; list order counts.
    friend bool operator==(const ActiveOrderModel &, const ActiveOrderModel &) = default;
};

}   // namespace orders
