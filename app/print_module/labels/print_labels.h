#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The fixed captions of printed documents, in field order. The first 75
// follow the print script; the last seven print in English in every script.
// clang-format off
#define TABLORIX_PRINT_LABEL_FIELDS(X) \
    X(thankYou) X(thankYouVisitAgain) X(poweredBy) X(amount) X(total) X(qty) X(item) X(rate) X(date) \
    X(fssaiNo) X(phoneNo) X(invoiceNo) X(orderAt) X(captainName) X(name) X(phone) X(tableNumber) X(orderType) \
    X(payment) X(carNumber) X(deliverTo) X(subTotal) X(discount) X(onlineDiscount) X(serviceCharge) \
    X(deliveryCharges) X(roundOff) X(netTotal) X(paidAmount) X(changeDue) X(paid) X(unpaid) \
    X(scanQrForEInvoice) X(scanQrForPayment) X(kot) X(orderedAt) X(deliveryAddress) X(deals) X(items) \
    X(estimate) X(expense) X(userName) X(category) X(reason) X(paymentMode) X(orders) X(openingBalance) \
    X(takeAway) X(dineIn) X(homeDelivery) X(taxName) X(totalTax) X(categoryName) X(totalDiscount) \
    X(actualCash) X(difference) X(endDayPayment) X(grandTotal) X(dailyFiscalReport) X(monthlyFiscalReport) \
    X(salesStart) X(salesEnd) X(salesAt) X(tax) X(grossSales) X(evidenceCurrency) X(summary) X(period) \
    X(reportsNo) X(from) X(to) X(reportDate) X(preOrder) X(takeAwayTime) X(deliveryTime) X(tableReservation) \
    X(time) X(people) X(mobile) X(comment) X(readyBy) X(copy)
// clang-format on

// The captions of one print script.
struct PrintLabels {
#define TABLORIX_PRINT_LABEL_MEMBER(field) QString field;
    TABLORIX_PRINT_LABEL_FIELDS(TABLORIX_PRINT_LABEL_MEMBER)
#undef TABLORIX_PRINT_LABEL_MEMBER

    // One caption of a record, the same field of whichever record it is applied to.
    using Selector = QString PrintLabels::*;
    static constexpr int fieldCount = 82;
    // The fields in order, for walking a record.
    static const QList<Selector> &fields();

    friend bool operator==(const PrintLabels &, const PrintLabels &) = default;
};

namespace printlabels {

// The 28 script keys, in registry order.
const QStringList &scriptKeys();
// The captions of a script; latin for none or an unknown key.
const PrintLabels &labelsFor(const std::optional<QString> &scriptKey);
// Arabic, Urdu and Hebrew are written right to left.
bool isRtlScript(const std::optional<QString> &scriptKey);
// Whether the text holds a Hebrew or Arabic-family character; a surrogate
// pair counts as one character outside those blocks.
bool hasRtlChars(const QString &text);

}   // namespace printlabels
