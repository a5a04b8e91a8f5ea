// The made-up trading year behind the report routes. Its own small random
// generator (the standard distributions differ between libraries) keeps it
// the same everywhere; only the calendar moves with the day it ends on.
#include "report_seed.h"
#include "route_helpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace reportseed {

namespace {

using json = nlohmann::ordered_json;
using stubroutes::number;
using stubroutes::text;

constexpr quint64 kRandomSeed = 0x7AB1'0A1C'2026'0001ULL;

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

Cents cents(double amount)
{
    return Cents(std::llround(amount * 100.0));
}

int rateOf(std::vector<TaxRate> &taxes, const json &taxList)
{
    if (!taxList.is_array() || taxList.empty() || !taxList.front().is_object())
        return -1;
    const json &tax = taxList.front();
    const std::string name = text(tax.value("taxname", json()));
    for (std::size_t i = 0; i < taxes.size(); ++i)
        if (taxes[i].name == name)
            return int(i);
    TaxRate rate;
    rate.name = name;
    rate.letter = std::string(1, char('A' + taxes.size()));
    rate.percentage = number(tax.value("taxpercentage", json()));
    rate.inclusive = text(tax.value("tax_type", json())) == "1";
    taxes.push_back(rate);
    return int(taxes.size() - 1);
}

void readMenu(const json &categories, History &history)
{
    if (!categories.is_array())
        return;
    for (const json &category : categories) {
        if (!category.is_object())
            continue;
        const std::string categoryName = text(category.value("CategryName", json()));
        for (const json &entry : category.value("ItemListWidget", json::array())) {
            if (!entry.is_object())
                continue;
            Item item;
            item.id = entry.value("ItemId", json()).is_number_integer() ? entry["ItemId"].get<qint64>() : 0;
            item.name = text(entry.value("ItemName", json()));
            item.category = categoryName;
            item.unit = text(entry.value("Unit", json()));
            item.price = number(entry.value("Price", json()));
            const json sizes = entry.value("SizeListWidget", json());
            if (number(entry.value("IsSizeAvailable", json())) == 1 && sizes.is_array())
                for (const json &size : sizes)
                    if (size.is_object() && number(size.value("Price", json())) > 0)
                        item.sizes.push_back({text(size.value("SizeName", json())), cents(number(size["Price"]))});
            for (const json &group : entry.value("FoodItemCustomizationwidgetList", json::array()))
                if (group.is_object())
                    for (const json &option : group.value("ingredientwidgetList", json::array()))
                        if (option.is_object() && number(option.value("Price", json())) > 0)
                            item.extras.push_back(
                                {text(option.value("IngredientName", json())), cents(number(option["Price"]))});
            item.rate = rateOf(history.taxes, entry.value("item_tax_list", json()));
            if (item.price > 0 || !item.sizes.empty())
                history.items.push_back(std::move(item));
        }
        readMenu(category.value("SubCategory", json()), history);
    }
}

std::vector<PosUser> posUsers(const json &seed)
{
    const std::string shopId = text(seed.value("shop", json::object()).value("shop_id", json()));
    std::vector<PosUser> users;
    for (const json &user : seed.value("login", json::object()).value("users", json::array())) {
        if (!user.is_object() || text(user.value("shop_id", json())) != shopId)
            continue;
        std::string name = text(user.value("first_name", json()));
        const std::string last = text(user.value("last_name", json()));
        if (!last.empty())
            name += (name.empty() ? "" : " ") + last;
        users.push_back({text(user.value("user_name", json())), name});
    }
    if (users.empty())
        users.push_back({"cashier", "Cashier"});
    return users;
}

std::vector<Customer> customers()
{
    static const char *const first[] = {"Aarav", "Bella", "Chen", "Dara",  "Elif",  "Farah",  "Gus",  "Hana",
                                        "Ivan",  "Jade",  "Kofi", "Lucia", "Mateo", "Nadia",  "Omar", "Pia",
                                        "Quinn", "Rosa",  "Sami", "Tara",  "Uma",   "Viktor", "Wen",  "Zoe"};
    static const char *const last[] = {"Adams", "Brandt", "Costa", "Dubois", "Evans",  "Fischer", "Garcia", "Haddad",
                                       "Ito",   "Jensen", "Kowal", "Laine",  "Mensah", "Novak",   "Ortega", "Patel"};
    std::vector<Customer> out;
    for (int i = 0; i < 48; ++i) {
        const std::string a = first[(i * 7) % 24];
        const std::string b = last[(i * 5 + i / 16) % 16];
        std::string lower = a + "." + b;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        out.push_back({a + " " + b, "555" + std::to_string(2000000 + i * 104729 % 7000000), lower + "@example.com"});
    }
    return out;
}

std::vector<std::string> paymentMethods(const json &seed)
{
    std::vector<std::string> names;
    for (const json &method : seed.value("payment_methods", json::array()))
        if (method.is_object() && method.value("status", json()) == 1)
            names.push_back(text(method.value("payment_method_name", json())));
    if (names.size() < 2)
        names = {"Cash", "Card"};
    return names;
}

std::vector<std::string> voidReasons(const json &seed)
{
    std::vector<std::string> reasons;
    for (const json &reason : seed.value("void_reasons", json::object()).value("shop", json::array()))
        if (reason.is_object() && reason.value("status", json()) == 1)
            reasons.push_back(text(reason.value("reason", json())));
    if (reasons.empty())
        reasons.push_back("Customer changed their mind");
    return reasons;
}

std::string firstCoupon(const json &seed)
{
    for (const json &coupon : seed.value("coupons", json::array()))
        if (coupon.is_object() && coupon.value("couponcode", json()).is_string())
            return coupon["couponcode"].get<std::string>();
    return "WELCOME10";
}

// Minutes after midnight, busiest at lunch and dinner.
int orderMinute(Random &random)
{
    const int r = random.below(100);
    if (r < 15)
        return 8 * 60 + random.below(3 * 60);
    if (r < 50)
        return 11 * 60 + random.below(4 * 60);
    if (r < 65)
        return 15 * 60 + random.below(3 * 60);
    return 18 * 60 + random.below(4 * 60 + 30);
}

// One line of an order; `withExtra` picks an item that has extras, and one of them.
Line makeLine(Random &random, const History &history, bool withExtra)
{
    Line line;
    line.item = random.below(int(history.items.size()));
    if (withExtra) {
        std::vector<int> offered;
        for (std::size_t i = 0; i < history.items.size(); ++i)
            if (!history.items[i].extras.empty() && history.items[i].unit.empty())
                offered.push_back(int(i));
        if (!offered.empty())
            line.item = offered[std::size_t(random.below(int(offered.size())))];
    }
    const Item &item = history.items[std::size_t(line.item)];
    line.rate = item.rate;
    if (!item.unit.empty()) {
        const bool grams = item.unit == "GM" || item.unit == "gm" || item.unit == "g";
        line.weight = grams ? double(100 + 10 * random.below(41)) : double(5 + random.below(26)) * 0.05;
        line.weight = std::round(line.weight * 1000.0) / 1000.0;
        line.amount = cents(item.price * line.weight);
    } else {
        const int r = random.below(10);
        line.quantity = r < 6 ? 1 : r < 9 ? 2 : 3;
        Cents price = cents(item.price);
        if (!item.sizes.empty()) {
            line.size = random.below(int(item.sizes.size()));
            price = item.sizes[std::size_t(line.size)].price;
        }
        line.amount = price * line.quantity;
        if (!item.extras.empty() && (withExtra || random.chance(40))) {
            line.extra = random.below(int(item.extras.size()));
            line.extraAmount = item.extras[std::size_t(line.extra)].price * line.quantity;
        }
    }
    const Cents base = line.amount + line.extraAmount;
    if (line.rate >= 0) {
        const TaxRate &rate = history.taxes[std::size_t(line.rate)];
        line.tax = rate.inclusive ? Cents(std::llround(double(base) * rate.percentage / (100.0 + rate.percentage)))
                                  : Cents(std::llround(double(base) * rate.percentage / 100.0));
    }
    return line;
}

}   // namespace

