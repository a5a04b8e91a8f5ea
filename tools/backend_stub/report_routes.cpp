// The back office's reports on the stand-in: every paged report query, its
// unpaged export twin, the fiscal reports, the admin endpoint's older report
// queries and the online-payment refund and status sync. All of them are
// worked out from one made-up year of orders (report_seed.cpp), made on the
// first report asked for; the app's report catalog names each endpoint, its
// period keys and the family of rows it gives, so the figures of one report
// always agree with those of another.
#include "admin_module/reports_module/catalog/report_catalog.h"
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "report_seed.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLocale>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace reportroutes {

namespace {

using json = nlohmann::ordered_json;
using reportseed::Cents;
using reportseed::History;
using reportseed::money;
using reportseed::Order;
using reportseed::Status;

// The periods and the families of rows are the report catalog's: the names
// and keys the routes serve are those the app asks for.
using Period = reports::catalog::Span;
using Family = reports::catalog::Report;

// One report endpoint: its name, rows and the keys of its period. For
// "Today" and "Week" the key, when given, names the day meant instead of
// the stand-in's today; a month or year report without keys means the
// current one.
struct Report {
    // Only the pointer is kept, as with the keys below. The route handlers store copies of this
    // struct, so the catalog's texts must live as long as the routes do.
    const char *name;
    Family family;
    Period period;
    const char *first = nullptr;    // the day, month, year or start key
    const char *second = nullptr;   // the year or end key
};

// Gives null when the form has no key in that role. The span code reads a null key as "use the
// current day, month or year".
const char *keyName(const reports::catalog::Form &form, reports::catalog::Role role)
{
    const reports::catalog::Key *key = form.key(role);
    return key ? key->name : nullptr;
}

// A catalog form as the routes read it.
Report reportOf(Family family, const reports::catalog::Form &form)
{
    using reports::catalog::Role;
    Report report{form.name, family, form.span};
    // What first and second mean depends on the period: for a month they are month and year, in
    // that order, and for a range start and end. spanOf reads them by the same convention, so the
    // two switches have to be changed together.
    switch (form.span) {
    case Period::Today:
    case Period::Week:
    case Period::Day:
        report.first = keyName(form, Role::Day);
        break;
    case Period::Month:
        report.first = keyName(form, Role::Month);
        report.second = keyName(form, Role::Year);
        break;
    case Period::Year:
        report.first = keyName(form, Role::Year);
        break;
    case Period::Range:
        report.first = keyName(form, Role::Start);
        report.second = keyName(form, Role::End);
        break;
    case Period::All:
        break;
    }
    return report;
}

// What the reports are made from, as one request sees it.
struct Sources {
    // A reference into the store's merged history, which the next request may rebuild. Sources is
    // therefore made afresh for each request and must not be kept beyond it.
    const History &history;
    QDate today;   // the day the reports take as today
    const json &reservations;
    const json &cashSession;
    std::string shopId;
    std::string shopName;
    std::string currency;
};

// A refused request: status 400 and why.
struct Refusal {
    // Refusals are thrown, so the key readers can stop a request from deep inside a report.
    // answer() and the wrappers of the older and the fiscal routes catch them; a handler that
    // calls these readers elsewhere has to catch them itself.
    std::string message;
};

// The time span a request asks for: [from, to).
struct Span {
    // The end is excluded, so neighbouring periods never share an order: one placed exactly at
    // midnight belongs to the day that begins then.
    QDateTime from;
    QDateTime to;
    bool all = false;
    bool none = false;   // no period chosen, or another shop: no rows

    // "all" is tested first and wins over "none". Code that wants to empty a span of the whole
    // history has to clear "all" as well, as rowsOf does.
    bool holds(const QDateTime &at) const { return all || (!none && at >= from && at < to); }
};

// The rows of one report over its whole filter, and their amount total.
struct Rows {
    json items = json::array();
    // Kept in whole cents so that long sums stay exact; the conversion with money() is left to the
    // moment of output.
    Cents total = 0;
};

// An absent key and an empty one both come back as empty text; required() is there for the cases
// where the difference matters. A "+" is not turned into a space by this decoding, which is why
// parseWhen accepts one.
std::string value(const QUrlQuery &query, const char *key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
}

// Only the presence of the key is demanded, so an empty value passes. Reports use that for "no
// filter" or "no period chosen".
std::string required(const QUrlQuery &query, const char *key)
{
    if (!query.hasQueryItem(QString::fromLatin1(key)))
        throw Refusal{std::string("the query key ") + key + " is missing"};
    return value(query, key);
}

// A date with or without its time ("2026-1-5", "2026-01-05 13:30:00.000",
// "2026-01-05T13:30:00"; a "+" for the space, as forms encode it); `timed`
// tells whether a time of day other than midnight was given.
std::optional<QDateTime> parseWhen(const std::string &text, bool *timed = nullptr)
{
    // Static, so the expression is compiled once and shared by later calls.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T+](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return std::nullopt;
    // Groups that did not take part in the match read as empty text and convert to 0, so a bare
    // date becomes midnight. The fraction is padded on the right because ".5" means 500
    // milliseconds, not 5.
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     match.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
    // The pattern checks the shape only. A 30 February or an hour of 25 gets this far and is
    // stopped here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // A midnight written out counts as no time at all, so as the end of a range it stands for the
    // whole day, just like the bare date.
    if (timed)
        *timed = time != QTime(0, 0);
    return QDateTime(day, time);
}

// Accepts a time as well and drops it. The key is passed along only to be named in the refusal.
QDate requiredDay(const std::string &text, const char *key)
{
    const std::optional<QDateTime> when = parseWhen(text);
    if (!when)
        throw Refusal{std::string("the query key ") + key + " is not a date"};
    return when->date();
}

// Both bounds are allowed values. Text that is not a number, an empty value and a number outside
// the bounds share one refusal.
int wholeNumber(const QUrlQuery &query, const char *key, int low, int high)
{
    bool ok = false;
    const int number = QString::fromStdString(required(query, key)).trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        throw Refusal{std::string("the query key ") + key + " is out of range"};
    return number;
}

// Counts calendar days instead of adding 24 hours each, so a span still runs from midnight to
// midnight when the clocks change in between.
Span days(const QDate &first, int count)
{
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(count), QTime(0, 0))};
}

// Weeks begin on Monday, which Qt numbers 1, with Sunday as 7. A Wednesday goes back 1 - 3 = -2
// days, a Sunday 1 - 7 = -6, and a Monday stays where it is.
Span weekOf(const QDate &day)
{
    return days(day.addDays(1 - day.dayOfWeek()), 7);
}

// The end is the first day of the next month, which needs no month lengths and carries December
// over into January of the next year. The month must be 1 to 12 already; wholeNumber sees to that
// for values from a request.
Span monthOf(int year, int month)
{
    const QDate first(year, month, 1);
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))};
}

Span yearOf(int year)
{
    return {QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0))};
}

// The day an optional key names instead of today.
QDate dayOr(const QUrlQuery &query, const char *key, const QDate &today)
{
    // A report without such a key, a request that leaves it out and an empty value all mean today.
    // A value that is there but is no date is refused instead of being replaced by today.
    if (!key || value(query, key).empty())
        return today;
    return requiredDay(value(query, key), key);
}

// Turns the request's keys into one span, or throws a Refusal. The key of a Today or Week report
// may be left out; the keys of the other periods must be sent once the report names them.
Span spanOf(const Report &report, const QUrlQuery &query, const QDate &today)
{
    switch (report.period) {
    case Period::Today:
        return days(dayOr(query, report.first, today), 1);
    case Period::Week:
        return weekOf(dayOr(query, report.first, today));
    case Period::Day: {
        const std::string day = required(query, report.first);
        // An empty day is a valid request for which no period was picked, so the report answers
        // with no rows and not with an error.
        if (day.empty()) {
            Span none;
            none.none = true;
            return none;
        }
        return days(requiredDay(day, report.first), 1);
    }
    case Period::Month:
        if (!report.first)
            return monthOf(today.year(), today.month());
        // The arguments cross over here: monthOf takes the year first, while the report holds the
        // month in first and the year in second.
        return monthOf(wholeNumber(query, report.second, 1900, 9999), wholeNumber(query, report.first, 1, 12));
    case Period::Year:
        return yearOf(report.first ? wholeNumber(query, report.first, 1900, 9999) : today.year());
    case Period::Range: {
        // Both keys are read before either is tested for being empty, so a missing end is refused
        // even when the start is empty.
        const std::string start = required(query, report.first);
        const std::string end = required(query, report.second);
        Span span;
        if (start.empty() || end.empty()) {
            span.none = true;
            return span;
        }
        bool timed = false;
        // Only the end is asked whether it carried a time, because the start is taken as it
        // stands. A start later than the end is not refused; no moment lies in such a span, so it
        // simply holds nothing.
        const std::optional<QDateTime> from = parseWhen(start);
        const std::optional<QDateTime> to = parseWhen(end, &timed);
        if (!from || !to)
            throw Refusal{std::string("the query keys ") + report.first + " and " + report.second + " must be dates"};
        // A picked end day holds the whole day; an end time (now) is the last moment.
        span.from = *from;
        // The span excludes its end, so the extra millisecond is what lets an order placed at
        // exactly the given end time count. An end of 13:30 becomes 13:30:00.001, while a bare day
        // moves on to the following midnight.
        span.to = timed ? to->addMSecs(1) : QDateTime(to->date().addDays(1), QTime(0, 0));
        return span;
    }
    case Period::All:
        break;
    }
    Span all;
    all.all = true;
    return all;
}

