#pragma once

#include "core/utils/web_store_row.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <nlohmann/json.hpp>

// The records of the online-order desk: the web-store orders as the order
// API lists them, with their lines and taxes, and the per-tab counts.
namespace onlineorder {

using Json = nlohmann::ordered_json;

// The lenient readers of a web-store row's values and the option lines of an
// item, shared with the print data and the conversion into a counter order.
using webstore::CombineItem;
using webstore::rowInteger;
using webstore::rowText;

// "/Date(1700000000000)/" as a local date-time; any other form gives none.
std::optional<QDateTime> parseDotNetDate(const Json *value);
// "/Date(<ms>)/", the milliseconds rounded towards minus infinity.
QString toDotNetDate(const QDateTime &at);

enum class OnlineOrderTab { newOrders = 0, inProgress = 1, completed = 2, missedOrders = 3, reservation = 4 };
constexpr OnlineOrderTab kOrderTabs[] = {OnlineOrderTab::newOrders, OnlineOrderTab::inProgress,
                                         OnlineOrderTab::completed, OnlineOrderTab::missedOrders};

// What the desk runs on one order at a time (one of each kind per order).
enum class OrderAction {
    accept,
    acceptSettle,
    decline,
    changeStatus,
    markPaid,
    refund,
    voidOrder,
    cancelDelivery,
    syncPayment
};

enum class OrderStatusAction { preparing = 0, ready = 1, dispatched = 2, completed = 3 };
// The status picked by its label ("Ready for Pickup", "Picked up", ...);
// an unknown label is preparing.
OrderStatusAction orderStatusActionFromLabel(const QString &label);

// Tax of an item line.
struct ItemTax {
    QString taxName;
    double taxAmount = 0;
    double taxPercentage = 0;
    bool isIncluded = false;   // the name says "included"

    static ItemTax fromJson(const Json &row);
    Json toJson() const;
};

// Tax of a deal line.
struct DealTax {
    int taxId = 0;
    double taxAmount = 0;
    int taxType = 0;
    QString taxName;
    double taxPercentage = 0;

    static DealTax fromJson(const Json &row);
    Json toJson() const;
};

// Order-level tax.
struct FoodTax {
    int id = 0;
    QString taxName;
    double taxAmount = 0;
    double taxPercentage = 0;
    int taxType = 0;   // a row without it reads as 0

    static FoodTax fromJson(const Json &row);
    Json toJson() const;
};

struct NewOrderItem {
    int transId = 0;
    int shopId = 0;
    std::optional<QString> orderId;
    int itemId = 0;
    QString itemName;
    int quantity = 0;
    double price = 0;
    double amount = 0;
    QString priceN;
    QString amountN;
    int isveg = 0;
    QString note;
    bool isPreference = false;
    QString preferences;
    std::optional<QString> customdetails;
    std::optional<QString> categoryId;
    QString sizeName;
    QList<ItemTax> itemTax;
    QList<CombineItem> combineList;

    static NewOrderItem fromJson(const Json &row);
    Json toJson() const;
    // One text per option line, in sequence order ("Dips: Garlic Mayo").
    QStringList formattedCombineList() const;
};

struct NewOrderDeal {
    int transId = 0;
    int dealId = 0;
    QString dealName;
    QString dealDesc;
    double dealPrice = 0;
    double withCustomisedPrice = 0;
    double totalTaxPrice = 0;
    int qty = 0;
    double totalDealPrice = 0;
    QList<DealTax> itemTax;
    QList<NewOrderItem> orderItemList;

