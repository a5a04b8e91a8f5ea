// The made-up trading year behind the report routes. Its own small random
// generator (the standard distributions differ between libraries) keeps it
// the same everywhere; only the calendar moves with the day it ends on.
#include "report_seed.h"
#include "route_helpers.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace reportseed {

namespace {

using json = nlohmann::ordered_json;
using stubroutes::number;
using stubroutes::text;

// Every draw in generate() follows from this one value, so changing it replaces the whole made-up
// run of orders and expenses.
constexpr quint64 kRandomSeed = 0x7AB1'0A1C'2026'0001ULL;

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    // Each call moves the state on by one fixed step and mixes a copy of it. What a draw gives
    // depends only on the seed and on how many draws came before, so adding, removing or
    // reordering a single draw anywhere changes everything generated after it.
    quint64 next()
    {
        // Unsigned 64-bit arithmetic wraps round on overflow by definition, and the algorithm
        // relies on that. A signed type here would make the overflow undefined.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, so the state does not
    // move and the caller still has to make sure that index 0 exists.
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    // below(100) gives 0 to 99, so 0 percent never succeeds and 100 percent always does; both
    // still use up a draw.
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

// Rounds to the nearest cent instead of cutting off. 19.99 * 100 comes out just under 1999 in
// floating point, and a plain cast would lose a cent.
Cents cents(double amount)
{
    return Cents(std::llround(amount * 100.0));
}

// Finds or adds the rate of an item's tax list and returns its index in `taxes`, or -1 when the
// list names none. Only the first entry of the list counts. Rates are matched by name alone, so
// the first item read with a given name settles its percentage and kind for all later ones.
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
    // The letter follows from the position: the first rate gets A, the second B. It has to be
    // taken before the push_back, while the size is still the new rate's own index.
    rate.letter = std::string(1, char('A' + taxes.size()));
    rate.percentage = number(tax.value("taxpercentage", json()));
    // "1" marks a tax already contained in the price; any other value means one that is added on
    // top.
    rate.inclusive = text(tax.value("tax_type", json())) == "1";
    taxes.push_back(rate);
    return int(taxes.size() - 1);
}

// Walks the category tree depth first, appending a category's own items before those of its
// subcategories. makeLine() draws items by index, so reordering the menu changes what the made-up
// orders contain.
void readMenu(const json &categories, History &history)
{
    // This also ends the recursion: a category without subcategories passes null here.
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
            // An id that is not a whole number becomes 0, which itemIndex() never matches by id;
            // such an item can only be found again by name.
            item.id = entry.value("ItemId", json()).is_number_integer() ? entry["ItemId"].get<qint64>() : 0;
            item.name = text(entry.value("ItemName", json()));
            item.category = categoryName;
            item.unit = text(entry.value("Unit", json()));
            item.price = number(entry.value("Price", json()));
            const json sizes = entry.value("SizeListWidget", json());
            // Sizes count only when the item says it has them, and one without a positive price is
            // left out, so a drawn size always has a price to charge.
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
            // This runs before the price check below, so an item that is then dropped can still
            // add its tax rate and take up a letter.
            item.rate = rateOf(history.taxes, entry.value("item_tax_list", json()));
            // An item with neither a price nor a priced size could only sell for nothing, so it is
            // left out of the list the orders draw from.
            if (item.price > 0 || !item.sizes.empty())
                history.items.push_back(std::move(item));
        }
        readMenu(category.value("SubCategory", json()), history);
    }
}

// Keeps only the staff of the seed's own shop, in the order of the list. That order matters:
// generate() treats index 1 as the main cashier when there is more than one user.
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
    // The list must never be empty, because generate() gives counter orders to index 0 without
    // checking.
    if (users.empty())
        users.push_back({"cashier", "Cashier"});
    return users;
}

// Builds the same 48 people on each call. 7 and 24 share no factor, so the first names run through
// all 24 before repeating, and the surname step keeps the second round apart: i = 0 and i = 24
// both take first name 0, but surnames 0 and 9. No full name occurs twice.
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
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // The product goes up to 47 * 104729 = 4922263, so the part after 555 always has seven
        // digits and no two people share a number. customerIndex() needs that, since it identifies
        // people by mobile.
        out.push_back({a + " " + b, "555" + std::to_string(2000000 + i * 104729 % 7000000), lower + "@example.com"});
    }
    return out;
}

// Lists the enabled methods in seed order. The position decides how often generate() uses each:
// the first most, then the second, then the third.
std::vector<std::string> paymentMethods(const json &seed)
{
    std::vector<std::string> names;
    for (const json &method : seed.value("payment_methods", json::array()))
        if (method.is_object() && method.value("status", json()) == 1)
            names.push_back(text(method.value("payment_method_name", json())));
    // generate() reads indexes 0 and 1 unconditionally, so fewer than two enabled methods are
    // replaced by this pair, even if one was found.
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
    // generate() draws an index from this list, so it has to hold at least one reason.
    if (reasons.empty())
        reasons.push_back("Customer changed their mind");
    return reasons;
}