// The span just before `span` of the same kind, for the comparisons.
Span previousOf(const Report &report, const Span &span)
{
    // The start of the span is already a Monday, the first of a month or 1 January, so stepping
    // back from it gives a full period. Going back a month from January lands in December of the
    // year before. Other periods are compared with the single day before their start.
    switch (report.period) {
    case Period::Week:
        return days(span.from.date().addDays(-7), 7);
    case Period::Month:
        return monthOf(span.from.date().addMonths(-1).year(), span.from.date().addMonths(-1).month());
    case Period::Year:
        return yearOf(span.from.date().year() - 1);
    default:
        return days(span.from.date().addDays(-1), 1);
    }
}

// The word becomes part of the reply's keys, as in "previous_week_quantity", so changing it
// renames columns.
const char *comparisonUnit(Period period)
{
    switch (period) {
    case Period::Week:
        return "week";
    case Period::Month:
        return "month";
    case Period::Year:
        return "year";
    default:
        return "day";
    }
}

std::string iso(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

// The sign is written on its own because whole division would lose it for small amounts: -50 cents
// divided by 100 is 0, yet the text has to be "-0.50". The cents are padded to two digits, so 1205
// gives "12.05".
std::string amountText(Cents cents)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "", (long long)(std::llabs(cents) / 100),
                  (long long)(std::llabs(cents) % 100));
    return buffer;
}

// Cuts the zeros after the last useful digit and then a point left bare: 1.500 gives "1.5" and
// 2.000 gives "2". The point also stops the cutting, so 10.000 becomes "10" and not "1".
std::string weightText(double weight)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", weight);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// An order refers to its customer by position in the history's list, and a negative position means
// there is none. Callers have to expect a null pointer.
const reportseed::Customer *customerOf(const History &history, const Order &order)
{
    return order.customer >= 0 ? &history.customers[std::size_t(order.customer)] : nullptr;
}

std::string customerName(const History &history, const Order &order)
{
    const reportseed::Customer *customer = customerOf(history, order);
    return customer ? customer->name : std::string();
}

std::string customerMobile(const History &history, const Order &order)
{
    const reportseed::Customer *customer = customerOf(history, order);
    return customer ? customer->mobile : std::string();
}

// The order must have at least one payment, since front() on an empty list is undefined.
std::string paymentName(const Order &order)
{
    return order.payments.size() > 1 ? std::string("Split") : order.payments.front().method;
}

// Empty unless the bill was split. splitAmounts walks the payments in the same order, so the two
// texts pair up by position: "Cash,Card" goes with "10.00,5.50".
std::string splitMethods(const Order &order)
{
    std::string text;
    if (order.payments.size() > 1)
        for (const reportseed::Payment &payment : order.payments)
            text += (text.empty() ? "" : ",") + payment.method;
    return text;
}

std::string splitAmounts(const Order &order)
{
    std::string text;
    if (order.payments.size() > 1)
        for (const reportseed::Payment &payment : order.payments)
            text += (text.empty() ? "" : ",") + amountText(payment.amount);
    return text;
}

// Items are found by position, and a negative size means the item was sold without one. A sized
// line reads like "Soup (Large)".
std::string lineName(const History &history, const reportseed::Line &line)
{
    const reportseed::Item &item = history.items[std::size_t(line.item)];
    return line.size >= 0 ? item.name + " (" + item.sizes[std::size_t(line.size)].name + ")" : item.name;
}

const char *statusName(Status status)
{
    return status == Status::Void ? "Void" : status == Status::Refunded ? "Refunded" : "Settled";
}

// payoutRows writes the numbers for refunded and settled orders out by hand, so a change here has
// to be made there too.
const char *statusNumber(Status status)
{
    return status == Status::Void ? "201" : status == Status::Refunded ? "200" : "6";
}

// The rows that list orders (total sales, discounts, voids, refunds), newest first.
Rows orderRows(const Sources &s, const Span &span, Family family)
{
    Rows rows;
    const History &h = s.history;
    // Walking backwards gives newest first on the condition that the history is kept oldest first.
    // The rows are not sorted again afterwards.
    for (auto it = h.orders.rbegin(); it != h.orders.rend(); ++it) {
        const Order &o = *it;
        if (!span.holds(o.at))
            continue;
        // Each order falls into one status, so a voided or refunded order never shows among the
        // sales. Discounts are the settled orders with something taken off, which makes them a
        // part of the sales and not an addition to them.
        const bool wanted = family == Family::Voids       ? o.status == Status::Void
                            : family == Family::Refunds   ? o.status == Status::Refunded
                            : family == Family::Discounts ? o.status == Status::Settled && o.discount > 0
                                                          : o.status == Status::Settled;
        if (!wanted)
            continue;
        // These columns are common to the order lists. A missing counter number and a bill that
        // was not split are null here, whereas posUserRows sends empty texts for them.
        json row = {{"trans_date", iso(o.at)},
                    {"order_id", o.idText()},
                    {"pos_order_id", o.posOrderId.empty() ? json() : json(o.posOrderId)},
                    {"name", customerName(h, o)},
                    {"mobile_no", customerMobile(h, o)},
                    {"payment_method", paymentName(o)},
                    {"split_payment_method", o.payments.size() > 1 ? json(splitMethods(o)) : json()},
                    {"delivery_method_name", reportseed::orderMethodName(o.method)},
                    {"total_amount", money(o.total)}};
        if (family == Family::Sales) {
            row["order_status"] = statusName(o.status);
            row["total_tax"] = money(o.tax);
            row["discount"] = money(o.discount);
        } else if (family == Family::Discounts) {
            row["couponcode"] = o.coupon;
            row["discount"] = money(o.discount);
        } else if (family == Family::Voids) {
            row["status"] = statusName(o.status);
            row["reason"] = o.reason;
        } else {
            row["reason"] = o.reason;
        }
        // Adds up the whole filter and not just one page, so the total is the same on page 1 and
        // page 5.
        rows.total += o.total;
        rows.items.push_back(std::move(row));
    }
    return rows;
}

// The name has to match in full, though upper and lower case do not matter. The key must be sent,
// and an empty value takes in all the users.
Rows posUserRows(const Sources &s, const Span &span, const QUrlQuery &query)
{
    const std::string user = stubroutes::lowered(required(query, "pos_user_name"));
    Rows rows;
    const History &h = s.history;
    for (auto it = h.orders.rbegin(); it != h.orders.rend(); ++it) {
        const Order &o = *it;
        // Orders without a counter user are left out before the name is looked at, which also
        // keeps the lookup in the user list from using a negative position.
        if (!span.holds(o.at) || o.status != Status::Settled || o.posUser < 0)
            continue;
        if (!user.empty() && stubroutes::lowered(h.users[std::size_t(o.posUser)].userName) != user)
            continue;
        rows.items.push_back({{"trans_date", iso(o.at)},
                              {"order_id", o.idText()},
                              {"pos_order_id", o.posOrderId},
                              {"total_quantity", o.quantity()},
                              {"total_amount", money(o.total)},
                              {"mobile_no", customerMobile(h, o)},
                              {"payment_method", paymentName(o)},
                              {"split_payment_method", splitMethods(o)},
                              {"split_payment", splitAmounts(o)},
                              {"name", customerName(h, o)},
                              {"delivery_method_name", reportseed::orderMethodName(o.method)}});
        rows.total += o.total;
    }
    return rows;
}

// Sums over the settled orders' lines, by a key of the line.
struct Tally {
    std::string name;
    qint64 id = 0;
    std::string size;
    // Tells a line sold without a size from one whose size has an empty name; the first is sent as
    // null.
    bool sized = false;
    std::string unit;
    int quantity = 0;
    double weight = 0;
    Cents amount = 0;
    // Overwritten by each order added, so it ends as the time of the newest one as long as the
    // history runs oldest first.
    QDateTime last;
};

// The common gate for the summed reports: settled and within the span. Sharing it is what keeps
// their figures in step with each other, so a change of the condition should be made here and not
// in a single report.
template<typename Visit>
void eachSettled(const History &h, const Span &span, Visit &&visit)
{
    for (const Order &o : h.orders)
        if (o.status == Status::Settled && span.holds(o.at))
            visit(o);
}

