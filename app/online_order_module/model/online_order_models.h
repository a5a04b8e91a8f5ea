#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// The records of the online-order desk: the pushed and listed web-store
// orders and the per-tab counts.
namespace onlineorder {

using Json = nlohmann::ordered_json;

// Lenient readers of one value of a web-store row (nullptr when absent; null
// reads as absent): a text is read as a number, a real is cut to its whole
// part, anything else gives 0; a value that is not a text reads as its JSON.
int rowInteger(const Json *value);
QString rowText(const Json *value);

enum class OnlineOrderTab { newOrders = 0, inProgress = 1, completed = 2, missedOrders = 3, reservation = 4 };

// One web-store order as the desk holds it. The fields the desk's pushed-order
// path reads are typed; the row as received stays in `source` for the
// screens and the print data.
struct OrderDetailsModel {
    int id = 0;
    QString orderId;
    int shopId = 0;
    QString userName;
    QString mobileNo;
    QString address;
    QString tableNo;
    QString paymentMethod;    // "Online" when paid on the web store
    QString deliveryMethod;   // "Take Away", "Dine In" or "Home Delivery"
    double totalAmount = 0;
    int orderStatus = 0;
    int orderPaidStatus = 0;   // 1 = paid
    QString placedOrderTime;
    Json source = Json::object();

    // Lenient: numbers and their texts read alike, absent keys give defaults.
    static OrderDetailsModel fromJson(const Json &row);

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
    int pendingOrdersCount = 0;
    int newOrdersCount = 0;
    int deliveredOrdersCount = 0;
    int missedOrdersCount = 0;
    int tableRequestCount = 0;

    // From the server's count text ("PendingOrdersCount: 3, NewOrdersCount:2 ...");
    // what does not read gives 0.
    static OrderCountModel fromString(const QString &text);
    QString toString() const;
    friend bool operator==(const OrderCountModel &, const OrderCountModel &) = default;
};

}   // namespace onlineorder
