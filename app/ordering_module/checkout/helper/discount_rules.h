#pragma once

#include "local_database_source/models/shop/coupon_models.h"

#include <QString>

#include <variant>

struct CustomerOfferModel;

// A discount the discount screen may apply, or the refusal it shows.
struct DiscountRefusal {
    QString message;
};
using DiscountOutcome = std::variant<double, DiscountRefusal>;

// Percentages above 100 count as 100, and no discount exceeds the base: a
// coupon or an offer never takes more off than the items it is computed on.
double capDiscount(double discount, double discountBase);
double cappedPercentage(double percentage);

// The custom card: "Amount" is refused above the base, "Percentage" above
// 100; an empty or unreadable text is 0; another type gives 0.
DiscountOutcome customDiscount(const QString &type, const QString &amountText, const QString &percentText,
                               double discountBase);
// The large text of a coupon tile: "10% OFF", or the amount as currency
// (the coupon's own rule, shop::CouponModel::isPercentage, decides).
QString couponTileText(const shop::CouponModel &coupon);
double offerDiscount(double percentage, double discountBase);