// Works in three steps: the lines are summed into tallies by key, the tallies are put into the
// family's order, and each becomes a row. A family differs in its key, its order and its columns.
Rows lineRows(const Sources &s, const Span &span, Family family)
{
    const History &h = s.history;
    // A sorted map, so a family that is not ordered again below comes out by item name.
    std::map<std::string, Tally> tallies;
    eachSettled(h, span, [&](const Order &o) {
        // Sessions count whole orders. The order's total and quantity are added once and the lines
        // are skipped, since adding the total for each line would count it several times.
        if (family == Family::Sessions) {
            Tally &t = tallies[reportseed::tradingSession(o.at.time())];
            t.name = reportseed::tradingSession(o.at.time());
            t.quantity += o.quantity();
            t.amount += o.total;
            t.last = o.at;
            return;
        }
        for (const reportseed::Line &line : o.lines) {
            const reportseed::Item &item = h.items[std::size_t(line.item)];
            // Only the chosen extras count here, under their own names. The same extra chosen on
            // two different items therefore ends up in one row.
            if (family == Family::Ingredients) {
                for (const reportseed::LineExtra &chosen : line.extras) {
                    const std::string &extra = item.extras[std::size_t(chosen.option)].name;
                    Tally &t = tallies[extra];
                    t.name = extra;
                    t.quantity += chosen.quantity;
                    t.amount += chosen.amount;
                    t.last = o.at;
                }
                continue;
            }
            // Items are told apart by name, so two items with the same name share a row. For sizes
            // the line break keeps the two parts of the key from running together: "Tea" with size
            // "Cup" stays apart from an item called "TeaCup".
            std::string key = family == Family::Categories ? item.category : item.name;
            if (family == Family::Sizes && line.size >= 0)
                key += "\n" + item.sizes[std::size_t(line.size)].name;
            Tally &t = tallies[key];
            t.name = family == Family::Categories ? item.category : item.name;
            t.id = item.id;
            t.unit = item.unit;
            if (family == Family::Sizes && line.size >= 0) {
                t.sized = true;
                t.size = item.sizes[std::size_t(line.size)].name;
            }
            t.quantity += line.quantity;
            t.weight += line.weight;
            // Takes the line's own amount. What was paid for its extras is not in this sum; that
            // is what the Ingredients family adds up.
            t.amount += line.amount;
            t.last = o.at;
        }
    });
    std::vector<Tally> list;
    for (auto &[key, tally] : tallies)
        list.push_back(std::move(tally));
    // The list arrives sorted by name and the sort is stable, so equal figures stay in name order
    // and the pages do not shift between requests.
    if (family == Family::TopSelling || family == Family::Categories || family == Family::Ingredients)
        std::stable_sort(list.begin(), list.end(), [family](const Tally &a, const Tally &b) {
            return family == Family::TopSelling ? a.quantity > b.quantity : a.amount > b.amount;
        });
    if (family == Family::Sessions) {
        // Sorted by the course of the day, not by name or amount. The texts have to equal those
        // from tradingSession; a name not listed here gets rank 4 and goes to the end.
        static const char *const kOrder[] = {"Breakfast", "Lunch", "Snacks", "Dinner"};
        const auto rank = [](const std::string &name) {
            return int(std::find_if(std::begin(kOrder), std::end(kOrder), [&](const char *n) { return name == n; })
                       - std::begin(kOrder));
        };
        std::sort(list.begin(), list.end(),
                  [&](const Tally &a, const Tally &b) { return rank(a.name) < rank(b.name); });
    }
    Rows rows;
    for (const Tally &t : list) {
        rows.total += t.amount;
        switch (family) {
        case Family::Items:
        case Family::TopSelling:
            // Adding many weights leaves traces of binary fractions, such as 0.30000000000000004
            // for 0.1 + 0.2. Rounding to three decimals sends 0.3.
            rows.items.push_back({{"trans_date", iso(t.last)},
                                  {"item_name", t.name},
                                  {"total_quantity", t.quantity},
                                  {"total_amount", money(t.amount)},
                                  {"weight", std::round(t.weight * 1000.0) / 1000.0},
                                  {"unit", t.unit}});
            break;
        case Family::Sizes:
            // This family's columns differ from those of the item report: the date is called
            // order_date, and the weight is a text that is empty when nothing was weighed.
            rows.items.push_back({{"order_date", iso(t.last)},
                                  {"item_name", t.name},
                                  {"item_id", t.id},
                                  {"item_size", t.sized ? json(t.size) : json()},
                                  {"total_quantity", t.quantity},
                                  {"total_amount", money(t.amount)},
                                  {"unit", t.unit},
                                  {"weight", t.weight > 0 ? weightText(t.weight) : std::string()}});
            break;
        case Family::Categories:
            rows.items.push_back({{"trans_date", iso(t.last)},
                                  {"cate_name", t.name},
                                  {"total_quantity", t.quantity},
                                  {"total_amount", money(t.amount)}});
            break;
        case Family::Sessions:
            rows.items.push_back({{"trans_date", iso(t.last)},
                                  {"trading_session", t.name},
                                  {"total_amount", money(t.amount)},
                                  {"total_quantity", t.quantity}});
            break;
        // Among the families sent here by rowsOf, only Ingredients is left for this branch; it has
        // neither a date nor a unit.
        default:
            rows.items.push_back(
                {{"item_name", t.name}, {"total_quantity", t.quantity}, {"total_amount", money(t.amount)}});
            break;
        }
    }
    return rows;
}

Rows expenseRows(const Sources &s, const Span &span)
{
    // A list instead of a map keeps the categories in the order they first appear, which the
    // stable sort below then uses for equal amounts.
    std::vector<std::pair<std::string, Cents>> sums;
    for (const reportseed::Expense &e : s.history.expenses) {
        // An expense has a day but no time, so it counts as made at midnight. A span that starts
        // at 10:00 leaves out the expenses of that first day, while one over whole days takes them
        // in.
        if (!span.holds(QDateTime(e.day, QTime(0, 0))))
            continue;
        auto known = std::find_if(sums.begin(), sums.end(), [&](const auto &sum) { return sum.first == e.category; });
        if (known == sums.end())
            sums.emplace_back(e.category, e.amount);
        else
            known->second += e.amount;
    }
    std::stable_sort(sums.begin(), sums.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    Rows rows;
    for (const auto &[category, amount] : sums) {
        rows.items.push_back({{"exp_category_name", category}, {"total_amount", money(amount)}});
        rows.total += amount;
    }
    return rows;
}

Rows taxRows(const Sources &s, const Span &span)
{
    const History &h = s.history;
    // A tax share names its rate by position in the history's list, so the sums need one slot per
    // rate in the same order.
    std::vector<Cents> sums(h.taxes.size(), 0);
    eachSettled(h, span, [&](const Order &o) {
        for (const reportseed::TaxShare &share : o.taxes)
            sums[std::size_t(share.rate)] += share.amount;
    });
    Rows rows;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // A rate that brought in nothing gets no row.
        if (sums[i] == 0)
            continue;
        rows.items.push_back({{"tax_name", h.taxes[i].name}, {"total_tax_amount", money(sums[i])}});
        rows.total += sums[i];
    }
    return rows;
}

// The gateway's share of a web payment.
constexpr double kGatewayFeePercent = 2.0;

// Rounded to whole cents: 2 percent of 12345 cents is 246.9 and becomes 247. The shop's part is
// worked out as the total less this fee, 12098, so the two parts always add up to what the
// customer paid.
Cents gatewayFee(const Order &order)
{
    return Cents(std::llround(double(order.total) * kGatewayFeePercent / 100.0));
}

Rows payoutRows(const Sources &s, const Span &span)
{
    Rows rows;
    const History &h = s.history;
    for (auto it = h.orders.rbegin(); it != h.orders.rend(); ++it) {
        const Order &o = *it;
        // A payment still in state "created" has not been taken yet and is not paid out. The
        // status sync route turns such payments to "paid", and from then on they show here.
        // Refunded payments stay listed and stay in the total.
        if (!o.online || o.paymentStatus == "created" || !span.holds(o.at))
            continue;
        const bool refunded = o.paymentStatus == "refunded";
        rows.items.push_back({{"created_at", iso(o.at)},
                              {"tablorix_order_id", o.idText()},
                              {"customer_name", customerName(h, o)},
                              {"customer_facing_business_name", s.shopName},
                              {"order_amount", money(o.total)},
                              {"pg_fee_percent", kGatewayFeePercent},
                              {"commission_amount", money(gatewayFee(o))},
                              {"shop_amount", money(o.total - gatewayFee(o))},
                              {"order_status", refunded ? "Refunded" : "Delivered"},
                              {"status", refunded ? "refunded" : "captured"},
                              {"order_status_id", refunded ? "200" : "6"}});
        rows.total += o.total;
    }
    return rows;
}

Rows comparisonRows(const Sources &s, const Report &report, const Span &current)
{
    const History &h = s.history;
    const Span previous = previousOf(report, current);
    // A missing item starts as a pair of zeros, so something sold in only one of the two periods
    // still gets a row with 0 on the other side.
    std::map<std::string, std::pair<int, int>> quantities;   // previous, current
    const auto count = [&](const Span &span, bool now) {
        eachSettled(h, span, [&](const Order &o) {
            for (const reportseed::Line &line : o.lines) {
                auto &q = quantities[h.items[std::size_t(line.item)].name];
                (now ? q.second : q.first) += line.quantity;
            }
        });
    };
    count(previous, false);
    count(current, true);
    std::vector<std::pair<std::string, std::pair<int, int>>> list(quantities.begin(), quantities.end());
    // Best sellers of the current period first. Items with equal figures stay in name order, which
    // they bring from the map.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
    const std::string unit = comparisonUnit(report.period);
    Rows rows;
    // The key names are put together from the unit, so a weekly report sends
    // previous_week_quantity and current_week_quantity. No amount is summed, and the total stays
    // 0.
    for (const auto &[name, q] : list)
        rows.items.push_back({{"item_name", name},
                              {"previous_" + unit + "_quantity", q.first},
                              {"current_" + unit + "_quantity", q.second}});
    return rows;
}

