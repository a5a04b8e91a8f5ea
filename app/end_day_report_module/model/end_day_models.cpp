#include "end_day_report_module/model/end_day_models.h"

#include "core/utils/text_form.h"

namespace endday {

namespace {

using jsonutil::Json;

double parsedOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0);
}

}   // namespace

PaymentMethod PaymentMethod::fromJson(const Json &map)
{
    PaymentMethod entry;
    entry.name = textform::text(map, "Payment_Method");
    entry.amount = textform::real(map, "Amount");
    entry.totalOrders = textform::integer(map, "total_orders");
    return entry;
}

EndDayOrderModel EndDayOrderModel::fromJson(const Json &map)
{
    EndDayOrderModel model;
    model.orderMethod = textform::text(map, "order_method");
    const Json &methods = textform::at(map, "payment_method");
    if (methods.is_string()) {
        const auto parsed = jsonutil::parse(QString::fromStdString(methods.get<std::string>()));
        if (parsed)
            model.paymentMethods = textform::listOf<PaymentMethod>(*parsed, "payment_method", &PaymentMethod::fromJson);
    } else {
        model.paymentMethods = textform::listOf<PaymentMethod>(methods, "payment_method", &PaymentMethod::fromJson);
    }
    return model;
}

qint64 EndDayOrderModel::totalOrdersCount() const
{
    for (const PaymentMethod &entry : paymentMethods)
        if (entry.name == QLatin1String("Total_Amount"))
            return entry.totalOrders;
    return 0;
}

double EndDayOrderModel::totalAmountForMethod() const
{
    for (const PaymentMethod &entry : paymentMethods)
        if (entry.name == QLatin1String("Total_Amount"))
            return entry.amount;
    return 0;
}

PaymentMethodData PaymentMethodData::fromJson(const Json &map)
{
    return {textform::text(map, "payment_method"), textform::text(map, "amount"), textform::text(map, "total_orders")};
}

TaxModel TaxModel::fromJson(const Json &map)
{
    return {textform::text(map, "tax_name"), textform::text(map, "tax_amount")};
}

CategorySales CategorySales::fromJson(const Json &map)
{
    return {textform::text(map, "cate_name"), textform::real(map, "total_quantity")};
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

}   // namespace endday