// Takes the first coupon that has a text code, whatever else its entry says; a fixed code stands
// in when there is none.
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
    // Of 100 orders about 15 fall from 8:00 to 10:59, 35 from 11:00 to 14:59, 15 from 15:00 to
    // 17:59 and 35 from 18:00 to 22:29. The windows meet at the same hours as tradingSession().
    // Each call uses two draws.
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
    // Needs a menu with at least one item: for an empty one below() gives 0, which would index
    // past the end. generate() returns early in that case.
    line.item = random.below(int(history.items.size()));
    if (withExtra) {
        std::vector<int> offered;
        // Weighed items are passed over although they may list extras, because the weighed branch
        // below never adds any. If nothing qualifies, the item drawn first stands.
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
        // Grams run from 100 to 500 in steps of 10, other units from 0.25 to 1.50 in steps of
        // 0.05.
        line.weight = grams ? double(100 + 10 * random.below(41)) : double(5 + random.below(26)) * 0.05;
        // Takes off floating-point tails, such as 6 * 0.05 giving slightly more than 0.3, before
        // the weight is stored and priced.
        line.weight = std::round(line.weight * 1000.0) / 1000.0;
        // For weighed items the menu price is per unit of weight, so weight takes the place that
        // quantity has in the other branch.
        line.amount = cents(item.price * line.weight);
    } else {
        const int r = random.below(10);
        // Six lines in ten sell one piece, three sell two and one sells three.
        line.quantity = r < 6 ? 1 : r < 9 ? 2 : 3;
        Cents price = cents(item.price);
        if (!item.sizes.empty()) {
            line.size = random.below(int(item.sizes.size()));
            // A size's price replaces the item's own price and is not added to it.
            price = item.sizes[std::size_t(line.size)].price;
        }
        line.amount = price * line.quantity;
        // `withExtra` is tested first, so a forced extra skips the 40 percent draw.
        if (!item.extras.empty() && (withExtra || random.chance(40))) {
            const int option = random.below(int(item.extras.size()));
            // Every piece of the line gets the extra, and the amount covers all of them: two
            // pieces with a 1.50 extra store a count of 2 and 300 cents.
            line.extras.push_back({option, line.quantity, item.extras[std::size_t(option)].price * line.quantity});
        }
    }
    // Extras are taxed at the rate of the item they belong to.
    const Cents base = line.amount + line.extraAmount();
    if (line.rate >= 0) {
        const TaxRate &rate = history.taxes[std::size_t(line.rate)];
        // A contained tax is taken out of the amount, an added one is worked out on top: at 10
        // percent, 1100 cents contain 100, while 1000 cents have 100 added.
        line.tax = rate.inclusive ? Cents(std::llround(double(base) * rate.percentage / (100.0 + rate.percentage)))
                                  : Cents(std::llround(double(base) * rate.percentage / 100.0));
    }
    return line;
}

// Adds to the rate's existing share or appends a new one, so each rate appears once, in the order
// it was first seen.
void addShare(std::vector<TaxShare> &shares, int rate, Cents amount)
{
    for (TaxShare &share : shares)
        if (share.rate == rate) {
            share.amount += amount;
            return;
        }
    shares.push_back({rate, amount});
}

}   // namespace

// A value that is neither of the two named methods reads as Take Away.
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

// Each limit belongs to the later session: 10:59 is Breakfast and 11:00 is Lunch. The first and
// last sessions are open-ended, so 0:30 counts as Breakfast and 23:30 as Dinner.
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

// Differs from orderMethodName() in calling home delivery just "Delivery", so the two are not
// interchangeable.
const char *endDayMethodName(int method)
{
    return method == DineIn ? "Dine In" : method == HomeDelivery ? "Delivery" : "Take Away";
}

// Each extra's amount already covers the whole line, so it must not be multiplied by the line's
// quantity again.
Cents Line::extraAmount() const
{
    Cents sum = 0;
    for (const LineExtra &extra : extras)
        sum += extra.amount;
    return sum;
}

// Made-up orders have only the number; uploaded and web orders carry an id text, which wins when
// it is not empty.
std::string Order::idText() const
{
    return orderId.empty() ? std::to_string(id) : orderId;
}

// Weighed lines count by their quantity field, not by their weight.
int Order::quantity() const
{
    int sum = 0;
    for (const Line &line : lines)
        sum += line.quantity;
    return sum;
}

// Reads the seed's fixed last day as an ISO date such as 2024-03-31. A missing or unreadable one
// gives the fallback.
QDate historyDay(const nlohmann::ordered_json &seed, const QDate &fallback)
{
    const json settings = seed.is_object() ? seed.value("report_history", json::object()) : json::object();
    const QDate day = QDate::fromString(QString::fromStdString(text(settings.value("today", json()))), Qt::ISODate);
    return day.isValid() ? day : fallback;
}