Rows closingRows(const Sources &s, const Span &span, Family family)
{
    const History &h = s.history;
    // Kept in order of first use. The orders and the amount are raised together in add, so both
    // figures of a row cover the same entries.
    std::vector<std::pair<std::string, std::pair<int, Cents>>> sums;   // name, (orders, amount)
    const auto add = [&sums](const std::string &name, Cents amount) {
        auto known = std::find_if(sums.begin(), sums.end(), [&](const auto &sum) { return sum.first == name; });
        if (known == sums.end())
            sums.push_back({name, {1, amount}});
        else
            known->second = {known->second.first + 1, known->second.second + amount};
    };
    // One pass over the orders for each method fixes the order of the rows: take-away, dine-in,
    // delivery. A method without orders gets no row. Payment methods instead appear in the order
    // they are first met.
    if (family == Family::ClosingOrders)
        for (int method : {reportseed::TakeAway, reportseed::DineIn, reportseed::HomeDelivery})
            eachSettled(h, span, [&](const Order &o) {
                if (o.method == method)
                    add(reportseed::orderMethodName(method), o.total);
            });
    else
        eachSettled(h, span, [&](const Order &o) {
            // A split bill adds each part to its own method, so the total over the methods equals
            // that of the bills as long as the parts add up to the bill.
            for (const reportseed::Payment &payment : o.payments)
                add(payment.method, payment.amount);
        });
    Rows rows;
    for (const auto &[name, figures] : sums) {
        if (family == Family::ClosingOrders)
            rows.items.push_back({{"delivery_method_name", name},
                                  {"total_orders", figures.first},
                                  {"total_amount", money(figures.second)}});
        else
            rows.items.push_back({{"payment_method", name}, {"tota_amount_by_payment", money(figures.second)}});
        rows.total += figures.second;
    }
    return rows;
}

json orderItems(const History &h, const Order &o)
{
    json items = json::array();
    for (const reportseed::Line &line : o.lines) {
        items.push_back({{"item_name", lineName(h, line)}, {"quantity", line.quantity}});
        // Extras become entries of their own right behind their line, so the order of this list
        // shows what belongs to what.
        for (const reportseed::LineExtra &extra : line.extras)
            items.push_back({{"item_name", h.items[std::size_t(line.item)].extras[std::size_t(extra.option)].name},
                             {"quantity", extra.quantity}});
    }
    return items;
}

Rows customerOrderRows(const Sources &s, const Span &span, const QUrlQuery &query)
{
    // The key must be sent, but blanks around the text are ignored and an empty search lists all
    // orders of the span.
    const std::string search = QString::fromStdString(required(query, "search")).trimmed().toStdString();
    const History &h = s.history;
    // The locale is fixed so that month names and AM or PM do not change with the language of the
    // machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    Rows rows;
    for (auto it = h.orders.rbegin(); it != h.orders.rend(); ++it) {
        const Order &o = *it;
        if (!span.holds(o.at))
            continue;
        const std::string mobile = customerMobile(h, o);
        // Both order numbers have to match in full, while part of a mobile number is enough: "555"
        // finds each mobile that contains it. Voided and refunded orders are listed too and count
        // in the total, as the status is not tested.
        if (!search.empty() && o.idText() != search && o.posOrderId != search
            && (mobile.empty() || mobile.find(search) == std::string::npos))
            continue;
        const reportseed::Customer *customer = customerOf(h, o);
        // The mail address is given for web orders only; a known customer's counter order carries
        // an empty one.
        rows.items.push_back(
            {{"order_id", o.idText()},
             {"name", customer ? customer->name : std::string()},
             {"email_id", customer && o.online ? customer->email : std::string()},
             {"mobile_no", mobile},
             {"delivery_method_name", reportseed::orderMethodName(o.method)},
             {"delivery_datetime", english.toString(o.at, QStringLiteral("dd MMM yyyy hh:mm AP")).toStdString()},
             {"payment_method", paymentName(o)},
             {"trans_status", statusNumber(o.status)},
             {"total_amount", money(o.total)},
             {"symbol", s.currency},
             {"OrderItems", orderItems(h, o)},
             {"razorpay_status", o.paymentStatus}});
        rows.total += o.total;
    }
    return rows;
}

// Looks at the whole history; no span is passed in. A customer appears after a single order of
// whatever status, but only settled orders add revenue, so someone whose orders were all voided is
// listed with 0.
Rows customerRows(const Sources &s, bool byRevenue)
{
    const History &h = s.history;
    std::vector<Cents> revenue(h.customers.size(), 0);
    std::vector<bool> seen(h.customers.size(), false);
    for (const Order &o : h.orders) {
        if (o.customer < 0)
            continue;
        seen[std::size_t(o.customer)] = true;
        if (o.status == Status::Settled)
            revenue[std::size_t(o.customer)] += o.total;
    }
    // Positions are sorted instead of the customers themselves, so that they still fit the revenue
    // list. Without the sort by revenue the customers stay in the history's order.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < h.customers.size(); ++i)
        if (seen[i])
            order.push_back(i);
    if (byRevenue)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return revenue[a] > revenue[b]; });
    Rows rows;
    for (std::size_t i : order) {
        const reportseed::Customer &c = h.customers[i];
        if (byRevenue)
            rows.items.push_back({{"name", c.name}, {"mobile_no", c.mobile}, {"total_amount", money(revenue[i])}});
        else
            rows.items.push_back({{"user_name", c.name}, {"mobile_number", c.mobile}});
        rows.total += byRevenue ? revenue[i] : 0;
    }
    return rows;
}

// One cash session per POS user and trading day before today, from that
// day's counter orders, followed by the sessions closed this run.
Rows endDayRows(const Sources &s, const QUrlQuery &query, bool ourShop)
{
    // The keys are read before the shop is looked at, so a request that lacks one is refused even
    // if it names another shop.
    const std::string user = stubroutes::lowered(required(query, "posUser"));
    const std::string openText = required(query, "open_date");
    std::optional<QDate> openDay;
    if (!openText.empty())
        openDay = requiredDay(openText, "open_date");
    if (!ourShop)
        return {};
    const History &h = s.history;
    const json shopId = QString::fromStdString(s.shopId).toLongLong();
    static const int kMethods[] = {reportseed::TakeAway, reportseed::DineIn, reportseed::HomeDelivery};
    // In cents, so each of these sessions opens with 100.00 in the drawer.
    constexpr Cents kOpening = 10000;

    struct Session {
        QDate day;
        int user = 0;
        // Points into the history's orders, which works because the history is not changed while a
        // request is being answered.
        std::vector<const Order *> orders;
    };
    std::vector<Session> sessions;
    // Finds the session of a day and user by its place in the list. The list itself keeps the
    // order in which the sessions first appeared, which the ids and the reversal at the end depend
    // on.
    std::map<std::pair<QDate, int>, std::size_t> index;
    for (const Order &o : h.orders) {
        // The sessions of this run are the closes below.
        if (o.status != Status::Settled || o.posUser < 0 || o.live || o.at.date() >= s.today)
            continue;
        const auto key = std::make_pair(o.at.date(), o.posUser);
        auto found = index.find(key);
        // The first order of a day and user opens the session; later ones find it through the
        // index.
        if (found == index.end()) {
            found = index.emplace(key, sessions.size()).first;
            sessions.push_back({o.at.date(), o.posUser, {}});
        }
        sessions[found->second].orders.push_back(&o);
    }

    std::vector<json> out;
    // The sessions are numbered before the filters are applied, so a session keeps its id whatever
    // day or user is asked for.
    for (std::size_t n = 0; n < sessions.size(); ++n) {
        const Session &session = sessions[n];
        const std::string &userName = h.users[std::size_t(session.user)].userName;
        if ((openDay && session.day != *openDay) || (!user.empty() && stubroutes::lowered(userName) != user))
            continue;
        std::map<std::string, Cents> byPayment;
        Cents total = 0;
        json methods = json::array();
        // Each order method gets an entry even when it had no orders; its list then holds just the
        // Total_Amount line with 0.00 and 0.
        for (int method : kMethods) {
            std::vector<std::pair<std::string, std::pair<Cents, int>>> payments;
            Cents methodTotal = 0;
            int methodOrders = 0;
            for (const Order *o : session.orders) {
                if (o->method != method)
                    continue;
                // Counts the order once, while a split bill is counted below under each of its
                // payment methods. The counts of the methods can therefore add up to more than the
                // count beside Total_Amount; the amounts do not.
                ++methodOrders;
                for (const reportseed::Payment &p : o->payments) {
                    auto known = std::find_if(payments.begin(), payments.end(),
                                              [&](const auto &entry) { return entry.first == p.method; });
                    if (known == payments.end())
                        payments.push_back({p.method, {p.amount, 1}});
                    else
                        known->second = {known->second.first + p.amount, known->second.second + 1};
                    byPayment[p.method] += p.amount;
                    methodTotal += p.amount;
                }
            }
            json entries = json::array();
            for (const auto &[name, figures] : payments)
                entries.push_back({{"Payment_Method", name},
                                   {"Amount", amountText(figures.first)},
                                   {"total_orders", figures.second}});
            // The sum stands in the same list as the payment methods, under a name of its own, so
            // a reader must not add it to them.
            entries.push_back({{"Payment_Method", "Total_Amount"},
                               {"Amount", amountText(methodTotal)},
                               {"total_orders", methodOrders}});
            methods.push_back({{"order_method", reportseed::orderMethodName(method)}, {"payment_method", entries}});
            total += methodTotal;
        }
        // Asking count first keeps the lookup from adding an empty "Cash" entry on a day without
        // cash.
        const Cents cash = byPayment.count("Cash") ? byPayment["Cash"] : 0;
        const std::string expected = amountText(kOpening + cash);
        // Belongs to the whole session but is put into the first method's entry only. With 45.50
        // taken in cash it reads "145.50". The list cannot be empty here, because the loop above
        // adds an entry for each method.
        methods.front()["expected_cash"] = expected;
        const QDateTime opened(session.day, QTime(7, 45));
        const QDateTime closed(session.day, QTime(23, 0));
        const qint64 id = 10001 + qint64(n);
        // The drawer always balances in these sessions: the counted cash and the closing balance
        // are both the opening plus the cash taken. Whatever was not paid in cash is reported as
        // card. end_object holds JSON as a text, so a reader has to parse it separately.
        out.push_back({{"id", id},
                       {"shop_id", shopId},
                       {"pos_user_type", session.user == 0 ? 3 : 1},
                       {"pos_user_name", userName},
                       {"opening_date_time", iso(opened)},
                       {"opening_balance", money(kOpening)},
                       {"closing_date_time", iso(closed)},
                       {"closing_balance", money(kOpening + cash)},
                       {"session_id", std::to_string(id)},
                       {"end_object", methods.dump()},
                       {"total_cash", money(cash)},
                       {"total_card", money(total - cash)},
                       {"total_online", 0.0},
                       {"comments", ""},
                       {"actual_cash", money(kOpening + cash)},
                       {"cash_expense", 0.0},
                       {"card_expense", 0.0},
                       {"created_date", iso(closed)},
                       {"updated_date", iso(closed)},
                       {"total_sale", money(total)}});
    }
    // This run's closes, as the counter posted them.
    const json opened = s.cashSession.value("opened", json::object());
    for (const json &close : s.cashSession.value("closes", json::array())) {
        if (!close.is_object())
            continue;
        const std::string sessionId = stubroutes::text(close.value("session_id", json()));
        const std::string closeUser = stubroutes::text(close.value("pos_user_name", json()));
        const json parts = opened.value(sessionId, json::object());
        // A close whose opening is unknown gets the fallback parts, which make midnight on the
        // first day of 1970. It is then still listed when no opening day is asked for.
        const QDateTime openedAt(QDate(parts.value("Year", 1970), parts.value("Month", 1), parts.value("Day", 1)),
                                 QTime(parts.value("Hour", 0), parts.value("Minute", 0), parts.value("Second", 0)));
        if ((openDay && openedAt.date() != *openDay) || (!user.empty() && stubroutes::lowered(closeUser) != user))
            continue;
        // A closing time that is missing or cannot be read is sent as null instead of refusing the
        // whole report.
        const std::optional<QDateTime> closedAt = parseWhen(stubroutes::text(close.value("ClosingTime", json())));
        out.push_back({{"id", QString::fromStdString(sessionId).toLongLong()},
                       {"shop_id", shopId},
                       {"pos_user_type", 1},
                       {"pos_user_name", closeUser},
                       {"opening_date_time", iso(openedAt)},
                       {"opening_balance", close.value("opening_balance", json(0.0))},
                       {"closing_date_time", closedAt ? json(iso(*closedAt)) : json()},
                       {"closing_balance", close.value("closing_balance", json(0.0))},
                       {"session_id", sessionId},
                       {"end_object", close.value("end_object", json("[]"))}});
    }
    Rows rows;
    // The list was built oldest first with this run's closes at the end, so reversing it puts the
    // latest closes on top. The total is not set and stays 0.
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        rows.items.push_back(std::move(*it));
    return rows;
}

