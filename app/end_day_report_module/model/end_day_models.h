#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

namespace endday {

// One payment method of one order method; the entry named "Total_Amount"
// carries the order method's totals.
struct PaymentMethod {
    QString name;
    double amount = 0;
    qint64 totalOrders = 0;

    static PaymentMethod fromJson(const jsonutil::Json &map);
    jsonutil::Json toJson() const;
};

// The end-of-day report of one order method ("Take Away", "Dine In", "Delivery").
struct EndDayOrderModel {
    QString orderMethod;
    QList<PaymentMethod> paymentMethods;

    // "payment_method" may be a list or a JSON text holding one (a text that
    // is no JSON gives none). A list of another shape throws
    // textform::MapFormError, here and in the other readers.
    static EndDayOrderModel fromJson(const jsonutil::Json &map);
    // "payment_method" as the JSON text of the rows, as the back end sends it.
    jsonutil::Json toJson() const;

    qint64 totalOrdersCount() const;
    double totalAmountForMethod() const;
};

// One row of the report by payment method; "Grand Total" is the day's total.
struct PaymentMethodData {
    QString paymentMethod;
    QString amount;
    QString totalOrders;

    static PaymentMethodData fromJson(const jsonutil::Json &map);
    jsonutil::Json toJson() const;
    // The row's entry of the closing: {"<name>_payment": amount}, the name
    // lower-cased without blanks and underscores ("Credit Card" gives
    // "creditcard_payment"); null for the "Grand Total Payment" row.
    jsonutil::Json toJsonForEndDayReport() const;
};

struct TaxModel {
    QString taxName;
    QString taxAmount;

    static TaxModel fromJson(const jsonutil::Json &map);
    jsonutil::Json toJson() const;
};

struct CategorySales {
    QString categoryName;
    double quantity = 0;

    static CategorySales fromJson(const jsonutil::Json &map);
    jsonutil::Json toJson() const;
};

// The end-of-day report by payment method, with taxes and category sales.
struct EndDayPaymentModel {
    QList<PaymentMethodData> paymentMethods;
    QList<TaxModel> taxes;
    QList<CategorySales> categorySales;
    QString totalDiscount;
    QString totalExpenseAmount;

    static EndDayPaymentModel fromJson(const jsonutil::Json &map);
    jsonutil::Json toJson() const;

    double totalCashPayment() const;
    double totalTaxAmount() const;
    double totalQuantity() const;
    // What the drawer should hold: the cash taken and the opening balance,
    // less the day's expenses when they are paid from the drawer.
    double expectedCash(double openingBalance, bool mergeExpense) const;
};

}   // namespace endday