// Builds the history from the oldest day to `today`, `days` days in all including today; zero or
// less gives no orders. The same seed, day and length always give the same result, because the
// generator starts afresh on each call.
History generate(const nlohmann::ordered_json &seed, const QDate &today, int days)
{
    History history;
    history.today = today;
    const json base = seed.is_object() ? seed : json::object();
    readMenu(base.value("menu", json::object()).value("CategoryList", json::array()), history);
    // The letter for untaxed sales follows the last rate: with rates A and B it is C. This has to
    // come after readMenu(), which fills the rates.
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
    // Without items no order line can be made, but the caller still gets the customers, users and
    // any tax rates.
    if (history.items.empty())
        return history;

    Random random(kRandomSeed);
    // The cashier takes most orders; the owner the rest.
    const int mainUser = history.users.size() > 1 ? 1 : 0;
    qint64 nextId = 200001;
    // Running from the oldest day forward makes ids rise with time and leaves history.orders
    // sorted, which the merge in addLiveOrders() relies on.
    for (int back = days - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const bool lastDay = back == 0;
        // The weekday's base plus or minus up to 2: a Monday has 6 to 10 orders, a Saturday 13 to
        // 17. The smallest count, 6, is also what the last day needs, as its fixed cases use the
        // indexes 0 to 5. A lower base would drop some of them.
        int count = kPerWeekday[day.dayOfWeek() - 1] + random.below(5) - 2;
        std::vector<int> minutes;
        for (int i = 0; i < count; ++i)
            minutes.push_back(orderMinute(random));
        // Sorted before ids are given out, so that ids follow the clock within a day.
        std::sort(minutes.begin(), minutes.end());
        for (int i = 0; i < count; ++i) {
            Order order;
            order.id = nextId++;
            order.at = QDateTime(day, QTime(minutes[std::size_t(i)] / 60, minutes[std::size_t(i)] % 60));
            // 45 percent dine in, 35 percent take away and 20 percent are delivered.
            const int m = random.below(100);
            order.method = m < 45 ? DineIn : m < 80 ? TakeAway : HomeDelivery;
            // For dine-in orders the second test is skipped, and with it the draw.
            order.online = order.method != DineIn && random.chance(18);
            // The last day always shows a web order, a discount, a void, a
            // refund and a web payment the gateway has not confirmed yet.
            const bool waiting = lastDay && i == 5;
            if ((lastDay && i == 1) || waiting) {
                order.method = waiting ? TakeAway : HomeDelivery;
                order.online = true;
            } else if (lastDay && (i == 3 || i == 4)) {
                // Orders 3 and 4 become the void and the refund with a staff reason, which only
                // the counter branch further down can set, so they must not be web orders.
                order.online = false;
            }
            if (order.online) {
                order.posOrderId.clear();
                // The smaller of two draws leans towards low indexes, so some customers come back
                // often and others rarely. The result does not depend on which argument the
                // compiler evaluates first.
                order.customer = std::min(random.below(48), random.below(48));
            } else {
                order.posUser = random.chance(70) ? mainUser : 0;
                // The counter number is the user's index plus one: user 1 with order 200001 gives
                // "T2-200001".
                order.posOrderId = "T" + std::to_string(order.posUser + 1) + "-" + std::to_string(order.id);
                // The chance that a counter order names its customer; for a delivery it is
                // certain.
                const int share = order.method == DineIn ? 35 : order.method == TakeAway ? 55 : 100;
                if (random.chance(share))
                    order.customer = std::min(random.below(48), random.below(48));
            }
            // One to three lines, and up to four when dining in.
            const int lines = 1 + random.below(3) + (order.method == DineIn ? random.below(2) : 0);
            // The last day always sells an extra too.
            for (int l = 0; l < lines; ++l)
                order.lines.push_back(makeLine(random, history, lastDay && i == 0 && l == 0));
            for (const Line &line : order.lines) {
                order.subtotal += line.amount + line.extraAmount();
                order.tax += line.tax;
                // Contained tax is already part of the subtotal. Only added tax is collected here,
                // because it alone raises the total.
                if (line.rate >= 0 && !history.taxes[std::size_t(line.rate)].inclusive)
                    order.exclusiveTax += line.tax;
                if (line.rate >= 0 && line.tax != 0)
                    addShare(order.taxes, line.rate, line.tax);
            }
            // The draw stands before the forced case, so it is made for each order and the forced
            // one does not shift the sequence at this point.
            if (random.chance(12) || (lastDay && i == 2)) {
                if (random.chance(50)) {
                    order.coupon = coupon;
                    // Whole-number division drops the fraction: a tenth of 1234 cents is 123.
                    order.discount = order.subtotal / 10;
                } else {
                    // 1.00 to 5.00 in whole steps, but at most half the subtotal, so a small order
                    // never goes negative: with 300 cents, a draw of 5.00 becomes 150.
                    order.discount = std::min<Cents>(100 * (1 + random.below(5)), order.subtotal / 2);
                }
            }
            order.delivery = order.method == HomeDelivery ? 350 : 0;
            // For example, 2000 subtotal, 200 added tax, 200 discount and 350 delivery make 2350.
            // Contained tax stays out, or it would be counted twice.
            order.total = order.subtotal + order.exclusiveTax - order.discount + order.delivery;

            if (order.online) {
                order.payments.push_back({"Online", order.total});
                // The waiting order is kept out of refunds because its payment status has to end
                // up as "created". A refund changes status and reason only; the total and the
                // payment stay as they were.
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
                // With three or more methods 45 percent pay by the first, 40 by the second, 10 by
                // the third and 5 split the bill. With only two, everything from 45 up goes to the
                // second and no bill is split, so index 2 is never read.
                if (p < 45 || methods.size() < 3) {
                    order.payments.push_back({methods[p < 45 ? 0 : 1], order.total});
                } else if (p < 85) {
                    order.payments.push_back({methods[1], order.total});
                } else if (p < 95) {
                    order.payments.push_back({methods[2], order.total});
                } else {
                    const Cents cash = order.total * 4 / 10;
                    order.payments.push_back({methods[0], cash});
                    // The second part is the remainder, not 60 percent worked out separately, so
                    // both always add up to the total: 1999 splits into 799 and 1200.
                    order.payments.push_back({methods[1], order.total - cash});
                }
                // About 3 in 100 counter orders are voided and 2 refunded. Lines, total and
                // payments stay on the order, so a reader has to look at the status before
                // counting it as a sale.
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
        // Up to two expenses a day, each 5.00 to 120.00 in steps of 1.00. Braces evaluate from
        // left to right, so the kind is always drawn before the amount.
        for (int e = 0; e < expenses; ++e)
            history.expenses.push_back({day, kExpenses[random.below(7)], 500 + 100 * Cents(random.below(116))});
    }
    return history;
}

// The orders of the run. Each reader below takes the program's own order JSON
// (or the web desk's) through the strict text and number readers, so a field
// of the wrong type counts as missing.
namespace {

// The menu's category names by category id and by item id, for items the
// history does not know yet.
struct MenuCategories {
    std::map<qint64, std::string> byCategory;
    std::map<qint64, std::string> byItem;

    // Reads a category before its subcategories, and later entries overwrite earlier ones, so an
    // item listed in both ends up under the subcategory.
    void read(const json &categories)
    {
        if (!categories.is_array())
            return;
        for (const json &category : categories) {
            if (!category.is_object())
                continue;
            const std::string name = text(category.value("CategryName", json()));
            if (category.value("CategryId", json()).is_number_integer())
                byCategory[category["CategryId"].get<qint64>()] = name;
            for (const json &item : category.value("ItemListWidget", json::array()))
                if (item.is_object() && item.value("ItemId", json()).is_number_integer())
                    byItem[item["ItemId"].get<qint64>()] = name;
            read(category.value("SubCategory", json()));
        }
    }

    // The category id decides first and the item id only when that is unknown, so a line keeps the
    // category it was sold under even if the menu lists the item elsewhere.
    std::string of(qint64 categoryId, qint64 itemId) const
    {
        if (const auto known = byCategory.find(categoryId); known != byCategory.end())
            return known->second;
        if (const auto known = byItem.find(itemId); known != byItem.end())
            return known->second;
        return "Other";
    }
};

// Goes through floating point, which holds whole numbers exactly up to 2^53, far above a
// present-day time in milliseconds.
qint64 wholeOf(const json &value)
{
    return qint64(std::llround(number(value)));
}

// A rate by its name; one the history lacks is added, lettered after the
// untaxed letter so that no two rates share one.
int rateNamed(History &history, const std::string &name, double percentage, bool inclusive)
{
    // Without a name there is nothing to match by, so callers get -1 and treat it as no rate.
    if (name.empty())
        return -1;
    // A known name keeps the percentage and kind already stored; the arguments matter only for a
    // new rate.
    for (std::size_t i = 0; i < history.taxes.size(); ++i)
        if (history.taxes[i].name == name)
            return int(i);
    // Starts from the untaxed letter and takes the highest in use: with rates A and B and untaxed
    // C, the first new rate gets D and the next one E.
    char letter = history.zeroLetter.empty() ? 'A' : history.zeroLetter.front();
    for (const TaxRate &rate : history.taxes)
        letter = std::max(letter, rate.letter.empty() ? 'A' : rate.letter.front());
    history.taxes.push_back({name, std::string(1, char(letter + 1)), percentage, inclusive});
    return int(history.taxes.size() - 1);
}

// Looks for a sold item by id, then by name and category, then by name alone, and adds it if all
// three fail. Adding may move the whole vector, so callers hold the returned index and not a
// reference across calls.
int itemIndex(History &history, qint64 id, const std::string &name, const std::string &category,
              const std::string &unit, double price)
{
    if (id > 0)
        for (std::size_t i = 0; i < history.items.size(); ++i)
            if (history.items[i].id == id)
                return int(i);
    // The category is tried first so that two items of the same name in different categories are
    // not mixed up.
    for (std::size_t i = 0; i < history.items.size(); ++i)
        if (history.items[i].name == name && history.items[i].category == category)
            return int(i);
    for (std::size_t i = 0; i < history.items.size(); ++i)
        if (history.items[i].name == name)
            return int(i);
    Item item;
    item.id = id;
    item.name = name;
    item.category = category;
    item.unit = unit;
    item.price = price;
    history.items.push_back(std::move(item));
    return int(history.items.size() - 1);
}

// Returns -1 for a line without a size. A size already known keeps its stored price; `price` is
// used only when a new one is added.
int sizeIndex(Item &item, const std::string &name, Cents price)
{
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < item.sizes.size(); ++i)
        if (item.sizes[i].name == name)
            return int(i);
    item.sizes.push_back({name, price});
    return int(item.sizes.size() - 1);
}

// As with sizes, the first price seen for an extra stays, and readExtras() charges that stored
// price even if a later text gives another.
int extraIndex(Item &item, const std::string &name, Cents price)
{
    for (std::size_t i = 0; i < item.extras.size(); ++i)
        if (item.extras[i].name == name)
            return int(i);
    item.extras.push_back({name, price});
    return int(item.extras.size() - 1);
}

// A price as the program writes it beside an extra ("$1.50", "₹ 20.00").
Cents priceInText(const QString &text)
{
    // Takes the first number in the text, with at most two decimals, and accepts a decimal comma:
    // "1,50" becomes 1.50 and so 150 cents. A text without digits costs nothing.
    static const QRegularExpression digits(QStringLiteral(R"((\d+(?:[.,]\d{1,2})?))"));
    const QRegularExpressionMatch match = digits.match(text);
    return match.hasMatch() ? cents(match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()) : 0;
}

// The extras the program describes on a line: "2 x Cheese(+$1.00)," per
// chosen extra, "Free - " before one given free.
void readExtras(Item &item, Line &line, const json &descriptions)
{
    // The groups are the free mark, the count, the name and the text in brackets. "2 x
    // Cheese(+$1.00)," gives 2, "Cheese" and "+$1.00", which priceInText() turns into 100 cents.
    static const QRegularExpression chosen(QStringLiteral(R"((Free - )?(\d+) x ([^(,]+)\(([^)]*)\))"));
    if (!descriptions.is_array())
        return;
    for (const json &description : descriptions) {
        if (!description.is_object())
            continue;
        const QString values = QString::fromStdString(text(description.value("item_cust_values", json())));
        for (auto it = chosen.globalMatch(values); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const std::string name = match.captured(3).trimmed().toStdString();
            if (name.empty())
                continue;
            const int option = extraIndex(item, name, priceInText(match.captured(4)));
            // The described count is per piece, so 2 on a line of 3 makes 6. The line's quantity
            // must therefore be set before this function is called. Both factors are at least 1.
            const int count = std::max(1, match.captured(2).toInt()) * std::max(1, line.quantity);
            const bool free = !match.captured(1).isEmpty();
            // A free extra keeps its count but has no amount, so it is listed without adding to
            // the sale.
            line.extras.push_back({option, count, free ? 0 : item.extras[std::size_t(option)].price * count});
        }
    }
}

// The tax of `amount` under one of the program's item taxes, as the counter
// works it out: a contained tax ("1") is the part above the net.
double taxOn(double amount, double percentage, bool inclusive)
{
    // At 10 percent, 11.00 contains 1.00 and 10.00 has 1.00 added. The result is not rounded, so
    // that the taxes of a line can be summed before rounding.
    return inclusive ? amount - amount / (1 + percentage / 100) : amount * percentage / 100;
}

int customerIndex(History &history, const std::string &name, const std::string &mobile, const std::string &email)
{
    const QString guest = QString::fromStdString(name).trimmed();
    // Without a mobile, an empty name or "guest" in any letter case is nobody in particular and
    // gives -1. With a mobile, even a "guest" is recorded as a customer.
    if (mobile.empty() && (guest.isEmpty() || guest.compare(QLatin1String("guest"), Qt::CaseInsensitive) == 0))
        return -1;
    for (std::size_t i = 0; i < history.customers.size(); ++i) {
        const Customer &c = history.customers[i];
        // A mobile identifies the customer whatever the name says. Without one, only customers who
        // also have no mobile can match by name, so a sale is never credited to a namesake with a
        // number. A known customer's details are left unchanged.
        if (mobile.empty() ? c.mobile.empty() && c.name == name : c.mobile == mobile)
            return int(i);
    }
    history.customers.push_back({name, mobile, email});
    return int(history.customers.size() - 1);
}

// A POS user by user name; one the history lacks is added with the name the
// staff list gives it.
int posUserIndex(History &history, const std::string &userName, const json &seed)
{
    // Orders that name no cashier get -1, so readers must check before using the index.
    if (userName.empty())
        return -1;
    const std::string wanted = stubroutes::lowered(userName);
    for (std::size_t i = 0; i < history.users.size(); ++i)
        if (stubroutes::lowered(history.users[i].userName) == wanted)
            return int(i);
    std::string name = userName;
    // Unlike posUsers(), this searches the staff of every shop. The user name stands when no entry
    // gives a real one, and the last matching entry with a name wins.
    for (const json &user : seed.value("login", json::object()).value("users", json::array())) {
        if (!user.is_object() || stubroutes::lowered(text(user.value("user_name", json()))) != wanted)
            continue;
        const std::string first = text(user.value("first_name", json()));
        const std::string last = text(user.value("last_name", json()));
        if (!first.empty() || !last.empty())
            name = first + (first.empty() || last.empty() ? "" : " ") + last;
    }
    history.users.push_back({userName, name});
    return int(history.users.size() - 1);
}

// Either the id or the name is enough, dine in is tested first, and whatever matches neither
// method counts as take away.
int orderMethodOf(const json &order)
{
    const qint64 id = wholeOf(order.value("delivery_method_id", json()));
    const std::string name = text(order.value("delivery_method", json()));
    if (id == DineIn || name == "Dine In")
        return DineIn;
    if (id == HomeDelivery || name == "Home Delivery" || name == "Delivery")
        return HomeDelivery;
    return TakeAway;
}

// The order's figures that follow from its lines, taxes and payments.
void total(History &history, Order &order)
{
    // Adds onto the order's fields, so it must run exactly once, after all taxes and payments are
    // in; a second call would double them.
    for (const TaxShare &share : order.taxes) {
        order.tax += share.amount;
        if (!history.taxes[std::size_t(share.rate)].inclusive)
            order.exclusiveTax += share.amount;
    }
    // The total is what was paid, not a sum worked out from the lines.
    for (const Payment &payment : order.payments)
        order.total += payment.amount;
}

// When the counter settled it: the time it wrote on the order when that is
// a minute before the upload (an order kept while the line was down), else
// the upload.
QDateTime settledAt(const json &object, qint64 uploadMs)
{
    const QDateTime uploaded = QDateTime::fromMSecsSinceEpoch(uploadMs);
    // The order's time is written with English month names and AM/PM, so it is parsed with a fixed
    // locale, not the system's.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString written = QString::fromStdString(text(object.value("delivery_datetime", json())));
    const QDateTime placed = english.toDateTime(written, QStringLiteral("dd MMM yyyy hh:mm AP"));
    // The written time has no seconds, so it is compared with the upload cut to its minute. For an
    // upload at 12:30:45, a written 12:30 keeps the upload's time, while 12:29 counts as placed
    // earlier and is used instead.
    const QDateTime minute(uploaded.date(), QTime(uploaded.time().hour(), uploaded.time().minute()));
    return placed.isValid() && placed < minute ? placed : uploaded;
}

// Turns one order from the counter into an Order. `entry` is the record around it, with status,
// time and user; `object` is the order itself. Items, sizes, extras, rates, customers and users
// that the history lacks are added on the way. The caller still has to set the number `id`.
Order uploadedOrder(History &history, const std::string &posOrderId, const json &entry, const json &object,
                    const MenuCategories &menu, const json &seed)
{
    Order order;
    order.posOrderId = posOrderId;
    order.orderId = text(entry.value("order_id", json()));
    if (order.orderId.empty())
        order.orderId = posOrderId;
    order.at = settledAt(object, wholeOf(entry.value("ms", json())));
    order.method = orderMethodOf(object);
    const std::string status = text(entry.value("status", json()));
    // Any status other than these two texts counts as settled.
    order.status = status == "Void" ? Status::Void : status == "Refunded" ? Status::Refunded : Status::Settled;
    order.reason = text(entry.value("reason", json()));
    order.live = entry.value("uploaded", false) == true;
    order.customer = customerIndex(history, text(object.value("user_name", json())),
                                   text(object.value("user_mobile", json())), text(object.value("user_email", json())));
    // The user on the record comes first; the name within the order is used only when that is
    // empty.
    std::string cashier = text(entry.value("pos_user_name", json()));
    if (cashier.empty())
        cashier = text(object.value("captain_name", json()));
    order.posUser = posUserIndex(history, cashier, seed);
    order.coupon = text(object.value("couponcode", json()));
    if (order.coupon.empty())
        order.coupon = text(object.value("promo_code", json()));

    // Held apart from order.taxes until it is known whether the bill brings its own summary.
    std::vector<TaxShare> lineTaxes;
    for (const json &entryLine : object.value("items", json::array())) {
        if (!entryLine.is_object())
            continue;
        const qint64 itemId = wholeOf(entryLine.value("order_itemid", json()));
        const std::string unit = text(entryLine.value("unit", json()));
        const double price = number(entryLine.value("order_item_price", json()));
        const int index = itemIndex(history, itemId, text(entryLine.value("order_itemname", json())),
                                    menu.of(wholeOf(entryLine.value("item_category_id", json())), itemId), unit, price);
        Line line;
        line.item = index;
        line.quantity = int(wholeOf(entryLine.value("order_item_qty", json())));
        // The second quantity field is used when the first gives nothing positive, and a line
        // never counts as fewer than one.
        if (line.quantity <= 0)
            line.quantity = std::max<int>(1, int(wholeOf(entryLine.value("quantity", json()))));
        if (!unit.empty())
            line.weight = number(entryLine.value("weight", json()));
        double amount = number(entryLine.value("itemCartSubTotal", json()));
        if (amount == 0)
            amount = number(entryLine.value("subTotal", json()));
        const Cents whole = cents(amount);
        // The item is looked up by index again here because itemIndex() may have grown the vector.
        line.size =
            sizeIndex(history.items[std::size_t(index)], text(entryLine.value("order_size", json())), cents(price));
        readExtras(history.items[std::size_t(index)], line, entryLine.value("custom_desc", json()));
        // The line's figure includes its extras, but Line keeps them apart. Taking them out makes
        // amount plus extraAmount() equal the figure again: 1200 with 200 of extras stores 1000.
        Cents extras = line.extraAmount();
        if (extras > whole) {   // extras priced above the line: the line's word wins
            for (LineExtra &extra : line.extras)
                extra.amount = 0;
            extras = 0;
        }
        line.amount = whole - extras;
        double tax = 0;
        for (const json &itemTax : entryLine.value("item_tax", json::array())) {
            if (!itemTax.is_object())
                continue;
            const double percentage = number(itemTax.value("taxpercentage", json()));
            const bool inclusive = text(itemTax.value("tax_type", json())) == "1";
            const int rate = rateNamed(history, text(itemTax.value("taxname", json())), percentage, inclusive);
            if (rate < 0)
                continue;
            // A line can point to only one rate, so the first named tax is kept, while line.tax
            // below still holds the sum of all of them.
            if (line.rate < 0)
                line.rate = rate;
            const double share = taxOn(amount, percentage, inclusive);
            tax += share;
            // Each share is rounded on its own and the line's tax once from the sum, so they can
            // differ by a cent: two shares of 0.125 give 13 each, but together 25.
            addShare(lineTaxes, rate, cents(share));
        }
        line.tax = cents(tax);
        order.lines.push_back(std::move(line));
    }
    // A deal is a line of its own, under the deals' category.
    for (const json &deal : object.value("deals", json::array())) {
        if (!deal.is_object())
            continue;
        Line line;
        line.quantity = std::max<int>(1, int(wholeOf(deal.value("order_deal_qty", json()))));
        line.amount = cents(number(deal.value("subTotal", json())));
        // Deals are looked up with id 0, which skips the id match, so they are found by name.
        line.item = itemIndex(history, 0, text(deal.value("order_dealname", json())), "Deals", std::string(),
                              number(deal.value("order_deal_price", json())));
        for (const json &dealTax : deal.value("deal_taxes", json::array())) {
            if (!dealTax.is_object())
                continue;
            const int rate = rateNamed(history, text(dealTax.value("taxname", json())),
                                       number(dealTax.value("tax_percentage", json())),
                                       text(dealTax.value("taxType", json())) == "1");
            if (rate < 0)
                continue;
            if (line.rate < 0)
                line.rate = rate;
            const Cents amount = cents(number(dealTax.value("taxamount", json())));
            line.tax += amount;
            // A deal's taxes go straight into the order, whether or not the bill has a summary;
            // they do not pass through lineTaxes.
            addShare(order.taxes, rate, amount);
        }
        order.lines.push_back(std::move(line));
    }
    // The bill's own tax summary is what it charged; the lines' taxes stand in
    // for an order that sent none.
    bool summed = false;
    for (const json &tax : object.value("taxes", json::array())) {
        if (!tax.is_object())
            continue;
        const int rate =
            rateNamed(history, text(tax.value("tax_name", json())), number(tax.value("taxpercentage", json())),
                      text(tax.value("tax_type", json())) == "1");
        if (rate < 0)
            continue;
        addShare(order.taxes, rate, cents(number(tax.value("tax_amount", json()))));
        // One named tax is enough to count as a summary, even with an amount of zero.
        summed = true;
    }
    if (!summed)
        for (const TaxShare &share : lineTaxes)
            addShare(order.taxes, share.rate, share.amount);

    const json split = object.value("split_payment_details", json());
    // A split bill gives one payment per part. Otherwise there is a single payment of the amount
    // paid or, when that is not positive, of the bill's final total.
    if (split.is_array() && !split.empty()) {
        for (const json &part : split) {
            if (!part.is_object())
                continue;
            const json details = part.value("payment_details", json::object());
            order.payments.push_back({text(details.is_object() ? details.value("method", json()) : json()),
                                      cents(number(part.value("amount", json())))});
        }
    } else {
        const double paid = number(object.value("paid_amount", json()));
        const std::string name = text(object.value("payment_method", json()));
        order.payments.push_back({name.empty() ? "Cash" : name,
                                  cents(paid > 0 ? paid : number(object.value("final_total_amount", json())))});
    }
    // These figures are taken from the bill as sent and not added up from the lines, unlike in
    // webOrder(), which sums the subtotal itself.
    order.subtotal = cents(number(object.value("subtotal_amount", json())));
    order.discount = cents(number(object.value("discounted_amount", json())))
                     + cents(number(object.value("online_discounted_amount", json())));
    order.delivery = cents(number(object.value("delivery_charges", json())));
    order.serviceCharge = cents(number(object.value("service_charge", json())));
    // Has to come last, since it adds up the taxes and payments gathered above.
    total(history, order);
    return order;
}

// The counterpart of uploadedOrder() for an order of the web desk, which uses other field names
// and has no cashier. `settledMs` becomes the time of the sale, and here too the caller sets the
// number `id`.
Order webOrder(History &history, const json &desk, qint64 settledMs, const MenuCategories &menu)
{
    Order order;
    order.orderId = text(desk.value("orderId", json()));
    order.at = QDateTime::fromMSecsSinceEpoch(settledMs);
    order.method = orderMethodOf(desk);
    order.online = true;
    order.live = true;
    order.paymentStatus = desk.value("payment_refunded", false) == true ? "refunded" : "paid";
    if (order.paymentStatus == "refunded") {
        order.status = Status::Refunded;
        order.reason = "Online payment refunded";
    }
    order.customer = customerIndex(history, text(desk.value("userName", json())), text(desk.value("mobileNo", json())),
                                   text(desk.value("emailId", json())));
    order.coupon = text(desk.value("promo_code", json()));
    for (const json &entryLine : desk.value("orderItemList", json::array())) {
        if (!entryLine.is_object())
            continue;
        const qint64 itemId = wholeOf(entryLine.value("itemId", json()));
        const json category = entryLine.value("category_id", json());
        // The field may hold a category's name or its id: a non-empty text is used as the name,
        // anything else is looked up in the menu.
        const std::string categoryName =
            category.is_string() && !text(category).empty() ? text(category) : menu.of(wholeOf(category), itemId);
        const int index = itemIndex(history, itemId, text(entryLine.value("itemName", json())), categoryName,
                                    std::string(), number(entryLine.value("price", json())));
        Line line;
        line.item = index;
        line.quantity = std::max<int>(1, int(wholeOf(entryLine.value("quantity", json()))));
        line.amount = cents(number(entryLine.value("amount", json())));
        line.size = sizeIndex(history.items[std::size_t(index)], text(entryLine.value("size_name", json())),
                              cents(number(entryLine.value("price", json()))));
        for (const json &itemTax : entryLine.value("item_tax", json::array())) {
            if (!itemTax.is_object())
                continue;
            // The last argument matters only for a rate not yet known; for a known name the stored
            // kind stays.
            const int rate = rateNamed(history, text(itemTax.value("tax_name", json())),
                                       number(itemTax.value("taxpercentage", json())), false);
            if (rate >= 0 && line.rate < 0)
                line.rate = rate;
            // The tax amounts are taken as sent, not worked out again. They fill only the line's
            // tax; the order's own tax comes from the summary list below.
            line.tax += cents(number(itemTax.value("tax_amount", json())));
        }
        order.subtotal += line.amount;
        order.lines.push_back(std::move(line));
    }
    for (const json &tax : desk.value("foodTaxList", json::array())) {
        if (!tax.is_object())
            continue;
        const int rate =
            rateNamed(history, text(tax.value("taxName", json())), number(tax.value("taxPercentageStr", json())),
                      number(tax.value("taxType", json())) == 1);
        if (rate >= 0)
            addShare(order.taxes, rate, cents(number(tax.value("taxAmount", json()))));
    }
    const std::string method = text(desk.value("payment_method", json()));
    order.payments.push_back({method.empty() ? "Online" : method, cents(number(desk.value("totalAmount", json())))});
    order.discount = cents(number(desk.value("discount", json())));
    order.delivery = cents(number(desk.value("charges", json())));
    total(history, order);
    return order;
}

}   // namespace

// Adds the run's real sales to a generated history, first the counter's uploads, then the paid web
// orders. history.orders must be sorted by time on entry and is so again afterwards. Nothing
// checks for orders already added, so a second call on the same history would count them twice.
void addLiveOrders(History &history, const json &orders, const json &desk, const json &seed)
{
    MenuCategories menu;
    menu.read(seed.value("menu", json::object()).value("CategoryList", json::array()));
    // Marks where the generated orders end and the new ones begin, for the sort and merge at the
    // end.
    const std::size_t madeUp = history.orders.size();
    // Starts far above the 200001 that generate() counts from, to keep the two ranges of ids
    // apart.
    qint64 nextId = 900000001;
    // Web orders the counter took over count as its orders.
    std::vector<std::string> takenOver;
    if (orders.is_object()) {
        for (const auto &[posOrderId, entry] : orders.items()) {
            if (!entry.is_object())
                continue;
            // The order is JSON kept as text inside the record. With exceptions turned off,
            // unreadable text gives a value that is not an object, so that order is skipped and
            // the rest go on.
            const json object = json::parse(text(entry.value("object", json())), nullptr, false);
            if (!object.is_object())
                continue;
            // Collected before the desk is read, so the second loop can pass over a web order that
            // the counter has already uploaded as its own.
            if (const std::string web = text(object.value("online_order_id", json())); !web.empty())
                takenOver.push_back(web);
            Order order = uploadedOrder(history, posOrderId, entry, object, menu, seed);
            order.id = nextId++;
            history.orders.push_back(std::move(order));
        }
    }
    for (const char *tab : {"in_progress", "completed"}) {
        const json list = desk.is_object() ? desk.value(tab, json::array()) : json::array();
        for (const json &order : list) {
            // A web order that has not been paid is not a sale yet.
            if (!order.is_object() || number(order.value("order_paid_status", json())) != 1)
                continue;
            const std::string id = text(order.value("orderId", json()));
            if (std::find(takenOver.begin(), takenOver.end(), id) != takenOver.end())
                continue;
            // Only what became a sale this run: the desk's seeded orders are
            // of the made-up past.
            const json settled = order.value("settled_ms", json());
            if (!settled.is_number_integer())
                continue;
            Order sale = webOrder(history, order, settled.get<qint64>(), menu);
            sale.id = nextId++;
            history.orders.push_back(std::move(sale));
        }
    }
    // Only the new orders need sorting, as the generated ones are in order already; the merge then
    // joins the two runs. Both steps are stable: at equal times generated orders come first and
    // new ones keep the order they were read in.
    std::stable_sort(history.orders.begin() + std::ptrdiff_t(madeUp), history.orders.end(),
                     [](const Order &a, const Order &b) { return a.at < b.at; });
    std::inplace_merge(history.orders.begin(), history.orders.begin() + std::ptrdiff_t(madeUp), history.orders.end(),
                       [](const Order &a, const Order &b) { return a.at < b.at; });
}

}   // namespace reportseed