// Passes the reservations on as they are kept, with no regard to a period; entries that are not
// objects are left out.
Rows reservationRows(const Sources &s)
{
    Rows rows;
    for (const json &reservation : s.reservations)
        if (reservation.is_object())
            rows.items.push_back(reservation);
    return rows;
}

Rows rowsOf(const Report &report, const Sources &s, const QUrlQuery &query)
{
    // The period is read before the shop is compared, so a malformed date is refused whichever
    // shop is named.
    Span span = spanOf(report, query, s.today);
    // Another shop's id is not an error; its report is just empty. Setting "none" alone would not
    // do, because a span of the whole history answers through "all" first.
    if (value(query, "shop_id") != s.shopId) {
        span.all = false;
        span.none = true;
    }
    switch (report.family) {
    case Family::Sales:
    case Family::Discounts:
    case Family::Voids:
    case Family::Refunds:
        return orderRows(s, span, report.family);
    case Family::PosUser:
        return posUserRows(s, span, query);
    case Family::Items:
    case Family::Sizes:
    case Family::Categories:
    case Family::TopSelling:
    case Family::Sessions:
    case Family::Ingredients:
        return lineRows(s, span, report.family);
    case Family::Expenses:
        return expenseRows(s, span);
    case Family::Taxes:
        return taxRows(s, span);
    case Family::Payouts:
        return payoutRows(s, span);
    case Family::ProductComparison:
        // The test is needed here because previousOf builds a new span that does not carry the
        // "none" mark. The customer and reservation reports below take no span at all and would
        // otherwise list everything.
        return span.none ? Rows{} : comparisonRows(s, report, span);
    case Family::ClosingOrders:
    case Family::ClosingPayments:
        return closingRows(s, span, report.family);
    case Family::CustomerOrders:
        return customerOrderRows(s, span, query);
    case Family::Customers:
    case Family::CustomersByRevenue:
        return span.none ? Rows{} : customerRows(s, report.family == Family::CustomersByRevenue);
    case Family::Reservations:
        return span.none ? Rows{} : reservationRows(s);
    case Family::EndDay:
        // The end-of-day report filters by its own keys and takes from the span only whether there
        // may be rows at all.
        return endDayRows(s, query, !span.none);
    }
    return {};
}

QHttpServerResponse refused(const std::string &message,
                            QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::BadRequest)
{
    return stubroutes::reply({{"success", false}, {"message", message}}, status);
}

// The common path of the catalog's reports: check the shop key, read the page keys, build all the
// rows, then cut out a page or send the lot. Refusals thrown on the way become replies here; other
// exceptions are passed on.
QHttpServerResponse answer(const Report &report, bool paged, const Sources &s, const QUrlQuery &query)
{
    try {
        if (!query.hasQueryItem(QStringLiteral("shop_id")))
            throw Refusal{"the query key shop_id is missing"};
        int page = 1;
        int size = 0;
        if (paged) {
            // The two upper bounds keep the arithmetic below within an int: 1000000 pages of 1000
            // rows is 1000000000.
            page = wholeNumber(query, "pageNumber", 1, 1000000);
            size = wholeNumber(query, "pageSize", 1, 1000);
        }
        // All rows are made before the page is cut, so the record count and the total amount cover
        // the whole filter.
        Rows rows = rowsOf(report, s, query);
        if (!paged)
            return stubroutes::reply({{"success", true}, {"message", "Success"}, {"data", std::move(rows.items)}});
        const int count = int(rows.items.size());
        json items = json::array();
        // With 25 rows, page 3 at a size of 10 takes the indexes 20 to 24. A page past the end
        // gives an empty list and no error. The rows may be moved out because the count was taken
        // above and they are not used again.
        for (int i = (page - 1) * size; i < std::min(count, page * size); ++i)
            items.push_back(std::move(rows.items[std::size_t(i)]));
        // The customer search pages carry only their orders.
        if (report.family == Family::CustomerOrders)
            return stubroutes::reply({{"success", true}, {"message", "Success"}, {"data", {{"orders", items}}}});
        // Rounded up to whole pages: 25 rows at 10 a page make (25 + 9) / 10 = 3.
        const json data = {{"Items", std::move(items)}, {"PageSize", size},
                           {"TotalRecords", count},     {"TotalPages", (count + size - 1) / size},
                           {"CurrentPage", page},       {"TotalAmount", money(rows.total)}};
        return stubroutes::reply({{"success", true}, {"message", "Success"}, {"data", data}});
    } catch (const Refusal &refusal) {
        return refused(refusal.message);
    }
}

// Figures of the settled orders of a span, for the admin endpoint's comparisons.
struct Figures {
    Cents total = 0;
    int orders = 0;
    // Filed by the order method's number, with the count of orders first and their amount second.
    // A method without orders has no entry, so readers have to look it up and not assume it.
    std::map<int, std::pair<int, Cents>> byMethod;
};

Figures figuresOf(const History &h, const Span &span)
{
    Figures f;
    eachSettled(h, span, [&f](const Order &o) {
        f.total += o.total;
        ++f.orders;
        auto &method = f.byMethod[o.method];
        ++method.first;
        method.second += o.total;
    });
    return f;
}

// Rounded to whole cents, so 1000 cents over 3 orders give 333. No orders give 0, which avoids
// dividing by zero.
Cents averageOf(Cents total, int orders)
{
    return orders > 0 ? Cents(std::llround(double(total) / orders)) : 0;
}

// The rows go out as a JSON text inside the JSON reply, so the receiver has to parse "data" a
// second time.
QHttpServerResponse legacyList(const json &rows)
{
    return stubroutes::reply({{"response_code", "1"}, {"message", "SUCCESS"}, {"data", rows.dump()}});
}

