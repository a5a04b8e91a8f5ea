#pragma once

#include <QList>
#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

namespace orders {

using Json = jsonutil::Json;

// One payment of a bill paid with several payment methods.
struct SplitPaymentModel {
    double amount = 0;
    qint64 paymentId = 0;
    QString paymentMethod;

    SplitPaymentModel copyWith(std::optional<double> amount = std::nullopt,
                               std::optional<qint64> paymentId = std::nullopt,
                               std::optional<QString> paymentMethod = std::nullopt) const;

    Json toMap() const;
    // Throws textform::MapFormError when "payment_details" is not a map.
    static SplitPaymentModel fromMap(const Json &map);

    friend bool operator==(const SplitPaymentModel &, const SplitPaymentModel &) = default;
};

// One guest's share of a bill split by persons.
struct SplitPersonAmountModel {
    QString guest;
    double amount = 0;

    Json toMap() const;
    static SplitPersonAmountModel fromMap(const Json &map);

    friend bool operator==(const SplitPersonAmountModel &, const SplitPersonAmountModel &) = default;
};

}   // namespace orders
