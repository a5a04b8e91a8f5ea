#pragma once

// A day of service at the counter, written once for the day test and the
// bench: the orders, each with the device that takes it and how it is paid,
// and the money each should come to, worked out here by the shop's own rules
// from the menu's list prices, not by the program's code:
//   - a line is its list price times its quantity (a weighed line: the price
//     per kilogram times the weight);
//   - Sales Tax (8 %) is added on top of the pizzas and the pizza deal;
//     VAT (5 %) is contained in the drinks' and the mains' prices;
//   - a dine-in order carries the 10 % service charge on its lines;
//   - the coupon the owner makes in the back office before the day (as the
//     seed's WELCOME10: ten percent, from 10.00 of dishes, every method)
//     takes 10 % of the lines outside the drinks;
//   - an order taken from the owner's additional Lunch menu (made in the
//     back office before the day) is priced at that menu's own prices;
//   - the real-time offer the owner launches before the day (a percentage
//     off, as a coupon takes it off the lines outside the drinks) is taken
//     off the bill of the customer who claimed it;
//   - a delivery may carry one of the owner's manual delivery charges (the
//     stand-in's seed offers 2.50, 5.00 and 7.50), a flat amount without tax;
//   - the bill's total is rounded to the cent once, at the end.
// Amounts are in cents.
#include "core/utils/json_utils.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cmath>

namespace serviceday {

using jsonutil::Json;

enum class Device { main, terminal };

// The missed-order minutes the owner sets before the day (`setBackOfficeMissedMinutes`).
inline constexpr int kBackOfficeMissedMinutes = 7;

// The code of the coupon the owner makes before the day (`addBackOfficeCoupon`).
inline const QString kBackOfficeCoupon = QStringLiteral("OWNER10");
// The deal the owner makes before the day (`addBackOfficeDeal`): the
// stand-in's first deal after its two seeded ones, and its price.
inline constexpr int kBackOfficeDeal = 903;
inline constexpr qint64 kBackOfficeDealCents = 1350;

// The real-time offer the owner launches before the day
// (`launchBackOfficeOffer`): its percentage off, its places, its terms (by
// which the launch finds it among the shop's offers) and the customer who
// claims it on the offer's web page.
inline constexpr int kOfferPercent = 20;
inline constexpr int kOfferPlaces = 5;
inline const QString kOfferTerms = QStringLiteral("One table per claim, lunch and dinner");
inline const QString kOfferCustomerName = QStringLiteral("Anjali");
inline const QString kOfferCustomerMobile = QStringLiteral("9847000222");

// The counter's name of its main menu.
inline const QString kMainMenu = QStringLiteral("Main Menu");

// The additional menu the owner makes before the day
// (`addBackOfficeLunchMenu`): two dishes at prices of its own, below their
// list prices (9.50 and 8.50).
inline const QString kLunchMenu = QStringLiteral("Lunch");
struct LunchDish {
    int categoryId = 0;
    int itemId = 0;
    qint64 cents = 0;
};
inline const QList<LunchDish> kLunchDishes = {{1, 101, 800}, {8, 801, 700}};

struct Line {
    int itemId = 0;
    QString barcode;
    QString sizeId;
    int quantity = 1;
    double weightKg = 0;
    // From the menu, for the expected money.
    qint64 unitCents = 0;
    bool salesTax = false;   // 8 % on top
    bool vat = false;        // 5 % inside
    bool drink = false;      // outside the coupon
};

struct Deal {
    int dealId = 0;
    QList<int> items;
    qint64 priceCents = 0;
    bool salesTax = false;
};

struct Payment {
    QString method;     // "Cash", "Card"
    qint64 cents = 0;   // 0: the rest of the bill
};

struct Order {
    Device device = Device::main;
    QString method;   // "takeAway", "dineIn", "delivery"
    QString table;
    QList<Line> lines;
    QList<Deal> deals;
    qint64 discountCents = 0;
    QString coupon;
    qint64 deliveryChargeCents = 0;   // one of the owner's manual delivery charges
    QList<Payment> payments;          // one: the whole bill; more: a split
    QString menu;                     // the menu the counter switches to for it; empty: the main menu
    QString offerMobile;              // the claimed real-time offer found at checkout by this mobile

