#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace dashboard {

using Json = nlohmann::ordered_json;

// One bar of the sales overview. Numbers may be null (0); a value of another
// kind throws, so one bad field spoils the whole reply.
struct OrderOverviewItemModel {
    QString date;
    QString dayName;
    int totalOrders = 0;
    double totalSales = 0;

    // Throws std::runtime_error for a value that is not an object.
    static OrderOverviewItemModel fromJson(const Json &json);
    bool operator==(const OrderOverviewItemModel &) const = default;
};

// The shop's order summary; a summary without keys is all zeros.
struct OrderSummaryModel {
    double totalSalesAmount = 0;
    int totalOrders = 0;
    int deliveryOrdersCount = 0;
    double deliveryOrdersAmount = 0;
    int takeAwayOrdersCount = 0;
    double takeAwayOrdersAmount = 0;
    int dineInOrdersCount = 0;
    double dineInOrdersAmount = 0;
    int onlineOrders = 0;
    int offlineOrders = 0;
    int voidOrders = 0;
    double totalDiscountAmount = 0;

    static OrderSummaryModel fromJson(const Json &json);
    bool operator==(const OrderSummaryModel &) const = default;
};

}   // namespace dashboard