// Sends an empty list as text too, so that "data" can be parsed in the same way as on success.
QHttpServerResponse legacyRefusal(const std::string &message)
{
    return stubroutes::reply({{"response_code", "0"}, {"message", message}, {"data", "[]"}},
                             QHttpServerResponse::StatusCode::BadRequest);
}

json weightedAverage(const History &h, const Span &span)
{
    const Figures f = figuresOf(h, span);
    json rows = json::array();
    // The average is the method's amount divided by its own number of orders. Methods without
    // orders are left out, unlike in the period comparison.
    for (const auto &[method, figures] : f.byMethod)
        rows.push_back({{"delivery_method_name", reportseed::orderMethodName(method)},
                        {"total_amount", money(figures.second)},
                        {"total_orders", figures.first},
                        {"weighted_average_transaction", money(averageOf(figures.second, figures.first))}});
    return rows;
}

json comparison(const History &h, const Span &previous, const Span &current, const std::string &unit)
{
    const Figures before = figuresOf(h, previous);
    const Figures now = figuresOf(h, current);
    json rows = json::array();
    // Takes JSON values because the table mixes amounts with a plain count of orders. The label
    // goes under "data" and the columns are named after the unit.
    const auto line = [&](const char *label, const json &was, const json &is) {
        rows.push_back({{"data", label}, {"previous_" + unit, was}, {"current_" + unit, is}});
    };
    line("Total Sales", money(before.total), money(now.total));
    line("Total Orders", before.orders, now.orders);
    line("Average Order Value", money(averageOf(before.total, before.orders)), money(averageOf(now.total, now.orders)));
    // Each method gets its line, with 0.0 where it had no orders, so the table has the same rows
    // for whatever periods are compared.
    for (int method : {reportseed::TakeAway, reportseed::DineIn, reportseed::HomeDelivery}) {
        const auto was = before.byMethod.find(method);
        const auto is = now.byMethod.find(method);
        line(reportseed::orderMethodName(method), was == before.byMethod.end() ? 0.0 : money(was->second.second),
             is == now.byMethod.end() ? 0.0 : money(is->second.second));
    }
    return rows;
}

// The fiscal figures of one trading day, per VAT letter.
struct FiscalDay {
    int number = 0;
    QDateTime first;
    QDateTime last;
    // One slot per tax rate in the history's order and one more at the end for sales without tax.
    // lettersOf returns its letters in the same order, and the reports pair the two by position.
    std::vector<Cents> net;
    std::vector<Cents> vat;
};

struct Letter {
    std::string letter;
    double percentage = 0;
};

std::vector<Letter> lettersOf(const History &h)
{
    std::vector<Letter> letters;
    for (const reportseed::TaxRate &rate : h.taxes)
        letters.push_back({rate.letter, rate.percentage});
    // The zero letter has to stay last, because fiscalDays books untaxed lines into the last slot.
    letters.push_back({h.zeroLetter, 0});
    return letters;
}

// Puts the percentage behind the letter without needless zeros: letter A at 20 gives "A (20%)", at
// 8.5 "A (8.5%)".
std::string dailyLabel(const Letter &letter)
{
    return letter.letter + " (" + QString::number(letter.percentage).toStdString() + "%)";
}

// Works over the entire history, whatever period is asked for, since the number of a day depends
// on the trading days before it. Callers pick their days afterwards.
std::map<QDate, FiscalDay> fiscalDays(const History &h)
{
    const std::size_t letters = h.taxes.size() + 1;
    std::map<QDate, FiscalDay> days;
    for (const Order &o : h.orders) {
        if (o.status != Status::Settled)
            continue;
        FiscalDay &day = days[o.at.date()];
        // Empty slots mean this is the day's first settled order, which also fixes the start of
        // sales. The end is overwritten by each later order.
        if (day.net.empty()) {
            day.net.assign(letters, 0);
            day.vat.assign(letters, 0);
            day.first = o.at;
        }
        day.last = o.at;
        // Sales are net of the taxes they contain; the taxes are what the bill charged.
        for (const reportseed::Line &line : o.lines)
            day.net[line.rate >= 0 ? std::size_t(line.rate) : letters - 1] += line.amount + line.extraAmount();
        // An inclusive tax is already part of the line's amount and has to be taken out: a line of
        // 1200 cents holding 200 tax gives 1000 net and 200 VAT. A tax added on top leaves the
        // line's 1000 alone. Either way net plus VAT is 1200, what the customer paid.
        for (const reportseed::TaxShare &share : o.taxes) {
            if (h.taxes[std::size_t(share.rate)].inclusive)
                day.net[std::size_t(share.rate)] -= share.amount;
            day.vat[std::size_t(share.rate)] += share.amount;
        }
    }
    // The map is sorted by date, so the first trading day is number 1. Days without a settled
    // order have no entry and use up no number.
    int number = 0;
    for (auto &[date, day] : days)
        day.number = ++number;
    return days;
}

QString fiscalTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

// Both end days are included. The days come numbered from fiscalDays, so a day has the same report
// number in whatever range it is asked for. An end before the start gives an empty list.
json dailyFiscal(const History &h, const QDate &from, const QDate &to, const std::string &currency)
{
    const std::vector<Letter> letters = lettersOf(h);
    json reports = json::array();
    for (const auto &[date, day] : fiscalDays(h)) {
        if (date < from || date > to)
            continue;
        json net = json::array();
        json vat = json::array();
        Cents totalNet = 0;
        Cents totalVat = 0;
        // Both lists get a row for each letter, even at 0. Gross is worked out as net plus VAT
        // from the same cents, so the three totals agree exactly.
        for (std::size_t l = 0; l < letters.size(); ++l) {
            net.push_back({{"label", dailyLabel(letters[l])},
                           {"netSales", money(day.net[l])},
                           {"percentage", letters[l].percentage}});
            vat.push_back({{"label", dailyLabel(letters[l])},
                           {"vatAmount", money(day.vat[l])},
                           {"percentage", letters[l].percentage}});
            totalNet += day.net[l];
            totalVat += day.vat[l];
        }
        reports.push_back({{"reportNumber", day.number},
                           {"reportDate", date.toString(QStringLiteral("dd-MM-yyyy")).toStdString()},
                           {"salesStartTime", fiscalTime(day.first).toStdString()},
                           {"salesEndTime", fiscalTime(day.last).toStdString()},
                           {"netSalesByVat", net},
                           {"vatAmount", vat},
                           {"totalVat", money(totalVat)},
                           {"grossSales", money(totalNet + totalVat)},
                           {"referenceCurrency", currency}});
    }
    return reports;
}

json monthlyFiscal(const History &h, int month, int year, qint64 shopId, const std::string &currency)
{
    const std::vector<Letter> letters = lettersOf(h);
    std::vector<Cents> net(letters.size(), 0);
    std::vector<Cents> vat(letters.size(), 0);
    // Both stay null in a month without trading days. The days come in date order, so the first
    // number is set once and the last one is overwritten up to the end.
    json firstNumber;
    json lastNumber;
    for (const auto &[date, day] : fiscalDays(h)) {
        if (date.year() != year || date.month() != month)
            continue;
        if (firstNumber.is_null())
            firstNumber = day.number;
        lastNumber = day.number;
        for (std::size_t l = 0; l < letters.size(); ++l) {
            net[l] += day.net[l];
            vat[l] += day.vat[l];
        }
    }
    // Also serves to find the end of the month: one month on and one day back gives the last day,
    // whatever its length.
    const QDate first(year, month, 1);
    json rates = json::array();
    json sales = json::array();
    json collected = json::array();
    Cents totalNet = 0;
    Cents totalVat = 0;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        rates.push_back(
            {{"letter", letters[l].letter}, {"percentage", letters[l].percentage}, {"label", dailyLabel(letters[l])}});
        // The label here is the bare letter, whereas the daily report and the list of rates put
        // the percentage into it.
        sales.push_back(
            {{"label", letters[l].letter}, {"netSales", money(net[l])}, {"percentage", letters[l].percentage}});
        collected.push_back(
            {{"label", letters[l].letter}, {"vatAmount", money(vat[l])}, {"percentage", letters[l].percentage}});
        totalNet += net[l];
        totalVat += vat[l];
    }
    return {{"reportInformation",
             {{"shopId", shopId},
              {"month", month},
              {"year", year},
              {"reportGeneratedDateTime", fiscalTime(appclock::now()).toStdString()},
              {"periodStart", fiscalTime(QDateTime(first, QTime(0, 0))).toStdString()},
              {"periodEnd", fiscalTime(QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59))).toStdString()},
              {"firstReportNumber", firstNumber},
              {"lastReportNumber", lastNumber}}},
            {"vatRates", rates},
            {"salesSummary", sales},
            {"vatCollected", collected},
            {"totals",
             {{"totalNetSales", money(totalNet)},
              {"totalVat", money(totalVat)},
              {"totalGrossSales", money(totalNet + totalVat)},
              {"referenceCurrency", currency}}}};
}

// A refund names the shop it is asked for, in its body or its query, as the
// program's other admin calls do; the program holds no login token to send.
bool refundForShop(const QHttpServerRequest &request, const json &body, const std::string &shopId)
{
    // The body is asked first and the query only when the body names no shop. A body with a wrong
    // shop is thus not rescued by a right one in the query.
    std::string shop = body.is_object() ? stubroutes::text(body.value("shop_id", json())) : std::string();
    if (shop.empty())
        shop = value(request.query(), "shop_id");
    // The first test matters when the store has no shop id: a request that names no shop would
    // otherwise match it, empty text against empty text.
    return !shopId.empty() && shop == shopId;
}

}   // namespace

}   // namespace reportroutes

