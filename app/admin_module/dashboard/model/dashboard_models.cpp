/*
 * Turns the JSON objects of the dashboard replies into plain records. Each fromJson first makes
 * sure that it was given an object and then reads every field by its own key through the strict
 * readers. An exception from any field leaves the function at once, so a caller gets a whole
 * record or none.
 */
#include "admin_module/dashboard/model/dashboard_models.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace dashboard {

namespace {

// Hands back the same reference it was given, so nothing is copied and the result lives only as
// long as the caller's value. The record name serves the error text alone.
const Json &objectOf(const Json &json, const char *record)
{
    if (!json.is_object())
        throw std::runtime_error(std::string(record) + " is not a JSON object");
    return json;
}

double real(const Json &map, const char *key)
{
    return textform::strictNumberAt(map, key);
}

// A whole number sent with a fraction counts by its whole part.
int whole(const Json &map, const char *key)
{
    // The fraction goes before the range test, so 2147483647.9 still counts as 2147483647, and
    // -3.7 becomes -3. The test has to come before the cast, because converting a double outside
    // the range of int is undefined.
    const double value = std::trunc(real(map, key));
    if (value < double(std::numeric_limits<int>::min()) || value > double(std::numeric_limits<int>::max()))
        throw std::runtime_error(std::string("the value of ") + key + " is out of range");
    return int(value);
}

}   // namespace

OrderOverviewItemModel OrderOverviewItemModel::fromJson(const Json &json)
{
    const Json &map = objectOf(json, "an overview point");
    OrderOverviewItemModel item;
    item.date = textform::strictTextAt(map, "date");
    item.dayName = textform::strictTextAt(map, "dayName");
    item.totalOrders = whole(map, "totalOrders");
    item.totalSales = real(map, "totalSales");
    return item;
}

OrderSummaryModel OrderSummaryModel::fromJson(const Json &json)
{
    // The totals are taken as sent and not worked out from the delivery, take-away and dine-in
    // figures.
    const Json &map = objectOf(json, "the order summary");
    OrderSummaryModel summary;
    summary.totalSalesAmount = real(map, "totalSalesAmount");
    summary.totalOrders = whole(map, "totalOrders");
    summary.deliveryOrdersCount = whole(map, "deliveryOrdersCount");
    summary.deliveryOrdersAmount = real(map, "deliveryOrdersAmount");
    summary.takeAwayOrdersCount = whole(map, "takeAwayOrdersCount");
    summary.takeAwayOrdersAmount = real(map, "takeAwayOrdersAmount");
    summary.dineInOrdersCount = whole(map, "dineInOrdersCount");
    summary.dineInOrdersAmount = real(map, "dineInOrdersAmount");
    summary.onlineOrders = whole(map, "onlineOrders");
    summary.offlineOrders = whole(map, "offlineOrders");
    summary.voidOrders = whole(map, "voidOrders");
    summary.totalDiscountAmount = real(map, "totalDiscountAmount");
    return summary;
}

}   // namespace dashboard
