#pragma once

#include "local_database_source/models/past_order_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace ordering::pastdetails {

// One line of the order's list: the items first, then the deals, each in
// stored order.
using Line = std::variant<orders::OrderItemModel, orders::OrderDealModel>;
QList<Line> orderLines(const orders::PastOrderObjectModel &object);

// The lighter lines under an item's name: note, weight, size, options and
// preferences, each only when it has something to say.
QStringList itemDetailLines(const orders::OrderItemModel &item);
// The lines under a deal item: size, preferences, options, each after "• ".
QStringList dealItemDetailLines(const orders::OrderDealItemModel &item);
// The deal's price with its options when above 0, else its price, times
// its quantity.
double dealLineAmount(const orders::OrderDealModel &deal);
// "3 Guests", "1 Guest".
QString guestCountText(int shares);
QString guestName(const orders::SplitPersonAmountModel &share);
// The title: the details key, then the order method in brackets.
QString detailsTitle(const orders::PastOrderObjectModel &object);

// One row of the calculation block; discounts are shown after "- " in red.
struct CalculationRow {
    QString label;
    double amount = 0;
    bool discount = false;
    friend bool operator==(const CalculationRow &, const CalculationRow &) = default;
};
// Subtotal, discounts, taxes and charges, in the order shown; the total
// stands apart, since it is the order's total and not their sum.
QList<CalculationRow> calculationRows(const orders::PastOrderObjectModel &object);

}   // namespace ordering::pastdetails
