/*
 * Builds the records of the closing, expense, tax and weighted average reports from JSON rows, and
 * works out totals for a POS session. A session is nested: its "end_object" becomes a list of
 * order methods, each with its own list of payments. The session's calculations walk that list, so
 * they depend on what fromJson could read of it.
 */
#include "admin_module/reports_module/model/report_closing_models.h"

#include "admin_module/reports_module/model/report_row_kinds.h"
#include "core/utils/text_form.h"

#include <QDebug>

#include <algorithm>

namespace reports {

namespace {

// The value may be a list or a text that itself holds JSON, which is decoded first. Any other
// kind, null included, gives an empty list without an error. Text that does not decode throws, and
// EndDayReportModel::fromJson catches it.
QList<OrderMethodData> orderMethodsOf(const Json &value)
{
    if (value.is_string()) {
        QString error;
        const std::optional<Json> decoded = jsonutil::parse(value.get_ref<const std::string &>(), &error);
        if (!decoded)
            throw textform::MapFormError("not JSON: " + jsonutil::toStd(error));
        return textform::listOf<OrderMethodData>(*decoded, "end_object", &OrderMethodData::fromJson);
    }
    if (value.is_array())
        return textform::listOf<OrderMethodData>(value, "end_object", &OrderMethodData::fromJson);
    return {};
}

}   // namespace

DailyClosingOrder DailyClosingOrder::fromJson(const Json &row)
{
    DailyClosingOrder order;
    order.deliveryMethodName = rowkind::text(row, "delivery_method_name");
    order.totalOrders = rowkind::counted(row, "total_orders");
    order.totalAmount = rowkind::number(row, "total_amount");
    return order;
}

DailyClosingPayment DailyClosingPayment::fromJson(const Json &row)
{
    DailyClosingPayment payment;
    payment.paymentMethod = rowkind::text(row, "payment_method");
    // The choice rests on null alone: a "tota_amount_by_payment" of 0 is still used, even when the
    // other key holds an amount.
    const char *key =
        textform::at(row, "tota_amount_by_payment").is_null() ? "total_amount_by_payment" : "tota_amount_by_payment";
    payment.amount = rowkind::number(row, key);
    return payment;
}

ExpenseTransReportModel ExpenseTransReportModel::fromJson(const Json &row)
{
    return {rowkind::requiredJsonText(row, "exp_category_name"), rowkind::number(row, "total_amount")};
}

TaxSummaryModel TaxSummaryModel::fromJson(const Json &row)
{
    return {rowkind::requiredJsonText(row, "tax_name"), rowkind::number(row, "total_tax_amount")};
}

WeightedAverageTransactionModel WeightedAverageTransactionModel::fromJson(const Json &row)
{
    WeightedAverageTransactionModel line;
    line.deliveryMethodName = rowkind::requiredJsonText(row, "delivery_method_name");
    line.totalAmount = rowkind::number(row, "total_amount");
    line.totalOrders = rowkind::counted(row, "total_orders");
    line.weightedAverageTransaction = rowkind::number(row, "weighted_average_transaction");
    return line;
}

PaymentMethodData PaymentMethodData::fromJson(const Json &entry)
{
    PaymentMethodData payment;
    payment.paymentMethod = rowkind::text(entry, "Payment_Method");
    payment.amount = rowkind::number(entry, "Amount");
    rowkind::ignoredWhole(entry, "total_orders");
    return payment;
}

OrderMethodData OrderMethodData::fromJson(const Json &entry)
{
    OrderMethodData method;
    method.paymentMethod = textform::list<PaymentMethodData>(entry, "payment_method", &PaymentMethodData::fromJson);
    method.expectedCash = rowkind::optionalText(entry, "expected_cash");
    return method;
}

EndDayReportModel EndDayReportModel::fromJson(const Json &row)
{
    EndDayReportModel session;
    session.id = rowkind::whole(row, "id");
    rowkind::ignoredWhole(row, "shop_id");
    rowkind::ignoredWhole(row, "pos_user_type");
    session.openingDateTime = rowkind::date(row, "opening_date_time");
    session.openingBalance = rowkind::number(row, "opening_balance");
    session.closingDateTime = rowkind::date(row, "closing_date_time");
    session.closingBalance = rowkind::number(row, "closing_balance");
    session.sessionId = rowkind::text(row, "session_id");
    // Only "end_object" is read inside the try, so an exception from the fields above still fails
    // the whole row. The assignment happens after the list is complete, so an error in a late
    // entry leaves endObject empty, not half filled.
    try {
        session.endObject = orderMethodsOf(textform::at(row, "end_object"));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error parsing end_object: " + QString::fromUtf8(error.what());
    }
    return session;
}

// Sums in a list instead of a map, because a map would lose the first-seen order. Take one order
// method with Cash 50, Card 30 and Total_Amount 80, and a second with Cash 20: the result is Cash
// 70, then Card 30. Names are compared exactly, so "Cash" and "cash" stay separate.
QList<QPair<QString, double>> EndDayReportModel::calculateTotalByPaymentMethod() const
{
    QList<QPair<QString, double>> totals;
    for (const OrderMethodData &method : endObject) {
        for (const PaymentMethodData &payment : method.paymentMethod) {
            // Written as a negated "greater than" so that NaN is left out as well. Counting
            // "Total_Amount" would add the same money a second time under its own name.
            if (!(payment.amount > 0) || payment.paymentMethod == QLatin1String("Total_Amount"))
                continue;
            auto found = std::find_if(totals.begin(), totals.end(),
                                      [&](const auto &entry) { return entry.first == payment.paymentMethod; });
            if (found == totals.end())
                totals.append({payment.paymentMethod, payment.amount});
            else
                found->second += payment.amount;
        }
    }
    return totals;
}

// The first non-empty text decides, even if it does not read as a number; the result is then 0 and
// neither later order methods nor closingBalance are used. The closing balance answers only when
// no order method carries a text.
double EndDayReportModel::getExpectedCash() const
{
    for (const OrderMethodData &method : endObject)
        if (method.expectedCash && !method.expectedCash->isEmpty())
            return textform::decimalOfText(*method.expectedCash).value_or(0);
    return closingBalance;
}

QString EndDayReportModel::toString() const
{
    return rowkind::describe("EndDayReportModel", {{"id", QString::number(id)},
                                                   {"sessionId", sessionId},
                                                   {"openingBalance", rowkind::describe(openingBalance)},
                                                   {"closingBalance", rowkind::describe(closingBalance)}});
}

}   // namespace reports
