#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/past_order_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The print data of one order, whatever its source: an open order, a settled
// one or a web-store order, turned into the stored record shapes so that the
// print jobs and layouts read one shape only. A value; print code only reads it.
struct PrintingObj {
    QString orderId;
    QString posOrderId;
    QString onlineOrderId;
    QString orderNotes;
    QString kotId;   // empty: the whole order
    QString captainName;
    QString tableNo;
    QString floorName;
    QString sectionName;
    QString childName;
    QString noOfPerson;
    QString deliveryDatetime;
    QString orderStatusTime;
    QString placedOrderTime;
    QString readyTime;
    QString orderDeliveryTime;
    bool isPaid = false;
    // A bill printed again from the past orders: it says it is a copy, and
    // no cash drawer opens for it.
    bool isReprint = false;
    double tipAmount = 0;
    orders::OrderCustomerModel customer;
    orders::OrderDetailsModel orderDetails;
    QList<orders::OrderItemModel> items;
    QList<orders::OrderDealModel> deals;
    QList<orders::OrderTaxModel> taxes;
    QList<orders::SplitPaymentModel> splitPaymentDetails;
    QList<orders::SplitPersonAmountModel> splitByPersomAmt;

    bool isPreOrder() const;

    // The whole open order, or only its ticket `kotId`; throws
    // std::invalid_argument when the order has no such ticket.
    static PrintingObj fromActiveOrder(const orders::ActiveOrderModel &order, const QString &kotId = QString(),
                                       bool isPaid = false);
    static PrintingObj fromPastOrder(const orders::PastOrderObjectModel &order);
    // A web-store order row as the online-order desk receives it; a given
    // ready time replaces the order's own. Absent or unreadable numbers give 0.
    static PrintingObj fromOnlineOrder(const nlohmann::ordered_json &order,
                                       const std::optional<QString> &readyTime = std::nullopt);

    PrintingObj copyWith(std::optional<QList<orders::OrderItemModel>> items = std::nullopt,
                         std::optional<QList<orders::OrderDealModel>> deals = std::nullopt,
                         std::optional<QString> kotId = std::nullopt) const;

    // The records of a web-store item's customisation text
    // ("Toppings: Cheese (1.50), Olives | Sauce: Mayo").
    static QList<orders::OrderCustomDescModel> parseCustomizationDetails(const QString &text);
    // The combo lines of a web-store item's "combineList" (a list or its JSON
    // text), by sequence, as the online-order desk shows them.
    static QStringList buildCombineLines(const nlohmann::ordered_json &combineList);
};

// The shop block of a bill, from the preferences.
struct ShopInfo {
    QString shopName;
    QString shopAddress;
    QString shopPhone;
    QString shopWebsite;
    QString taxLabel;
    QString taxNumber;
    QString currency;

    static ShopInfo fromPrefs();
};

// The order block of a bill.
struct OrderInfo {
    QString orderNumber;
    QString orderDate;
    QString captainName;
    QString customerName;
    QString customerMobile;
    QString tableName;
    qint64 seatNumber = 0;
    QString orderType;
    QString paymentType;
    QString deliveryAddress;
    QString orderNote;
    bool isOrderSettled = false;
    bool isReprint = false;
    double subTotal = 0;
    double total = 0;
    double discount = 0;
    double onlineDiscount = 0;
    double serviceCharge = 0;
    double deliveryCharge = 0;
    double extraCharge = 0;
    double paidAmount = 0;
    QString extraChargeLabel;
    QString carNumber;
    double tip = 0;

    // `orderId` is the id the bill job was given; the ticket id replaces it
    // when the shop prints ticket ids on bills and the data has one.
    static OrderInfo of(const PrintingObj &data, const QString &orderId, bool isOrderSettled);
};
