/*
 * Reads the end-of-day reports from JSON, writes them back and works out the totals the close of
 * the day needs. The rows by payment method and the tax rows keep their amounts as text, which the
 * sums parse on each call, while the rows by order method hold numbers from the start. Lists are
 * read and written row by row through the row type's own fromJson and toJson. No total is stored,
 * so a changed list shows in the next call.
 */
#include "end_day_report_module/model/end_day_models.h"

#include "core/utils/text_form.h"

namespace endday {

namespace {

using jsonutil::Json;

// Text that is no number counts as 0, so one unreadable amount leaves the rest of a sum standing.
double parsedOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0);
}

}   // namespace

// JSON keys are case-sensitive: this row uses Payment_Method and Amount, while PaymentMethodData
// uses payment_method and amount.
PaymentMethod PaymentMethod::fromJson(const Json &map)
{
    PaymentMethod entry;
    entry.name = textform::text(map, "Payment_Method");
    entry.amount = textform::real(map, "Amount");
    entry.totalOrders = textform::integer(map, "total_orders");
    return entry;
}

Json PaymentMethod::toJson() const
{
    Json map = Json::object();
    map["Payment_Method"] = jsonutil::str(name);
    map["Amount"] = amount;
    map["total_orders"] = totalOrders;
    return map;
}

EndDayOrderModel EndDayOrderModel::fromJson(const Json &map)
{
    EndDayOrderModel model;
    model.orderMethod = textform::text(map, "order_method");
    const Json &methods = textform::at(map, "payment_method");
    // Rows that come as text are parsed first and then read like a plain list. toJson writes the
    // text form, so a model written out can be read back here.
    if (methods.is_string()) {
        const auto parsed = jsonutil::parse(QString::fromStdString(methods.get<std::string>()));
        if (parsed)
            model.paymentMethods = textform::listOf<PaymentMethod>(*parsed, "payment_method", &PaymentMethod::fromJson);
    } else {
        model.paymentMethods = textform::listOf<PaymentMethod>(methods, "payment_method", &PaymentMethod::fromJson);
    }
    return model;
}

Json EndDayOrderModel::toJson() const
{
    Json map = Json::object();
    map["order_method"] = jsonutil::str(orderMethod);
    map["payment_method"] =
        jsonutil::toStd(jsonutil::dump(textform::listToJson(paymentMethods, &PaymentMethod::toJson)));
    return map;
}

// Takes the count from the first entry spelled exactly Total_Amount and adds up nothing. Without
// such an entry the count is 0, and the printed summary then leaves the order method out.
qint64 EndDayOrderModel::totalOrdersCount() const
{
    for (const PaymentMethod &entry : paymentMethods)
        if (entry.name == QLatin1String("Total_Amount"))
            return entry.totalOrders;
    return 0;
}

// The amount is the one the totals entry carries, not the sum of the other rows, so the two may
// differ when the report's own figures do.
double EndDayOrderModel::totalAmountForMethod() const
{
    for (const PaymentMethod &entry : paymentMethods)
        if (entry.name == QLatin1String("Total_Amount"))
            return entry.amount;
    return 0;
}

PaymentMethodData PaymentMethodData::fromJson(const Json &map)
{
    // The values are matched to the fields by position. All three are strings, so a new field
    // order in the struct would mix them up without a compile error.
    return {textform::text(map, "payment_method"), textform::text(map, "amount"), textform::text(map, "total_orders")};
}

Json PaymentMethodData::toJson() const
{
    Json map = Json::object();
    map["payment_method"] = jsonutil::str(paymentMethod);
    map["amount"] = jsonutil::str(amount);
    map["total_orders"] = jsonutil::str(totalOrders);
    return map;
}

Json PaymentMethodData::toJsonForEndDayReport() const
{
    QString key;
    // Dropping blanks and underscores first makes spellings such as "Gift_Card" and "gift card"
    // end in the same key, "giftcard_payment".
    for (const QChar c : paymentMethod)
        if (!c.isSpace() && c != QLatin1Char('_'))
            key.append(c);
    key = key.toLower();
    // The result here is JSON null and not an empty object, so a caller that merges the entries
    // has to test for it.
    if (key == QLatin1String("grandtotalpayment"))
        return Json();
    Json map = Json::object();
    map[jsonutil::toStd(key + QLatin1String("_payment"))] = jsonutil::str(amount);
    return map;
}

TaxModel TaxModel::fromJson(const Json &map)
{
    return {textform::text(map, "tax_name"), textform::text(map, "tax_amount")};
}

Json TaxModel::toJson() const
{
    Json map = Json::object();
    map["tax_name"] = jsonutil::str(taxName);
    map["tax_amount"] = jsonutil::str(taxAmount);
    return map;
}

CategorySales CategorySales::fromJson(const Json &map)
{
    return {textform::text(map, "cate_name"), textform::real(map, "total_quantity")};
}

Json CategorySales::toJson() const
{
    Json map = Json::object();
    map["cate_name"] = jsonutil::str(categoryName);
    map["total_quantity"] = quantity;
    return map;
}

EndDayPaymentModel EndDayPaymentModel::fromJson(const Json &map)
{
    EndDayPaymentModel model;
    model.paymentMethods = textform::list<PaymentMethodData>(map, "payment_method_list", &PaymentMethodData::fromJson);
    model.taxes = textform::list<TaxModel>(map, "tax_list", &TaxModel::fromJson);
    model.categorySales = textform::list<CategorySales>(map, "category_sales_list", &CategorySales::fromJson);
    model.totalDiscount = textform::text(map, "total_discount");
    model.totalExpenseAmount = textform::text(map, "total_expense_amount");
    return model;
}

Json EndDayPaymentModel::toJson() const
{
    Json map = Json::object();
    map["payment_method_list"] = textform::listToJson(paymentMethods, &PaymentMethodData::toJson);
    map["tax_list"] = textform::listToJson(taxes, &TaxModel::toJson);
    map["category_sales_list"] = textform::listToJson(categorySales, &CategorySales::toJson);
    map["total_discount"] = jsonutil::str(totalDiscount);
    map["total_expense_amount"] = jsonutil::str(totalExpenseAmount);
    return map;
}

// The whole name has to be "cash" in upper or lower case, and all such rows are added: "Cash" with
// 120.5 and "CASH" with 30 give 150.5. A name like "Cash Card" does not count.
double EndDayPaymentModel::totalCashPayment() const
{
    double sum = 0;
    for (const PaymentMethodData &entry : paymentMethods)
        if (entry.paymentMethod.toLower() == QLatin1String("cash"))
            sum += parsedOrZero(entry.amount);
    return sum;
}

double EndDayPaymentModel::totalTaxAmount() const
{
    double sum = 0;
    for (const TaxModel &tax : taxes)
        sum += parsedOrZero(tax.taxAmount);
    return sum;
}

double EndDayPaymentModel::totalQuantity() const
{
    double sum = 0;
    for (const CategorySales &entry : categorySales)
        sum += entry.quantity;
    return sum;
}

// With 500 in cash, 80 in expenses and an opening balance of 100, the result is 520 when the
// expenses are merged and 600 when they are not. It goes below zero when merged expenses exceed
// the cash and the opening balance together.
double EndDayPaymentModel::expectedCash(double openingBalance, bool mergeExpense) const
{
    const double cash = totalCashPayment();
    return mergeExpense ? cash - parsedOrZero(totalExpenseAmount) + openingBalance : cash + openingBalance;
}

}   // namespace endday
