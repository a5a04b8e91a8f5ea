#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The rows of the closing reports (daily closing, POS end-day sessions) and
// of the expense, tax and weighted average summaries. Each fromJson reads
// one row object and throws textform::MapFormError where a value has a kind
// the row does not take.
namespace reports {

// One order method of the day.
struct DailyClosingOrder {
    QString deliveryMethodName;
    qint64 totalOrders = 0;
    double totalAmount = 0;

    static DailyClosingOrder fromJson(const Json &row);
};

// One payment method of the day.
struct DailyClosingPayment {
    QString paymentMethod;
    // "tota_amount_by_payment", as the server spells it, else
    // "total_amount_by_payment".
    double amount = 0;

    static DailyClosingPayment fromJson(const Json &row);
};

struct ExpenseTransReportModel {
    QString expCategoryName;
    double totalAmount = 0;

    static ExpenseTransReportModel fromJson(const Json &row);
};

struct TaxSummaryModel {
    QString taxName;
    double totalTaxAmount = 0;

    static TaxSummaryModel fromJson(const Json &row);
};

// One order method's weighted average transaction.
struct WeightedAverageTransactionModel {
    QString deliveryMethodName;
    double totalAmount = 0;
    qint64 totalOrders = 0;
    double weightedAverageTransaction = 0;

    static WeightedAverageTransactionModel fromJson(const Json &row);
};

// One payment method inside an order method of a session. The entry named
// "Total_Amount" carries the order method's total.
struct PaymentMethodData {
    QString paymentMethod;
    double amount = 0;

    static PaymentMethodData fromJson(const Json &entry);
};

// One order method of a session.
struct OrderMethodData {
    QList<PaymentMethodData> paymentMethod;
    std::optional<QString> expectedCash;

    static OrderMethodData fromJson(const Json &entry);
};

// One POS end-day session.
struct EndDayReportModel {
    int id = 0;
    QDateTime openingDateTime;
    double openingBalance = 0;
    QDateTime closingDateTime;
    double closingBalance = 0;
    QString sessionId;
    // A broken "end_object" is logged and leaves this empty; the row stays.
    QList<OrderMethodData> endObject;

    static EndDayReportModel fromJson(const Json &row);

    // Payment name to total over every order method, in first-seen order;
    // entries of 0 or less and the "Total_Amount" entries left out.
    QList<QPair<QString, double>> calculateTotalByPaymentMethod() const;
    // The first order method's expected cash that is given, else the
    // closing balance.
    double getExpectedCash() const;
    QString toString() const;
};

}   // namespace reports