const char *orderMethodName(int method)
{
    switch (method) {
    case DineIn:
        return "Dine In";
    case HomeDelivery:
        return "Home Delivery";
    default:
        return "Take Away";
    }
}

const char *tradingSession(const QTime &time)
{
    if (time.hour() < 11)
        return "Breakfast";
    if (time.hour() < 15)
        return "Lunch";
    if (time.hour() < 18)
        return "Snacks";
    return "Dinner";
}

int Order::quantity() const
{
    int sum = 0;
    for (const Line &line : lines)
        sum += line.quantity;
    return sum;
}

QDate historyDay(const nlohmann::ordered_json &seed, const QDate &fallback)
{
    const json settings = seed.is_object() ? seed.value("report_history", json::object()) : json::object();
    const QDate day = QDate::fromString(QString::fromStdString(text(settings.value("today", json()))), Qt::ISODate);
    return day.isValid() ? day : fallback;
}

History generate(const nlohmann::ordered_json &seed, const QDate &today, int days)
{
    History history;
    history.today = today;
    const json base = seed.is_object() ? seed : json::object();
    readMenu(base.value("menu", json::object()).value("CategoryList", json::array()), history);
    history.zeroLetter = std::string(1, char('A' + history.taxes.size()));
    history.customers = customers();
    history.users = posUsers(base);
    const std::vector<std::string> methods = paymentMethods(base);
    const std::vector<std::string> reasons = voidReasons(base);
    const std::string coupon = firstCoupon(base);
    static const char *const kRefundReasons[] = {"Customer complaint", "Wrong order served", "Item unavailable"};
    static const char *const kExpenses[] = {"Vegetables", "Dairy",       "Meat & Fish", "Utilities",
                                            "Cleaning",   "Staff Meals", "Repairs"};
    static const int kPerWeekday[] = {8, 8, 9, 10, 13, 15, 12};   // Monday first
    if (history.items.empty())
        return history;

    Random random(kRandomSeed);
    // The cashier takes most orders; the owner the rest.
    const int mainUser = history.users.size() > 1 ? 1 : 0;
    qint64 nextId = 200001;
    for (int back = days - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const bool lastDay = back == 0;
        int count = kPerWeekday[day.dayOfWeek() - 1] + random.below(5) - 2;
        std::vector<int> minutes;
        for (int i = 0; i < count; ++i)
            minutes.push_back(orderMinute(random));
        std::sort(minutes.begin(), minutes.end());
        for (int i = 0; i < count; ++i) {
            Order order;
            order.id = nextId++;
            order.at = QDateTime(day, QTime(minutes[std::size_t(i)] / 60, minutes[std::size_t(i)] % 60));
            const int m = random.below(100);
            order.method = m < 45 ? DineIn : m < 80 ? TakeAway : HomeDelivery;
            order.online = order.method != DineIn && random.chance(18);
            // The last day always shows a web order, a discount, a void, a
            // refund and a web payment the gateway has not confirmed yet.
            const bool waiting = lastDay && i == 5;
            if ((lastDay && i == 1) || waiting) {
                order.method = waiting ? TakeAway : HomeDelivery;
                order.online = true;
            } else if (lastDay && (i == 3 || i == 4)) {
                order.online = false;
            }
            if (order.online) {
                order.posOrderId.clear();
                order.customer = std::min(random.below(48), random.below(48));
            } else {
                order.posUser = random.chance(70) ? mainUser : 0;
                order.posOrderId = "T" + std::to_string(order.posUser + 1) + "-" + std::to_string(order.id);
                const int share = order.method == DineIn ? 35 : order.method == TakeAway ? 55 : 100;
                if (random.chance(share))
                    order.customer = std::min(random.below(48), random.below(48));
            }
            const int lines = 1 + random.below(3) + (order.method == DineIn ? random.below(2) : 0);
            // The last day always sells an extra too.
            for (int l = 0; l < lines; ++l)
                order.lines.push_back(makeLine(random, history, lastDay && i == 0 && l == 0));
            for (const Line &line : order.lines) {
                order.subtotal += line.amount + line.extraAmount;
                order.tax += line.tax;
                if (line.rate >= 0 && !history.taxes[std::size_t(line.rate)].inclusive)
                    order.exclusiveTax += line.tax;
            }
            if (random.chance(12) || (lastDay && i == 2)) {
                if (random.chance(50)) {
                    order.coupon = coupon;
                    order.discount = order.subtotal / 10;
                } else {
                    order.discount = std::min<Cents>(100 * (1 + random.below(5)), order.subtotal / 2);
                }
            }
            order.delivery = order.method == HomeDelivery ? 350 : 0;
            order.total = order.subtotal + order.exclusiveTax - order.discount + order.delivery;

            if (order.online) {
                order.payments.push_back({"Online", order.total});
                if (random.chance(3) && !waiting) {
                    order.status = Status::Refunded;
                    order.paymentStatus = "refunded";
                    order.reason = "Online payment refunded";
                } else {
                    // Payments of the last two days may still wait for the gateway's word.
                    order.paymentStatus = waiting || (back < 2 && random.chance(30)) ? "created" : "paid";
                }
            } else {
                const int p = random.below(100);
                if (p < 45 || methods.size() < 3) {
                    order.payments.push_back({methods[p < 45 ? 0 : 1], order.total});
                } else if (p < 85) {
                    order.payments.push_back({methods[1], order.total});
                } else if (p < 95) {
                    order.payments.push_back({methods[2], order.total});
                } else {
                    const Cents cash = order.total * 4 / 10;
                    order.payments.push_back({methods[0], cash});
                    order.payments.push_back({methods[1], order.total - cash});
                }
                const int s = random.below(100);
                if (s < 3 || (lastDay && i == 3)) {
                    order.status = Status::Void;
                    order.reason = reasons[std::size_t(random.below(int(reasons.size())))];
                } else if (s < 5 || (lastDay && i == 4)) {
                    order.status = Status::Refunded;
                    order.reason = kRefundReasons[random.below(3)];
                }
            }
            history.orders.push_back(std::move(order));
        }
        const int expenses = random.below(3);
        for (int e = 0; e < expenses; ++e)
            history.expenses.push_back({day, kExpenses[random.below(7)], 500 + 100 * Cents(random.below(116))});
    }
    return history;
}

}   // namespace reportseed
