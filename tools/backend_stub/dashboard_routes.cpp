// The back office's sales dashboard on the stand-in: the order summary of
// the day and the sales overview of this week, month or year, both worked
// out from the one history the reports read (the made-up year and the
// run's orders), so an order settled at the counter is in them at the next
// request.
#include "backend_stub.h"
#include "report_seed.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLocale>

#include <array>
#include <string>

namespace {

using json = nlohmann::ordered_json;
using reportseed::Cents;
using reportseed::History;
using reportseed::money;
using reportseed::Order;
using reportseed::Status;

// One bar: the settled orders of [from, to).
struct Bucket {
    // The end day is not part of the bar, so neighbouring bars share a boundary without counting
    // an order twice.
    QDate from;
    QDate to;
    std::string date;
    std::string dayName;
    int orders = 0;
    Cents sales = 0;
};

// Lays out the whole period around today, days or months still to come included. A filter it does
// not know gives an empty list.
std::vector<Bucket> bucketsOf(const std::string &filter, const QDate &today)
{
    // Fixed to English so that the day and month names do not change with the language of the
    // machine.
    const QLocale english(QLocale::English);
    std::vector<Bucket> buckets;
    if (filter == "ThisMonth") {
        const QDate first(today.year(), today.month(), 1);
        // Runs until the month changes, which gives 28 to 31 bars without working out the month's
        // length.
        for (QDate day = first; day.month() == first.month(); day = day.addDays(1))
            buckets.push_back(
                {day, day.addDays(1), day.toString(Qt::ISODate).toStdString(), std::to_string(day.day())});
    } else if (filter == "ThisYear") {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(today.year(), month, 1);
            // addMonths carries over the year's end, so December's bar ends on 1 January of the
            // next year.
            buckets.push_back({first, first.addMonths(1), first.toString(QStringLiteral("yyyy-MM")).toStdString(),
                               english.monthName(month, QLocale::ShortFormat).toStdString()});
        }
    } else if (filter == "ThisWeek") {
        // dayOfWeek counts from 1 for Monday to 7 for Sunday: on a Wednesday this goes back 2
        // days, on a Sunday 6, so Sunday closes the week.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        for (int i = 0; i < 7; ++i) {
            const QDate day = monday.addDays(i);
            buckets.push_back({day, day.addDays(1), day.toString(Qt::ISODate).toStdString(),
                               english.dayName(day.dayOfWeek(), QLocale::ShortFormat).toStdString()});
        }
    }
    return buckets;
}

json overviewOf(const History &history, const std::string &filter, const QDate &today)
{
    std::vector<Bucket> buckets = bucketsOf(filter, today);
    if (!buckets.empty()) {
        for (const Order &o : history.orders) {
            // Orders that are void or in another unsettled state add neither to the count nor to
            // the sales.
            if (o.status != Status::Settled)
                continue;
            const QDate day = o.at.date();
            for (Bucket &bucket : buckets) {
                if (day >= bucket.from && day < bucket.to) {
                    ++bucket.orders;
                    // Summed in Cents and passed through money only when the points are written,
                    // so no rounding builds up from order to order.
                    bucket.sales += o.total;
                    break;
                }
            }
        }
    }
    json points = json::array();
    // Bars without orders are written too, with zeros, so the chart has a point for each day or
    // month of the period.
    for (const Bucket &bucket : buckets)
        points.push_back({{"date", bucket.date},
                          {"dayName", bucket.dayName},
                          {"totalOrders", bucket.orders},
                          {"totalSales", money(bucket.sales)}});
    return points;
}

// The day's figures: the settled orders by method, online or at the
// counter, their discounts, and the orders voided that day.
json summaryOf(const History &history, const QDate &today)
{
    Cents total = 0;
    Cents discount = 0;
    int orders = 0;
    int online = 0;
    int voided = 0;
    // Both arrays share one index: 0 is take-away, 1 dine-in and 2 home delivery. The answer below
    // reads them by the same numbers.
    std::array<int, 3> counts{};
    std::array<Cents, 3> amounts{};
    for (const Order &o : history.orders) {
        if (o.at.date() != today)
            continue;
        // Tested before the settled check, which would otherwise drop these orders uncounted. A
        // void order adds to this one figure and to no total.
        if (o.status == Status::Void) {
            ++voided;
            continue;
        }
        if (o.status != Status::Settled)
            continue;
        ++orders;
        total += o.total;
        discount += o.discount;
        online += o.online ? 1 : 0;
        // Any method other than dine-in and home delivery falls to 0 and counts as take-away, so
        // the three counts always add up to the total orders.
        const int method = o.method == reportseed::DineIn ? 1 : o.method == reportseed::HomeDelivery ? 2 : 0;
        ++counts[method];
        amounts[method] += o.total;
    }
    // Online or at the counter is a second split of the same orders, independent of the method: 10
    // settled orders with 3 online give 7 offline, whichever way they were served.
    return {{"totalSalesAmount", money(total)},
            {"totalOrders", orders},
            {"deliveryOrdersCount", counts[2]},
            {"deliveryOrdersAmount", money(amounts[2])},
            {"takeAwayOrdersCount", counts[0]},
            {"takeAwayOrdersAmount", money(amounts[0])},
            {"dineInOrdersCount", counts[1]},
            {"dineInOrdersAmount", money(amounts[1])},
            {"onlineOrders", online},
            {"offlineOrders", orders - online},
            {"voidOrders", voided},
            {"totalDiscountAmount", money(discount)}};
}

}   // namespace

void BackendStub::registerDashboardRoutes()
{
    using Method = QHttpServerRequest::Method;
    route(QStringLiteral("/api/dashboard/order-overview"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!stubroutes::isSeededShop(m_seed, stubroutes::queryValue(request, "shop_id")))
            return stubroutes::refusal("unknown shop");
        const std::string filter = stubroutes::queryValue(request, "filter_type");
        // Refused here because bucketsOf would answer an unknown filter with no bars, which would
        // look like a successful empty overview.
        if (filter != "ThisWeek" && filter != "ThisMonth" && filter != "ThisYear")
            return stubroutes::refusal("filter_type must be ThisWeek, ThisMonth or ThisYear");
        return stubroutes::reply(
            {{"success", true}, {"salesOverview", overviewOf(salesHistory(), filter, reportToday())}});
    });
    route(QStringLiteral("/api/dashboard/order-summary"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!stubroutes::isSeededShop(m_seed, stubroutes::queryValue(request, "shop_id")))
            return stubroutes::refusal("unknown shop");
        return stubroutes::reply({{"success", true}, {"summary", summaryOf(salesHistory(), reportToday())}});
    });
}
