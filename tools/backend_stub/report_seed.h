#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

#include <string>
#include <vector>

// A year of the demo shop's trading, made up from the seeded menu, staff,
// payment methods and taxes, for the report routes of the stand-in. The
// same seed and day always give the same history.
namespace reportseed {

// Money is kept in cents, so that a month adds up to its days to the cent.
using Cents = qint64;

inline double money(Cents cents)
{
    return double(cents) / 100.0;
}

// The order methods, as the counter numbers them.
enum OrderMethod { TakeAway = 1, DineIn = 2, HomeDelivery = 5 };
const char *orderMethodName(int method);

enum class Status { Settled, Void, Refunded };

// One tax rate of the menu, lettered for the fiscal reports.
struct TaxRate {
    std::string name;
    std::string letter;
    double percentage = 0;
    bool inclusive = false;
};

struct Size {
    std::string name;
    Cents price = 0;
};

struct ExtraOption {
    std::string name;
    Cents price = 0;
};

struct Item {
    qint64 id = 0;
    std::string name;
    std::string category;
    std::string unit;   // "KG", "GM", ...: sold by weight; empty: by the piece
    double price = 0;   // per piece, or per unit of weight
    std::vector<Size> sizes;
    std::vector<ExtraOption> extras;
    int rate = -1;   // into History::taxes; -1 for the untaxed rate
};

// One extra chosen on a line: which of the item's extras, how many in all
// (the line's quantity counted in) and what they cost.
struct LineExtra {
    int option = 0;
    int quantity = 1;
    Cents amount = 0;
};

struct Line {
    int item = 0;
    int size = -1;
    int quantity = 1;
    double weight = 0;   // in the item's unit; 0 for a piece
    Cents amount = 0;    // the item alone
    std::vector<LineExtra> extras;
    int rate = -1;   // the item's tax rate
    Cents tax = 0;   // on the item and its extras

    Cents extraAmount() const;
};

struct Payment {
    std::string method;
    Cents amount = 0;
};

struct Customer {
    std::string name;
    std::string mobile;
    std::string email;
};

struct PosUser {
    std::string userName;
    std::string name;
};

// What a bill charged under one tax rate.
struct TaxShare {
    int rate = 0;   // into History::taxes
    Cents amount = 0;
};

struct Order {
    qint64 id = 0;
    std::string orderId;      // the id the program or the web store gave it; empty: the made-up `id`
    std::string posOrderId;   // empty for a web order
    QDateTime at;
    int method = TakeAway;
    Status status = Status::Settled;
    std::string reason;   // why it was voided or refunded
    std::vector<Payment> payments;
    bool online = false;
    std::string paymentStatus;   // a web order's payment: "paid", "created" or "refunded"
    int customer = -1;           // -1: a guest
    int posUser = -1;            // -1: taken on the web
    std::vector<Line> lines;
    std::string coupon;
    Cents subtotal = 0;   // items and extras
    Cents discount = 0;
    std::vector<TaxShare> taxes;   // by rate, as the bill charged them
    Cents exclusiveTax = 0;
    Cents tax = 0;   // every rate, inclusive ones too
    Cents delivery = 0;
    Cents serviceCharge = 0;
    Cents total = 0;   // what the payments add up to
    // Taken this run: sent by the counter or accepted and paid on the web
    // desk; the end of day counts these.
    bool live = false;

    int quantity() const;
    // The order's id as the reports show it.
    std::string idText() const;
};

struct Expense {
    QDate day;
    std::string category;
    Cents amount = 0;
};

struct History {
    QDate today;   // the last day of the history
    std::vector<TaxRate> taxes;
    std::string zeroLetter;   // the fiscal letter of untaxed sales
    std::vector<Item> items;
    std::vector<Customer> customers;
    std::vector<PosUser> users;
    std::vector<Order> orders;   // oldest first
    std::vector<Expense> expenses;
};

// The history over the `days` days that end on `today`.
History generate(const nlohmann::ordered_json &seed, const QDate &today, int days = 365);

// The day the history ends on: the seed's "report_history"."today"
// ("yyyy-MM-dd") when it names one, else `fallback`.
QDate historyDay(const nlohmann::ordered_json &seed, const QDate &fallback);

// The orders of the run beside the made-up ones: `orders` as the stand-in
// keeps the uploads (by POS order id: {"object": the program's order JSON as
// text, "order_id", "ms", "status", "reason", "pos_user_name"}), `desk` the
// web desk's tabs. Each upload becomes an order of `history`, and each web
// order accepted and paid that the counter did not take over; the items,
// sizes, extras, taxes, customers and POS users the history lacks are added
// to it. `seed` gives the menu's categories of new items and the POS users'
// names.
void addLiveOrders(History &history, const nlohmann::ordered_json &orders, const nlohmann::ordered_json &desk,
                   const nlohmann::ordered_json &seed);

// The end-of-day name of an order method ("Take Away", "Dine In", "Delivery").
const char *endDayMethodName(int method);

// The trading session of a time of day ("Breakfast", "Lunch", "Snacks", "Dinner").
const char *tradingSession(const QTime &time);

}   // namespace reportseed