// The made-up year, made on the first report asked for (so a start of the
// stand-in costs nothing), with the run's orders after it. The orders are
// converted again only when what they were converted from has changed.
class reportseed::SalesHistory {
public:
    // Generates only once, so the day passed on later calls has no effect. The history is handed
    // out for changing in place, and whoever does so must call changed() afterwards, or the merged
    // copy goes on showing the old figures.
    History &madeUp(const json &seed, const QDate &lastDay)
    {
        if (!m_madeUp) {
            m_madeUp = generate(seed, lastDay);
            m_stale = true;
        }
        return *m_madeUp;
    }

    // Called after the made-up part was changed in place.
    void changed() { m_stale = true; }

    // The made-up year comes of `origin`, the seed the store began with, so
    // that neither a restart nor an owner's change of the menu rewrites it;
    // the run's orders are read against the seed as it is now.
    const History &with(const json &origin, const json &seed, const QDate &lastDay, const json &orders,
                        const json &desk)
    {
        const History &base = madeUp(origin, lastDay);
        const json users = seed.value("login", json());
        const json expenses = seed.value("expenses", json::array());
        // What the last merge was made from is kept and compared by content. The made-up part is
        // not compared, which is why a change to it has to be announced through m_stale.
        if (m_stale || orders != m_orders || desk != m_desk || users != m_users || expenses != m_expenses) {
            // Starts over from a fresh copy of the made-up year. Adding to the old merge would
            // count the run's orders and expenses twice, and adding to the base would mix them
            // into the part that is made only once.
            m_merged = base;
            m_orders = orders;
            m_desk = desk;
            m_users = users;
            m_expenses = expenses;
            addLiveOrders(m_merged, m_orders, m_desk, seed);
            addRecordedExpenses(m_merged, m_expenses, seed.value("expense_categories", json::array()));
            m_stale = false;
        }
        // The reference points at the merged copy, whose contents the next call that finds a
        // change replaces.
        return m_merged;
    }

private:
    // The expenses the back office recorded, beside the made-up ones.
    static void addRecordedExpenses(History &history, const json &expenses, const json &categories)
    {
        for (const json &kept : expenses) {
            const QDate day =
                QDateTime::fromString(QString::fromStdString(stubroutes::text(kept.value("trans_date", json()))),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .date();
            // A record whose date cannot be read belongs to no period, so it is left out.
            if (!day.isValid())
                continue;
            // Stays empty when the record's category is no longer known; the expense still counts,
            // under an empty name.
            std::string category;
            for (const json &c : categories)
                if (stubroutes::text(c.value("id", json())) == stubroutes::text(kept.value("cate_id", json())))
                    category = stubroutes::text(c.value("exp_category_name", json()));
            // Rounding is needed because a decimal amount times 100 is rarely exact: 19.99 gives
            // 1998.99... and would lose a cent if it were cut off.
            history.expenses.push_back(
                {day, category,
                 reportseed::Cents(std::llround(stubroutes::number(kept.value("amount", json())) * 100))});
        }
    }

    // Empty until the first report asks for it; madeUp tests just this to decide whether to
    // generate.
    std::optional<History> m_madeUp;
    History m_merged;
    json m_expenses;
    json m_orders;
    json m_desk;
    json m_users;
    bool m_stale = true;
};

QDate BackendStub::reportToday() const
{
    return reportseed::historyDay(m_seed, appclock::today());
}

// Merges the made-up year with the run's orders, the web desk and the recorded expenses. The
// made-up part is worked out from the seed the store began with and the day before its first
// trading day, so neither moves as the run goes on.
const reportseed::History &BackendStub::salesHistory()
{
    if (!m_salesHistory)
        m_salesHistory = std::make_shared<reportseed::SalesHistory>();
    const QDate lastDay = reportseed::historyDay(originalSeed(), firstTradingDay().addDays(-1));
    return m_salesHistory->with(originalSeed(), m_seed, lastDay, m_orderState["orders"], m_onlineDesk);
}

void BackendStub::registerReportRoutes()
{
    using reportroutes::Report;
    using json = nlohmann::ordered_json;
    using Method = QHttpServerRequest::Method;
    // Collected again for each request, so a change of the shop's name or a new order shows in the
    // next report. The name from the shop's details comes before the one in the shop record.
    const auto sources = [this]() {
        const json shop = m_seed.value("shop", json::object());
        const json details = m_seed.value("shop_details", json::object());
        std::string shopName = stubroutes::text(details.value("ShopName", json()));
        if (shopName.empty())
            shopName = stubroutes::text(shop.value("shop_name", json()));
        return reportroutes::Sources{salesHistory(),
                                     reportToday(),
                                     m_reservations,
                                     m_cashSession,
                                     stubroutes::text(shop.value("shop_id", json())),
                                     shopName,
                                     stubroutes::text(shop.value("currency", json()))};
    };
    // The made-up orders, for what changes them in place.
    const auto madeUp = [this]() -> reportseed::History & {
        // Called for its effect: it creates m_salesHistory, which the next line uses, and makes
        // sure the year has been generated.
        salesHistory();
        return m_salesHistory->madeUp(originalSeed(),
                                      reportseed::historyDay(originalSeed(), firstTradingDay().addDays(-1)));
    };

    // Every form of the report catalog: a page at a time, and the whole
    // period for the exports.
    for (const reports::catalog::Entry &entry : reports::catalog::entries()) {
        // The paged and unpaged forms share answer() and the same row builders, so an export holds
        // the very rows that its pages show. Each handler keeps its own copy of the report's
        // description.
        for (const reports::catalog::Form &form : entry.paged)
            route(QLatin1String(reports::catalog::kPagedPath) + QLatin1String(form.name), Method::Get,
                  [sources, report = reportroutes::reportOf(entry.report, form)](const QHttpServerRequest &request) {
                      return reportroutes::answer(report, true, sources(), request.query());
                  });
        for (const reports::catalog::Form &form : entry.unpaged)
            route(QLatin1String(reports::catalog::kUnpagedPath) + QLatin1String(form.name), Method::Get,
                  [sources, report = reportroutes::reportOf(entry.report, form)](const QHttpServerRequest &request) {
                      return reportroutes::answer(report, false, sources(), request.query());
                  });
    }

    // The admin endpoint's older report queries: "data" as JSON text.
    const auto legacy = [this, sources](const char *path, auto work) {
        // Wraps the differing work of each query with what they share: the sources, the query and
        // the turning of a Refusal into the older reply form.
        route(QStringLiteral("/api/TablorixRMS/") + QLatin1String(path), Method::Get,
              [sources, work](const QHttpServerRequest &request) {
                  const reportroutes::Sources s = sources();
                  const QUrlQuery query = request.query();
                  try {
                      return work(s, query);
                  } catch (const reportroutes::Refusal &refusal) {
                      return reportroutes::legacyRefusal(refusal.message);
                  }
              });
    };
    // Marks the span as empty for another shop instead of refusing. The averages then come back as
    // an empty list, and the comparisons with all their lines at 0.
    const auto shopSpan = [](const reportroutes::Sources &s, const QUrlQuery &query, reportroutes::Span span) {
        if (reportroutes::required(query, "shop_id") != s.shopId)
            span.none = true;
        return span;
    };
    legacy("WeightedAverageTransactionByToday", [shopSpan](const reportroutes::Sources &s, const QUrlQuery &query) {
        return reportroutes::legacyList(
            reportroutes::weightedAverage(s.history, shopSpan(s, query, reportroutes::days(s.today, 1))));
    });
    legacy("WeightedAverageTransactionByMonth", [shopSpan](const reportroutes::Sources &s, const QUrlQuery &query) {
        const reportroutes::Span month = reportroutes::monthOf(reportroutes::wholeNumber(query, "year", 1900, 9999),
                                                               reportroutes::wholeNumber(query, "months", 1, 12));
        return reportroutes::legacyList(reportroutes::weightedAverage(s.history, shopSpan(s, query, month)));
    });
    // The running week is taken in full, Monday to Monday, so early in the week its figures stand
    // against a complete week before.
    legacy("WeekWiseComparision", [shopSpan](const reportroutes::Sources &s, const QUrlQuery &query) {
        const reportroutes::Span now = reportroutes::weekOf(s.today);
        return reportroutes::legacyList(
            reportroutes::comparison(s.history, shopSpan(s, query, reportroutes::days(now.from.date().addDays(-7), 7)),
                                     shopSpan(s, query, now), "week"));
    });
    legacy("MonthWiseComparision", [shopSpan](const reportroutes::Sources &s, const QUrlQuery &query) {
        const QDate day = reportroutes::requiredDay(reportroutes::required(query, "curr_date"), "curr_date");
        // Going back a month from the 31st lands on the last day of a shorter month, never in the
        // wrong month, and only the year and month are used.
        const QDate before = day.addMonths(-1);
        return reportroutes::legacyList(reportroutes::comparison(
            s.history, shopSpan(s, query, reportroutes::monthOf(before.year(), before.month())),
            shopSpan(s, query, reportroutes::monthOf(day.year(), day.month())), "month"));
    });
    legacy("YearWiseComparision", [shopSpan](const reportroutes::Sources &s, const QUrlQuery &query) {
        const int year = s.today.year();
        return reportroutes::legacyList(
            reportroutes::comparison(s.history, shopSpan(s, query, reportroutes::yearOf(year - 1)),
                                     shopSpan(s, query, reportroutes::yearOf(year)), "year"));
    });
    legacy("GetPosUserName", [](const reportroutes::Sources &s, const QUrlQuery &query) {
        json users = json::array();
        // The key is required, but another shop gets an empty list instead of a refusal.
        if (reportroutes::required(query, "shop_id") == s.shopId)
            for (const reportseed::PosUser &user : s.history.users)
                users.push_back({{"user_name", user.userName}, {"name", user.name}});
        return reportroutes::legacyList(users);
    });
    legacy("GetOrderItemDetails", [](const reportroutes::Sources &s, const QUrlQuery &query) {
        const std::string id = reportroutes::required(query, "orderid");
        const auto found = std::find_if(s.history.orders.begin(), s.history.orders.end(),
                                        [&id](const reportseed::Order &o) { return o.idText() == id; });
        // An unknown order gets response code "0" with an empty list, but not the bad-request
        // status that a missing key gets.
        if (found == s.history.orders.end())
            return stubroutes::reply({{"response_code", "0"}, {"message", "No record found"}, {"data", "[]"}});
        json items = json::array();
        for (const reportseed::Line &line : found->lines) {
            const reportseed::Item &item = s.history.items[std::size_t(line.item)];
            // A line that was not weighed reads "0 ", a zero followed by an empty unit, and the
            // extras below do the same, so the text always has a number and a blank.
            const std::string weight =
                line.weight > 0 ? reportroutes::weightText(line.weight) + " " + item.unit : std::string("0 ");
            items.push_back({{"item_name", reportroutes::lineName(s.history, line)},
                             {"quantity", line.quantity},
                             {"weight_unit", weight}});
            for (const reportseed::LineExtra &extra : line.extras)
                items.push_back({{"item_name", item.extras[std::size_t(extra.option)].name},
                                 {"quantity", extra.quantity},
                                 {"weight_unit", "0 "}});
        }
        return reportroutes::legacyList(items);
    });

    // The fiscal (VAT) reports: one per trading day, and a month's summary.
    const auto fiscal = [this, sources](const char *path, auto work) {
        route(QStringLiteral("/api/FiscalReport/") + QLatin1String(path), Method::Get,
              [this, sources, work](const QHttpServerRequest &request) {
                  const reportroutes::Sources s = sources();
                  const QUrlQuery query = request.query();
                  bool whole = false;
                  const qint64 shopId =
                      QString::fromStdString(reportroutes::value(query, "shopId")).trimmed().toLongLong(&whole);
                  // A missing id is refused here as well, because empty text does not convert to a
                  // number.
                  if (!whole)
                      return reportroutes::refused("shopId must be a whole number");
                  // The currency of the shop's location comes first; the shop's own setting is the
                  // fallback.
                  std::string currency =
                      stubroutes::text(m_seed.value("ip_location", json::object()).value("currency", json()));
                  if (currency.empty())
                      currency = s.currency;
                  try {
                      // The id is turned back into text before it is compared, so blanks or
                      // leading zeros in the request do not matter: "07" matches shop 7.
                      return work(s, query, shopId, std::to_string(shopId) == s.shopId, currency);
                  } catch (const reportroutes::Refusal &refusal) {
                      return reportroutes::refused(refusal.message);
                  }
              });
    };
    fiscal("GetDailyReport",
           [](const reportroutes::Sources &s, const QUrlQuery &query, qint64, bool ours, const std::string &currency) {
               // Both dates are read before the shop counts, so a bad date is refused for another
               // shop too, while good dates give it an empty list.
               const QDate from = reportroutes::requiredDay(reportroutes::required(query, "fromDate"), "fromDate");
               const QDate to = reportroutes::requiredDay(reportroutes::required(query, "toDate"), "toDate");
               return stubroutes::reply(
                   {{"dailyReports", ours ? reportroutes::dailyFiscal(s.history, from, to, currency) : json::array()}});
           });
    fiscal("GetMonthlyReport", [](const reportroutes::Sources &s, const QUrlQuery &query, qint64 shopId, bool ours,
                                  const std::string &currency) {
        const int month = reportroutes::wholeNumber(query, "month", 1, 12);
        const int year = reportroutes::wholeNumber(query, "year", 1900, 9999);
        // Another shop gets a summary of the usual shape with zeros in it. The tax rates and the
        // zero letter are copied because the letters in the reply come from them; without them the
        // rates would be missing.
        reportseed::History none;
        none.today = s.today;
        none.taxes = s.history.taxes;
        none.zeroLetter = s.history.zeroLetter;
        return stubroutes::reply(reportroutes::monthlyFiscal(ours ? s.history : none, month, year, shopId, currency));
    });

    // The online-payment scripts. A refund moves money, so it is refused
    // unless it names this shop.
    route(QStringLiteral("/rzp/RefundOrderPaymentHandler.php"), Method::Post,
          [this, sources, madeUp](const QHttpServerRequest &request) {
              const reportroutes::Sources s = sources();
              const json body = stubroutes::jsonBody(request);
              if (!reportroutes::refundForShop(request, body, s.shopId))
                  return reportroutes::refused("Error: Unauthorized request",
                                               QHttpServerResponse::StatusCode::Unauthorized);
              if (reportroutes::value(request.query(), "action") != "ProcessRefund")
                  return reportroutes::refused("Error: Unknown action");
              const std::string id =
                  body.is_object() ? stubroutes::text(body.value("tablorix_order_id", json())) : std::string();
              if (id.empty())
                  return reportroutes::refused("Error: tablorix_order_id is required");
              // Looks in the merged history, so web orders of this run are found as well as
              // made-up ones.
              const auto found = std::find_if(s.history.orders.begin(), s.history.orders.end(),
                                              [&id](const reportseed::Order &o) { return o.idText() == id; });
              std::string problem;
              // The order of these tests matters: the end of the list must be ruled out before the
              // order is read, and "refunded" is asked ahead of "paid" so that a second refund
              // gets its own message.
              if (found == s.history.orders.end() || !found->online)
                  problem = "Error: No online payment was found for this order";
              else if (found->paymentStatus == "refunded")
                  problem = "Error: This payment has already been refunded";
              else if (found->paymentStatus != "paid")
                  problem = "Error: The payment has not been captured yet";
              if (!problem.empty())
                  return stubroutes::reply({{"success", false}, {"message", problem}});
              const std::string refundId = "rfnd_" + found->idText();
              // The two kinds of order are refunded in different places. A live one is only a
              // conversion of the desk's record, so the record is marked; the desk then differs
              // from the copy kept at the last merge, and the next report converts it again
              // without a call to changed().
              if (found->live) {
                  // A web order of the desk: the desk's record says so, and every report follows it.
                  for (const char *tab : {"in_progress", "completed"})
                      for (json &order : m_onlineDesk[tab])
                          if (stubroutes::text(order.value("orderId", json())) == id)
                              order["payment_refunded"] = true;
              } else {
                  reportseed::History &history = madeUp();
                  for (reportseed::Order &o : history.orders)
                      if (!o.live && o.idText() == id) {
                          // The three fields go together: the payment status is what the payouts
                          // and the next refund request read, the status moves the order from the
                          // sales to the refunds, and the reason fills that report's column.
                          o.paymentStatus = "refunded";
                          o.status = reportseed::Status::Refunded;
                          o.reason = "Online payment refunded";
                      }
                  // The merged copy still holds the order as settled, and the made-up part is not
                  // compared, so the rebuild has to be asked for.
                  m_salesHistory->changed();
              }
              return stubroutes::reply(
                  {{"success", true}, {"message", "Refund processed successfully"}, {"refund_id", refundId}});
          });
    // The gateway has by now taken every payment still waiting.
    // The web desk's orders count only once paid, so only made-up ones wait.
    route(QStringLiteral("/rzp/sync_cron.php"), Method::Get,
          [this, sources, madeUp](const QHttpServerRequest &request) {
              const reportroutes::Sources s = sources();
              const QUrlQuery query = request.query();
              if (!query.hasQueryItem(QStringLiteral("shop_id")))
                  return reportroutes::refused("the query key shop_id is missing");
              json updated = json::array();
              // Another shop changes nothing and gets the message that all is up to date.
              if (reportroutes::value(query, "shop_id") == s.shopId) {
                  reportseed::History &history = madeUp();
                  // Orders already past "created" are skipped, so a second call finds nothing to
                  // do. Those turned to "paid" appear in the payouts from then on and can be
                  // refunded.
                  for (reportseed::Order &o : history.orders) {
                      if (!o.online || o.paymentStatus != "created")
                          continue;
                      o.paymentStatus = "paid";
                      updated.push_back({{"order_id", o.idText()},
                                         {"customer_name", reportroutes::customerName(history, o)},
                                         {"amount", reportseed::money(o.total)},
                                         {"old_status", "created"},
                                         {"new_status", "paid"}});
                  }
                  m_salesHistory->changed();
              }
              const std::string message = updated.empty() ? std::string("All payment statuses are up to date")
                                          : updated.size() == 1
                                              ? std::string("1 payment status updated")
                                              : std::to_string(updated.size()) + " payment statuses updated";
              return stubroutes::reply({{"success", true}, {"message", message}, {"updated_orders", updated}});
          });
}
