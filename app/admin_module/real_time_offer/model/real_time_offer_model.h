#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <optional>

namespace realtimeoffer {

using Json = jsonutil::Json;

// One time-limited percentage offer on the whole bill. Read from the server
// its dates and times hold the display forms (the shop's date format,
// "hh:mm a"); built from the launch form they hold the API forms. The
// server's own date is kept beside the display text, so that what is sent
// back, tested and loaded into the form is the date the server gave whatever
// the shop's date format.
struct RealTimeOfferModel {
    std::optional<qint64> id;
    std::optional<QString> shopId;
    std::optional<qint64> discount;
    QString startDate;
    QString endDate;
    std::optional<qint64> total;
    std::optional<qint64> claimed;
    std::optional<qint64> redeemed;
    std::optional<qint64> available;
    std::optional<qint64> status;
    QString startTime;
    QString endTime;
    QString offerOrderMethod;
    std::optional<QString> termCondition;
    QString days;
    bool isRunning = false;
    double netSales = 0;
    double totalDiscount = 0;
    // "yyyy-MM-dd" of the server's start and end dates; empty when the
    // record was built from the form or the server sent no readable date.
    QString serverStartDate;
    QString serverEndDate;

    // Throws textform::MapFormError when "id" is neither an integer nor null.
    static RealTimeOfferModel fromJson(const Json &map);

    RealTimeOfferModel copyWith(std::optional<std::optional<qint64>> newId = std::nullopt,
                                std::optional<bool> newIsRunning = std::nullopt) const;

    // The bodies of the save and update calls; `offerImage` is the banner's
    // base64 text or "". The update body carries "offer_image" only when
    // there is one.
    Json toSaveJson(const QString &offerImage) const;
    Json toUpdateJson(const QString &offerImage) const;

    // The date the rules read: the server's when known, else the record's text.
    QString startDateValue() const { return serverStartDate.isEmpty() ? startDate : serverStartDate; }
    QString endDateValue() const { return serverEndDate.isEmpty() ? endDate : serverEndDate; }

    friend bool operator==(const RealTimeOfferModel &, const RealTimeOfferModel &) = default;
};

// The figures of all offers of the shop. Throws when a figure is not a number.
struct HappyHourDashboardModel {
    qint64 activeOffers = 0;
    qint64 totalCustomers = 0;
    qint64 offersRedeemed = 0;
    double salesGenerated = 0;
    double discountGiven = 0;

    static HappyHourDashboardModel fromJson(const Json &map);
};

struct HappyHourPerformanceModel {
    qint64 claims = 0;
    qint64 totalAllowed = 0;
    qint64 redeemed = 0;
    qint64 orders = 0;
    double totalDiscount = 0;
    double netSales = 0;

    static HappyHourPerformanceModel fromJson(const Json &map);
};

struct HappyHourRevenueModel {
    double grossSales = 0;
    double discountGiven = 0;
    double netSales = 0;
    double averageOrderValue = 0;

    static HappyHourRevenueModel fromJson(const Json &map);
};

// One claim of an offer with the order it was redeemed on.
struct HappyHourClaimItemModel {
    QString claimedAt;
    QString mobile;
    QString customerName;
    QString redeemedAt;
    QString orderId;
    double orderValue = 0;
    double discount = 0;

    static HappyHourClaimItemModel fromJson(const Json &map);
};

// The report of one offer.
struct HappyHourDetailsReportModel {
    HappyHourPerformanceModel performance;
    HappyHourRevenueModel revenue;
    QList<HappyHourClaimItemModel> claimsTable;

    static HappyHourDetailsReportModel fromJson(const Json &map);
};

// One customer's claim of an offer.
struct OfferBookingModel {
    QString name;
    QString lastName;
    QString mobileNo;
    QString discount;
    QString claimDateStr;
    QString arrivalTime;
    QString partySize;
    QString redeemDate;
    std::optional<QString> status;

    static OfferBookingModel fromJson(const Json &map);

    QString fullName() const;
    QString formattedArrivalTime() const;
    QString formattedRedeemDate() const;
    QString formattedClaimDate() const;
    QString formattedDiscount() const;
    QString formattedPartySize() const;
};

// A customer an offer can be sent to.
struct CustomerDetailsModel {
    QString name;
    QString phone;
    QString countryCode;
    QString whatsappCountryCode;

    static CustomerDetailsModel fromJson(const Json &map);

    // How the selection knows the customer: name, "_" and phone.
    QString key() const { return name + QLatin1Char('_') + phone; }
};

}   // namespace realtimeoffer