    // The money, by the rules above.
    double lineSum() const
    {
        double sum = 0;
        for (const Line &line : lines)
            sum += amountOf(line);
        for (const Deal &deal : deals)
            sum += double(deal.priceCents) / 100;
        return sum;
    }
    double salesTax() const
    {
        double tax = 0;
        for (const Line &line : lines)
            if (line.salesTax)
                tax += amountOf(line) * 0.08;
        for (const Deal &deal : deals)
            if (deal.salesTax)
                tax += double(deal.priceCents) / 100 * 0.08;
        return tax;
    }
    double vat() const
    {
        double tax = 0;
        for (const Line &line : lines)
            if (line.vat)
                tax += amountOf(line) - amountOf(line) / 1.05;
        return tax;
    }
    double serviceCharge() const { return method == QLatin1String("dineIn") ? lineSum() * 0.10 : 0; }
    double couponBase() const
    {
        double base = 0;
        for (const Line &line : lines)
            if (!line.drink)
                base += amountOf(line);
        return base;
    }
    double discount() const
    {
        if (!coupon.isEmpty())
            return couponBase() * 0.10;
        if (!offerMobile.isEmpty())
            return couponBase() * kOfferPercent / 100;
        return double(discountCents) / 100;
    }
    qint64 totalCents() const
    {
        return cents(lineSum() + salesTax() + serviceCharge() - discount() + double(deliveryChargeCents) / 100);
    }
    QString methodName() const
    {
        if (method == QLatin1String("dineIn"))
            return QStringLiteral("Dine In");
        if (method == QLatin1String("delivery"))
            return QStringLiteral("Home Delivery");
        return QStringLiteral("Take Away");
    }
    // What each payment method takes of this bill.
    QMap<QString, qint64> paid() const
    {
        QMap<QString, qint64> out;
        qint64 rest = totalCents();
        for (const Payment &payment : payments) {
            const qint64 part = payment.cents > 0 ? payment.cents : rest;
            out[payment.method] += part;
            rest -= part;
        }
        return out;
    }

    static double amountOf(const Line &line)
    {
        const double unit = double(line.unitCents) / 100;
        return line.weightKg > 0 ? unit * line.weightKg : unit * line.quantity;
    }
    static qint64 cents(double amount) { return qint64(std::llround(amount * 100 + (amount >= 0 ? 1e-7 : -1e-7))); }