    static NewOrderDeal fromJson(const Json &row);
    Json toJson() const;
};

// One web-store order as the desk holds it. The row as received stays in
// `source` for the print data and the conversion into a counter order.
struct OrderDetailsModel {
    int id = 0;
    std::optional<int> driverId;
    std::optional<QDateTime> orderBindDate;
    std::optional<QString> driverFirstName;
    std::optional<QString> driverLastName;
    int shopId = 0;
    std::optional<QString> shopName;
    std::optional<QString> shopAddress;
    QString orderId;
    int utype = 0;
    QString userName;
    QString emailId;
    QString mobileNo;
    QString address;
    QString tableNo;
    QString paymentMethod;    // "Online" when paid on the web store
    QString deliveryMethod;   // "Take Away", "Dine In" or "Home Delivery"
    double paymentfees = 0;
    QString paymentfeesN;
    std::optional<double> servicefees;
    std::optional<double> salestax;
    std::optional<QString> salestaxN;
    double charges = 0;
    QString chargesN;
    std::optional<int> decimalpoint;
    QString currency;
    double amount = 0;
    double totalAmount = 0;
    std::optional<QDateTime> transdate;
    int orderStatus = 0;   // 2 preparing, 100 ready, 5 dispatched, 203 missed; others the server's
    int transstatus = 0;
    QString amountN;
    QString totalAmountN;
    QString roomNo;
    QString discount;
    std::optional<double> discountedAmount;
    QString isNewUser;
    QString placedOrderTime;   // "dd-MM-yyyy hh.mm.ss a", the restaurant's wall time
    QString readyTime;
    std::optional<QString> deliveredTime;
    std::optional<QString> approvedDeclinedTime;
    std::optional<QString> dispatchedTime;
    std::optional<QString> waiting;
    QString reason;
    std::optional<QString> notes;
    std::optional<QString> preferenceName;
    QList<NewOrderItem> orderItemList;
    QList<NewOrderDeal> orderDealList;
    QList<FoodTax> foodTaxList;
    std::optional<QString> transDate;
    QString orderDeliveryTime;
    QString orderMenuType;
    QString companyName;
    QString orderStatusTime;
    QString vehicleType;
    QString vehicleNumber;
    QString userLatitude;
    QString userLongitude;
    QString tokenNo;
    int orderPaidStatus = 0;   // 1 = paid
    QString userCountryCode;
    QString userMobileNo;
    QString extraChargeLabel;
    QString promoCode;
    QString userId;
    std::optional<QString> deliveryPartner;
    std::optional<QString> porterStatus;
    std::optional<QString> porterOrderId;
    std::optional<QString> trackingUrl;
    std::optional<QString> lalamoveOrderstatus;
    std::optional<QString> lalamoveOrderid;
    std::optional<QString> lalamoveTrackLink;
    std::optional<QString> manageDelivery;   // "own": the customer picks it up
    std::optional<double> tipAmount;
    std::optional<double> tipAmountN;
    Json source = Json::object();

    // Lenient: numbers and their texts read alike, absent keys give
    // defaults. Throws textform::MapFormError when a list key holds
    // something else than a list of maps.
    static OrderDetailsModel fromJson(const Json &row);
    static QList<OrderDetailsModel> fromJsonList(const Json &rows);
    Json toJson() const;

    bool isPickup() const { return manageDelivery == QLatin1String("own"); }

    // What a web-store order may hold before it is refused: entries of its
    // lists (items, deals, their extras and taxes) together, and characters
    // of any one text. Real orders stay far below; past them printing and
    // showing the order would hold the program for seconds.
    static constexpr qsizetype kMaxLines = 1000;
    static constexpr qsizetype kMaxTextChars = 2000;
    // What of `row` is over those bounds ("12000 lines (over 1000)"), or
    // nothing when it is within them.
    static std::optional<QString> overBounds(const Json &row);
};

// The counts on the desk's tabs.
struct OrderCountModel {
    int pendingOrdersCount = 0;     // In progress
    int newOrdersCount = 0;         // New
    int deliveredOrdersCount = 0;   // Completed
    int missedOrdersCount = 0;      // Missed
    int tableRequestCount = 0;      // Reservation

    // From the server's count text ("PendingOrdersCount: 3, NewOrdersCount:2 ...");
    // what does not read gives 0.
    static OrderCountModel fromString(const QString &text);
    // The four order counts moved by the deltas, none below 0.
    OrderCountModel adjusted(int delivered, int missed, int newOrders, int pending) const;
    QString toString() const;
    friend bool operator==(const OrderCountModel &, const OrderCountModel &) = default;
};

}   // namespace onlineorder
