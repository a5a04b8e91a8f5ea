/*
 * Turns the order rows of the sales reports into records, one JSON object at a time, and gives
 * some of them a diagnostic text. Each fromJson picks a rowkind reader per key, and that choice
 * decides whether a value of another kind is converted, replaced by a default or refused. The
 * discounted, void and refunded rows first read their common part through ReportedOrderFields and
 * then add their own keys. The first refused value throws, so a caller gets a complete record or
 * none.
 */
#include "admin_module/reports_module/model/report_sales_models.h"

#include "admin_module/reports_module/model/report_row_kinds.h"

namespace reports {

// Texts are read leniently: an order_id of 12 becomes "12". The two optional fields stay none when
// their key is missing or null, while the other texts become empty, so a reader can tell a missing
// value apart only in those two.
TotalSalesModel TotalSalesModel::fromJson(const Json &row)
{
    TotalSalesModel sale;
    sale.transDate = rowkind::date(row, "trans_date");
    sale.orderId = rowkind::text(row, "order_id");
    sale.name = rowkind::text(row, "name");
    sale.orderStatus = rowkind::text(row, "order_status");
    sale.splitPaymentMethod = rowkind::optionalText(row, "split_payment_method");
    sale.mobileNo = rowkind::text(row, "mobile_no");
    sale.paymentMethod = rowkind::text(row, "payment_method");
    sale.deliveryMethodName = rowkind::text(row, "delivery_method_name");
    sale.totalAmount = rowkind::number(row, "total_amount");
    sale.posOrderId = rowkind::optionalText(row, "pos_order_id");
    sale.totalTax = rowkind::number(row, "total_tax");
    sale.discount = rowkind::number(row, "discount");
    return sale;
}

// Gives four chosen fields, not the whole record. describe takes texts only, so the amount goes
// through the overload for double first.
QString TotalSalesModel::toString() const
{
    return rowkind::describe("TotalSalesModel", {{"orderId", orderId},
                                                 {"name", name},
                                                 {"totalAmount", rowkind::describe(totalAmount)},
                                                 {"orderStatus", orderStatus}});
}

// Stricter than TotalSalesModel: an order_id of 12 throws here, because jsonText takes only a
// string, null or a missing key. The amount stays lenient and may come as text.
TodaySalesModel TodaySalesModel::fromJson(const Json &row)
{
    TodaySalesModel sale;
    sale.transDate = rowkind::date(row, "trans_date");
    sale.orderId = rowkind::jsonText(row, "order_id");
    sale.posOrderId = rowkind::jsonText(row, "pos_order_id");
    sale.name = rowkind::jsonText(row, "name");
    sale.mobileNo = rowkind::jsonText(row, "mobile_no");
    sale.paymentMethod = rowkind::jsonText(row, "payment_method");
    sale.deliveryMethodName = rowkind::jsonText(row, "delivery_method_name");
    sale.splitPaymentMethod = rowkind::jsonText(row, "split_payment_method");
    // The result is dropped, as the record has no field for it. The call still matters: a
    // split_payment that is neither a string nor null fails the row.
    rowkind::jsonText(row, "split_payment");
    sale.totalAmount = rowkind::number(row, "total_amount");
    return sale;
}

DiscountOrderModel DiscountOrderModel::fromJson(const Json &row)
{
    // The braces follow the order of base, then splitPaymentMethod, couponcode and discount, so a
    // field added to the struct must be matched here. The base name must be spelled out, since a
    // bare fromJson would mean this same method and call itself without end.
    DiscountOrderModel order{ReportedOrderFields::fromJson(row), {}, {}, 0};
    order.splitPaymentMethod = rowkind::optionalText(row, "split_payment_method");
    order.couponcode = rowkind::text(row, "couponcode");
    order.discount = rowkind::number(row, "discount");
    return order;
}

// Shared by three row types, so a stricter reader or a new key here changes the discounted, void
// and refunded rows together.
ReportedOrderFields ReportedOrderFields::fromJson(const Json &row)
{
    ReportedOrderFields order;
    order.transDate = rowkind::date(row, "trans_date");
    order.orderId = rowkind::text(row, "order_id");
    order.posOrderId = rowkind::text(row, "pos_order_id");
    order.name = rowkind::text(row, "name");
    order.mobileNo = rowkind::text(row, "mobile_no");
    order.paymentMethod = rowkind::text(row, "payment_method");
    order.deliveryMethodName = rowkind::text(row, "delivery_method_name");
    order.totalAmount = rowkind::number(row, "total_amount");
    return order;
}

VoidOrderModel VoidOrderModel::fromJson(const Json &row)
{
    VoidOrderModel order{ReportedOrderFields::fromJson(row), {}};
    order.status = rowkind::text(row, "status");
    return order;
}

QString VoidOrderModel::toString() const
{
    return rowkind::describe(
        "VoidOrderModel",
        {{"orderId", orderId}, {"name", name}, {"totalAmount", rowkind::describe(totalAmount)}, {"status", status}});
}

RefundDetailsModel RefundDetailsModel::fromJson(const Json &row)
{
    RefundDetailsModel order{ReportedOrderFields::fromJson(row), {}};
    order.reason = rowkind::text(row, "reason");
    return order;
}

// Texts are strict as in TodaySalesModel, but split_payment is kept here. Two fields are named
// unlike their keys: date comes from trans_date and quantity from total_quantity. The quantity is
// a double, so 1.5 keeps its fraction.
SalesByPosUserModel SalesByPosUserModel::fromJson(const Json &row)
{
    SalesByPosUserModel sale;
    sale.date = rowkind::date(row, "trans_date");
    sale.orderId = rowkind::jsonText(row, "order_id");
    sale.posOrderId = rowkind::jsonText(row, "pos_order_id");
    sale.quantity = rowkind::number(row, "total_quantity");
    sale.totalAmount = rowkind::number(row, "total_amount");
    sale.mobileNo = rowkind::jsonText(row, "mobile_no");
    sale.paymentMethod = rowkind::jsonText(row, "payment_method");
    sale.splitPaymentMethod = rowkind::jsonText(row, "split_payment_method");
    sale.splitPayment = rowkind::jsonText(row, "split_payment");
    sale.name = rowkind::jsonText(row, "name");
    sale.deliveryMethodName = rowkind::jsonText(row, "delivery_method_name");
    return sale;
}

// Lists every field in the order of the struct; a new field has to be added here by hand to show
// up.
QString SalesByPosUserModel::toString() const
{
    return rowkind::describe("SalesByPosUserModel", {{"date", rowkind::describe(date)},
                                                     {"orderId", orderId},
                                                     {"posOrderId", posOrderId},
                                                     {"quantity", rowkind::describe(quantity)},
                                                     {"totalAmount", rowkind::describe(totalAmount)},
                                                     {"mobileNo", mobileNo},
                                                     {"paymentMethod", paymentMethod},
                                                     {"splitPaymentMethod", splitPaymentMethod},
                                                     {"splitPayment", splitPayment},
                                                     {"name", name},
                                                     {"deliveryMethodName", deliveryMethodName}});
}

}   // namespace reports
