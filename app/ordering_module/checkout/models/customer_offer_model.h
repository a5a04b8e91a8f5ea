#pragma once

#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

// Where a customer's claimed offer stands; only `claimed` can be redeemed.
enum class CustomerOfferStatus { claimed, redeemed, expired, notActiveYet, unknown };

// The status from the server's text, whatever its case, blanks, "_" or "-".
CustomerOfferStatus customerOfferStatusFromApi(const QString &text);

// One time-limited percentage offer a customer claimed, as the offer search
// answers it. Nothing of it is stored.
struct CustomerOfferModel {
    qint64 userOfferId = 0;
    qint64 offerId = 0;
    qint64 userId = 0;
    QString customerName;
    QString mobile;
    QString offerTitle;
    std::optional<double> offerDiscount;
    QString statusText;
    CustomerOfferStatus status = CustomerOfferStatus::unknown;
    QString statusMessage;

    // Never fails: odd values fall back to zero, empty or none.
    static CustomerOfferModel fromJson(const jsonutil::Json &map);

    bool isApplicable() const { return status == CustomerOfferStatus::claimed; }
    QString offerLabel() const;
    // The discount percentage: the offer's own, else its title as a number, else 0.
    double percentage() const;

    friend bool operator==(const CustomerOfferModel &, const CustomerOfferModel &) = default;
};