    // The test channel's requests.
    Json placeRequest() const
    {
        Json request = Json::object();
        request["method"] = jsonutil::toStd(method);
        if (!table.isEmpty()) {
            request["table"] = jsonutil::toStd(table);
            request["guests"] = 2;
        }
        if (method == QLatin1String("delivery"))
            request["customer"] = Json{{"name", "Asha Pillai"}, {"phone", "9847000111"}, {"address", "7 Harbour Road"}};
        Json rows = Json::array();
        for (const Line &line : lines) {
            Json row = Json::object();
            if (!line.barcode.isEmpty())
                row["barcode"] = jsonutil::toStd(line.barcode);
            else
                row["itemId"] = line.itemId;
            if (!line.sizeId.isEmpty())
                row["sizeId"] = jsonutil::toStd(line.sizeId);
            if (line.quantity > 1)
                row["quantity"] = line.quantity;
            if (line.weightKg > 0)
                row["weight"] = line.weightKg;
            rows.push_back(std::move(row));
        }
        request["lines"] = std::move(rows);
        Json dealRows = Json::array();
        for (const Deal &deal : deals) {
            Json picks = Json::array();
            for (int item : deal.items)
                picks.push_back(item);
            dealRows.push_back(Json{{"dealId", deal.dealId}, {"items", std::move(picks)}});
        }
        request["deals"] = std::move(dealRows);
        return request;
    }
    Json settleRequest(const QString &orderId) const
    {
        Json request = Json::object();
        request["orderId"] = jsonutil::toStd(orderId);
        if (discountCents > 0)
            request["discount"] = double(discountCents) / 100;
        if (!coupon.isEmpty())
            request["coupon"] = jsonutil::toStd(coupon);
        if (!offerMobile.isEmpty())
            request["customerOffer"] = jsonutil::toStd(offerMobile);
        if (deliveryChargeCents > 0)
            request["deliveryCharge"] = double(deliveryChargeCents) / 100;
        if (payments.size() == 1) {
            request["payment"] = jsonutil::toStd(payments.first().method);
        } else {
            Json split = Json::array();
            for (const Payment &payment : payments) {
                Json row{{"payment", jsonutil::toStd(payment.method)}};
                if (payment.cents > 0)
                    row["amount"] = double(payment.cents) / 100;
                split.push_back(std::move(row));
            }
            request["split"] = std::move(split);
        }
        return request;
    }
};

// The menu lines the day uses, at their list prices.
inline Line item(int itemId, qint64 unitCents, int quantity = 1)
{
    Line line;
    line.itemId = itemId;
    line.unitCents = unitCents;
    line.quantity = quantity;
    return line;
}
inline Line pizza(int itemId, qint64 unitCents, int quantity = 1)
{
    Line line = item(itemId, unitCents, quantity);
    line.salesTax = true;
    return line;
}
inline Line scanned(const char *barcode, qint64 unitCents)
{
    Line line;
    line.barcode = QString::fromLatin1(barcode);
    line.unitCents = unitCents;
    return line;
}
inline Line drink(Line line)
{
    line.vat = true;
    line.drink = true;
    return line;
}
inline Line mainDish(Line line)
{
    line.vat = true;
    return line;
}

inline Order taken(Device device, const char *method, const char *table = "")
{
    Order order;
    order.device = device;
    order.method = QString::fromLatin1(method);
    order.table = QString::fromLatin1(table);
    return order;
}

// Eleven kinds of order, each taken again and again through the day.
inline QList<Order> kinds()
{
    QList<Order> out;
    Order o;
    // Two pizzas and a scanned lemonade, cash.
    o = taken(Device::main, "takeAway");
    o.lines = {pizza(101, 950, 2), drink(scanned("4006381333931", 325))};
    o.payments = {{QStringLiteral("Cash")}};
    out << o;
    // A small pepperoni and a can of cola by their size barcodes, card.
    o = taken(Device::terminal, "takeAway");
    Line small = scanned("2000000010311", 900);
    small.salesTax = true;
    o.lines = {small, drink(scanned("5449000000996", 250))};
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    // Salmon and two sparkling waters at table 1, card.
    o = taken(Device::main, "dineIn", "1");
    Line water = drink(scanned("4002059000012", 225));
    o.lines = {mainDish(item(403, 1750)), water, water};
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    // The pizza deal and a burger at table 2, split cash and card.
    o = taken(Device::terminal, "dineIn", "2");
    o.lines = {item(306, 950)};
    o.deals = {Deal{901, {101, 502, 201}, 1600, true}};
    o.payments = {{QStringLiteral("Cash"), 1000}, {QStringLiteral("Card")}};
    out << o;
    // A delivery of a pizza and onion rings with the owner's coupon, cash.
    o = taken(Device::main, "delivery");
    o.lines = {pizza(102, 1100), item(502, 400)};
    o.coupon = kBackOfficeCoupon;
    o.payments = {{QStringLiteral("Cash")}};
    out << o;
    // Olives weighed at 250 g and a scanned loaf, one off, cash.
    o = taken(Device::terminal, "takeAway");
    Line olives = item(701, 1800);
    olives.weightKg = 0.25;
    o.lines = {olives, scanned("2000000070404", 450)};
    o.discountCents = 100;
    o.payments = {{QStringLiteral("Cash")}};
    out << o;
    // The burger deal and a soup, card.
    o = taken(Device::main, "takeAway");
    o.lines = {item(804, 500)};
    o.deals = {Deal{902, {302, 502}, 1050, false}};
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    // The owner's pizza-and-drink deal from the back office, a four cheese
    // pizza and an iced tea, with a side of garlic bread, card.
    o = taken(Device::terminal, "takeAway");
    o.lines = {item(503, 375)};
    o.deals = {Deal{kBackOfficeDeal, {106, 207}, kBackOfficeDealCents, true}};
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    // Two biryanis and a bottle of cola at table 3, cash.
    o = taken(Device::terminal, "dineIn", "3");
    o.lines = {mainDish(item(404, 1450, 2)), drink(scanned("5449000054227", 350))};
    o.payments = {{QStringLiteral("Cash")}};
    out << o;
    // A salad and a cheesecake, split card and cash.
    o = taken(Device::main, "takeAway");
    o.lines = {item(801, 850), item(602, 525)};
    o.payments = {{QStringLiteral("Card"), 500}, {QStringLiteral("Cash")}};
    out << o;
    // A delivery of a biryani and scanned nachos with the owner's 5.00
    // delivery charge, card.
    o = taken(Device::terminal, "delivery");
    o.lines = {mainDish(item(405, 1100)), scanned("2000000050704", 550)};
    o.deliveryChargeCents = 500;
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    // A Margherita and a Caesar salad from the Lunch menu at its prices, card.
    o = taken(Device::main, "takeAway");
    o.menu = kLunchMenu;
    o.lines = {pizza(kLunchDishes.at(0).itemId, kLunchDishes.at(0).cents),
               item(kLunchDishes.at(1).itemId, kLunchDishes.at(1).cents)};
    o.payments = {{QStringLiteral("Card")}};
    out << o;
    return out;
}

// The order of the customer who claimed the owner's real-time offer, taken
// once: a pepperoni pizza, a salmon and a sparkling water, the offer found
// by her mobile at checkout, cash.
inline Order offerOrder()
{
    Order o = taken(Device::main, "takeAway");
    o.lines = {pizza(102, 1100), mainDish(item(403, 1750)), drink(scanned("4002059000012", 225))};
    o.offerMobile = kOfferCustomerMobile;
    o.payments = {{QStringLiteral("Cash")}};
    return o;
}

// The day's orders: the kinds taken in turn until there are `count`.
inline QList<Order> day(int count)
{
    const QList<Order> each = kinds();
    QList<Order> out;
    for (int i = 0; i < count; ++i)
        out << each.at(i % each.size());
    return out;
}

// The opening balance in the drawer, in cents.
constexpr qint64 kOpeningCents = 10000;
// A cash expense of the day, paid from the drawer.
constexpr qint64 kExpenseCents = 2500;

}   // namespace serviceday
