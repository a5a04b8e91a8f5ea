#pragma once

#include <QList>
#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

namespace orders {

using Json = jsonutil::Json;

// One line of an order's tax summary: one tax name, type and rate with the
// amount summed over the order. A tax type of "1" is contained in the price,
// anything else is added on top.
struct OrderTaxModel {
    QString taxName;
    double taxAmount = 0;
    QString taxType = QStringLiteral("0");
    double taxPercentage = 0;

    OrderTaxModel copyWith(std::optional<double> amount = std::nullopt) const;

    // The label shown beside the amount, for the current preferences.
    QString displayName() const;
    // The same for a given print script and shop country.
    QString displayName(const QString &primaryPrintScript, const QString &shopCountry) const;

    Json toMap() const;
    static OrderTaxModel fromMap(const Json &map);

    friend bool operator==(const OrderTaxModel &, const OrderTaxModel &) = default;
};

// One tax that applies to one ordered item.
struct OrderItemTaxModel {
    QString taxName;
    double taxAmount = 0;
    QString taxType = QStringLiteral("0");
    double taxPercentage = 0;

    Json toMap() const;
    static OrderItemTaxModel fromMap(const Json &map);

    friend bool operator==(const OrderItemTaxModel &, const OrderItemTaxModel &) = default;
};

// One tax on one ordered deal line; the amount is for the whole line.
struct OrderDealTaxModel {
    QString taxId;
    double taxAmount = 0;
    QString taxType = QStringLiteral("0");
    QString taxName;
    double taxPercentage = 0;

    Json toMap() const;
    static OrderDealTaxModel fromMap(const Json &map);

    friend bool operator==(const OrderDealTaxModel &, const OrderDealTaxModel &) = default;
};

}   // namespace orders
